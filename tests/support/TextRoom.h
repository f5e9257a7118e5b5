// Whether a text shows whole where the game draws it: the lines that the game's fonts wrap it into,
// against the lines that its box shows (a box draws a further line only while that line ends at most
// three pixels below the box) and the box's width. Screens and dialogs use it on their labels and on
// whatever else lays text into a rectangle.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Types.h"
#include "tests/support/Png.h"

class CFontSet;
class CForm;
class CTextLabel;

namespace testing_support {

struct TextRoom {
    std::vector<std::string> lines;  // the text wrapped as the box wraps it
    int shown = 0;                   // how many of those lines the box draws
    int widest = 0;                  // the widest line in pixels
    int width = 0;                   // the box's width
    int lineHeight = 0;
    bool Fits() const { return shown >= static_cast<int>(lines.size()) && widest <= width; }
};
std::ostream& operator<<(std::ostream& out, const TextRoom& room);

// The text drawn in font `font` of the game's fonts (as the current layout selects it) into a box of
// the width whose text starts at `top` and whose bottom edge is `bottom`.
TextRoom MeasureTextRoom(CFontSet& fonts, u32 font, const char* text, int width, int top, int bottom);
// A label's text as the label lays it out and draws it.
TextRoom LabelTextRoom(const CTextLabel& label);
// Every label of the form (its widgets on screen) whose text does not show whole, each with its element
// id, its text and the room it has; empty when every text fits.
std::vector<std::string> CutLabels(const CForm& form);

// How many pixels of the rectangle differ between two frames of the same size.
int InkBetween(const Rgb565Image& a, const Rgb565Image& b, int x, int y, int width, int height);
// The pixels of the band where the label's last line goes that change when the label's text is drawn:
// none when that line is not seen. `draw` draws the whole form and returns the frame.
int LastLineInk(CTextLabel& label, const std::function<Rgb565Image()>& draw);

}  // namespace testing_support
