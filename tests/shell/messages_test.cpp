/*
 * Checks the numbered message texts and the message boxes that show them. messageText returns one
 * text per number from 2 to 15, in French or English, with the data and extra arguments placed
 * inside, and an empty text for any other number. The boxes are opened on the headless window
 * layer, read back (text, caption, icon, buttons, default) and answered. Tests that switch the
 * shared language flag in app() restore it before they end.
 */
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/environment.h"
#include "platform/winsys/headless/driver.h"
#include "shell/app_state.h"

namespace tamblo {
namespace {

using winsys::BoxIcon;
using winsys::BoxResult;

// Walks UTF-8 sequences: a lead byte 110xxxxx takes one continuation byte, 1110xxxx two and
// 11110xxx three, and any other byte of 0x80 or more fails. For example, C3 A7: C3 >> 5 is 6, so
// one byte follows, and A7 >> 6 is 2, which marks a continuation.
bool isUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 0;  // continuation bytes that follow
        if (c >= 0x80) {
            if ((c >> 5) == 6) n = 1;
            else if ((c >> 4) == 14) n = 2;
            else if ((c >> 3) == 30) n = 3;
            else return false;
        }
        // Rejects a sequence cut off by the end of the string; with n = 0 this never triggers,
        // because i is already below the size.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n + 1;
    }
    return true;
}

// Always passes the language explicitly, so these results do not depend on app().english.
std::string text(int number, bool english, TextRef data = {}, TextRef extra = {}) {
    return messageText(number, data, extra, english).str();
}

// Walks -1 to 16 so that both sides of the 2 to 15 range are covered. Inside the range, each text
// must be non-empty, differ between the languages and be valid UTF-8, and the French one must
// contain no NUL byte.
TEST(MessageTextTest, NumbersTwoToFifteenHaveATextInEachLanguage) {
    for (int n = -1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        const std::string fr = text(n, false, "3", "150"), en = text(n, true, "3", "150");
        if (n < 2 || n > 15) {
            EXPECT_EQ(fr, "");
            EXPECT_EQ(en, "");
            continue;
        }
        EXPECT_FALSE(fr.empty());
        EXPECT_FALSE(en.empty());
        EXPECT_NE(fr, en);
        EXPECT_TRUE(isUtf8(fr));
        EXPECT_TRUE(isUtf8(en));
        EXPECT_EQ(fr.find('\0'), std::string::npos);
    }
}

// The exact cases pin English 4, 5 and 7 and French 7 and 10. Of French 4 and 5, only the endings
// and the number before the blank line are checked.
TEST(MessageTextTest, DataAndExtraGoWhereTheTextsSay) {
    struct Case {
        int number;
        bool english;
        const char* data;
        const char* extra;
        const char* expected;
    };
    const Case exact[] = {
        {4, true, "3", "", "Load Grid #3 ?"},
        {5, true, "2", "", "Grid #2 is already in use.\n\nReload grid #2 ?"},
        {7, true, "2046-11", "150", "Grid: 2046-11\n150 cells."},
        {7, false, "2046-11", "150", "Grille 2046-11\n150 cases."},
        {10, false, "", "", "Retour valeurs fixes?"},
    };
    for (const Case& c : exact) EXPECT_EQ(text(c.number, c.english, c.data, c.extra), c.expected) << c.number;

    // The French builds of 4 and 5 follow the English ones with their own lead-ins.
    const std::string load = text(4, false, "3");
    EXPECT_TRUE(load.ends_with("3 ?")) << load;
    const std::string reload = text(5, false, "2");
    size_t gap = reload.find("\n\n");
    ASSERT_NE(gap, std::string::npos);
    EXPECT_NE(reload.substr(0, gap).find('2'), std::string::npos);
    EXPECT_TRUE(reload.ends_with("2 ?")) << reload;
}

// In both languages, message 6 names the slot in its first line and ends with one blank line
// followed by the bravo line; a given literal must not appear in it.
TEST(MessageTextTest, TheCongratulationNamesTheSlotAndEndsWithBravo) {
    for (bool english : {false, true}) {
        const std::string t = text(6, english, "4");
        EXPECT_EQ(t.find("zukv"), std::string::npos) << t;
        ASSERT_TRUE(t.ends_with("\n*** BRAVO ***")) << t;
        size_t firstBreak = t.find('\n');
        EXPECT_NE(t.substr(0, firstBreak).find('4'), std::string::npos) << t;
        EXPECT_EQ(t.substr(firstBreak), "\n\n*** BRAVO ***");
    }
}

// Message 2 must contain exactly one line break and no double space.
TEST(MessageTextTest, TheScrollNoticeHasTwoLines) {
    for (bool english : {false, true}) {
        const std::string t = text(2, english);
        size_t lineBreak = t.find('\n');
        ASSERT_NE(lineBreak, std::string::npos);
        EXPECT_EQ(t.find('\n', lineBreak + 1), std::string::npos);
        EXPECT_EQ(t.find("  "), std::string::npos);  // pieces joined by single spaces
    }
}

