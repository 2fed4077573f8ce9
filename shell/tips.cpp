/*
 * Shows a small one-line popup beside the mouse for the toolbar buttons and the digit selector.
 * setTexts fills texts_, keyed by the id written as text, from two static tables and from
 * generated lines for the digits and slots. The toolbar adds one zone per button. mouseAt turns a
 * mouse position into an id and calls showAt, which creates the popup and its static field on
 * first use, sizes both to the text and shows them. The popup's class, registered by
 * registerTipClass, paints only a fill and swallows input.
 */
#include "shell/tips.h"

#include <algorithm>

#include "platform/drawing_objects.h"
#include "platform/winsys/cursor.h"
#include "shell/app_state.h"
#include "shell/digit_selector.h"
#include "shell/toolbar.h"

namespace tamblo {

namespace {

// id is a toolbar command id, the same key the button's zone carries.
struct TipText {
    int id;
    const char* english;
    const char* french;
};

// Used only outside the rules pages; the rules pages use kRulesTips alone.
constexpr TipText kPlayingTips[] = {
    {toolbar::kUndo, "Undo", "Défaire"},
    {toolbar::kRedo, "Re-do", "Refaire"},
    {toolbar::kBigger, "Bigger", "Agrandir"},
    {toolbar::kInformation, "Information...", "Informations..."},
    {toolbar::kErase, "Erase", "Effacer"},
    {toolbar::kPause, "Pause", "Pause"},
    {toolbar::kSmaller, "Smaller", "Diminuer"},
    {toolbar::kExit, "Exit", "Quitter"},
    {toolbar::kRules, "Game rules", "Règle du jeu"},
    {toolbar::kFixedNumbers, "Return to fixed numbers", "Revenir aux valeurs fixes"},
    {toolbar::kSave, "Save", "Enregistrer"},
    {toolbar::kLanguage, "Language", "Langue"},
};

constexpr TipText kRulesTips[] = {
    {toolbar::kRulesReturn, "Return to the grid", "Retour à la grille"},
    {toolbar::kRulesPrevious, "Previous page", "Page précédente"},
    {toolbar::kRulesNext, "Next page", "Page suivante"},
};

}  // namespace

std::intptr_t tooltyproc(winsys::WindowHandle window, const winsys::Message& message) {
    using winsys::MessageId;
    // Paint fills the whole client area. Create, Destroy, the focus messages, Char, Command and
    // left clicks are answered with 0 without reaching the default procedure, which handles every
    // other message.
    switch (message.id) {
    case MessageId::Paint: {
        winsys::PaintSession session = winsys::beginPainting(window);
        if (session.isValid()) session.dc().fillRect(winsys::clientRect(window), lighten(0x000000));
        // Called even when the session is not valid, so every begin is paired with an end.
        winsys::endPainting(session);
        return 0;
    }
    case MessageId::Close:
        winsys::destroyWindow(window);
        return 0;
    case MessageId::Create:
    case MessageId::Destroy:
    case MessageId::SetFocus:
    case MessageId::KillFocus:
    case MessageId::Char:
    case MessageId::Command:
    case MessageId::LeftButtonDown:
        return 0;
    default:
        return winsys::defaultProcedure(window, message);
    }
}

bool registerTipClass() {
    winsys::WindowClass cls;
    cls.name = kTipClassName;
    // The class showAt creates its popup with. It has the stock light grey brush's colour as
    // background and the arrow cursor.
    cls.procedure = tooltyproc;
    cls.background = winsys::stockLightGreyBrush().colour();
    cls.cursor = winsys::loadSystemCursor(winsys::SystemCursor::Arrow);
    return winsys::registerClass(cls);
}

void TipControl::addZone(int id, winsys::Rect rect) {
    // Grows the capacity by 10 at a time rather than letting push_back choose.
    if (zones_.size() == zones_.capacity()) zones_.reserve(zones_.size() + 10);
    TipZone z;
    z.id = static_cast<std::int16_t>(id);
    z.x1 = static_cast<std::int16_t>(rect.left);
    // Converts the exclusive right and bottom edges to the inclusive bounds contains expects.
    // Example: a button of box(40, y, 30, 20) has right 70, giving x1 40 and x2 69.
    z.x2 = static_cast<std::int16_t>(rect.right - 1);
    z.y1 = static_cast<std::int16_t>(rect.top);
    z.y2 = static_cast<std::int16_t>(rect.bottom - 1);
    zones_.push_back(z);
}

void TipControl::setText(int id, TextRef text) {
    DynString padded;
    padded.set("  ", text, "  ");
    texts_.setValue(intText(id), padded);
}

void TipControl::setTexts() {
    // Selector digits 1..6 get ids 14..19, which no toolbar button uses.
    baseId_ = kSelectorBaseId;
    texts_.clear();
    // Ids are forgotten before hide; hide acts only when the popup is visible.
    currentId_ = shownId_ = 0;
    hide();
    const bool english = app().english;
    if (app().isMode(modeRules)) {
        // In the rules pages the selector and slot ids get no text, so showAt drops them.
        for (const TipText& t : kRulesTips) setText(t.id, english ? t.english : t.french);
        return;
    }
    for (const TipText& t : kPlayingTips) setText(t.id, english ? t.english : t.french);
    for (int d = 1; d <= 6; ++d) {
        DynString s;
        s.set(english ? "Select number " : "Sélec. chiffre ", intText(d));
        setText(baseId_ + d, s);
    }
    for (int slot = 1; slot <= slotCount; ++slot) {
        DynString s;
        s.set(english ? "Select grid #" : "Sélec. grille ", intText(slot));
        setText(toolbar::slotButtonId(slot), s);
    }
}

DynString TipControl::textOf(int id) const {
    // The value as stored: the key=value reader would drop the leading blanks.
    DynString key, value;
    // findKey gives 0 when the key is absent, and value then stays empty.
    int at = texts_.findKey(intText(id));
    if (at != 0) texts_.splitLine(at, key, value);
    return value;
}

void TipControl::mouseAt(int clientX, int clientY) {
    int id = 0;
    // The first zone holding the point wins.
    for (const TipZone& z : zones_) {
        if (z.contains(clientX, clientY)) {
            id = z.id;
            break;
        }
    }
    // A selector digit overrides any zone; hit results outside 1..6 are ignored.
    int d = selectorHitTest(clientX, clientY);
    if (d >= 1 && d <= 6) id = baseId_ + d;
    // Moving to another id, or to none, hides the current tip. Staying on the same id leaves the
    // popup where it first appeared.
    if (id != currentId_) {
        hide();
        currentId_ = static_cast<std::int16_t>(id);
    }
    // Shown only while an id is set and the popup is not already up, at the mouse's screen
    // position plus offset_.
    if (currentId_ != 0 && !visible_) showAt(winsys::clientToScreen(app().mainWindow, {clientX, clientY}));
}

void TipControl::showAt(winsys::Point screen) {
    position_ = {screen.x + offset_.x, screen.y + offset_.y};
    // The text is fetched again only for a new id or when none is cached.
    if (currentId_ != shownId_ || text_.isEmpty()) text_ = textOf(currentId_);
    // An id without text is forgotten, so the next mouseAt over the same place tries again.
    if (text_.isEmpty()) {
        currentId_ = 0;
        return;
    }
    // The field's own font once it exists, otherwise the stock GUI font. The stock font is also
    // used when the font handle is null.
    winsys::Font font = (created_ && winsys::isWindow(field_)) ? winsys::windowFont(field_) : winsys::stockGuiFont();
    if (font.isNull()) font = winsys::stockGuiFont();
    // The blanks around the text leave room for the field's border.
    int width = std::max(1, font.textExtent(text_.view()).cx - 10);
    // The popup is 2 pixels larger each way, leaving a 1-pixel margin around the field placed at
    // (1, 1).
    size_ = {width + 2, kFieldHeight + 2};
    const winsys::Rect fieldRect{1, 1, 1 + width, 1 + kFieldHeight};

    if (!created_ || !winsys::isWindow(popup_)) {
        // Owned by the main window, so it never outlives it.
        popup_ = winsys::createWindow(kTipClassName, "", winsys::style::Popup | winsys::style::Disabled, 0,
                                      {position_.x, position_.y, position_.x + size_.cx, position_.y + size_.cy},
                                      app().mainWindow);
        field_ = winsys::createWindow(winsys::kStaticClass, "",
                                      winsys::style::Child | winsys::style::Visible | winsys::style::Border |
                                          winsys::style::CentreText,
                                      0, fieldRect, popup_);
        winsys::setWindowFont(field_, winsys::stockGuiFont());
        // created_ follows the popup's creation only; when it fails nothing is shown and the next
        // showing tries again.
        created_ = static_cast<bool>(popup_);
        if (!created_) return;
    }
    winsys::setWindowText(field_, text_.view());
    shownId_ = currentId_;
    winsys::Placement place;
    place.position = position_;
    place.size = size_;
    place.show = true;  // without taking the focus from the main window
    place.zOrder = winsys::ZOrder::Top;
    // Position and size are applied on every showing, with the popup put at the top of the
    // z-order.
    winsys::setWindowPos(popup_, place);
    winsys::moveWindow(field_, fieldRect);
    winsys::showWindow(field_, winsys::ShowCommand::Show);
    visible_ = true;
}

void TipControl::hide() {
    if (!visible_) return;
    // Only the popup is hidden; the field inside it stays visible for the next showing.
    winsys::showWindow(popup_, winsys::ShowCommand::Hide);
    visible_ = false;
}

void TipControl::reset() {
    zones_.clear();
    // Frees the zones' capacity as well as their contents.
    zones_.shrink_to_fit();
    texts_.clear();
    currentId_ = shownId_ = 0;
    baseId_ = kSelectorBaseId;
    text_.clear();
    offset_ = kDefaultOffset;
    position_ = {};
    size_ = {};
    popup_ = field_ = {};
    created_ = visible_ = false;
}

TipControl& tipControl() {
    // One instance for the whole program, built on first use.
    static TipControl control;
    return control;
}

}  // namespace tamblo
