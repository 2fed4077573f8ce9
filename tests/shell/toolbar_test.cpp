// The toolbar column, its enabling rules, the painted panel, the digit selector and the tips,
// on the headless window system.
#include "shell/toolbar.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/winsys/compose.h"
#include "platform/winsys/cursor.h"
#include "platform/winsys/headless/driver.h"
#include "platform/winsys/services.h"
#include "shell/app_state.h"

namespace tamblo {
namespace {

using winsys::Point;
using winsys::Rect;
using winsys::WindowHandle;
using winsys::headless::Driver;
namespace tb = toolbar;

// The main window's rectangle: 820 by 640 at (40, 40). It is wide enough for the rules "next"
// button, which the column test expects at x 730 to 760.
constexpr Rect kMainRect{40, 40, 40 + 820, 40 + 640};
// The panel tests look for these exact pixel values in painted bitmaps. kPaper is what a bitmap is
// filled with before drawPanel, so a pixel still equal to kPaper was left untouched by the panel.
constexpr Colour kMagenta = 0xFF00FF;
constexpr Colour kPanelText = 0xFF0000;
constexpr Colour kPanelFill = 0xFFFF00;
constexpr Colour kPaper = 0xFFFFFF;

// The 20 toolbar buttons, which matches the 20 the creation test counts. The status and
// chronometer fields are kept out because they are reached through app(), not toolbarControl.
const int kAllButtons[] = {tb::kLanguage, tb::kSlot1, tb::kSlot2,  tb::kSlot3,        tb::kSlot4,
                           tb::kSlot5,    tb::kSmaller, tb::kBigger, tb::kRules,      tb::kInformation,
                           tb::kUndo,     tb::kRedo,  tb::kErase,  tb::kFixedNumbers, tb::kPause,
                           tb::kSave,     tb::kExit,  tb::kRulesPrevious, tb::kRulesNext, tb::kRulesReturn};

// Where the number n (1..6) lies on the screen: clockwise from the upper right, in the middle of
// its triangle.
Point selectorPointOf(int n, Point centre = {55, 320}, double radius = 17.0) {
    // Starts at 30 degrees for n = 1 and steps 60 degrees down, giving 30, -30, -90 and so on. For
    // n = 1 at radius 17: cos gives 14.72, rounded to 15, and sin gives 8.5, which lround takes to
    // 9. The point is therefore (70, 311).
    double a = (30.0 - 60.0 * (n - 1)) * std::numbers::pi / 180.0;
    // The sine is subtracted because client y grows downward; this is what makes falling angles
    // run clockwise on the screen. For n = 4 (-150 degrees) the point is (40, 329).
    return {centre.x + static_cast<int>(std::lround(radius * std::cos(a))),
            centre.y - static_cast<int>(std::lround(radius * std::sin(a)))};
}

// Lets a test stop the paint handler from drawing the panel, to show the selector answers clicks
// without that drawing. SetUp puts it back to true for every test.
bool gPaintPanel = true;

// Enough of the main window for the toolbar: tips follow the cursor, a paint runs the enabling
// and draws the panel.
std::intptr_t testMainProcedure(WindowHandle w, const winsys::Message& m) {
    // Only the cursor and paint messages are handled here; everything else goes to the default
    // procedure.
    switch (m.id) {
    case winsys::MessageId::SetCursor: {
        // The tip control works in client coordinates, so the screen cursor position is converted
        // first.
        Point p = winsys::screenToClient(w, winsys::cursorPosition());
        tipControl().mouseAt(p.x, p.y);
        return 1;
    }
    case winsys::MessageId::Paint: {
        winsys::PaintSession s = winsys::beginPainting(w);
        if (s.isValid()) {
            // The client area is cleared to the button-face colour before the panel is drawn. The
            // enabling is rerun on every paint, so the buttons match the state at the moment of
            // drawing.
            s.dc().fillRect(winsys::clientRect(w), winsys::systemColour(winsys::SystemColour::ButtonFace));
            updateToolbarState();
            if (gPaintPanel) drawPanel(s.dc());
        }
        // endPainting is called even when the session is not valid, so every beginPainting is
        // matched.
        winsys::endPainting(s);
        return 0;
    }
    default:
        return winsys::defaultProcedure(w, m);
    }
}

// Each test runs on its own headless driver. The application state and the toolbar, which keep
// their controls and tip zones between calls, are reset both before and after each test.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        app().resetAll();
        resetToolbar();
        gPaintPanel = true;
    }
    void TearDown() override {
        // The driver is stopped first, so its loop no longer runs while the state is being
        // cleared.
        driver.stop();
        resetToolbar();
        app().resetAll();
    }

