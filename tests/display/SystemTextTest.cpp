// A folder's path or a file's name from the system, spelled for the game's fonts.
#include <gtest/gtest.h>

#include <string>

#include "display/SystemText.h"

namespace {

// Each row pairs a string as the system gives it with the spelling FontTextFromSystem must return;
// rows whose input is not valid UTF-8 expect it back unchanged, byte for byte.
TEST(SystemText, UtfEightLettersBecomeTheFontsCodesAndTheRestStays) {
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"plain ASCII", "/home/ann/.local/share/vantrel/", "/home/ann/.local/share/vantrel/"},
        {"a Latin letter", "/home/j\xC3\xBCrgen/Spielst\xC3\xA4nde/", "/home/j\xFCrgen/Spielst\xE4nde/"},
        {"a sign of the code page's high codes",
         "a\xE2\x80\x94"
         "b",
         "a\x97"
         "b"},
        {"a letter the code page lacks", "\xE6\x97\xA5\xE6\x9C\xAC", "??"},
        {"a letter past the basic plane", "x\xF0\x9F\x98\x80y", "x?y"},
        {"a code the fonts draw as a digit of their own", "\xC2\xA4", "?"},
        {"the euro sign, whose code the fonts give a symbol", "\xE2\x82\xAC", "?"},
        {"the code page's own letter, not UTF-8", "caf\xE9 d'or", "caf\xE9 d'or"},
        {"a sequence cut short at the end", "ab\xC3", "ab\xC3"},
        {"an overlong form", "\xC0\xAF\xE0\x80\xAF", "\xC0\xAF\xE0\x80\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
    };
    // SCOPED_TRACE adds the row's description to any failure in this pass, and EXPECT_EQ lets the
    // loop go on, so one run names every failing row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FontTextFromSystem(c.from), c.to);
    }
}

}  // namespace
