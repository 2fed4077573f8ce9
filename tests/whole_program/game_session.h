// A game session for the whole-program tests: the real program entry runs on the headless
// backend in a fresh current directory, and the test plays it through the screen as a player
// does (clicks at screen points, keys, answers to boxes, the virtual clock).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/winsys/headless/driver.h"
#include "platform/winsys/message_box.h"
#include "shell/app_state.h"

namespace tamblo::test {

// A new empty folder under the test output folder that becomes the current directory, and the
// way back to the previous one when the test ends.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

// The settings file the game reads and writes in the current directory.
std::string settingsFileName();
void writeSettings(const std::vector<std::string>& lines);
std::vector<std::string> readSettings();
// The value of a key in the settings file, or nullopt.
std::optional<std::string> settingsValue(const std::string& key);

class GameSession {
public:
    explicit GameSession(winsys::headless::DriverOptions options = {});
    ~GameSession();

    // Starts the program and lets it run until it waits for the player.
    void start();
    // Quits through "X" and the quit question; true when the program ended with code 0.
    bool quit();

    winsys::headless::Driver& driver() { return driver_; }
    ShellState& state() { return app(); }
    PaintedGrid& grid() { return app().gridInPlay(); }
    winsys::WindowHandle mainWindow() const { return app().mainWindow; }

    // Screen point of a cell's centre, and of a point of the client area.
    winsys::Point cellPoint(int c) const;
    winsys::Point clientPoint(winsys::Point client) const;
    // Screen point of a touching hexagon's centre (its position in the touching list).
    winsys::Point touchingHexagonPoint(int p) const;

    void clickCell(int c);
    void rightClickAt(winsys::Point screen);
    void clickButton(int id);
    // Clicks the selector triangle of the number (1..6).
    void clickSelector(int number);
    // A key press is seen at the next message the window handles: a small mouse move delivers it.
    void pressKey(int virtualKey);

    std::optional<winsys::BoxInfo> box() const { return driver_.currentBox(); }
    bool answer(winsys::BoxResult button) { return driver_.answerBox(button); }

    // The solution of the grid in play, from the solver, consistent with its givens.
    std::vector<int> solution();
    // Pixel of the main window's composed image at a client point.
    Colour pixelAt(winsys::Point client) const;

private:
    winsys::headless::Driver driver_;
};

}  // namespace tamblo::test
