/*
 * Measures how a text wraps in a box with the game's fonts and how many of its lines the box
 * draws, and reports the labels of a form whose text is cut. MeasureTextRoom does the wrapping
 * with FindLineBreak, LabelTextRoom feeds it a label's own fields, and CutLabels applies that to
 * each shown label and formats each failure through operator<<. InkBetween and LastLineInk instead
 * compare two drawn frames, one with the label's text and one without it.
 */
#include "tests/support/TextRoom.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "display/FontSet.h"
#include "ui/Form.h"
#include "ui/TextLabel.h"

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const TextRoom& room) {
    out << room.lines.size() << " line(s) of " << room.lineHeight << " px, " << room.shown
        << " shown, widest " << room.widest << " of " << room.width << " px:";
    for (const std::string& line : room.lines) out << " [" << line << "]";
    return out;
}

TextRoom MeasureTextRoom(CFontSet& fonts, u32 font, const char* text, int width, int top, int bottom) {
    TextRoom room;
    room.width = width;
    // The font is selected before the current font's line height is read; with no current font the
    // line height is 0.
    fonts.Select(font, 0xFFFFFF, 0);
    room.lineHeight = fonts.CurrentFont() ? fonts.CurrentFont()->LineHeight() : 0;
    // Null or empty text, or a width of 0 or less, gives no lines and shown 0.
    if (!text || !*text || width <= 0) return room;
    // Wrapped as the box wraps it: at the width, after the last blank that fits, and at every carriage
    // return or line feed; the blanks at a break belong to no line.
    const i32 length = static_cast<i32>(std::strlen(text));
    for (i32 at = 0; at < length;) {
        i32 lineWidth = 0, endsAtLineFeed = 0;
        const i32 end = fonts.FindLineBreak(text, at, width, true, lineWidth, endsAtLineFeed);
        room.lines.emplace_back(text + at, text + end);
        // The widest line is recorded as one pixel more than its measured width.
        if (lineWidth + 1 > room.widest) room.widest = lineWidth + 1;
        at = end;
        // One carriage return or line feed at the break is consumed; otherwise all blanks after
        // the break are skipped.
        if (at < length && (text[at] == '\r' || text[at] == '\n')) {
            ++at;
        } else {
            while (at < length && text[at] == ' ') ++at;
        }
        // A nonzero endsAtLineFeed stops the wrapping after this line, so any later text adds no
        // lines.
        if (endsAtLineFeed) break;
    }
    // The first line is always drawn; each further one while it ends no more than 3 pixels below.
    room.shown = 1;
    // For example, top 10, line height 12 and bottom 40: 10 + 24 = 34 <= 43 makes shown 2, and 10
    // + 36 = 46 > 43 stops there.
    while (room.shown < static_cast<int>(room.lines.size()) &&
           top + (room.shown + 1) * room.lineHeight <= bottom + 3)
        ++room.shown;
    return room;
}

TextRoom LabelTextRoom(const CTextLabel& label) {
    return MeasureTextRoom(*label.fonts, label.font, label.text.GetText(), label.w, label.textY,
                           label.y + label.h);
}

std::vector<std::string> CutLabels(const CForm& form) {
    std::vector<std::string> cut;
    for (int i = 0; i < form.widgets.GetCount(); ++i) {
        const auto* label = dynamic_cast<const CTextLabel*>(form.widgets.At<CWidget>(i));
        // Hidden labels and labels with no font set are skipped.
        if (!label || !label->IsShown() || !label->fonts) continue;
        const TextRoom room = LabelTextRoom(*label);
        if (room.Fits()) continue;
        std::ostringstream text;
        text << "element " << label->id << " \"" << label->text.GetText() << "\": " << room;
        cut.push_back(text.str());
    }
    return cut;
}

int InkBetween(const Rgb565Image& a, const Rgb565Image& b, int x, int y, int width, int height) {
    int ink = 0;
    // The rectangle is clipped to non-negative coordinates and to the smaller of the two frames.
    for (int row = std::max(y, 0); row < std::min({y + height, a.height, b.height}); ++row)
        for (int column = std::max(x, 0); column < std::min({x + width, a.width, b.width}); ++column)
            if (a.At(column, row) != b.At(column, row)) ++ink;
    return ink;
}

int LastLineInk(CTextLabel& label, const std::function<Rgb565Image()>& draw) {
    const TextRoom room = LabelTextRoom(label);
    if (room.lines.empty()) return 0;
    // The top of the last wrapped line, counted from all the lines and not only the shown ones.
    const int top = label.textY + static_cast<int>(room.lines.size() - 1) * room.lineHeight;
    const Rgb565Image with = draw();
    // The text is copied first so that it can be put back after the frame drawn without it.
    const std::string text = label.text.GetText();
    label.SetText("");
    const Rgb565Image without = draw();
    label.SetText(text.c_str());
    return InkBetween(with, without, label.x, top, label.w, room.lineHeight);
}

}  // namespace testing_support