    // All window work runs on the driver's loop through driver.call. Mode and slot are set before
    // the controls are made. controlsAllowed must be true before createToolbarControls, because
    // otherwise nothing is created. An ASSERT inside the lambda only leaves the lambda, so the
    // check on mainWindow afterwards is what stops a failed start.
    void startProgram(bool chrono = true) {
        driver.startLoop();
        driver.call([&] {
            app().showChrono = chrono;
            app().currentSlot = 1;
            app().setMode(modePlaying);
            ASSERT_TRUE(registerTipClass());
            winsys::WindowClass cls;
            cls.name = "TestMain";
            cls.procedure = testMainProcedure;
            ASSERT_TRUE(winsys::registerClass(cls));
            app().mainWindow = winsys::createWindow("TestMain", "Tamblo", winsys::style::CaptionWindow | winsys::style::Visible,
                                                    0, kMainRect);
            app().controlsAllowed = true;
            setTipTexts();
            createToolbarControls(winsys::ShowCommand::Show);
        });
        ASSERT_TRUE(app().mainWindow);
    }
    // The refresh mark forces the whole enabling to be recomputed. Without it, a change to the
    // cell size alone is not picked up (see the update test).
    void update() {
        driver.call([] {
            markToolbarForRefresh();
            updateToolbarState();
        });
    }
    // Converts a client point of the main window into the screen point that driver.mouseMove
    // expects.
    Point screenAt(Point client) const { return winsys::clientToScreen(app().mainWindow, client); }
    static bool enabled(int id) { return winsys::isEnabled(toolbarControl(id)); }
    static bool shown(int id) { return winsys::isVisible(toolbarControl(id)); }

    Driver driver;
};

// ---------------------------------------------------------------------------------------------
// Column

class ToolbarColumnTest : public ToolbarTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the chronometer shown and once with it hidden. Every button must sit at its
// client rectangle, be a child of the main window and carry its id as its control id.
TEST_P(ToolbarColumnTest, ControlsStandWhereTheColumnPutsThem) {
    const bool chrono = GetParam();
    startProgram(chrono);
    struct Place {
        int id;
        int x, y, w, h;
        // 15 is the height of the chronometer field, which spans y 375 to 390.
        bool belowChrono;  // moves up by 15 without the chronometer
    };
    const Place places[] = {
        {tb::kLanguage, 30, 20, 50, 20, false},  {tb::kSlot1, 40, 40, 30, 20, false},
        {tb::kSlot2, 40, 60, 30, 20, false},     {tb::kSlot3, 40, 80, 30, 20, false},
        {tb::kSlot4, 40, 100, 30, 20, false},    {tb::kSlot5, 40, 120, 30, 20, false},
        {tb::kSmaller, 40, 160, 15, 20, false},  {tb::kBigger, 55, 160, 15, 20, false},
        {tb::kRules, 45, 180, 20, 20, false},    {tb::kInformation, 45, 200, 20, 20, false},
        {tb::kUndo, 40, 250, 15, 20, false},     {tb::kRedo, 55, 250, 15, 20, false},
        {tb::kErase, 40, 350, 30, 20, false},    {tb::kFixedNumbers, 45, 395, 20, 20, true},
        {tb::kPause, 45, 415, 20, 20, true},     {tb::kSave, 45, 435, 20, 20, true},
        {tb::kExit, 45, 465, 20, 20, true},      {tb::kRulesPrevious, 30, 530, 30, 30, false},
        {tb::kRulesNext, 730, 530, 30, 30, false}, {tb::kRulesReturn, 30, 490, 30, 30, false},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        WindowHandle h = toolbarControl(p.id);
        ASSERT_TRUE(h);
        // For example, kExit at y 465 moves to 450 when the chronometer is hidden.
        int y = p.y - (p.belowChrono && !chrono ? 15 : 0);
        EXPECT_EQ(winsys::windowRect(h), (Rect{p.x, y, p.x + p.w, y + p.h}));
        EXPECT_EQ(winsys::parentOf(h), app().mainWindow);
        EXPECT_EQ(winsys::controlId(h), p.id);
        bool rulesButton = p.id == tb::kRulesPrevious || p.id == tb::kRulesNext || p.id == tb::kRulesReturn;
        // The three rules buttons are created hidden; every other button starts visible.
        EXPECT_EQ(winsys::isVisible(h), !rulesButton);
    }
    // 485 is the bottom of kExit (465 + 20); without the chronometer it is 470.
    EXPECT_EQ(toolbarBottom(), chrono ? 485 : 470);
    // The status field is not a toolbar button: toolbarControl gives nothing for its id, even
    // though the field itself carries kTextField as its control id.
    EXPECT_FALSE(toolbarControl(tb::kTextField));

    ASSERT_TRUE(app().statusField);
    EXPECT_EQ(winsys::windowRect(app().statusField), (Rect{30, 230, 80, 245}));
    EXPECT_EQ(winsys::className(app().statusField), "static");
    EXPECT_EQ(winsys::controlId(app().statusField), tb::kTextField);
    EXPECT_TRUE(winsys::windowFont(app().statusField) == winsys::stockGuiFont());
    // Counts the children of class "static". This is the status field, plus the chronometer field
    // only when it is shown.
    int statics = 0;
    for (WindowHandle c : winsys::childWindows(app().mainWindow)) statics += winsys::className(c) == "static";
    if (chrono) {
        ASSERT_TRUE(app().chronoField);
        EXPECT_EQ(winsys::windowRect(app().chronoField), (Rect{30, 375, 80, 390}));
        EXPECT_EQ(statics, 2);
    } else {
        EXPECT_FALSE(app().chronoField);
        EXPECT_EQ(statics, 1);
    }

    // setChronoText is also called when there is no chronometer field; in that case only the
    // status text is checked.
    driver.call([] {
        setStatusText("AB:C");
        setChronoText("0:12");
    });
    EXPECT_EQ(winsys::windowText(app().statusField), "AB:C");
    if (chrono) {
        EXPECT_EQ(winsys::windowText(app().chronoField), "0:12");
    }
}

