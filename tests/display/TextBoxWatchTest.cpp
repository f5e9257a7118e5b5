// What the fonts tell a watcher of each text box they draw: the lines shown, whether text was left
// over for want of room, and the columns the glyphs cover, which pass the box when a word is wider
// than it.
#include "display/FontSet.h"
#include "display/TextBoxWatch.h"
#include "tests/display/DrawTestUtil.h"
#include "tests/support/FakeDisplayHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Watcher : ITextBoxWatcher {
    Watcher() { before = SetTextBoxWatcher(this); }
    ~Watcher() { SetTextBoxWatcher(before); }
    void TextBoxDrawn(const CTextBoxDrawing& d) override {
        seen.push_back(d);
        texts.push_back(d.text ? d.text : "");
    }
    ITextBoxWatcher* before = nullptr;
    std::vector<CTextBoxDrawing> seen;
    std::vector<std::string> texts;
};

// Font 0 (strip 3011) over a frame in mode 11, which keeps the font asked for.
struct Fonts {
    Fonts() : frame(300, 200, 0, 0) {
        host.mode = 11;
        loaded = set.LoadFonts(host, &frame.R());
        set.Select(0, 0xFFFFFF, 0x000000);
    }
    i32 Width(const std::string& text) const {
        i32 w = 0;
        for (char c : text) w += set.CurrentFont()->Width(static_cast<u8>(c)) + 1;
        return w;
    }
    testing_support::FakeDisplayHost host;
    drawtest::Frame frame;
    CFontSet set;
    bool loaded = false;
};

TEST(TextBoxWatch, EachBoxReportsItsLinesWhatWasLeftOverAndItsInk) {
    Fonts f;
    ASSERT_TRUE(f.loaded);
    const i32 line = f.set.CurrentFont()->LineHeight();
    const i32 word = f.Width("word");
    struct Case {
        const char* what;
        const char* text;
        i32 width, height;
        u32 flags;
        i32 lines;
        bool cut;
        bool pastRight;
    } cases[] = {
        {"one word in a wide box", "word", 200, line, 0, 1, false, false},
        {"two lines with room for two", "word\rword", 200, 2 * line, 0, 2, false, false},
        {"two lines with room for one", "word\rword", 200, line, 0, 1, true, false},
        {"words wrapped into a box one line high", "word word word word", 2 * word, line, 0, 1, true, false},
        {"a word wider than its box", "wordwordword", word, 3 * line, 0, 1, false, true},
        {"one line asked for, the text longer", "word word", word + 4, 3 * line, CFontSet::kOneLine, 1, true,
         false},
        {"a line feed ends the text", "word\nword", 200, line, 0, 1, false, false},
        {"blanks and a break left over are no text", "word \r ", 200, line, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watcher watcher;
        f.set.DrawTextBox(10, 20, 10 + c.width, 20 + c.height, c.text, c.flags);
        ASSERT_EQ(watcher.seen.size(), 1u);
        const CTextBoxDrawing& d = watcher.seen[0];
        EXPECT_EQ(watcher.texts[0], c.text);
        EXPECT_EQ(d.linesDrawn, c.lines);
        EXPECT_EQ(d.cut, c.cut);
        EXPECT_EQ(d.inkLeft, 10);
        EXPECT_EQ(d.inkRight >= 10 + c.width, c.pastRight) << d.inkRight;
        EXPECT_EQ(d.lineHeight, line);
        EXPECT_GT(d.glyphHeight, 0);
        EXPECT_LE(d.glyphHeight, line);
    }
    // The ink of a left-aligned word ends at its last glyph's last column.
    Watcher watcher;
    f.set.DrawTextBox(10, 20, 210, 20 + line, "word", 0);
    EXPECT_EQ(watcher.seen[0].inkRight, 10 + word - 2);
}

TEST(TextBoxWatch, NothingIsReportedWithoutAWatcherAndEmptyTextIsNoBox) {
    Fonts f;
    ASSERT_TRUE(f.loaded);
    Watcher watcher;
    f.set.DrawTextBox(0, 0, 100, 40, "", 0);
    f.set.DrawTextBox(0, 0, 100, 40, nullptr, 0);
    EXPECT_TRUE(watcher.seen.empty());
    SetTextBoxWatcher(nullptr);
    f.set.DrawTextBox(0, 0, 100, 40, "word", 0);
    EXPECT_TRUE(watcher.seen.empty());
    SetTextBoxWatcher(&watcher);
}

}  // namespace
