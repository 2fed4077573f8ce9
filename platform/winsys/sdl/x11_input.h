// The few X11 facts the SDL backend reads from raw X events, kept apart so that the X headers'
// macros (Expose, CursorShape, None...) never meet the layer's names.
#pragma once

#include <SDL.h>

namespace winsys::x11 {

struct PointerEvent {
    enum class Kind { Move, Press, Release };
    Kind kind = Kind::Move;
    int button = 0;  // 1 left, 2 middle, 3 right
    int rootX = 0;   // screen pixels
    int rootY = 0;
    unsigned long window = 0;  // the X window the event was reported to
};

// The pointer event carried by a raw X event, if it is one.
bool pointerEvent(const SDL_SysWMmsg* msg, PointerEvent& out);
// The X window behind an SDL window; 0 when it is not on X11.
unsigned long windowId(SDL_Window* window);

}  // namespace winsys::x11