INSTANTIATE_TEST_SUITE_P(Chronometer, ToolbarColumnTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Shown" : "Hidden"; });

// The first creation runs while controlsAllowed is still false and makes no children. Once it is
// allowed, the controls are made. A further call adds neither windows nor tip zones.
TEST_F(ToolbarTest, ControlsAreMadeOnceAndOnlyWhenStartUpAllowsThem) {
    driver.startLoop();
    driver.call([] {
        winsys::WindowClass cls;
        cls.name = "TestMain";
        cls.procedure = testMainProcedure;
        winsys::registerClass(cls);
        app().mainWindow = winsys::createWindow("TestMain", "Tamblo", winsys::style::CaptionWindow, 0, kMainRect);
        createToolbarControls(winsys::ShowCommand::Show);
    });
    EXPECT_TRUE(winsys::childWindows(app().mainWindow).empty());
    EXPECT_FALSE(toolbarControl(tb::kExit));

    driver.call([] {
        app().controlsAllowed = true;
        createToolbarControls(winsys::ShowCommand::Show);
    });
    const size_t children = winsys::childWindows(app().mainWindow).size();
    // The 22 are the 20 buttons of kAllButtons plus the status and chronometer fields. This holds
    // with the chronometer setting that resetAll leaves, since this test never sets it.
    EXPECT_EQ(children, 22u);  // 20 buttons, 2 fields
    const size_t zones = tipControl().zones().size();
    driver.call([] { createToolbarControls(winsys::ShowCommand::Show); });
    EXPECT_EQ(winsys::childWindows(app().mainWindow).size(), children);
    EXPECT_EQ(tipControl().zones().size(), zones);
}

TEST_F(ToolbarTest, HidingAndShowingTheColumnLeavesTheRulesButtonsToTheUpdate) {
    startProgram();
    // Hiding takes down every button and both fields.
    driver.call([] { showOrHideControls(winsys::ShowCommand::Hide); });
    for (int id : kAllButtons) EXPECT_FALSE(shown(id)) << id;
    EXPECT_FALSE(winsys::isVisible(app().statusField));
    EXPECT_FALSE(winsys::isVisible(app().chronoField));

    // The program's own show command may be a minimised start; the column still appears.
    driver.call([] { showOrHideControls(winsys::ShowCommand::Minimise); });
    EXPECT_TRUE(shown(tb::kExit));
    EXPECT_TRUE(winsys::isVisible(app().chronoField));
    EXPECT_FALSE(shown(tb::kRulesReturn));
}

// ---------------------------------------------------------------------------------------------
// Enabling

TEST_F(ToolbarTest, EnablingFollowsModeCellSizeRulesPageAndHistory) {
    // Table-driven: each row sets mode, cell size, rules page and history shape, runs a full
    // update, then compares enabling and the visibility of the rules buttons. Cell size 40
    // disables "Smaller" and 70 disables "Bigger". Rules page 1 has no "previous" and page 9 no
    // "next".
    startProgram();
    using tb::kBigger, tb::kSmaller, tb::kUndo, tb::kRedo, tb::kErase, tb::kInformation, tb::kFixedNumbers,
        tb::kPause, tb::kSave, tb::kLanguage, tb::kRulesNext, tb::kRulesPrevious, tb::kRulesReturn;
    const std::set<int> playingOnly = {kErase, kInformation, kFixedNumbers, kPause, kSave};
    std::set<int> notInRules = {kLanguage, tb::kSlot1, tb::kSlot2, tb::kSlot3, tb::kSlot4, tb::kSlot5, kBigger, kSmaller};
    notInRules.insert(playingOnly.begin(), playingOnly.end());
    notInRules.insert({kUndo, kRedo});

    // The shape of the history. none leaves it empty; otherwise two entries are pushed, and each
    // takeUndo moves one of them to the redo side.
    enum Moves { none, undoOnly, both, redoOnly };
    struct Row {
        const char* name;
        ScreenMode mode;
        int cellSize;
        int page;
        Moves moves;
        std::set<int> disabled;
        std::set<int> rulesShown;
        bool fieldsEnabled;
    };
    // In start mode the playing-only buttons, undo and redo are all disabled, even with moves in
    // the history.
    std::set<int> startDisabled = playingOnly;
    startDisabled.insert({kUndo, kRedo});
    const Row rows[] = {
        {"playing, smallest cells", modePlaying, 40, 1, none, {kSmaller, kUndo, kRedo}, {}, true},
        {"playing, largest cells", modePlaying, 70, 1, none, {kBigger, kUndo, kRedo}, {}, true},
        {"playing, undo and redo", modePlaying, 50, 1, both, {}, {}, true},
        {"playing, undo only", modePlaying, 60, 1, undoOnly, {kRedo}, {}, true},
        {"playing, redo only", modePlaying, 60, 1, redoOnly, {kUndo}, {}, true},
        {"start, moves kept", modeStart, 50, 1, both, startDisabled, {}, true},
        {"rules page 1", modeRules, 50, 1, both, notInRules, {kRulesNext, kRulesReturn}, false},
        {"rules page 5", modeRules, 50, 5, both, notInRules, {kRulesNext, kRulesPrevious, kRulesReturn}, false},
        {"rules page 9", modeRules, 50, 9, both, notInRules, {kRulesPrevious, kRulesReturn}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        driver.call([&] {
            app().setMode(row.mode);
            app().cellSize = static_cast<std::int16_t>(row.cellSize);
            app().rulesPage = static_cast<std::int16_t>(row.page);
            app().history.clear();
            // Tracing "both": two entries are pushed and one undo is taken, leaving one undo and
            // one redo. For "redoOnly" both are taken, leaving two redos and no undo.
            if (row.moves != none) {
                app().history.push("v1,1");
                app().history.push("v2,2");
            }
            if (row.moves == both) app().history.takeUndo();
            if (row.moves == redoOnly) {
                app().history.takeUndo();
                app().history.takeUndo();
            }
        });
        update();
        // Each button must be enabled exactly when the row does not list it as disabled.
        for (int id : kAllButtons) EXPECT_EQ(enabled(id), row.disabled.count(id) == 0) << "button " << id;
        for (int id : {kRulesNext, kRulesPrevious, kRulesReturn})
            EXPECT_EQ(shown(id), row.rulesShown.count(id) == 1) << "rules button " << id;
        // The status and chronometer fields are disabled only on the rules pages.
        EXPECT_EQ(winsys::isEnabled(app().statusField), row.fieldsEnabled);
        EXPECT_EQ(winsys::isEnabled(app().chronoField), row.fieldsEnabled);
    }
}

// Without the refresh mark, updateToolbarState redoes the enabling only when the mode or the rules
// page changes, but it follows the history on every call.
TEST_F(ToolbarTest, UpdatesRedoTheEnablingWhenModeOrPageChangeAndFollowTheHistoryAlways) {
    startProgram();
    driver.call([] {
        app().cellSize = 70;
        updateToolbarState();
    });
    // The cell size is not watched: it waits for the refresh mark.
    EXPECT_TRUE(enabled(tb::kBigger));
    driver.call([] {
        markToolbarForRefresh();
        updateToolbarState();
    });
    EXPECT_FALSE(enabled(tb::kBigger));

    // After the switch to rules mode, "next" appears and "previous" does not. Changing only the
    // page is then enough for "previous" to appear.
    driver.call([] {
        app().setMode(modeRules);
        updateToolbarState();
    });
    EXPECT_TRUE(shown(tb::kRulesNext));
    EXPECT_FALSE(shown(tb::kRulesPrevious));
    driver.call([] {
        app().rulesPage = 2;
        updateToolbarState();
    });
    EXPECT_TRUE(shown(tb::kRulesPrevious));

    // Back in play the rules buttons are hidden again. Undo is disabled because the history is
    // still empty after resetAll.
    driver.call([] {
        app().setMode(modePlaying);
        updateToolbarState();
    });
    EXPECT_FALSE(shown(tb::kRulesReturn));
    EXPECT_FALSE(enabled(tb::kUndo));
    driver.call([] {
        app().history.push("v3,4");
        updateToolbarState();
    });
    EXPECT_TRUE(enabled(tb::kUndo));
    EXPECT_FALSE(enabled(tb::kRedo));
    // Taking back the single move leaves nothing to undo and one move to redo.
    driver.call([] {
        app().history.takeUndo();
        updateToolbarState();
    });
    EXPECT_FALSE(enabled(tb::kUndo));
    EXPECT_TRUE(enabled(tb::kRedo));
}

// ---------------------------------------------------------------------------------------------
// Digit selector

TEST(DigitSelectorTest, NumbersRunClockwiseFromTheUpperRightAndTheRimPicksNothing) {
    // Before layout the selector has no position, so even its future centre gives 0.
    DigitSelector s;
    EXPECT_EQ(s.hitTest(55, 320), 0);  // not laid out yet
    s.layout(55, 320);
    for (int n = 1; n <= 6; ++n) {
        Point p = selectorPointOf(n);
        EXPECT_EQ(s.hitTest(p.x, p.y), n) << "number " << n << " at " << p.x << "," << p.y;
        // A point at radius 9 must still pick the same number as the one at radius 17, so each
        // triangle reaches in towards the centre.
        Point nearCentre = selectorPointOf(n, {55, 320}, 9.0);
        EXPECT_EQ(s.hitTest(nearCentre.x, nearCentre.y), n) << "near the centre, number " << n;
    }
    struct Miss {
        const char* name;
        Point p;
    };
    // All of these must give 0. The two corner points are 28 pixels from the centre, on the line
    // between two triangles, while the points that are picked lie at 17 and 9.
    const Miss misses[] = {
        // Inside the hexagon, 2 pixels from its right and left corners: nearer the outer ring.
        {"right corner", {83, 320}},
        {"left corner", {27, 320}},
        {"just outside the top edge", {55, 288}},
        {"far to the right", {300, 320}},
        {"far above", {55, 100}},
        {"far below", {55, 600}},
    };
    for (const Miss& m : misses) EXPECT_EQ(s.hitTest(m.p.x, m.p.y), 0) << m.name;

    // Laying out again moves every hit area to the new centre.
    s.layout(155, 120);
    Point moved = selectorPointOf(4, {155, 120});
    EXPECT_EQ(s.hitTest(moved.x, moved.y), 4);
}

// The panel is never drawn here, yet every number can be picked after startProgram. The layout
// therefore does not wait for the first drawPanel.
TEST_F(ToolbarTest, TheSelectorTakesClicksBeforeThePanelIsFirstPainted) {
    gPaintPanel = false;
    startProgram();
    for (int n = 1; n <= 6; ++n) {
        Point p = selectorPointOf(n);
        EXPECT_EQ(selectorHitTest(p.x, p.y), n);
    }
    // resetToolbar drops the layout, so the same point picks nothing afterwards.
    driver.call([] { resetToolbar(); });
    EXPECT_EQ(selectorHitTest(selectorPointOf(1).x, selectorPointOf(1).y), 0);
}

// ---------------------------------------------------------------------------------------------
// Panel

struct Bounds {
    // Left and top start far out and right and bottom at -1, so the first matching pixel sets all
    // four. right >= 0 then means at least one pixel matched.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool found() const { return right >= 0; }
    // Integer halves of the bounds, so the centre is rounded toward the left and top.
    Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// The pixels of that colour within the area (right and bottom exclusive).
Bounds boundsOf(const winsys::Bitmap& b, Colour c, Rect area = {0, 0, 1 << 20, 1 << 20}) {
    Bounds r;
    // The area is clipped to the bitmap, so the default area (2^20 square) simply scans the whole
    // bitmap.
    for (int y = std::max(0, area.top); y < std::min(b.height(), area.bottom); ++y) {
        for (int x = std::max(0, area.left); x < std::min(b.width(), area.right); ++x) {
            if (b.pixel(x, y) != c) continue;
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
        }
    }
    return r;
}

// Beside the slot buttons, right of the version and level texts.
constexpr Rect kMarkerColumn{70, 0, 79, 200};
// The selected number, centred at (55, 282) between "<"/">" and the selector.
constexpr Rect kLargeNumber{40, 270, 70, 295};

// Paints the panel into an off-screen bitmap with no window and no driver. What drawPanel draws
// here depends only on the application state.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app().resetAll();
        resetToolbar();
        app().setMode(modePlaying);
        app().currentSlot = 1;
    }
    void TearDown() override {
        resetToolbar();
        app().resetAll();
    }
    winsys::Bitmap paint() {
        // 120 pixels cover the frame's right edge at x 79, and 520 cover the panel bottom at 494
        // with the chronometer shown.
        winsys::Bitmap b = winsys::Bitmap::create(120, 520);
        b.fill(kPaper);
        winsys::DeviceContext dc(b);
        drawPanel(dc);
        return b;
    }
};

TEST_F(PanelTest, TheMarkerStandsBesideTheCurrentSlotButton) {
    for (int slot = 1; slot <= slotCount; ++slot) {
        SCOPED_TRACE(slot);
        app().currentSlot = static_cast<std::int16_t>(slot);
        winsys::Bitmap b = paint();
        Bounds star = boundsOf(b, kPanelText, kMarkerColumn);
        ASSERT_TRUE(star.found());
        // The mark is expected within 8 pixels of 40 + 20 * slot - 8, so slot 1 gives 52, inside
        // that slot button's band from 40 to 60.
        const int y = 40 + 20 * slot - 8;  // slot 3: 92
        EXPECT_GE(star.top, y - 8);
        EXPECT_LE(star.bottom, y + 8);
        EXPECT_GE(star.left, 70);
    }
    // With slot 0 no mark is drawn anywhere in the column.
    app().currentSlot = 0;  // no slot in play: no marker
    EXPECT_FALSE(boundsOf(paint(), kPanelText, kMarkerColumn).found());
}

// Only the selected digit is painted magenta. Its bounds must centre within 5 pixels of its
// triangle's point and be at most 16 pixels tall.
TEST_F(PanelTest, TheSelectedNumberIsMagentaInItsTriangle) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        app().selectedNumber = static_cast<std::int16_t>(n);
        winsys::Bitmap b = paint();
        Bounds m = boundsOf(b, kMagenta);
        ASSERT_TRUE(m.found());
        Point expected = selectorPointOf(n);
        EXPECT_NEAR(m.centre().x, expected.x, 5);
        EXPECT_NEAR(m.centre().y, expected.y, 5);
        EXPECT_LE(m.bottom - m.top, 16);  // one digit, not two
        // The large number above the selector is in the panel's text colour.
        EXPECT_TRUE(boundsOf(b, kPanelText, kLargeNumber).found());
    }
    // With no number selected nothing is magenta, but something is still drawn in the text colour
    // in the large-number area.
    app().selectedNumber = 0;
    winsys::Bitmap b = paint();
    EXPECT_FALSE(boundsOf(b, kMagenta).found());
    EXPECT_TRUE(boundsOf(b, kPanelText, kLargeNumber).found());
}

