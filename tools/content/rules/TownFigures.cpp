// The town's figures. The colours are the portraits' own; what a portrait cannot show (legs, the
// back of a head) follows the person's trade.
#include "tools/content/rules/TownFigures.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "tools/content/FigurePainter.h"

// Named, as the rest of the builder's painters are.
namespace town_figures {

using namespace figure;

constexpr float kCentre = 42, kSole = 175;
const Rgba kLinen = Rgb(0xE8DEC8);

std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Each look follows the person's portrait: the same hair and clothes in the same colours.
const std::map<std::string, Look>& Looks() {
    static const std::map<std::string, Look> looks = [] {
        std::map<std::string, Look> m;
        const Rgba blue = Rgb(0x3A5A9A), hose = Rgb(0x4A3E34), wine = Rgb(0x8A3444);
        {  // Maren, the innkeeper: auburn hair in a bun, a wine dress, a linen chemise and apron.
            Look l;
            l.woman = l.longSkirt = true;
            l.height = 158;
            l.girth = 1.12f;
            l.skin = Rgb(0xE4B494);
            l.hair = Rgb(0x7A4420);
            l.lips = Rgb(0xB8585A);
            l.style = Hair::Bun;
            l.top = l.bottom = wine;
            l.sleeve = kLinen;
            l.bareForearms = true;
            l.over = Over::Apron;
            l.overColour = kLinen;
            m["Maren"] = l;
        }
        {  // Tamsin, the shepherd: young and slight, a green headscarf, a brown wool shawl.
            Look l;
            l.woman = l.longSkirt = true;
            l.height = 150;
            l.breadth = 0.95f;
            l.girth = 0.92f;
            l.skin = Rgb(0xDCA47C);
            l.hair = Rgb(0x9A6A3A);
            l.lips = Rgb(0xC0605A);
            l.style = Hair::Scarf;
            l.headwear = Rgb(0x5E7A3A);
            l.top = l.bottom = l.sleeve = wine;
            l.shoes = Rgb(0x5A3A22);
            l.over = Over::Shawl;
            l.overColour = Rgb(0x7A5A3A);
            m["Tamsin"] = l;
        }
        {  // Hesper, the merchant: a honey-fair braid, gold at her ears and throat, a dark green wrap.
            Look l;
            l.woman = l.longSkirt = true;
            l.height = 158;
            l.skin = Rgb(0xDCAA84);
            l.hair = Rgb(0xB08A48);
            l.lips = Rgb(0xB0484A);
            l.style = Hair::Braid;
            l.top = l.bottom = l.sleeve = wine;
            l.over = Over::Wrap;
            l.overColour = Rgb(0x2E4A32);
            m["Hesper"] = l;
        }
        {  // Ysolde, the enchanter: tall and slender, long black hair under a silver circlet, a plum robe.
            Look l;
            l.woman = l.longSkirt = true;
            l.height = 164;
            l.breadth = 0.92f;
            l.girth = 0.88f;
            l.skin = Rgb(0xE8C8B0);
            l.hair = Rgb(0x1E1822);
            l.lips = Rgb(0x9A4A5A);
            l.style = Hair::Long;
            l.headwear = Rgb(0xC8CCD8);
            l.top = l.bottom = l.sleeve = Rgb(0x5A2A62);
            l.shoes = Rgb(0x2A1A2A);
            l.over = Over::Trim;
            m["Ysolde"] = l;
        }
        {  // Aldo, the trainer: cropped dark hair and stubble, a leather jerkin over his blue tunic.
            Look l;
            l.height = 164;
            l.breadth = 1.08f;
            l.skin = Rgb(0xC89068);
            l.hair = Rgb(0x2E2018);
            l.lips = Rgb(0x9A5A48);
            l.style = Hair::Cropped;
            l.top = l.sleeve = blue;
            l.bottom = hose;
            l.shoes = Rgb(0x4A3020);
            l.over = Over::Jerkin;
            l.overColour = Rgb(0x8A5A32);
            l.beard = Beard::Stubble;
            l.beardColour = Rgb(0x3A2A22);
            m["Aldo"] = l;
        }
        {  // Corwen, the smith: bald, broad and heavy, a full dark beard, a leather apron over his shirt.
            Look l;
            l.height = 162;
            l.breadth = 1.22f;
            l.girth = 1.2f;
            l.skin = Rgb(0xD09070);
            l.hair = Rgb(0x2A1A12);
            l.lips = Rgb(0x8A4A3A);
            l.style = Hair::Bald;
            l.top = l.sleeve = blue;
            l.bareForearms = true;
            l.bottom = Rgb(0x3A3028);
            l.over = Over::SmithApron;
            l.overColour = Rgb(0x5A3A22);
            l.beard = Beard::Full;
            l.beardColour = Rgb(0x2A1A12);
            l.prop = Prop::Hammer;
            m["Corwen"] = l;
        }
        {  // Fenn, the card player: slim, a green hat with a feather, a red waistcoat over his blue tunic.
            Look l;
            l.height = 160;
            l.breadth = 0.94f;
            l.girth = 0.9f;
            l.skin = Rgb(0xD4A078);
            l.hair = Rgb(0x3A2A1C);
            l.style = Hair::Hat;
            l.headwear = Rgb(0x2E4A36);
            l.top = l.sleeve = blue;
            l.bottom = hose;
            l.over = Over::Waistcoat;
            l.overColour = Rgb(0x8A2A2A);
            l.beard = Beard::Moustache;
            l.beardColour = Rgb(0x3A2A1C);
            m["Fenn"] = l;
        }
        {  // Bram, the elder: old and thin, white hair and a long white beard, a brown cloak over a
           // grey-blue robe, a staff for his legs.
            Look l;
            l.longSkirt = true;
            l.height = 154;
            l.breadth = 0.92f;
            l.girth = 0.92f;
            l.stoop = 1;
            l.skin = Rgb(0xE0B498);
            l.hair = Rgb(0xE4E0D8);
            l.lips = Rgb(0x8A5A4A);
            l.style = Hair::Elder;
            l.top = l.bottom = l.sleeve = Rgb(0x4A5A7A);
            l.shoes = Rgb(0x4A3020);
            l.over = Over::Cloak;
            l.overColour = Rgb(0x6A4A2E);
            l.beard = Beard::Long;
            l.beardColour = Rgb(0xE4E0D8);
            l.prop = Prop::Staff;
            m["Bram"] = l;
        }
        return m;
    }();
    return looks;
}

// The held look: the whole figure drained towards the blue of a held creature.
void Hold(Canvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba px = c.Get(x, y);
            if (px.a == 0) continue;
            Rgba tinted = Mix(px, Rgb(0x4060C0), 0.5f);
            tinted.a = px.a;
            c.Set(x, y, tinted);
        }
}

}  // namespace town_figures

