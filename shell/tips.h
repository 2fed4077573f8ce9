// Tips for the toolbar: the button labels are one or two letters, so every button and every
// triangle of the digit selector explains itself in a small popup beside the mouse, in the
// language of the moment.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/dyn_string.h"
#include "foundation/text_lines.h"
#include "platform/winsys/types.h"
#include "platform/winsys/window.h"

namespace tamblo {

// A rectangle of client pixels (bounds inclusive) that shows the tip of its id.
struct TipZone {
    std::int16_t id = 0;
    std::int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

inline constexpr const char* kTipClassName = "GDTTIP";

// The tip popup's window procedure.
std::intptr_t tooltyproc(winsys::WindowHandle window, const winsys::Message& message);
// Registers "GDTTIP"; false when the layer refuses (the caller ends the process).
bool registerTipClass();

class TipControl {
public:
    static constexpr int kSelectorBaseId = 13;  // selector number d shows tip 13 + d
    static constexpr int kFieldHeight = 18;
    static constexpr winsys::Point kDefaultOffset{25, 0};

    // The zone's rectangle is a button's (right and bottom exclusive).
    void addZone(int id, winsys::Rect rect);
    const std::vector<TipZone>& zones() const { return zones_; }

    // Empties the texts, forgets the current tip and hides it, then fills the texts for the
    // mode and language of the application state.
    void setTexts();
    // The text of an id as the popup shows it (two blanks on each side); empty when none.
    DynString textOf(int id) const;

    // The mouse is at (x, y), client pixels of the main window.
    void mouseAt(int clientX, int clientY);
    void hide();

    bool isVisible() const { return visible_; }
    int currentId() const { return currentId_; }
    int shownId() const { return shownId_; }
    void setOffset(winsys::Point offset) { offset_ = offset; }
    winsys::WindowHandle popup() const { return popup_; }
    winsys::WindowHandle field() const { return field_; }

    // Forgets zones, texts and the popup (which the caller's window system has let go).
    void reset();

private:
    void setText(int id, TextRef text);
    void showAt(winsys::Point screen);

    std::vector<TipZone> zones_;
    TextLines texts_;
    std::int16_t currentId_ = 0;
    std::int16_t shownId_ = 0;
    std::int16_t baseId_ = kSelectorBaseId;
    DynString text_;  // the text of the last showing
    winsys::Point offset_ = kDefaultOffset;
    winsys::Point position_;
    winsys::Size size_;
    winsys::WindowHandle popup_;
    winsys::WindowHandle field_;
    bool created_ = false;
    bool visible_ = false;
};

TipControl& tipControl();

}  // namespace tamblo