// The frame is black: its left edge is at x 30, its right edge at 79, and its last row is at
// toolbarBottom + 9. That is row 494 with the chronometer and 479 without it. Inside the frame, x
// 32 holds the fill colour.
TEST_F(PanelTest, ThePanelReachesTenBelowTheToolbarAndOnlyWhilePlaying) {
    for (bool chrono : {true, false}) {
        SCOPED_TRACE(chrono);
        app().showChrono = chrono;
        winsys::Bitmap b = paint();
        const int last = toolbarBottom() + 9;
        EXPECT_EQ(b.pixel(55, last), 0x000000u);
        EXPECT_EQ(b.pixel(55, last + 1), kPaper);
        EXPECT_EQ(b.pixel(30, 200), 0x000000u);
        EXPECT_EQ(b.pixel(79, 200), 0x000000u);
        EXPECT_EQ(b.pixel(80, 200), kPaper);
        EXPECT_EQ(b.pixel(32, 200), kPanelFill);
    }
    // In every mode but playing, no pixel of the fill colour is drawn.
    for (ScreenMode m : {modeNone, modeStart, modeRules}) {
        app().setMode(m);
        winsys::Bitmap b = paint();
        EXPECT_FALSE(boundsOf(b, kPanelFill).found()) << m;
    }
}

