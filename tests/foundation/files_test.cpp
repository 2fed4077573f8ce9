/*
 * Tests for the path splitter and the small file helpers. PathParts splits a path into drive,
 * directory, name and extension, then composes them back under a format string. The file functions
 * open, size, copy, rename and remove files in a temporary folder named after the process id.
 */
#include "foundation/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tamblo {
namespace {

TEST(PathParts, SplitsAndComposes) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
        const char* fx;
        const char* urfx;
    };
    // Backslashes come out as slashes and the drive letter in upper case. A path with no extension
    // still composes with its dot, so "notes" gives "notes.". The name loses blanks before the
    // dot, but the extension keeps those after it (". txt").
    const Case cases[] = {
        {"c:\\games\\Tamblo-demo12.exe", "C:", "/games/", "Tamblo-demo12", ".exe", "Tamblo-demo12.exe",
         "C:/games/Tamblo-demo12.exe"},
        {"notes", "", "", "notes", "", "notes.", "notes."},
        {"/a/b/", "", "/a/b/", "", "", ".", "/a/b/."},
        {"/usr/local/bin/Tamblo-demo126", "", "/usr/local/bin/", "Tamblo-demo126", "", "Tamblo-demo126.",
         "/usr/local/bin/Tamblo-demo126."},
        {"/home/u/../x. txt", "", "/home/u/../", "x", ". txt", "x. txt", "/home/u/../x. txt"},
        {"dir/name with spaces .txt", "", "dir/", "name with spaces", ".txt", "name with spaces.txt",
         "dir/name with spaces.txt"},
    };
    // One out string serves both compose calls; the second expectation holds only because compose
    // replaces what out held rather than appending.
    for (const Case& c : cases) {
        PathParts p;
        p.split(c.path);
        EXPECT_EQ(p.drive(), c.drive) << c.path;
        EXPECT_EQ(p.directory(), c.dir) << c.path;
        EXPECT_EQ(p.name(), c.name) << c.path;
        EXPECT_EQ(p.extension(), c.ext) << c.path;
        DynString out;
        p.compose("fx", out);
        EXPECT_EQ(out, c.fx) << c.path;
        p.compose("URFX", out);
        EXPECT_EQ(out, c.urfx) << c.path;
        // The drive's end and the directory's leading slash must not produce a doubled slash, as
        // in "C:/games/".
        EXPECT_EQ(out.view().find("//"), std::string_view::npos);
    }
}

// A colon this far into the path stays part of the name instead of starting a drive.
TEST(PathParts, ColonFarIntoThePathIsNoDrive) {
    PathParts p;
    p.split("/a/very/long:name.txt");
    EXPECT_EQ(p.drive(), "");
    EXPECT_EQ(p.directory(), "/a/very/");
    EXPECT_EQ(p.name(), "long:name");
}

TEST(Files, SizeCopyRenameAndRemove) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tamblo-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string(), c = (dir / "c.txt").string();
    {
        std::FILE* f = openWrite(a);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(writeLine(f, "hello"));
        EXPECT_TRUE(writeText(f, "x", false));
        // The size 8 is 5 bytes of "hello", a two-byte line end from writeLine, and 1 byte of "x",
        // to which writeText with false adds nothing.
        EXPECT_EQ(fileSize(f), 8);
        closeFile(f);
    }
    // atEnd starts true so that the check below shows openRead clears it for a non-empty file.
    bool atEnd = true;
    std::FILE* f = openRead(a, atEnd);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(atEnd);
    std::fgetc(f);
    std::fgetc(f);
    EXPECT_EQ(fileSize(f), 8);
    // fileSize reports the whole length without moving the read position.
    EXPECT_EQ(std::ftell(f), 2);  // the position stays
    closeFile(f);

    std::ofstream(b) << "old and longer";
    EXPECT_TRUE(copyFile(a, b));  // replaces
    EXPECT_EQ(std::filesystem::file_size(b), 8u);
    // Copying a file onto itself is reported as success.
    EXPECT_TRUE(copyFile(a, a));
    EXPECT_FALSE(copyFile((dir / "missing").string(), c));
    EXPECT_TRUE(renameFile(b, c));
    EXPECT_FALSE(fileExists(b));
    EXPECT_TRUE(fileExists(c));
    EXPECT_TRUE(removeFile(c));
    // A second remove of the same file fails because it no longer exists.
    EXPECT_FALSE(removeFile(c));
    EXPECT_EQ(openRead("", atEnd), nullptr);
    EXPECT_EQ(fileSize(nullptr), -1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tamblo
