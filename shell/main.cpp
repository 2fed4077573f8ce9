// The game's executable: the real desktop backend, then the program entry.
#include <cstdio>

#include "platform/winsys/backend.h"
#include "platform/winsys/sdl/sdl_backend.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    if (!winsys::start("sdl", argc, argv)) {
        const std::string& why = winsys::sdlStartError();
        std::fprintf(stderr, "Tamblo: %s\n", why.empty() ? "no display backend is available" : why.c_str());
        return 1;
    }
    const int code = tamblo::programEntry();
    winsys::shutdown();
    return code;
}
