/*
 * Sets up whole-program tests by changing into a fresh temporary folder, reading and writing the
 * game's settings file there, and driving the real program entry on a headless driver. GameSession
 * turns cell numbers, touching-hexagon positions, toolbar ids and selector numbers into screen
 * points, then clicks them. Each point is the canvas origin plus the grid's pixel position, with y
 * flipped, mapped from client to screen by the driver. The settings helpers use relative names, so
 * they need a TemporaryFolder to have changed into its folder first.
 */
#include "game_session.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/text_lines.h"
#include "library/catalogue_check.h"
#include "model/solver.h"
#include "platform/winsys/compose.h"
#include "render/canvas.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/toolbar.h"

namespace tamblo::test {

TemporaryFolder::TemporaryFolder() {
    char buffer[PATH_MAX];
    // If getcwd fails, previous_ stays empty and the destructor goes straight to removing the
    // folder.
    if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
    std::string base = std::string(TAMBLO_TEST_OUTPUT_DIR) + "/game-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> pattern(base.begin(), base.end());
    pattern.push_back('\0');
    if (mkdtemp(pattern.data())) path_ = pattern.data();
    // If the chdir fails, the path is cleared, so path() is empty and the destructor removes
    // nothing.
    if (!path_.empty() && chdir(path_.c_str()) != 0) path_.clear();
}

TemporaryFolder::~TemporaryFolder() {
    // The folder is removed only after going back out of it; if that chdir fails, the folder is
    // kept.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string settingsFileName() { return std::string(titleText().view()) + "126.TXT"; }

void writeSettings(const std::vector<std::string>& lines) {
    std::ofstream out(settingsFileName(), std::ios::binary);
    // Every line ends in CRLF, and binary mode stops the stream from translating the line ends.
    for (const std::string& line : lines) out << line << "\r\n";
}

std::vector<std::string> readSettings() {
    TextLines lines;
    lines.load(settingsFileName().c_str());
    return lines.lines();
}

std::optional<std::string> settingsValue(const std::string& key) {
    for (const std::string& line : readSettings()) {
        // A key matches only when '=' follows it directly, and the first match wins: key "tps1"
        // gives "75" from "tps1=75" but does not match "tps10=3".
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

GameSession::GameSession(winsys::headless::DriverOptions options) : driver_(options) {}

GameSession::~GameSession() { driver_.stop(); }

void GameSession::start() {
    driver_.start([] {
        EntryOptions options;
        options.allowRelaunch = false;
        return programEntry(options);
    });
}

bool GameSession::quit() {
    clickButton(22);
    if (!answer(winsys::BoxResult::Yes)) return false;
    return driver_.hasEnded() && driver_.exitCode() == 0;
}

winsys::Point GameSession::clientPoint(winsys::Point client) const { return driver_.screenPoint(mainWindow(), client); }

winsys::Point GameSession::cellPoint(int c) const {
    const Canvas& canvas = drawingCanvas();
    const PaintedGrid& g = app().gridInPlay();
    // Grid y grows upward while client y grows downward, so the grid's y is subtracted from the
    // origin.
    return clientPoint({canvas.originX() + g.x(c), canvas.originY() - g.y(c)});
}

winsys::Point GameSession::touchingHexagonPoint(int p) const {
    const Canvas& canvas = drawingCanvas();
    const PaintedGrid& g = app().gridInPlay();
    // p is a position in the touching list, and the name on that line gives the centre's pixel
    // position.
    const PixelPoint centre = g.pointPositionOfName(g.touchingList().lineAt(p));
    return clientPoint({canvas.originX() + centre.x, canvas.originY() - centre.y});
}

void GameSession::clickCell(int c) { driver_.leftClick(cellPoint(c)); }

void GameSession::rightClickAt(winsys::Point screen) { driver_.rightClick(screen); }

void GameSession::clickButton(int id) { driver_.clickControl(toolbarControl(id)); }

void GameSession::clickSelector(int number) {
    // The triangle's middle, found through the selector's own hit test.
    long sx = 0, sy = 0, n = 0;
    // Averages every client pixel in this box whose hit test gives the number, so the click lands
    // on the triangle's centroid. For example, hits at (20,300) and (22,302) give (21,301).
    for (int y = 280; y <= 360; ++y)
        for (int x = 15; x <= 95; ++x)
            if (selectorHitTest(x, y) == number) {
                sx += x;
                sy += y;
                ++n;
            }
    // No pixel hit means nothing is clicked.
    if (n == 0) return;
    driver_.leftClick(clientPoint({static_cast<int>(sx / n), static_cast<int>(sy / n)}));
}

void GameSession::pressKey(int virtualKey) {
    driver_.keyPress(virtualKey);
    const winsys::Point p = clientPoint({55, 5});
    driver_.mouseMove(p);
}

std::vector<int> GameSession::solution() {
    PaintedGrid& g = grid();
    // Callers index the result by cell number and expect cellCount()+1 entries.
    PeerGraph graph = peerGraphOf(g);
    Solver solver(graph);
    std::vector<int> givens = givensOf(g);
    std::vector<int> out;
    solver.solve(givens, out);
    return out;
}

Colour GameSession::pixelAt(winsys::Point client) const {
    const winsys::ComposedImage image = driver_.image(mainWindow());
    // The composed image includes the frame, so client coordinates are shifted by the client
    // offset.
    const winsys::Point offset = winsys::clientOffset(mainWindow());
    return image.colour(client.x + offset.x, client.y + offset.y);
}

}  // namespace tamblo::test
