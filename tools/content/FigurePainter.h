// Whole people, painted from a description of their look: build, skin, hair and what covers it,
// clothes, beard and what they carry, seen from the front, from behind or from the side. The town's
// figures and the races of character creation are painted this way. Sizes are texels for a figure
// about 160 texels tall; a picture of a smaller figure is painted larger and shrunk.
#pragma once

#include "tools/content/Canvas.h"

namespace figure {

enum class Hair { Bun, Scarf, Braid, Long, Cropped, Bald, Hat, Elder, Hood, Helm, Topknot, Tail };
enum class Over { None, Apron, Shawl, Wrap, Jerkin, SmithApron, Waistcoat, Cloak, Trim, Fur, Mail, Rags };
enum class Beard { None, Stubble, Full, Long, Moustache, Braided };
enum class Prop { None, Hammer, Staff, OrbStaff, Bow, Spear, Pick };

struct Look {
    bool woman = false;
    bool longSkirt = false;  // a dress or a robe to the ankles
    float height = 160;      // crown to soles
    float breadth = 1;       // shoulders
    float girth = 1;         // waist and hips
    float head = 1;          // the head's size beside the body's
    float stoop = 0;         // how far age bends the head forward
    bool pointedEars = false;
    Rgba skin{}, hair{}, lips = Rgb(0xA05A50), eyes = Rgb(0x24160E);
    Hair style = Hair::Cropped;
    Rgba headwear{};  // scarf, hat, circlet, hood or helm
    Rgba top{}, sleeve{}, bottom{}, shoes = Rgb(0x3A2818);
    bool bareForearms = false;
    Over over = Over::None;
    Rgba overColour{};
    Beard beard = Beard::None;
    Rgba beardColour{};
    Prop prop = Prop::None;
};

enum class View { Back = 0, Side = 1, Front = 2 };

// The figure on a clear picture of that size, standing with its soles on row `sole` about column
// `centre`. Step 0 stands; steps 1 and 2 are the two halves of a walk. The side view looks west.
Canvas Paint(const Look& look, View view, int step, int width, int height, float centre, float sole);

// The picture shrunk by a whole factor, each texel the blend of the texels it covers (clear ones
// counting as clear), so a figure painted large keeps soft edges when small.
Canvas Shrink(const Canvas& c, int factor);

}  // namespace figure