// Level 3 and level 6 are painted and the level rows (y 140 to 160) are compared. The difference
// shows the panel draws the level the grid shows, not the one it plays at, since the test's own
// comment says level 3 plays at 6.
TEST_F(PanelTest, TheLevelShownIsTheGridsShownLevel) {
    // An empty grid has the largest shape offset: level 3 is played at 6 but shown as 3.
    app().gridInPlay().setLevel(3);
    ASSERT_NE(app().gridInPlay().shownLevel(), app().gridInPlay().effectiveLevel());
    winsys::Bitmap asked = paint();
    app().gridInPlay().setLevel(6);
    winsys::Bitmap six = paint();
    bool levelRowsDiffer = false;
    for (int y = 140; y <= 160; ++y)
        for (int x = 31; x < 79; ++x) levelRowsDiffer |= asked.pixel(x, y) != six.pixel(x, y);
    EXPECT_TRUE(levelRowsDiffer);
}

// Composes the real window through the driver and looks for magenta within 6 pixels of number 4's
// point. The PNG written to the test output directory is for a person to look at.
TEST_F(ToolbarTest, APictureOfTheToolbarForAPerson) {
    startProgram();
    driver.call([] {
        app().currentSlot = 3;
        app().selectedNumber = 4;
        winsys::invalidate(app().mainWindow);
    });
    winsys::ComposedImage image = driver.image(app().mainWindow);
    ASSERT_FALSE(image.isEmpty());
    // The composed image is indexed from the window's top-left corner, so the screen point is made
    // relative to the window rectangle.
    Point magenta = winsys::clientToScreen(app().mainWindow, selectorPointOf(4));
    Rect r = winsys::windowRect(app().mainWindow);
    bool found = false;
    for (int dy = -6; dy <= 6 && !found; ++dy)
        for (int dx = -6; dx <= 6 && !found; ++dx)
            found = image.colour(magenta.x - r.left + dx, magenta.y - r.top + dy) == kMagenta;
    EXPECT_TRUE(found);
    EXPECT_TRUE(driver.writePng(app().mainWindow, std::string(TAMBLO_TEST_OUTPUT_DIR) + "/toolbar_window.png"));
}

