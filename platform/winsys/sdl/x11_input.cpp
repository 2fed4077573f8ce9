/*
 * Turns the raw X events that SDL forwards into pointer moves, presses and releases, and wraps a
 * few X11 calls made on an SDL window's display. A PointerReader is attached first, to learn the
 * XInput opcode. Then watch runs from an SDL event watch, while an XInput 2 event's cookie data is
 * still readable, and queues the motion point under the event's serial. Later, take runs when that
 * same event leaves SDL's queue and matches it by serial. Core motion and button events are read
 * straight from the event in take. Each free function first looks up the window's X11 info and
 * falls back to a plain default when the window is not on X11.
 */
#include "platform/winsys/sdl/x11_input.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/XInput2.h>

#include <poll.h>

#include <cmath>

namespace winsys::x11 {
namespace {

// A queue longer than this means the matching events were lost: the oldest are let go.
constexpr std::size_t kMaxKept = 256;

// The handler that was installed before ours, set by tolerateMessagesToLostWindows; every error
// not swallowed here is passed to it.
XErrorHandler previousHandler = nullptr;

int errorHandler(Display* display, XErrorEvent* error) {
    // Only the pair BadWindow plus X_SendEvent is dropped. A BadWindow from any other request, or
    // any other error from SendEvent, goes on. With no earlier handler, every error is dropped by
    // returning 0.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

// What SDL knows of the window on X11; false for no window or another video driver.
bool x11Info(SDL_Window* window, SDL_SysWMinfo& wm) {
    // SDL_GetWindowWMInfo needs the version field filled in before the call.
    SDL_VERSION(&wm.version);
    return window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void PointerReader::attach(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // Only the first successful attach counts, and later windows keep the opcode found then. If
    // x11Info fails, attached_ stays false, so a later call can try again.
    if (attached_ || !x11Info(window, wm)) return;
    attached_ = true;
    int event = 0;
    int error = 0;
    // An opcode of -1 makes watch and take ignore every GenericEvent, while core events are still
    // read by take.
    if (!XQueryExtension(wm.info.x11.display, "XInputExtension", &xinputOpcode_, &event, &error)) xinputOpcode_ = -1;
}

void PointerReader::watch(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XGenericEventCookie& cookie = event.syswm.msg->msg.x11.event.xcookie;
    if (cookie.type != GenericEvent || xinputOpcode_ < 0 || cookie.extension != xinputOpcode_) return;
    // A null data pointer means the cookie's payload was not fetched, so there is no point to
    // keep.
    if (cookie.evtype != XI_Motion || !cookie.data) return;
    const auto* device = static_cast<const XIDeviceEvent*>(cookie.data);
    Kept kept;
    kept.serial = cookie.serial;
    kept.event.kind = PointerEvent::Kind::Move;
    // XInput 2 gives root coordinates as doubles. Floor maps -0.5 to -1, where a plain cast would
    // give 0.
    kept.event.rootX = static_cast<int>(std::floor(device->root_x));
    kept.event.rootY = static_cast<int>(std::floor(device->root_y));
    kept.event.window = device->event;
    // At 256 entries the oldest is dropped before the push, so the queue never grows past 256.
    if (kept_.size() >= kMaxKept) kept_.pop_front();
    kept_.push_back(kept);
}

// Returns true and fills out only for a queued XInput motion, a core MotionNotify, or
// ButtonPress/ButtonRelease. For every other event it returns false and leaves out untouched.
bool PointerReader::take(const SDL_SysWMmsg* msg, PointerEvent& out) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = msg->msg.x11.event;
    switch (x.type) {
    case GenericEvent: {
        const XGenericEventCookie& cookie = x.xcookie;
        if (xinputOpcode_ < 0 || cookie.extension != xinputOpcode_ || cookie.evtype != XI_Motion) return false;
        // Kept in the same order; one that went missing is skipped.
        while (!kept_.empty() && kept_.front().serial != cookie.serial) kept_.pop_front();
        if (kept_.empty()) return false;
        out = kept_.front().event;
        kept_.pop_front();
        return true;
    }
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

void tolerateMessagesToLostWindows() {
    // The static flag installs the handler once per process, so previousHandler never ends up
    // pointing at errorHandler itself.
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = XSetErrorHandler(&errorHandler);
}

void waitForInput(SDL_Window* window, int timeoutMs) {
    SDL_SysWMinfo wm;
    if (!x11Info(window, wm)) {
        // Off X11 this just sleeps; a timeout of -1 becomes 10 ms so the caller's loop keeps
        // turning.
        SDL_Delay(timeoutMs < 0 ? 10 : static_cast<Uint32>(timeoutMs));
        return;
    }
    Display* display = wm.info.x11.display;
    // Sends what is buffered and reads what has arrived.
    if (XPending(display) > 0) return;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // The socket is polled for readability, and a timeout of -1 blocks until something arrives.
    poll(&fd, 1, timeoutMs);
}

void settle(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // With discard False, the events already queued are kept after the round trip.
    if (x11Info(window, wm)) XSync(wm.info.x11.display, False);
}

bool windowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // Off X11 a window manager is assumed.
    if (!x11Info(window, wm)) return true;
    Display* display = wm.info.x11.display;
    // With only_if_exists True, a missing atom means no client has interned it, so no manager can
    // have set it, and the atom is not created.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads one WINDOW item from the root window; true only when exactly one of that type came
    // back.
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    // The returned buffer is freed whether or not the check passed.
    if (data) XFree(data);
    return found;
}

unsigned long windowId(SDL_Window* window) {
    SDL_SysWMinfo wm;
    return x11Info(window, wm) ? wm.info.x11.window : 0;
}

}  // namespace winsys::x11
