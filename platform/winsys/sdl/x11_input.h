// The pointer as the X server reports it, read from the raw X events SDL passes on: kept apart
// so that the X headers' macros (Expose, CursorShape, None...) never meet the layer's names.
//
// SDL gets plain motion through XInput 2 and button presses and motion under a grab as core
// events. An XInput 2 event's data lives only while SDL hands the event to its watchers, so
// the reader keeps the point then and gives it out when the event comes out of SDL's queue, in
// the order of all the others.
#pragma once

#include <SDL.h>

#include <deque>

namespace winsys::x11 {

struct PointerEvent {
    enum class Kind { Move, Press, Release };
    Kind kind = Kind::Move;
    int button = 0;  // 1 left, 2 middle, 3 right
    int rootX = 0;   // screen pixels
    int rootY = 0;
    unsigned long window = 0;  // the X window the event was reported to
};

class PointerReader {
public:
    // Learns the XInput extension's number from the display of a window of ours.
    void attach(SDL_Window* window);
    // From an SDL event watch: keeps the XInput 2 motion carried by a raw event.
    void watch(const SDL_Event& event);
    // When the raw event comes out of SDL's queue: the pointer event it carries, if any.
    bool take(const SDL_SysWMmsg* msg, PointerEvent& out);

private:
    struct Kept {
        unsigned long serial = 0;
        PointerEvent event;
    };
    int xinputOpcode_ = -1;
    bool attached_ = false;
    std::deque<Kept> kept_;
};

// Lets X errors about a window that no longer exists, from a message sent to it, go by. SDL
// wakes its own waiting loop with a message to its newest window, over a second connection:
// when that window has just been destroyed on the first, the server answers BadWindow, which
// would otherwise end the program. Every other error goes to the handler there was before.
void tolerateMessagesToLostWindows();
// A round trip to the server on the window's connection: what other connections sent before
// has been taken up by the server when it returns (SDL restores the default error handler
// before closing its connections, so late errors there would still end the program).
void settle(SDL_Window* window);
// Whether a window manager runs on the window's display (it announces itself on the root).
bool windowManagerRunning(SDL_Window* window);
// Sleeps until the X connection of the window has something to read or timeoutMs have passed
// (-1: no limit); returns at once when events are already queued. Waiting here rather than in
// SDL_WaitEventTimeout spares SDL's wake-up messages, which it sends to its newest window over
// a second connection and which fail when that window has just been destroyed.
void waitForInput(SDL_Window* window, int timeoutMs);
// The X window behind an SDL window; 0 when it is not on X11.
unsigned long windowId(SDL_Window* window);

}  // namespace winsys::x11
