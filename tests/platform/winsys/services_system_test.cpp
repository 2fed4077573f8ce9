// System services: cursors, key polling, files, processes, the program's own facts.
#include "platform/winsys/cursor.h"
#include "platform/winsys/services.h"
#include "tests/platform/winsys/window_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace winsys {
namespace {

using headless::Driver;

// Planes with a black 4 x 4 square at (0, 0), a white one at (8, 0), an inverted one at
// (16, 0) and transparency elsewhere.
void makePlanes(CursorPlane& andPlane, CursorPlane& xorPlane) {
    // Every pixel starts transparent (AND 1, XOR 0). Each row is four bytes of eight pixels, with
    // the leftmost pixel in the high bit.
    andPlane.fill(0xFF);
    xorPlane.fill(0x00);
    for (int y = 0; y < 4; ++y) {
        // 0x0F clears AND only for the high nibble, so just the first four pixels of the byte
        // change; 0xF0 in the XOR plane does the same for the set bits.
        andPlane[y * 4 + 0] = 0x0F;  // x 0..3 AND 0, XOR 0: black
        andPlane[y * 4 + 1] = 0x0F;  // x 8..11 AND 0, XOR 1: white
        xorPlane[y * 4 + 1] = 0xF0;
        xorPlane[y * 4 + 2] = 0xF0;  // x 16..19 AND 1, XOR 1: inverted
    }
}

TEST(CursorTest, CursorsFromPlanesKeepTheirPixelsAndHotSpot) {
    Driver driver;
    CursorPlane a, x;
    makePlanes(a, x);
    // The hot spot (16, 16) lies inside the 32 by 32 shape, so creation succeeds.
    CursorHandle c = createCursor({16, 16}, a, x);
    ASSERT_TRUE(c);
    const CursorShape* shape = cursorShape(c);
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->isSystem);
    EXPECT_EQ(shape->hotSpot, (Point{16, 16}));
    struct Case {
        int x, y;
        CursorPixel expected;
    };
    // Points outside 0..31 on either axis, such as -1 or 32, read as transparent rather than
    // failing.
    const Case cases[] = {{0, 0, CursorPixel::Black}, {3, 3, CursorPixel::Black}, {4, 0, CursorPixel::Transparent},
                          {8, 2, CursorPixel::White}, {17, 1, CursorPixel::Inverted}, {0, 4, CursorPixel::Transparent},
                          {31, 31, CursorPixel::Transparent}, {-1, 0, CursorPixel::Transparent}, {32, 0, CursorPixel::Transparent}};
    for (const Case& k : cases) EXPECT_EQ(cursorPixel(*shape, k.x, k.y), k.expected) << k.x << "," << k.y;
    // mask = ~AND, data = ~(AND ^ XOR): black is drawn and dark, white drawn and light.
    CursorMaskAndData md = cursorMaskAndData(*shape);
    // Byte 0: AND 0x0F, XOR 0x00, so mask = ~0x0F = 0xF0 and data = ~0x0F = 0xF0. Byte 1: AND 0x0F
    // ^ XOR 0xF0 = 0xFF, so data's high nibble is 0. Row 5 keeps AND 0xFF, so its mask is 0.
    EXPECT_EQ(md.mask[0], 0xF0);
    EXPECT_EQ(md.data[0] & 0xF0, 0xF0);
    EXPECT_EQ(md.mask[1], 0xF0);
    EXPECT_EQ(md.data[1] & 0xF0, 0x00);
    EXPECT_EQ(md.mask[5 * 4], 0x00);
}

// Hot spots must fall within 0..31 on both axes, and a plane of 100 bytes is shorter than the 32
// rows of four bytes that a shape needs.
TEST(CursorTest, BadPlanesOrHotSpotsGiveNoCursor) {
    Driver driver;
    CursorPlane a, x;
    makePlanes(a, x);
    EXPECT_FALSE(createCursor({32, 0}, a, x));
    EXPECT_FALSE(createCursor({0, -1}, a, x));
    std::vector<std::uint8_t> shortPlane(100, 0);
    EXPECT_FALSE(createCursor({0, 0}, shortPlane, x));
    EXPECT_TRUE(createCursor({31, 31}, a, x));
}

// Loading the same system cursor twice gives the same handle, and the arrow is current before
// anything is set.
TEST(CursorTest, SettingReturnsThePreviousAndDestroyFallsBackToTheArrow) {
    Driver driver;
    CursorHandle arrow = loadSystemCursor(SystemCursor::Arrow);
    CursorHandle wait = loadSystemCursor(SystemCursor::Wait);
    EXPECT_EQ(arrow, loadSystemCursor(SystemCursor::Arrow));
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(currentCursor(), arrow);
    CursorPlane a, x;
    makePlanes(a, x);
    CursorHandle own = createCursor({1, 1}, a, x);
    EXPECT_EQ(setCursor(wait), arrow);
    EXPECT_EQ(setCursor(own), wait);
    EXPECT_EQ(currentCursor(), own);
    EXPECT_TRUE(isSystemCursor(wait, SystemCursor::Wait));
    // System cursors cannot be destroyed. Destroying the current own cursor puts the arrow back,
    // and a second destroy of the same handle fails.
    EXPECT_FALSE(destroyCursor(wait));
    EXPECT_TRUE(destroyCursor(own));
    EXPECT_FALSE(destroyCursor(own));
    EXPECT_EQ(currentCursor(), arrow);
    EXPECT_EQ(cursorShape(own), nullptr);
    EXPECT_FALSE(setCursor(own));  // a destroyed cursor changes nothing
    EXPECT_EQ(currentCursor(), arrow);
    // An empty handle hides the cursor and still returns the one it replaced.
    EXPECT_EQ(setCursor(CursorHandle{}), arrow);  // hides it
    EXPECT_FALSE(currentCursor());
}

