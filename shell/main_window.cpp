/*
 * Runs the program from start to exit. programEntry resets every shell module, reads the stored
 * settings, creates the splash and main windows, places the window, loads the current slot and
 * enters the message loop. mainWindowProc passes each message to lifeCycle, which handles
 * life-cycle and paint messages and hands input to the command handlers. Every handled message
 * then ends in commonTail, which turns redraw requests into invalidation, keeps the minimised flag
 * in step and polls the number keys. paintMainWindow draws through the back buffer once the state
 * is ready, then shows any pending notices.
 */
#include "shell/main_window.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/environment.h"
#include "foundation/text.h"
#include "platform/drawing_objects.h"
#include "platform/winsys/draw.h"
#include "platform/winsys/message_box.h"
#include "platform/winsys/services.h"
#include "render/back_buffer.h"
#include "render/canvas.h"
#include "render/cursors.h"
#include "render/painted_grid.h"
#include "shell/app_state.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/page_pictures.h"
#include "shell/rules_pages.h"
#include "shell/slots.h"
#include "shell/toolbar.h"
#include "shell/window_layout.h"

namespace tamblo {

namespace {

using winsys::MessageId;

// Holds the splash popup's geometry and visibility so they can be set before the window exists.
// apply reaches the window only once it is created, and show records the wish to show even when it
// is not.
struct SplashWindow {
    int x = 0;
    int y = 0;
    int width = 400;
    int height = 150;
    Colour colour = lighten(0xFF0000);
    winsys::WindowHandle handle;
    bool created = false;
    bool shown = false;
    winsys::WindowHandle reference;

