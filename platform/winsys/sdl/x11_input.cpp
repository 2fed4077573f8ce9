#include "platform/winsys/sdl/x11_input.h"

#include <SDL_syswm.h>

namespace winsys::x11 {

bool pointerEvent(const SDL_SysWMmsg* msg, PointerEvent& out) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = msg->msg.x11.event;
    switch (x.type) {
    case MotionNotify:
        out.kind = PointerEvent::Kind::Move;
        out.button = 0;
        out.rootX = x.xmotion.x_root;
        out.rootY = x.xmotion.y_root;
        out.window = x.xmotion.window;
        return true;
    case ButtonPress:
    case ButtonRelease:
        out.kind = x.type == ButtonPress ? PointerEvent::Kind::Press : PointerEvent::Kind::Release;
        out.button = static_cast<int>(x.xbutton.button);
        out.rootX = x.xbutton.x_root;
        out.rootY = x.xbutton.y_root;
        out.window = x.xbutton.window;
        return true;
    default:
        return false;
    }
}

unsigned long windowId(SDL_Window* window) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return 0;
    return wm.info.x11.window;
}

}  // namespace winsys::x11
