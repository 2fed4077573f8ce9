// What the game makes of the settings file it finds, and what it leaves there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game_session.h"
#include "platform/winsys/services.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/toolbar.h"

namespace tamblo::test {
namespace {

using winsys::BoxResult;

// Starts whole game sessions in a temporary folder against hand-written settings files, then
// checks both the state the shell builds from them and the lines Save writes back. Each test
// writes the settings before constructing a GameSession, because start is what reads them. Saving
// takes the Save button followed by a Yes answer to the box it shows. slurp returns a file's exact
// bytes, so a failed save can be compared byte for byte with the file that was there before.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts a session and answers the boxes a start may show (the scroll notice) with OK.
void startAndSettle(GameSession& game) {
    game.start();
    // At most three boxes are answered, so a box that keeps reappearing cannot hang the test; the
    // loop ends early once no box is shown.
    for (int i = 0; i < 3 && game.box(); ++i) game.answer(BoxResult::Ok);
}

TEST(SettingsAtStart, KeysInAnyCaseUserLinesAndUnknownKeys) {
    TemporaryFolder folder;
    // Upper-case LNG and TOP are read like their lower-case forms; both usr lines, even the padded
    // one, are user lines, while colour is an unknown key.
    writeSettings({"ver=3.6", "LNG=2", "gri=3", "tca=56", "TOP=90", "left=120", "chro=1", "cviz=1", "usr=my note",
                   "  USR = second note", "colour=blue"});
    GameSession game;
    startAndSettle(game);
    const ShellState& s = game.state();
    EXPECT_TRUE(s.english);
    EXPECT_EQ(s.currentSlot, 3);
    // A tca of 56 is not kept as given: the session uses 60, and the grid's step size follows it.
    EXPECT_EQ(s.cellSize, 60);
    EXPECT_EQ(game.grid().stepSize(), 60);
    EXPECT_TRUE(s.cviz);
    const winsys::Rect r = winsys::windowRect(game.mainWindow());
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(game.grid().idText(), std::string_view(s.catalogue.slotId(3).view()));

    game.clickButton(command::Save);
    // Clicking Save only asks; answering Yes is what writes the file.
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    const std::vector<std::string> lines = readSettings();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "usr=my note"), lines.end());
    // The padded user line is looked for as a substring, since only its text after the leading
    // spaces is checked.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("USR = second note") != std::string::npos; }),
              lines.end());
    // Unknown keys are not carried over into the saved file.
    for (const std::string& line : lines) EXPECT_EQ(line.find("colour"), std::string::npos) << line;
    EXPECT_EQ(settingsValue("gri"), "3");
    EXPECT_EQ(settingsValue("tca"), "60");
    EXPECT_EQ(settingsValue("lng"), "2");
    // The first saved line is a header that frames the title text between fixed markers.
    EXPECT_EQ(readSettings().front(), "***-" + std::string(titleText().view()) + "126-***");
}

TEST(SettingsAtStart, OldFormatProgressAndHiddenChronometer) {
    TemporaryFolder folder;
    // The old format kept the slot and its digits in one value.
    GameSession probe;
    probe.start();
    const int cells = probe.grid().cellCount();
    std::vector<int> given;
    for (int c = 1; c <= cells; ++c) given.push_back(probe.grid().isGiven(c) ? probe.grid().value(c) : 0);
    probe.quit();

    std::string digits;
    // Each value becomes one character, so the string holds exactly cellCount digits in cell
    // order.
    for (int v : given) digits += static_cast<char>('0' + v);
    writeSettings({"ver=1", "gri=1," + digits, "chro=0"});
    GameSession game;
    startAndSettle(game);
    EXPECT_EQ(game.state().currentSlot, 1);
    EXPECT_FALSE(game.state().showChrono);
    EXPECT_FALSE(game.state().chronoField) << "no chronometer control without the chronometer";
    // With chro=0 neither the control nor the timer is created at all, not just hidden.
    EXPECT_FALSE(winsys::nextTimerDue()) << "no timer without the chronometer";
    for (int c = 1; c <= cells; ++c) EXPECT_EQ(game.grid().value(c), given[static_cast<size_t>(c - 1)]) << c;
    // Time passes while the chronometer is hidden, yet the save writes no tps1 entry, and ver is
    // rewritten as 3.6.
    game.driver().advance(5'000);
    game.clickButton(command::Save);
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    EXPECT_FALSE(settingsValue("tps1"));
    EXPECT_EQ(settingsValue("ver"), "3.6");
}

TEST(SettingsAtStart, GarbageInEveryValueKeepsTheDefaults) {
    TemporaryFolder folder;
    // Every value is unreadable or out of range, and gri appears twice, so only a slot between 1
    // and slotCount is required.
    writeSettings({"ver=abc", "lng=x", "gri=99", "tca=-40", "top=-3", "left=zz", "chro=", "cviz=", "gv1:A=%%%%",
                   "tps1=-77", "gri=7"});
    GameSession game;
    startAndSettle(game);
    const ShellState& s = game.state();
    EXPECT_FALSE(s.english);
    EXPECT_GE(s.currentSlot, 1);
    EXPECT_LE(s.currentSlot, slotCount);
    // These are the defaults the bad values fall back to: cell size 40, window at 60,60,
    // chronometer shown, cviz off, not English.
    EXPECT_EQ(s.cellSize, 40);
    EXPECT_TRUE(s.showChrono);
    EXPECT_FALSE(s.cviz);
    const winsys::Rect r = winsys::windowRect(game.mainWindow());
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 60);
    EXPECT_TRUE(game.quit());
}