    void apply() {
        if (!created || !winsys::isWindow(handle)) return;
        winsys::Placement p;
        p.position = winsys::Point{x, y};
        p.size = winsys::Size{width, height};
        p.show = shown;
        // The popup is topmost only while shown.
        if (shown) p.zOrder = winsys::ZOrder::Topmost;
        winsys::setWindowPos(handle, p);
    }
    void placeAt(int px, int py) {
        x = px;
        y = py;
        apply();
    }
    void centreOnScreen() {
        const winsys::Size screen = winsys::screenSize();
        // Centred 20 pixels above the middle. Example: a 1920 by 1080 screen gives (760, 445).
        placeAt((screen.cx - width) / 2, (screen.cy - height) / 2 - 20);
    }
    void centreOnReference() {
        if (!reference || !winsys::isWindow(reference)) {
            centreOnScreen();
            return;
        }
        const winsys::Rect r = winsys::windowRect(reference);
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2 - 20;
        // The fixed half-sizes 200 and 75 match the default 400 by 150, and the clamps keep the
        // splash from starting above or left of 0.
        placeAt(std::max(0, cx - 200), std::max(0, cy - 75));
    }
    void show() {
        shown = true;
        if (!created) return;
        apply();
        winsys::showWindow(handle, winsys::ShowCommand::ShowNoActivate);
        winsys::updateWindow(handle);
    }
    void hide() {
        shown = false;
        if (created) winsys::showWindow(handle, winsys::ShowCommand::Hide);
    }
};

SplashWindow& splash() {
    static SplashWindow s;
    return s;
}

// Paints the release title and splashAddressText on the splash colour. It swallows input and focus
// messages, so the disabled popup ignores clicks and keys; Close destroys it.
std::intptr_t splashProc(winsys::WindowHandle window, const winsys::Message& message) {
    switch (message.id) {
        case MessageId::Paint: {
            winsys::PaintSession session = winsys::beginPainting(window);
            winsys::DeviceContext& dc = session.dc();
            const winsys::Rect client = winsys::clientRect(window);
            dc.fillRect(client, splash().colour);
            winsys::Font font = winsys::Font::create(40, 20, 0, 600, true, "Times New Roman");
            const winsys::Font previous = dc.select(font);
            dc.setTextAlign(winsys::TextAlign::CentreTop);
            dc.setBackgroundMode(winsys::BackgroundMode::Transparent);
            dc.setTextColour(0x000000);
            const int w = client.width();
            const int h = client.height();
            dc.textOut(w / 2, h / 5, concatText("Tamblo ", intText(releaseNumber)).view());
            dc.textOut(w / 2, h / 2, splashAddressText().view());
            // The previous font goes back into the context before the session ends.
            dc.select(previous);
            winsys::endPainting(session);
            return 0;
        }
        case MessageId::Close: winsys::destroyWindow(window); return 0;
        case MessageId::Create:
        case MessageId::Destroy:
        case MessageId::SetFocus:
        case MessageId::KillFocus:
        case MessageId::Char:
        case MessageId::Command:
        case MessageId::LeftButtonDown: return 0;
        default: return winsys::defaultProcedure(window, message);
    }
}

// Highlights the hexagons the player marked by clicking their centres. The marks are positions
// in the touching hexagon list, so each one is drawn at that hexagon's own centre, and only for
// positions the list has.
void drawHexagonMarks(Canvas& canvas) {
    ShellState& s = app();
    PaintedGrid& grid = s.gridInPlay();
    static constexpr Colour kColours[3] = {0x0000FF, 0x00FF00, 0x00A5FF};  // newest, previous, oldest
    // Drawn oldest first, so the newest mark lies on top where marks overlap.
    for (int i = 2; i >= 0; --i) {
        const int p = s.hexagonMarks[static_cast<size_t>(i)];
        if (p < 1 || p > grid.touchingHexagonCount()) continue;
        const PixelPoint centre = grid.pointPositionOfName(grid.touchingList().lineAt(p));
        canvas.pushOrigin();
        grid.placeOrigin(canvas);
        canvas.hollowBrush();
        // The pen width scales with the grid's step size, one pixel per 40, with at least one
        // pixel.
        canvas.pen(std::max(1, grid.stepSize() / 40), kColours[i]);
        if (grid.markLayout() == 8) {
            // Layout 8 draws a circle of diameter 0.88 cellSize: cellSize 40 gives lround(35.2) =
            // 35, so the radius is 17.
            const int r = static_cast<int>(std::lround(0.88 * s.cellSize)) / 2;
            canvas.circle(centre.x, centre.y, r);
        } else {
            canvas.hexagon(centre.x, centre.y, 0, s.cellSize);
        }
        canvas.popOrigin();
    }
}

// The busy cursor covers the whole paint. On the first paint the screen canvases are sized to the
// client area and the layout is forced. An invalid layout is redone, and the window placed, before
// drawing. No grid is drawn until ready, which programEntry sets only after the toolbar exists.
void paintMainWindow(winsys::WindowHandle window) {
    ShellState& s = app();
    cursors().enterBusy();
    winsys::PaintSession session = winsys::beginPainting(window);
    winsys::DeviceContext& dc = session.dc();
    const bool firstPaint = s.firstPaint;
    if (firstPaint) {
        const winsys::Rect client = winsys::clientRect(window);
        prepareScreenCanvases(dc, client.width(), client.height());
        s.layoutValid = false;
    }
    if (!s.layoutValid) {
        layOutWindow();
        guardedPlaceMainWindow();
    }

    makeDrawingCanvasCurrent();
    Canvas& canvas = drawingCanvas();
    canvas.setDeviceContext(&dc);
    // The placement may have resized the client area since the last paint.
    clientSize().read(window);
    backBuffer().resize();
    s.firstPaint = false;

    PaintedGrid& grid = s.gridInPlay();
    grid.attach(0, &canvas);
    if (s.ready) {
        PaintConditions& conditions = paintConditions();
        conditions.linkOverlay = s.linkOverlay;
        conditions.rulesMode = s.isMode(modeRules);
        conditions.cellSize = s.cellSize;
        PaintPasses passes;
        passes.background = [&grid](Canvas& c) { grid.backgroundPass(c, 0xFF0000); };
        passes.contents = [&grid, &s](Canvas& c) {
            if (!s.isMode(modeRules)) grid.contentsPass(c, 0xFF0000);
            if (s.isMode(modePlaying)) drawHexagonMarks(c);
        };
        // The rules pages get no grid background; the page itself is drawn straight onto dc
        // afterwards.
        if (s.isMode(modeRules)) passes.background = nullptr;
        paintThroughBackBuffer(backBuffer(), canvas, dc, passes);
        if (!s.isMode(modeRules)) applyWindowShape();
        splash().hide();
        // Each ready paint hides the splash and re-centres it on the main window.
        splash().centreOnReference();
        if (s.mainVisible) winsys::showWindow(window, winsys::ShowCommand::Show);
    }
    updateToolbarState();
    if (s.isMode(modeRules)) drawRulesPage(s.rulesPage, dc);
    if (s.isMode(modePlaying)) drawPanel(dc);
    canvas.releaseDrawingObjects();
    canvas.setDeviceContext(nullptr);
    winsys::endPainting(session);
    cursors().leaveBusy();

    // Notices run after endPainting, so their message boxes open outside the paint session. The
    // scroll notice appears once per run, when any scroll arrow is first shown.
    const ScrollArrows& arrows = scrollArrows();
    if (s.scrollNoticePending && (arrows.left.on || arrows.right.on || arrows.up.on || arrows.down.on)) {
        s.scrollNoticePending = false;
        informMessage(2);
    }
    if (s.bravoPending) {
        completionSequence();
        s.bravoPending = false;
    }
}

// What every message the procedure handles itself ends with.
void commonTail() {
    ShellState& s = app();
    // Redraw requests become an invalidation only for main-window messages outside window
    // placement; otherwise they wait for a later message.
    if (s.redrawRequested && s.windowKind == 2 && s.placementDepth == 0) {
        s.redrawRequested = false;
        if (s.mainVisible) winsys::invalidate(s.mainWindow, std::nullopt, false);
    }
    if (s.mainWindow && winsys::isWindow(s.mainWindow)) {
        // The minimised flag follows the window's real state in both directions.
        const bool iconic = winsys::isMinimised(s.mainWindow);
        if (iconic && !s.minimised) setMinimised(true);
        else if (!iconic && s.minimised) setMinimised(false);
    }
    pollKeyboard();
}

std::intptr_t lifeCycle(winsys::WindowHandle window, const winsys::Message& message, bool& handled) {
    ShellState& s = app();
    handled = true;
    switch (message.id) {
        case MessageId::Create:
            // creationMarker 2, set just before createWindow, limits this set-up to the main
            // window's own creation. The client size is read, the first paint is forced, and the
            // 200 ms chronometer timer starts if the chronometer is shown.
            if (s.creationMarker == 2) {
                clientSize().read(window);
                s.firstPaint = true;
                if (s.showChrono) winsys::setTimer(window, 1, 200);
                s.creationMarker = 0;
            }
            return 1;
        case MessageId::Destroy:
            // Destroy, Close and Paint from other windows fall through to the default procedure.
            if (s.windowKind != 2) break;
            winsys::killTimer(window, 1);
            cursors().destroyAll();
            winsys::postQuitMessage(0);
            return 0;
        case MessageId::Size:
            // Maximised counts as no longer minimised; other size kinds change nothing.
            if (message.code == static_cast<int>(winsys::SizeKind::Minimised)) setMinimised(true);
            else if (message.code == static_cast<int>(winsys::SizeKind::Maximised)) setMinimised(false);
            return 0;
        case MessageId::EraseBackground: return 0;
        case MessageId::Moving:
            // The tracked top-left corner is what storedSettingsOfApp saves.
            s.windowTop = message.rect.top;
            s.windowLeft = message.rect.left;
            return 1;
        case MessageId::Close:
            if (s.windowKind != 2) break;
            if (askMessage(9)) winsys::destroyWindow(window);
            else setChronometersAllowed(true);
            return 0;
        case MessageId::Paint:
            if (s.windowKind != 2) break;
            paintMainWindow(window);
            return 1;
        case MessageId::SetCursor: return onSetCursor();
        case MessageId::Command: return onCommand(message.itemId, message.code);
        case MessageId::Timer: return onTimer(message.itemId);
        case MessageId::MouseMove: return onMouseMove(message.point);
        case MessageId::LeftButtonDown: return onLeftButtonDown(message.point);
        case MessageId::LeftButtonUp: return onLeftButtonUp(message.point);
        case MessageId::RightButtonDown: return onRightButtonDown(message.point);
        case MessageId::RightButtonUp: return onRightButtonUp(message.point);
        default: break;
    }
    handled = false;
    return 0;
}

// Attaches every grid object to the drawing canvas and lets the catalogue bind to them by index.
// Indexes outside 0..15 are refused. A binding takes the grid's level percentage and angle, but
// the app's current cellSize as its step size.
bool registerGridObjects() {
    for (int i = 0; i < gridObjectCount; ++i) app().grids[static_cast<size_t>(i)].attach(i, &drawingCanvas());
    BuiltInCatalogue::setGridRegistry([](int index, GridBinding& binding) {
        if (index < 0 || index >= gridObjectCount) return false;
        PaintedGrid& grid = app().grids[static_cast<size_t>(index)];
        binding.grid = &grid;
        binding.description = &grid.description();
        binding.display.levelPercentage = grid.levelPercentage();
        binding.display.angle = grid.displayAngle();
        binding.display.stepSize = app().cellSize;
        return true;
    });
    return true;
}

void errorBox(const char* text) {
    winsys::messageBox({}, text, "Error!", winsys::boxStyleFromFlags(0x1030));
}

}  // namespace

winsys::WindowHandle splashWindow() { return splash().handle; }

// Places the splash 180 pixels right and down from the saved window corner, the same spot
// programEntry uses.
void showSplashForLoad() {
    ShellState& s = app();
    splash().placeAt(s.windowLeft + 180, s.windowTop + 180);
    splash().show();
}

// storedSettingsOfApp and takeStoredSettings copy the same seven fields out and back. programEntry
// fills the struct from the app first, so the read starts from the current values.
StoredSettings storedSettingsOfApp() {
    const ShellState& s = app();
    StoredSettings out;
    out.english = s.english;
    out.currentSlot = s.currentSlot;
    out.cellSize = s.cellSize;
    out.windowTop = s.windowTop;
    out.windowLeft = s.windowLeft;
    out.showChrono = s.showChrono;
    out.cviz = s.cviz;
    return out;
}

void takeStoredSettings(const StoredSettings& in) {
    ShellState& s = app();
    s.english = in.english;
    s.currentSlot = static_cast<std::int16_t>(in.currentSlot);
    s.cellSize = static_cast<std::int16_t>(in.cellSize);
    s.windowTop = in.windowTop;
    s.windowLeft = in.windowLeft;
    s.showChrono = in.showChrono;
    s.cviz = in.cviz;
}

std::intptr_t mainWindowProc(winsys::WindowHandle window, const winsys::Message& message) {
    ShellState& s = app();
    // windowKind is recomputed for every message and is 0 until mainWindow is set, which includes
    // the main window's own Create; Create therefore relies on creationMarker.
    s.windowKind = (s.mainWindow && window == s.mainWindow) ? 2 : 0;
    bool handled = false;
    const std::intptr_t result = lifeCycle(window, message, handled);
    // Unhandled messages skip commonTail.
    if (!handled) return winsys::defaultProcedure(window, message);
    commonTail();
    return result;
}

// Puts every shell module back to its start state, including the splash, the pending hex-grid
// entries and all three back-buffer layers.
void resetShell() {
    app().resetAll();
    resetWindowLayout();
    resetToolbar();
    resetRulesPages();
    settingsFile().reset();
    splash() = SplashWindow();
    HexGrid::pendingEntries().clear();
    resetPaintColours();
    paintConditions() = PaintConditions();
    cursors().conditions = CursorConditions();
    backBuffer().dropWorking();
    backBuffer().dropBackground();
    backBuffer().dropBase();
}

int programEntry(const EntryOptions& options) {
    resetShell();
    ShellState& s = app();

    s.title.set(titleText(), intText(releaseNumber));
    startUp(s.title);
    installPagePictures();
    const std::string instanceName = "Tamblo-demo" + intText(releaseNumber);

    SplashWindow& sp = splash();
    sp.width = 400;
    sp.height = 150;
    sp.colour = lighten(0xFF0000);
    sp.centreOnScreen();
    winsys::WindowClass splashClass;
    splashClass.name = kSplashClassName;
    splashClass.procedure = splashProc;
    splashClass.background = sp.colour;
    splashClass.cursor = winsys::loadSystemCursor(winsys::SystemCursor::Arrow);
    // An already registered class is reused; failing to register the splash class ends the program
    // with 0 and no error box.
    if (!winsys::isClassRegistered(kSplashClassName) && !winsys::registerClass(splashClass)) return 0;
    sp.handle = winsys::createWindow(kSplashClassName, "",
                                     winsys::style::Popup | winsys::style::Disabled | winsys::style::Border,
                                     winsys::exstyle::ToolWindow | winsys::exstyle::Topmost,
                                     winsys::Rect{sp.x, sp.y, sp.x + sp.width, sp.y + sp.height});
    sp.created = static_cast<bool>(sp.handle);

    ensureCanonicalName(instanceName, options.allowRelaunch);

    s.settingsFileName.set(s.title, ".TXT");
    settingsFile().setTitle(s.title);
    settingsFile().setVersion(versionMajor, versionMinor);

    s.scrollNoticePending = true;
    scrollArrows() = ScrollArrows();
    s.selectedCell = 1;
    applyCellSize(s.cellSize);
    s.firstPaint = true;
    resetPaintColours();
    s.setMode(modeStart);
    s.selectedNumber = 1;

    StoredSettings stored = storedSettingsOfApp();
    // Values read from the file overwrite the defaults just set, so the layout is invalidated and
    // cellSize applied again.
    settingsFile().read(stored, std::span<Chrono>(s.chronos));
    takeStoredSettings(stored);
    s.layoutValid = false;
    applyCellSize(s.cellSize);

    sp.placeAt(s.windowLeft + 180, s.windowTop + 180);
    sp.show();

    winsys::WindowClass mainClass;
    mainClass.name = kMainClassName;
    mainClass.procedure = mainWindowProc;
    mainClass.background = winsys::systemColour(winsys::SystemColour::ButtonFace);
    mainClass.cursor = winsys::loadSystemCursor(winsys::SystemCursor::Arrow);
    mainClass.icon = winsys::loadSystemIcon(winsys::SystemIcon::Application);
    if (!winsys::isClassRegistered(kMainClassName) && !winsys::registerClass(mainClass)) {
        errorBox("Window Registration Failed!");
        return 0;
    }
    if (!registerTipClass()) return 0;
    registerGridObjects();

    const winsys::Rect rect = mainWindowRectangle();
    // Marks the coming Create as the main window's, for lifeCycle.
    s.creationMarker = 2;
    const winsys::WindowHandle main =
        winsys::createWindow(kMainClassName, s.title.view(), winsys::style::CaptionWindow, 0, rect);
    if (main) {
        winsys::enableWindow(main, true);
        s.mainWindow = main;
        sp.reference = main;
    }
    setTipTexts();
    cursors().createAll();
    // mainVisible is still false here, so the window stays hidden until the layout below is
    // finished.
    if (main && !s.mainVisible) winsys::showWindow(main, winsys::ShowCommand::Hide);
    if (!main) {
        errorBox("Window Creation Failed!");
        return 0;
    }

    WindowLayout& layout = windowLayout();
    layout.mainShape.recordClientOffset(main);
    layout.extentBox = ShortRect::centredSquare(40);
    layout.extentBox2 = ShortRect::centredSquare(40);

    guardedPlaceMainWindow();
    // The slot is loaded between the two placements, and the second placement runs once the
    // controls are allowed and the window is visible.
    selectSlot(s.currentSlot, "", false);
    applyCellSize(s.cellSize);
    s.layoutValid = true;
    applyWindowShape();

    s.controlsAllowed = true;
    s.mainVisible = true;
    guardedPlaceMainWindow();
    createToolbarControls(winsys::ShowCommand::Show);
    // ready is set last, so any paint before this draws no grid.
    s.ready = true;

    const int code = winsys::runMessageLoop();
    // The splash outlives the message loop and is destroyed only after it returns.
    if (sp.created && winsys::isWindow(sp.handle)) winsys::destroyWindow(sp.handle);
    sp.created = false;
    return code;
}

}  // namespace tamblo
