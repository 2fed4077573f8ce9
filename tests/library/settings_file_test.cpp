/*
 * Tests SettingsFile, which reads and writes the settings as CR LF lines of key=value in a file,
 * in the current directory, whose name comes from the title. The fixture puts each test in a fresh
 * temporary folder with no screen size set. Tests write raw bytes, call read or write with a
 * StoredSettings and one Chrono per slot, and then inspect the lines on disk. Cases cover the key
 * table with bad and extreme values, progress split into lettered chunks, play times, kept user
 * lines, and a save cut off at any step, which must still leave the old file or the new one whole.
 */
#include "library/settings_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/environment.h"
#include "library/catalogue.h"

namespace tamblo {
namespace {

namespace fs = std::filesystem;

// Every test runs in its own empty folder, as the program runs in its current directory.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        // The folder name carries the process id and the test name, so tests never share a folder,
        // and remove_all clears anything left under that name before the folder is created.
        dir_ = fs::temp_directory_path() / ("tamblo-settings-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        // The screen size is cleared so that a size set by one test cannot reach the next; the
        // off-screen test sets its own.
        environment().screenWidth = 0;
        environment().screenHeight = 0;
        file.reset();
        // The title decides the file name; here it is "Tamblo 126.TXT".
        file.setTitle("Tamblo 126");
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // Binary mode writes the bytes exactly, with no line-ending translation.
    void writeRaw(const std::string& bytes) { std::ofstream(file.fileName().str(), std::ios::binary) << bytes; }
    void writeLines(std::initializer_list<std::string> lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";
        writeRaw(bytes);
    }
    std::string rawFile() const {
        std::ifstream in(file.fileName().str(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Splits the file at CR LF. A tail without CR LF fails the test and is left out.
    std::vector<std::string> fileLines() const {
        std::vector<std::string> out;
        std::string raw = rawFile();
        size_t at = 0;
        while (at < raw.size()) {
            size_t end = raw.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
            if (end == std::string::npos) break;
            out.push_back(raw.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    bool hasLine(const std::string& line) const {
        auto lines = fileLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool hasLineStarting(const std::string& prefix) const {
        for (const auto& l : fileLines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }

    SettingsFile file;
    StoredSettings settings;
    // Tests index this array from 1 to slotCount.
    std::array<Chrono, slotCount + 1> chronos;
    fs::path old_, dir_;
};

TEST(CellSizeSnap, NearestOfTheFourSizesTieToTheSmaller) {
    struct Case {
        int d, expected;
    };
    // The four sizes are 40, 50, 60 and 70. Values up to 45 give 40, 46 to 55 give 50, 56 to 65
    // give 60, and 66 or more give 70. The extremes, INT_MIN and INT_MAX, give 40 and 70.
    const Case cases[] = {{1, 40},  {40, 40}, {45, 40}, {46, 50},      {55, 50},      {56, 60},
                          {65, 60}, {66, 70}, {200, 70}, {INT_MAX, 70}, {INT_MIN, 40}, {-5, 40}};
    for (const Case& c : cases) EXPECT_EQ(snapCellSize(c.d), c.expected) << c.d;
}

TEST_F(SettingsFileTest, NoFileKeepsEveryDefaultAndStartsOnSlotOne) {
    EXPECT_EQ(file.fileName(), "Tamblo 126.TXT");
    // With no file, read returns false, yet it still sets slot 1 and leaves the other fields at
    // their defaults.
    EXPECT_FALSE(file.read(settings, chronos));
    StoredSettings defaults;
    defaults.currentSlot = 1;
    EXPECT_EQ(settings.english, defaults.english);
    EXPECT_EQ(settings.currentSlot, 1);
    EXPECT_EQ(settings.cellSize, 40);
    EXPECT_EQ(settings.windowTop, 60);
    EXPECT_EQ(settings.windowLeft, 60);
    EXPECT_TRUE(settings.showChrono);
    EXPECT_FALSE(settings.cviz);
}

// One file per row; every column not named in the row must keep its default.
struct ValueCase {
    const char* name;
    std::vector<std::string> lines;
    bool english = false;
    int slot = 1;
    int cellSize = 40;
    int top = 60;
    int left = 60;
    bool chrono = true;
    bool cviz = false;
};

TEST_F(SettingsFileTest, KeyValuesAreReadAsTheKeyTableSays) {
    const std::string huge(100000, '9');
    // The rows spell out the rules. Only lng=2 sets English, and tca snaps to a size. chro hides
    // unless it is empty or a number with a nonzero low byte, and 256's low byte is 0. top must be
    // positive and at most 32767. Only the exact key counts, in any case and after leading blanks.
    // gri takes a slot only with ver=3.6 and only in range. When a key appears twice, the line
    // that sorts first wins: top=5 comes before top=70.
    const ValueCase cases[] = {
        {"only lng 2", {"lng=2"}, true},
        {"lng 1", {"lng=1"}},
        {"lng 3 is French", {"lng=3"}},
        {"tca 45 ties to 40", {"tca=45"}},
        {"tca 56", {"tca=56"}, false, 1, 60},
        {"tca 200", {"tca=200"}, false, 1, 70},
        {"tca not a number", {"tca=abc"}},
        {"tca negative", {"tca=-5"}},
        {"tca huge", {"tca=" + huge}, false, 1, 70},
        {"chro empty shows", {"chro="}},
        {"chro 0 hides", {"chro=0"}, false, 1, 40, 60, 60, false},
        {"chro 256 has a zero low byte", {"chro=256"}, false, 1, 40, 60, 60, false},
        {"chro garbage hides", {"chro=abc"}, false, 1, 40, 60, 60, false},
        {"cviz empty is off", {"cviz="}},
        {"cviz 1", {"cviz=1"}, false, 1, 40, 60, 60, true, true},
        {"cviz 0", {"cviz=0"}},
        {"top in capitals", {"TOP=150"}, false, 1, 40, 150},
        {"left after blanks", {"   left=  33"}, false, 1, 40, 60, 33},
        {"top negative", {"top=-3"}},
        {"top zero", {"top=0"}},
        {"top huge", {"top=" + huge}},
        {"top beyond 16 bits", {"top=40000"}},
        {"key with a blank before = is another key", {"top =150"}},
        {"key prefix is not the key", {"topx=150"}},
        {"gri 3", {"ver=3.6", "gri=3"}, false, 3},
        {"gri 5", {"ver=3.6", "gri=5"}, false, 5},
        {"gri negative", {"ver=3.6", "gri=-5"}},
        {"gri 99", {"ver=3.6", "gri=99"}},
        {"gri garbage", {"ver=3.6", "gri=abc"}},
        {"gri 6 old format", {"gri=6,123"}},
        {"the line that sorts first wins", {"top=70", "top=5"}, false, 1, 40, 5},
    };
    // Each row rewrites the file and reads into fresh settings, so no value carries over from the
    // row before.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (const auto& l : c.lines) bytes += l + "\r\n";
        writeRaw(bytes);
        StoredSettings s;
        EXPECT_TRUE(file.read(s, chronos));
        EXPECT_EQ(s.english, c.english);
        EXPECT_EQ(s.currentSlot, c.slot);
        EXPECT_EQ(s.cellSize, c.cellSize);
        EXPECT_EQ(s.windowTop, c.top);
        EXPECT_EQ(s.windowLeft, c.left);
        EXPECT_EQ(s.showChrono, c.chrono);
        EXPECT_EQ(s.cviz, c.cviz);
    }
}

TEST_F(SettingsFileTest, AWindowPositionOffTheScreenKeepsTheDefault) {
    // On a 1024x768 screen, 700 and 1000 lie inside and are kept. top=768 reaches the height and
    // left=5000 passes the width, so both fall back to 60.
    environment().screenWidth = 1024;
    environment().screenHeight = 768;
    writeLines({"top=700", "left=1000"});
    file.read(settings, chronos);
    EXPECT_EQ(settings.windowTop, 700);
    EXPECT_EQ(settings.windowLeft, 1000);
    writeLines({"top=768", "left=5000"});
    StoredSettings s;
    file.read(s, chronos);
    EXPECT_EQ(s.windowTop, 60);
    EXPECT_EQ(s.windowLeft, 60);
}

TEST_F(SettingsFileTest, TcaEqualToTheCurrentSizeIsNotSnapped) {
    settings.cellSize = 45;  // the rule only snaps a value that differs from the current one
    writeLines({"tca=45"});
    file.read(settings, chronos);
    EXPECT_EQ(settings.cellSize, 45);
}

// Any seconds a row leaves out are zero.
struct ProgressCase {
    const char* name;
    std::vector<std::string> lines;
    int slot;
    std::vector<std::string> progress;  // slots 1..5
    std::array<std::uint32_t, 5> seconds{};
};

TEST_F(SettingsFileTest, ProgressAndPlayTimesAreRead) {
    // gvN:X= lines are chunks of slot N's progress, taken in letter order from A, and reading
    // stops at the first missing or empty chunk. tpsN= is the slot's play time: a negative or
    // non-numeric value gives 0, and 99999999999 gives INT_MAX. In the old format, gri=2,1203
    // gives slot 2 the progress ABGC.
    const ProgressCase cases[] = {
        {"chunks joined",
         {"ver=3.6", "gri=2", "gv2:A=ABC", "gv2:B=DEF", "gv4:A=K", "tps2=125", "tps4=9"},
         2,
         {"", "ABCDEF", "", "K", ""},
         {0, 125, 0, 9, 0}},
        {"a missing chunk ends the text", {"ver=3.6", "gv1:A=AB", "gv1:C=CD"}, 1, {"AB", "", "", "", ""}},
        {"an empty chunk ends the text", {"ver=3.6", "gv1:A=", "gv1:B=CD"}, 1, {"", "", "", "", ""}},
        {"keys in any case", {"VER=3.6", "GV5:a=AB", "Gv5:B=CD", "TPS5=3"}, 1, {"", "", "", "", "ABCD"}, {0, 0, 0, 0, 3}},
        {"bad play times", {"ver=3.6", "tps1=-7", "tps2=abc", "tps3=99999999999"}, 1, {"", "", "", "", ""},
         {0, 0, INT_MAX, 0, 0}},
        {"slots beyond five are not read", {"ver=3.6", "gv6:A=AB", "gv0:A=CD", "tps6=5"}, 1, {"", "", "", "", ""}},
        {"old format", {"ver=1", "gri=2,1203"}, 2, {"", "ABGC"}, {0, 77, 0, 0, 0}},
        {"old format without a version", {"gri=2,4560"}, 2, {"", "DEFG"}, {0, 77, 0, 0, 0}},
        {"old format without progress", {"gri=3"}, 3, {"", "", ""}, {0, 77, 0, 0, 0}},
        {"old format slot out of range", {"gri=9,1203"}, 1, {}, {0, 77, 0, 0, 0}},
        {"lines equal but for case: the last read wins", {"ver=3.6", "gv1:A=ab", "GV1:A=AB"}, 1, {"AB"}},
        {"the same the other way round", {"ver=3.6", "GV1:A=AB", "gv1:A=ab"}, 1, {"ab"}},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Chrono, slotCount + 1> times;
        times[2].addSeconds(77);  // an old total: the current format replaces it, the old one keeps it
        std::string bytes;
        for (const auto& l : c.lines) bytes += l + "\r\n";
        writeRaw(bytes);
        StoredSettings s;
        file.read(s, times);
        EXPECT_EQ(s.currentSlot, c.slot);
        for (int slot = 1; slot <= slotCount; ++slot) {
            // Slots beyond the row's progress list are expected to be empty.
            std::string expected = static_cast<size_t>(slot) <= c.progress.size() ? c.progress[slot - 1] : "";
            EXPECT_EQ(file.progressOf(slot), expected) << "slot " << slot;
            EXPECT_EQ(times[static_cast<size_t>(slot)].elapsedSeconds(), c.seconds[static_cast<size_t>(slot - 1)])
                << "slot " << slot;
        }
        // The saved progress list never holds more lines than there are slots.
        EXPECT_LE(file.savedProgress().count(), slotCount);
    }
}

TEST_F(SettingsFileTest, StoredProgressIsOneLineOfOneSlot) {
    // The literal ends at its NUL, so "C" is never passed. CR and LF are removed, so a progress
    // text cannot start a second line in the file. The list grows to three lines to reach slot 3,
    // and slot numbers outside 1..5 are ignored.
    file.storeProgress(3, "AB\r\nusr=x\0C");
    EXPECT_EQ(file.progressOf(3), "ABusr=x");
    EXPECT_EQ(file.savedProgress().count(), 3);
    EXPECT_EQ(file.progressOf(1), "");
    file.storeProgress(0, "X");
    file.storeProgress(6, "X");
    file.storeProgress(-1, "X");
    EXPECT_EQ(file.savedProgress().count(), 3);
    EXPECT_EQ(file.progressOf(6), "");
    EXPECT_EQ(file.progressOf(0), "");
}

TEST_F(SettingsFileTest, UserLinesEqualButForCaseStayInTheirOrderThroughSaves) {
    // User lines come back sorted ignoring case, with lines equal but for case kept in their read
    // order. Two more read and write rounds must reproduce the first saved file byte for byte.
    writeLines({"usr=Note", "usr=b", "  USR = second", "usr=NOTE", "  USR = sEcond", "usr=note"});
    file.read(settings, chronos);
    const std::vector<std::string> first = file.userLines().lines();
    EXPECT_EQ(first, (std::vector<std::string>{"  USR = second", "  USR = sEcond", "usr=b", "usr=Note", "usr=NOTE",
                                               "usr=note"}));
    ASSERT_TRUE(file.write(settings, chronos));
    const std::string saved = rawFile();
    for (int save = 0; save < 2; ++save) {
        SettingsFile again;
        again.setTitle("Tamblo 126");
        StoredSettings back;
        again.read(back, chronos);
        EXPECT_EQ(again.userLines().lines(), first);
        ASSERT_TRUE(again.write(back, chronos));
        EXPECT_EQ(rawFile(), saved) << "save " << save;
    }
}

TEST_F(SettingsFileTest, WriteThenReadGivesEverythingBack) {
    // p61 needs two 60-character chunks, A and B. p1560 is maxProgressLength long and fills the
    // chunks up to Z (26 × 60), so gv2:Z holds its last 60 characters and no '[' chunk follows.
    const std::string p61 = std::string(60, 'A') + "B";
    std::string p1560;
    for (int i = 0; i < maxProgressLength; ++i) p1560.push_back("ABCDEFGHK01"[i % 11]);
    // Of these lines only the usr= ones are kept: foo= is dropped and ver= is a known key, which
    // leaves three user lines.
    writeLines({"usr=my note", "  USR = second", "foo=dropped", "usr=", "ver=3.6"});
    file.read(settings, chronos);
    ASSERT_EQ(file.userLines().count(), 3);

    // The aggregate order is english, currentSlot, cellSize, windowTop, windowLeft, showChrono,
    // cviz.
    settings = {true, 4, 60, 123, 456, true, true};
    file.storeProgress(1, p61);
    file.storeProgress(2, p1560);
    file.storeProgress(4, "ABC");
    // All chronos are reset so that only slots 1 and 4 have play time. A slot with no time gets no
    // tps line, as the tps2 check shows.
    for (auto& c : chronos) c.reset();
    chronos[1].addSeconds(3725);
    chronos[4].addSeconds(1);
    ASSERT_TRUE(file.write(settings, chronos));

    std::vector<std::string> lines = fileLines();
    ASSERT_GE(lines.size(), 2u);
    // The first line is the title between markers, and the second is a comment that names the kept
    // usr= lines.
    EXPECT_EQ(lines[0], "***-Tamblo 126-***");
    EXPECT_NE(lines[1].find("usr="), std::string::npos) << "the comment names the kept lines";
    EXPECT_TRUE(hasLine("gv1:A=" + std::string(60, 'A')));
    EXPECT_TRUE(hasLine("gv1:B=B"));
    EXPECT_TRUE(hasLine("gv2:Z=" + p1560.substr(25 * 60)));
    EXPECT_FALSE(hasLineStarting("gv2:["));
    EXPECT_FALSE(hasLineStarting("gv3:"));
    EXPECT_TRUE(hasLine("tps1=3725"));
    EXPECT_TRUE(hasLine("tps4=1"));
    EXPECT_FALSE(hasLineStarting("tps2="));
    EXPECT_TRUE(hasLine("ver=3.6"));
    EXPECT_TRUE(hasLine("vcr=3"));
    EXPECT_TRUE(hasLine("cmpd=" + buildDate().str()));
    EXPECT_FALSE(hasLineStarting("foo="));
    // The user lines come last, as they were read (in the sorted order of the file).
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"  USR = second", "usr=", "usr=my note"}));

    SettingsFile again;
    again.setTitle("Tamblo 126");
    StoredSettings back;
    std::array<Chrono, slotCount + 1> times;
    EXPECT_TRUE(again.read(back, times));
    EXPECT_EQ(back.english, true);
    EXPECT_EQ(back.currentSlot, 4);
    EXPECT_EQ(back.cellSize, 60);
    EXPECT_EQ(back.windowTop, 123);
    EXPECT_EQ(back.windowLeft, 456);
    EXPECT_TRUE(back.showChrono);
    EXPECT_TRUE(back.cviz);
    EXPECT_EQ(again.progressOf(1), p61);
    EXPECT_EQ(again.progressOf(2), p1560);
    EXPECT_EQ(again.progressOf(3), "");
    EXPECT_EQ(again.progressOf(4), "ABC");
    EXPECT_EQ(times[1].elapsedSeconds(), 3725u);
    EXPECT_EQ(times[2].elapsedSeconds(), 0u);
    EXPECT_EQ(times[4].elapsedSeconds(), 1u);
    EXPECT_EQ(again.userLines().lines(), file.userLines().lines());

    // A second round leaves the file as it was.
    std::string first = rawFile();
    ASSERT_TRUE(again.write(back, times));
    EXPECT_EQ(rawFile(), first);
}

TEST_F(SettingsFileTest, ProgressBeyondTheLastPieceIsCutWhereTheReaderStops) {
    // The text runs 100 characters past the limit. No chunk after Z is written, so the reader gets
    // back exactly maxProgressLength characters.
    file.storeProgress(1, std::string(maxProgressLength + 100, 'C'));
    ASSERT_TRUE(file.write(settings, chronos));
    EXPECT_FALSE(hasLineStarting("gv1:["));
    file.read(settings, chronos);
    EXPECT_EQ(file.progressOf(1), std::string(maxProgressLength, 'C'));
}

TEST_F(SettingsFileTest, HiddenChronometerWritesNoPlayTime) {
    settings.showChrono = false;
    chronos[1].addSeconds(50);
    ASSERT_TRUE(file.write(settings, chronos));
    // Slot 1 has 50 seconds, yet no tps line is written while the chronometer is hidden.
    EXPECT_TRUE(hasLine("chro=0"));
    EXPECT_FALSE(hasLineStarting("tps"));
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileFailsTheWrite) {
    fs::create_directory(file.fileName().str());
    EXPECT_FALSE(file.write(settings, chronos));
    // Both the folder and the absence of a .new file are checked, so the failed write leaves
    // nothing behind.
    EXPECT_TRUE(fs::is_directory(file.fileName().str()));
    EXPECT_FALSE(fs::exists(file.fileName().str() + ".new"));
    // Reading it finds no settings file.
    StoredSettings s;
    EXPECT_FALSE(file.read(s, chronos));
    EXPECT_EQ(s.currentSlot, 1);
}

TEST_F(SettingsFileTest, AFailedWriteLeavesThePreviousFileWhole) {
    file.storeProgress(2, "ABCDEF");
    settings.currentSlot = 2;
    ASSERT_TRUE(file.write(settings, chronos));
    const std::string before = rawFile();
    fs::create_directory(file.fileName().str() + ".new");  // the new text cannot be written
    file.storeProgress(2, "GGGGGG");
    EXPECT_FALSE(file.write(settings, chronos));
    EXPECT_EQ(rawFile(), before);
}

// The save hook of the child below: the program dies when the save reaches its n-th step.
int stepsLeft = 0;
// Counts down once per save step and ends the child with status 3 on the chosen step. _exit skips
// destructors and stream flushing, much as a sudden stop would.
void dieAtTheChosenStep(SaveStep) {
    if (--stepsLeft == 0) _exit(3);
}

TEST_F(SettingsFileTest, DyingAtAnyStepOfASaveLosesNothingThatWasSaved) {
    file.storeProgress(1, "ABCDEF");
    chronos[1].addSeconds(77);
    ASSERT_TRUE(file.write(settings, chronos));
    const std::string before = rawFile();

    StoredSettings next = settings;
    next.currentSlot = 3;
    SettingsFile newer;
    newer.setTitle("Tamblo 126");
    newer.storeProgress(1, "ABCDEF");
    newer.storeProgress(3, std::string(200, 'G'));
    ASSERT_TRUE(newer.write(next, chronos));
    // after is the file that a completed save by newer leaves. The loop below replays that save
    // from the old file and kills it at step 1, 2 and so on.
    const std::string after = rawFile();
    ASSERT_NE(before, after);

    bool sawOld = false, sawNew = false;
    for (int step = 1;; ++step) {
        ASSERT_LT(step, 1000) << "the save never completed";
        // The old file is restored before each attempt, so every child starts from the same state.
        writeRaw(before);
        // The save runs in a forked child, so its death does not end the test process, and only
        // the child installs the hook.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stepsLeft = step;
            setSaveStepHook(dieAtTheChosenStep);
            _exit(newer.write(next, chronos) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break;  // the save ran to its end before this step
        ASSERT_EQ(WEXITSTATUS(status), 3) << "step " << step;
        // Whatever the moment, the file is the old one or the new one, whole.
        const std::string now = rawFile();
        EXPECT_TRUE(now == before || now == after) << "step " << step;
        sawOld = sawOld || now == before;
        sawNew = sawNew || now == after;
        // The next start reads it, and the next save replaces what a dead save left behind.
        SettingsFile reader;
        reader.setTitle("Tamblo 126");
        StoredSettings got;
        std::array<Chrono, slotCount + 1> times;
        EXPECT_TRUE(reader.read(got, times));
        // Slot 1's progress and time are the same in both versions, so they must read back the
        // same whichever file is present.
        EXPECT_EQ(reader.progressOf(1), "ABCDEF");
        EXPECT_EQ(times[1].elapsedSeconds(), 77u);
        ASSERT_TRUE(reader.write(got, times)) << "step " << step;
    }
    // Both outcomes must occur: the earliest deaths keep the old file, and the latest already
    // leave the new one.
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(SettingsFileTest, GarbageIsAbsorbed) {
    std::string bytes = "ver=3.6\r\n";
    // These bytes test line splitting. A lone CR or a lone LF also ends a line, since lng=2 is
    // read although only a CR follows it. A NUL cuts a value, so left=4 then NUL then 5 reads as
    // 4. The long 'x' line is ignored, progress is cut at maxProgressLength, and a tca made of '='
    // reads no number.
    bytes += std::string("\0\0\x01\xff\xfe=\0", 7) + "\r";  // NULs and a lone CR
    bytes += std::string("gri=\0" "3\n", 7);
    bytes += std::string(100000, 'x') + "\n\r";
    bytes += "gv1:A=" + std::string(100000, 'B') + "\r\n";
    bytes += "gv1:B=CD\r\n";
    bytes += "tca=" + std::string(100000, '=') + "\r\n";
    bytes += "lng=2\rtop=" + std::string(100000, '7') + "\r\n";
    bytes += "usr=\xff\x01 kept\n";
    bytes += std::string("left=4\0" "5", 8) + "\r\n";
    writeRaw(bytes);
    EXPECT_TRUE(file.read(settings, chronos));
    EXPECT_TRUE(settings.english);
    EXPECT_EQ(settings.currentSlot, 1);  // "gri=" then a NUL reads as no number
    EXPECT_EQ(settings.cellSize, 40);
    EXPECT_EQ(settings.windowTop, 60);
    EXPECT_EQ(settings.windowLeft, 4);
    EXPECT_EQ(file.progressOf(1), std::string(maxProgressLength, 'B'));
    ASSERT_EQ(file.userLines().count(), 1);
    // lineAt is 1-based, and the user line's bytes are kept unchanged.
    EXPECT_EQ(std::string(file.userLines().lineAt(1)), "usr=\xff\x01 kept");
}

TEST_F(SettingsFileTest, AnEmptyFileReadsAsDefaults) {
    writeRaw("");
    // The file exists, so read returns true, though every setting keeps its default.
    EXPECT_TRUE(file.read(settings, chronos));
    EXPECT_EQ(settings.currentSlot, 1);
    EXPECT_EQ(settings.cellSize, 40);
    EXPECT_TRUE(file.userLines().isEmpty());
}

TEST_F(SettingsFileTest, AMillionLinesAreReadInOnePass) {
    std::string bytes;
    bytes.reserve(20'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        switch (i % 4) {
            // A quarter of the lines each are unknown keys, chunks for slot 9, top lines and stray
            // chunks from D on. The valid lines at the end must still be found.
            case 0: bytes += "zz" + std::to_string(i) + "=1\r\n"; break;
            case 1: bytes += "gv9:A=junk\r\n"; break;
            case 2: bytes += "top=" + std::to_string(900 + i % 7) + "\r\n"; break;
            default: bytes += "gv" + std::to_string(1 + i % 5) + ":" + static_cast<char>('D' + i % 20) + "=X\r\n"; break;
        }
    }
    bytes += "ver=3.6\r\ngri=4\r\ngv3:A=AB\r\ngv3:B=CD\r\ntps3=42\r\n";
    writeRaw(bytes);
    EXPECT_TRUE(file.read(settings, chronos));
    EXPECT_EQ(settings.currentSlot, 4);
    // Of the top values 900 to 906, top=900 sorts first and wins.
    EXPECT_EQ(settings.windowTop, 900);
    EXPECT_EQ(file.progressOf(3), "ABCD");  // no chunk C: the pieces from D on are not read
    EXPECT_EQ(file.progressOf(1), "");
    EXPECT_EQ(chronos[3].elapsedSeconds(), 42u);
}

}  // namespace
}  // namespace tamblo
