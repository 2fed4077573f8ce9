// The program entry, the splash window, the main window's procedure with its life-cycle
// messages and the work that ends every message it handles.
#pragma once

#include <cstdint>

#include "library/settings_file.h"
#include "platform/winsys/window.h"

namespace tamblo {

inline constexpr const char* kMainClassName = "DemoTamblo";
inline constexpr const char* kSplashClassName = "DEMFEN";

struct EntryOptions {
    // Whether the program may copy itself under its expected name and start the copy. Tests
    // run the entry inside their own executable, which must never be copied.
    bool allowRelaunch = true;
};

// Runs the whole program: start-up, the message loop, and the return of the quit code.
int programEntry(const EntryOptions& options = {});

std::intptr_t mainWindowProc(winsys::WindowHandle window, const winsys::Message& message);

// Shows the splash above the main window while a grid loads; the next paint hides it.
void showSplashForLoad();
winsys::WindowHandle splashWindow();

// The settings the file keeps, from the shell's variables and back.
StoredSettings storedSettingsOfApp();
void takeStoredSettings(const StoredSettings& settings);

// Every long-lived object of the shell back to its state before the first start.
void resetShell();

}  // namespace tamblo