std::vector<std::string> TownFigurePeople() {
    std::vector<std::string> people;
    for (const auto& [npc, look] : town_figures::Looks()) people.push_back(npc);
    return people;
}

std::string TownFigureKind(const std::string& npc) { return "base_person_" + town_figures::Lower(npc); }

bool ParseTownFigureFrame(const std::string& picture, std::string& npc, int& frame) {
    for (const auto& [person, look] : town_figures::Looks()) {
        const std::string stem = "bres_cr_person_" + town_figures::Lower(person);
        if (picture.rfind(stem, 0) != 0) continue;
        const std::string rest = picture.substr(stem.size());
        if (rest == "still") {
            frame = -1;
        } else if (rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            frame = rest[0] - '0';
        } else {
            continue;
        }
        npc = person;
        return true;
    }
    return false;
}

Canvas PaintTownFigure(const std::string& npc, int frame, bool held) {
    const auto& looks = town_figures::Looks();
    const auto it = looks.find(npc);
    if (it == looks.end()) return Canvas();
    const int view = held ? 2 : std::min(std::clamp(frame, 0, kFigureFrames - 1) / 3, 2);
    const int step = held || frame >= 9 ? 0 : frame % 3;
    Canvas c = figure::Paint(it->second, static_cast<figure::View>(view), step, kFigureWidth, kFigureHeight,
                             town_figures::kCentre, town_figures::kSole);
    if (held) town_figures::Hold(c);
    return c;
}