// Without a language argument, messageText follows app().english, which is restored afterwards.
TEST(MessageTextTest, TheLanguageInUseChoosesTheText) {
    const bool before = app().english;
    app().english = true;
    EXPECT_EQ(messageText(9).str(), text(9, true));
    app().english = false;
    EXPECT_EQ(messageText(9).str(), text(9, false));
    app().english = before;
}

// The title plus "126" must equal the caption that the box test sets, and the French language name
// carries ç as the UTF-8 bytes C3 A7.
TEST(ShellTextsTest, TitleAddressLanguagesAndSaveFailure) {
    EXPECT_EQ(titleText().str() + "126", "Tamblo 126");
    EXPECT_EQ(splashAddressText(), "tamblo.example");
    EXPECT_EQ(languageName(true), "English");
    EXPECT_EQ(languageName(false), "Fran\xc3\xa7" "ais");
    const std::string fr = saveFailedText(false).str(), en = saveFailedText(true).str();
    EXPECT_FALSE(fr.empty());
    EXPECT_FALSE(en.empty());
    EXPECT_NE(fr, en);
    EXPECT_TRUE(isUtf8(fr));
}

// Each box is opened on the headless layer, inspected and answered as a player would.
struct BoxCase {
    const char* name;
    // The box functions run on the driver's loop; inform has no answer, so its lambda returns
    // true.
    std::function<bool()> show;  // returns the box function's answer (inform gives true)
    bool english;
    std::string expectedText;
    BoxIcon icon;
    std::vector<BoxResult> buttons;
    BoxResult defaultButton;
    BoxResult press;
    bool expectedAnswer;
};

// Each case gets a fresh headless driver. While the box is open the call has not returned, so the
// answer is still empty. Only answerBox closes the box and lets the call finish with the expected
// answer.
TEST(MessageBoxTest, BoxesShowTheIconButtonsAndDefaultOfTheirMessage) {
    using R = BoxResult;
    const BoxCase cases[] = {
        {"quit, yes", [] { return askMessage(9); }, false, text(9, false), BoxIcon::Stop, {R::Yes, R::No}, R::No, R::Yes, true},
        {"quit, no", [] { return askMessage(9); }, true, text(9, true), BoxIcon::Stop, {R::Yes, R::No}, R::No, R::No, false},
        {"pause", [] { return askMessage(8); }, false, text(8, false), BoxIcon::Exclamation, {R::Yes, R::No}, R::No, R::Yes, true},
        {"fixed numbers", [] { return askMessage(10); }, false, "Retour valeurs fixes?", BoxIcon::Exclamation,
         {R::Yes, R::No}, R::No, R::No, false},
        {"save", [] { return askMessage(11); }, true, text(11, true), BoxIcon::Question, {R::Yes, R::No}, R::Yes, R::Yes, true},
        {"load", [] { return askMessage(4, "3"); }, true, "Load Grid #3 ?", BoxIcon::Question, {R::Yes, R::No}, R::Yes,
         R::No, false},
        {"page, ok", [] { return confirmMessage(7, "2046-11", "150"); }, true, "Grid: 2046-11\n150 cells.",
         BoxIcon::Information, {R::Ok, R::Cancel}, R::Ok, R::Ok, true},
        {"page, cancel", [] { return confirmMessage(15); }, false, text(15, false), BoxIcon::Information,
         {R::Ok, R::Cancel}, R::Ok, R::Cancel, false},
        {"congratulation", [] { informMessage(6, "2"); return true; }, false, text(6, false, "2"), BoxIcon::Information,
         {R::Ok}, R::Ok, R::Ok, true},
        {"save failed", [] { informSaveFailed(); return true; }, true, saveFailedText(true).str(), BoxIcon::Exclamation,
         {R::Ok}, R::Ok, R::Ok, true},
    };
    const bool before = app().english;
    // Every box must carry this caption, whatever its language.
    environment().boxCaption.set("Tamblo 126");
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        app().english = c.english;
        winsys::headless::Driver driver;
        ASSERT_TRUE(driver.startLoop());
        std::optional<bool> answer;
        driver.call([&] { answer = c.show(); });
        std::optional<winsys::BoxInfo> box = driver.currentBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, c.expectedText);
        EXPECT_EQ(box->caption, "Tamblo 126");
        EXPECT_EQ(box->icon, c.icon);
        EXPECT_EQ(box->buttons, c.buttons);
        EXPECT_EQ(box->defaultButton, c.defaultButton);
        // The box call does not return while its box is open.
        EXPECT_FALSE(answer);
        ASSERT_TRUE(driver.answerBox(c.press));
        EXPECT_FALSE(driver.currentBox());
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expectedAnswer);
    }
    app().english = before;
}

}  // namespace
}  // namespace tamblo