// ---------------------------------------------------------------------------------------------
// Tips

TEST_F(ToolbarTest, AButtonShowsItsTipBesideTheMouse) {
    startProgram();
    driver.call([] {
        app().english = true;
        setTipTexts();
    });
    Point mouse = driver.centreOf(toolbarControl(tb::kRules));
    driver.mouseMove(mouse);
    ASSERT_TRUE(tipControl().isVisible());
    EXPECT_EQ(tipControl().currentId(), tb::kRules);
    WindowHandle popup = tipControl().popup();
    ASSERT_TRUE(winsys::isVisible(popup));
    EXPECT_EQ(winsys::className(popup), "GDTTIP");
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Game rules  ");
    Rect at = winsys::screenRect(popup);
    EXPECT_EQ(at.left, mouse.x + 25);
    EXPECT_EQ(at.top, mouse.y);
    EXPECT_EQ(at.height(), 20);
    // The popup is grey around its text field.
    EXPECT_EQ(driver.image(popup).colour(0, 0), 0x999999u);

    // Moving within the button leaves the tip where it is.
    driver.mouseMove({mouse.x + 2, mouse.y + 1});
    EXPECT_EQ(winsys::screenRect(popup), at);

    // Off every zone it goes away.
    driver.mouseMove(screenAt({400, 300}));
    EXPECT_FALSE(tipControl().isVisible());
    EXPECT_FALSE(winsys::isVisible(popup));
    EXPECT_EQ(tipControl().currentId(), 0);
}