// Two signals are in play: bit 0x8000 while a key is held, and a low bit for a press since the
// last query that reading clears.
TEST(KeyStateTest, NonZeroWhileDownOrWhenPressedSinceTheLastQuery) {
    Driver driver;
    driver.startLoop();
    EXPECT_EQ(asyncKeyState('3'), 0);
    driver.keyPress('3');
    EXPECT_NE(asyncKeyState('3'), 0);  // pressed since the last query
    EXPECT_EQ(asyncKeyState('3'), 0);  // and only once
    driver.keyDown(key::Tab);
    EXPECT_NE(asyncKeyState(key::Tab) & 0x8000, 0);
    EXPECT_NE(asyncKeyState(key::Tab) & 0x8000, 0);  // still down
    driver.keyUp(key::Tab);
    EXPECT_EQ(asyncKeyState(key::Tab), 0);
    driver.keyPress(key::Numpad0 + 6);
    EXPECT_EQ(asyncKeyState(key::Numpad0 + 5), 0);
    // After a full press and release only the low bit remains, so the value is exactly 1. Codes
    // outside 0..255 read as 0.
    EXPECT_EQ(asyncKeyState(key::Numpad0 + 6), 1);
    EXPECT_EQ(asyncKeyState(-1), 0);
    EXPECT_EQ(asyncKeyState(256), 0);
}

class FileServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder a test: ctest runs the tests of this fixture in parallel processes.
        dir = std::filesystem::path(TAMBLO_TEST_OUTPUT_DIR) /
              ("winsys_services-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers from an earlier run are removed so that the "exists" checks start from an
        // empty folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
};

TEST_F(FileServicesTest, CopyingKeepsContentsAndPermissions) {
    {
        // The braces close the stream, so the contents are flushed before chmod and the copy.
        std::ofstream(file("a.sh")) << "#!/bin/sh\necho hi\n";
    }
    chmod(file("a.sh").c_str(), 0755);
    ASSERT_TRUE(copyFile(file("a.sh"), file("b.sh"), true));
    EXPECT_EQ(read(file("b.sh")), "#!/bin/sh\necho hi\n");
    EXPECT_TRUE(std::filesystem::status(file("b.sh")).permissions() == std::filesystem::status(file("a.sh")).permissions());
    // With the third argument true, an existing target makes the copy fail; with false it is
    // overwritten. Copying a file onto itself, or into a folder that does not exist, fails.
    EXPECT_FALSE(copyFile(file("a.sh"), file("b.sh"), true));  // exists
    EXPECT_TRUE(copyFile(file("a.sh"), file("b.sh"), false));
    EXPECT_FALSE(copyFile(file("missing"), file("c.sh"), false));
    EXPECT_FALSE(copyFile(file("a.sh"), file("a.sh"), false));
    EXPECT_FALSE(copyFile(file("a.sh"), file("no/such/dir/x"), false));
}

TEST_F(FileServicesTest, AStartedProcessGetsTheArgumentTextAsOneArgument) {
    std::string script = file("echo.sh");
    {
        // The script writes its argument count and first argument beside itself. A space inside
        // the text must not split it, and empty text must give zero arguments.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/out.txt\"\n";
    }
    chmod(script.c_str(), 0755);
    ASSERT_TRUE(startProcess(script, "killexe=/some path/x", true));
    EXPECT_EQ(read(file("out.txt")), "1|killexe=/some path/x");
    ASSERT_TRUE(startProcess(script, "", true));
    EXPECT_EQ(read(file("out.txt")), "0|");
    EXPECT_FALSE(startProcess(file("does-not-exist"), "x", true));
    EXPECT_FALSE(startProcess("", "x", false));
}

TEST(ProgramFactsTest, ModulePathAndCommandLine) {
    std::string path = modulePath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "winsys_services_tests");
    const char* argv[] = {"/x/prog", "killexe=a.exe", "two words"};
    setProgramArguments(3, argv);
    // The arguments after argv[0] are joined with single spaces and no quoting, and argv[0] is not
    // counted among them. One argument or none gives an empty line.
    EXPECT_EQ(commandLine(), "killexe=a.exe two words");
    EXPECT_EQ(programArguments().size(), 2u);
    setProgramArguments(1, argv);
    EXPECT_EQ(commandLine(), "");
    setProgramArguments(0, nullptr);
    EXPECT_EQ(commandLine(), "");
}

TEST(SystemColourTest, ButtonFaceIsALightGrey) {
    Colour face = systemColour(SystemColour::ButtonFace);
    // Equal channels make a grey, and a value above 0xB0 makes it light.
    EXPECT_EQ(redOf(face), greenOf(face));
    EXPECT_EQ(greenOf(face), blueOf(face));
    EXPECT_GT(redOf(face), 0xB0);
    EXPECT_EQ(iconKind(loadSystemIcon(SystemIcon::Question)), SystemIcon::Question);
    // A handle that matches no loaded icon reports the Application kind.
    EXPECT_EQ(iconKind(IconHandle{99}), SystemIcon::Application);
}

}  // namespace
}  // namespace winsys
