#include "tools/content/RacePictures.h"

#include "tools/content/FigurePainter.h"
#include "tools/content/Painter.h"
#include "tools/content/SoftShapes.h"

// Named, as the rest of the builder's painters are.
namespace race_pictures {

using figure::Beard;
using figure::Hair;
using figure::Look;
using figure::Over;
using figure::Prop;

// The figures are painted at twice the picture's size and shrunk, so that a face a dozen texels
// high keeps its eyes; all five stand at one scale, so that their heights compare.
constexpr int kScale = 2;
constexpr float kSole = 114;

Look RaceLook(int race) {
    Look l;
    switch (race) {
    case 1:  // The risen: grey-green and gaunt, in a deep hood and a robe gone to rags; pale eyes.
        l.height = 94;
        l.breadth = 0.95f;
        l.girth = 0.74f;
        l.longSkirt = true;
        l.skin = Rgb(0x9AA890);
        l.eyes = Rgb(0xD8FFE0);
        l.lips = Rgb(0x5A6458);
        l.style = Hair::Hood;
        l.headwear = Rgb(0x3E3848);
        l.top = l.bottom = l.sleeve = Rgb(0x4A4452);
        l.bareForearms = true;
        l.shoes = Rgb(0x2A2620);
        l.over = Over::Rags;
        break;
    case 2:  // Tall folk with a gift for magic: slender and fair, silver hair, a star-blue robe and a
             // staff that holds a light.
        l.woman = true;
        l.height = 105;
        l.breadth = 0.92f;
        l.girth = 0.84f;
        l.head = 0.95f;
        l.longSkirt = true;
        l.skin = Rgb(0xE8D0C0);
        l.hair = Rgb(0xC8C8D8);
        l.lips = Rgb(0xA05A6A);
        l.eyes = Rgb(0x2A4A8A);
        l.style = Hair::Long;
        l.headwear = Rgb(0xE0C870);
        l.top = l.bottom = l.sleeve = Rgb(0x2A3A7A);
        l.shoes = Rgb(0x1A2040);
        l.over = Over::Trim;
        l.prop = Prop::OrbStaff;
        break;
    case 3:  // Quick and quiet people of the woods: slight, long-eared, in green under a hooded cloak,
             // a bow in hand.
        l.woman = true;
        l.height = 86;
        l.breadth = 0.95f;
        l.girth = 0.86f;
        l.pointedEars = true;
        l.skin = Rgb(0xC8A070);
        l.hair = Rgb(0x7A3E1A);
        l.lips = Rgb(0xA0584A);
        l.style = Hair::Tail;
        l.top = l.sleeve = Rgb(0x5A7A3A);
        l.bottom = Rgb(0x5A4A30);
        l.shoes = Rgb(0x4A3A28);
        l.over = Over::Cloak;
        l.overColour = Rgb(0x2E4A2A);
        l.prop = Prop::Bow;
        break;
    case 4:  // Stout miners of the hills: short and broad, a great braided beard, an iron cap, mail and
             // a pick.
        l.height = 70;
        l.breadth = 1.55f;
        l.girth = 1.5f;
        l.head = 1.2f;
        l.skin = Rgb(0xB07850);
        l.hair = Rgb(0x9A4A1E);
        l.lips = Rgb(0x8A4A3A);
        l.style = Hair::Helm;
        l.headwear = Rgb(0x7A8088);
        l.top = l.sleeve = Rgb(0x8A9098);
        l.bottom = Rgb(0x5A4030);
        l.over = Over::Mail;
        l.beard = Beard::Braided;
        l.beardColour = Rgb(0x9A4A1E);
        l.prop = Prop::Pick;
        break;
    case 5:  // Strong and proud people of the plains: tall and broad, dark-skinned, bare-armed under a
             // fur mantle, the hair in a knot on the crown, a spear.
        l.height = 100;
        l.breadth = 1.4f;
        l.girth = 1.1f;
        l.skin = Rgb(0x8A6040);
        l.hair = Rgb(0x1A1410);
        l.lips = Rgb(0x6A3A2A);
        l.style = Hair::Topknot;
        l.top = Rgb(0x5A3A22);
        l.sleeve = l.skin;
        l.bareForearms = true;
        l.bottom = Rgb(0x6A5038);
        l.over = Over::Fur;
        l.overColour = Rgb(0xC8B89A);
        l.prop = Prop::Spear;
        break;
    default: break;
    }
    l.height *= kScale;
    return l;
}

// The grounds: the dialog's colour for each race, falling into the dark of the wood.
const uint32_t kGrounds[] = {0x6A6A80, 0x3A7A4A, 0x8A5A2A, 0x5A3A8A, 0x8A2A2A};

}  // namespace race_pictures

Canvas PaintRacePicture(int race) {
    using namespace race_pictures;
    if (race < 1 || race > 5) return Canvas();
    const int w = kRacePictureWidth, h = kRacePictureHeight;
    Canvas c(w, h);
    c.VGradient(0, 0, w, h, Rgb(kGrounds[race - 1]), palette::kWoodDark);
    Canvas big = figure::Paint(RaceLook(race), figure::View::Front, 0, w * kScale, h * kScale, w * kScale / 2.0f,
                               kSole * kScale);
    Canvas small = figure::Shrink(big, kScale);
    soft::Painter(small).Outline(Rgb(0x1A1208));
    c.Draw(small, 0, 0);
    c.Frame(0, 0, w, h, palette::kGold, 2);
    return c;
}