// A cell size of 50 keeps both "Smaller" and "Bigger" enabled. Going from one to the other must
// switch the text straight away and move the popup beside the new mouse point.
TEST_F(ToolbarTest, MovingToTheNeighbourSwapsTheTipAtOnce) {
    startProgram();
    driver.call([] {
        app().english = true;
        app().cellSize = 50;
        setTipTexts();
        markToolbarForRefresh();
        updateToolbarState();
    });
    Point minus = driver.centreOf(toolbarControl(tb::kSmaller));
    driver.mouseMove(minus);
    ASSERT_TRUE(tipControl().isVisible());
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Smaller  ");

    Point plus = driver.centreOf(toolbarControl(tb::kBigger));
    driver.mouseMove(plus);
    ASSERT_TRUE(tipControl().isVisible());
    EXPECT_EQ(tipControl().currentId(), tb::kBigger);
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Bigger  ");
    Rect at = winsys::screenRect(tipControl().popup());
    EXPECT_EQ(at.left, plus.x + 25);
    EXPECT_EQ(at.top, plus.y);

    // The selector's triangles have tips of their own.
    driver.mouseMove(screenAt(selectorPointOf(2)));
    // The selector triangles use ids from kSelectorBaseId + n, so they fall into no button's
    // range.
    EXPECT_EQ(tipControl().currentId(), TipControl::kSelectorBaseId + 2);
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Select number 2  ");

    driver.mouseMove(screenAt({400, 300}));
    EXPECT_FALSE(tipControl().isVisible());
    EXPECT_FALSE(winsys::isVisible(tipControl().popup()));
}