TEST(SettingsAtStart, DamagedFilesNeverStopTheGame) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A fixed seed makes the binary garbage the same on every run.
    std::mt19937 random(12345);
    std::string garbage(20'000, '\0');
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    std::string longLines = "usr=" + std::string(100'000, 'u') + "\r\ngv1:A=" + std::string(100'000, 'B') + "\r\n";
    std::string manyLines;
    // Each line is at most k999999=1\r\n, eleven bytes, so a million lines fit in the reserved
    // twelve million bytes without reallocating.
    manyLines.reserve(12'000'000);
    for (int i = 0; i < 1'000'000; ++i) manyLines += "k" + std::to_string(i) + "=1\r\n";
    // The two known lines come last, so they take effect only if parsing gets through every
    // unknown key before them.
    manyLines += "usr=kept\r\nlng=2\r\n";
    const Case cases[] = {{"empty", ""}, {"binary", garbage}, {"long lines", longLines}, {"a million lines", manyLines}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        {
            std::ofstream out(settingsFileName(), std::ios::binary);
            out << c.bytes;
        }
        GameSession game;
        startAndSettle(game);
        ASSERT_TRUE(game.mainWindow());
        EXPECT_GT(game.grid().cellCount(), 0);
        EXPECT_TRUE(game.state().isMode(modePlaying));
        game.clickButton(command::Save);
        ASSERT_TRUE(game.answer(BoxResult::Yes));
        EXPECT_FALSE(game.box());
        if (c.bytes == manyLines) {
            EXPECT_TRUE(game.state().english);
            const std::vector<std::string> lines = readSettings();
            EXPECT_NE(std::find(lines.begin(), lines.end(), "usr=kept"), lines.end());
            EXPECT_LT(lines.size(), 100u) << "unknown keys are dropped";
        }
        if (c.bytes == longLines) {
            const std::vector<std::string> lines = readSettings();
            EXPECT_NE(std::find(lines.begin(), lines.end(), "usr=" + std::string(100'000, 'u')), lines.end());
        }
        EXPECT_TRUE(game.quit());
    }
}

TEST(SettingsAtStart, AFailedSaveIsToldAndKeepsThePreviousFile) {
    TemporaryFolder folder;
    writeSettings({"lng=2", "usr=precious"});
    const std::string before = slurp(settingsFileName());
    // The new file is written beside the old one first: make that impossible.
    std::filesystem::create_directory(settingsFileName() + ".new");
    // A folder inside it keeps it non-empty, so the path stays blocked even if the game tries to
    // remove it.
    std::filesystem::create_directory(settingsFileName() + ".new/x");
    GameSession game;
    startAndSettle(game);
    game.clickButton(command::Save);
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    ASSERT_TRUE(game.box()) << "the player is told";
    EXPECT_EQ(game.box()->text, std::string(saveFailedText(true).view()));
    game.answer(BoxResult::Ok);
    // The byte-for-byte match shows the old file was neither truncated nor replaced.
    EXPECT_EQ(slurp(settingsFileName()), before);
    EXPECT_TRUE(game.quit());
}

}  // namespace
}  // namespace tamblo::test
