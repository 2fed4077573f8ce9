// What every fuzz target shares: a check that stops the run with a message libFuzzer reports as a
// crash, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace tamblo::fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this run's own, made the current one and removed when the run ends; in memory where
// the system has that (the targets that write files sync them on every save).
inline std::filesystem::path enterOwnFolder(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const fs::path own = base / (name + "-" + std::to_string(getpid()));
    fs::create_directories(own, ec);
    fs::current_path(own, ec);
    FUZZ_CHECK(!ec);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(own, ignored);
    });
    return own;
}

}  // namespace tamblo::fuzz