// French is the default. Resetting the texts hides any open tip and clears its id, so the next
// mouse move shows the new text.
TEST_F(ToolbarTest, TheLanguageSwitchChangesTheTexts) {
    startProgram();
    Point mouse = driver.centreOf(toolbarControl(tb::kRules));
    driver.mouseMove(mouse);
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Règle du jeu  ");
    EXPECT_EQ(tipControl().textOf(tb::kSlot3), "  Sélec. grille 3  ");
    EXPECT_EQ(tipControl().textOf(TipControl::kSelectorBaseId + 5), "  Sélec. chiffre 5  ");

    driver.call([] {
        app().english = true;
        setTipTexts();
    });
    EXPECT_FALSE(tipControl().isVisible());
    EXPECT_EQ(tipControl().currentId(), 0);
    driver.mouseMove({mouse.x + 1, mouse.y});
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Game rules  ");
    EXPECT_EQ(tipControl().textOf(tb::kSlot3), "  Select grid #3  ");
    EXPECT_EQ(tipControl().textOf(tb::kUndo), "  Undo  ");
}

TEST_F(ToolbarTest, TheRulesPagesHaveOnlyTheirThreeTips) {
    startProgram();
    // Collects every id from 0 to 60 that has a non-empty text. In play these are the 23 listed
    // below.
    auto idsWithText = [] {
        std::set<int> ids;
        for (int id = 0; id <= 60; ++id)
            if (tipControl().textOf(id).notEmpty()) ids.insert(id);
        return ids;
    };
    std::set<int> playing = {8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 27, 29, 30, 31, 32, 33, 34, 36};
    EXPECT_EQ(idsWithText(), playing);

    // The column is hidden and the mode switched before the texts are reset. After that, only the
    // three ids 23, 25 and 26 keep a text.
    driver.call([] {
        showOrHideControls(winsys::ShowCommand::Hide);
        app().setMode(modeRules);
        setTipTexts();
        updateToolbarState();
    });
    EXPECT_EQ(idsWithText(), (std::set<int>{23, 25, 26}));
    driver.mouseMove(driver.centreOf(toolbarControl(tb::kRulesReturn)));
    EXPECT_EQ(winsys::windowText(tipControl().field()), "  Retour à la grille  ");

    // Where the hidden "?" was, and on the selector: no text, no tip.
    for (Point p : {Point{55, 190}, selectorPointOf(1)}) {
        // (55, 190) lies inside the hidden rules button. Neither that point nor the selector, both
        // without texts in rules mode, brings up a tip.
        driver.mouseMove(screenAt(p));
        EXPECT_FALSE(tipControl().isVisible());
        EXPECT_EQ(tipControl().currentId(), 0);
    }
}

}  // namespace
}  // namespace tamblo
