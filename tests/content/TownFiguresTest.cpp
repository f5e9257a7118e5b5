// The town's people as the player meets them: the figure that stands in the street is the person of
// the portrait that the talk screen shows, in the same hair and the same clothes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/content/rules/BaseRules.h"

namespace {

const std::map<std::string, Canvas>& Pictures() {
    static const std::map<std::string, Canvas> pictures = [] {
        std::map<std::string, Canvas> m;
        for (RulePicture& p : PaintRulePictures()) m[p.name] = std::move(p.picture);
        return m;
    }();
    return pictures;
}

// The creature kind that stands for an NPC in the world, through the monster type naming the NPC.
const CreatureKindDef* FigureOf(const std::string& npc) {
    const BaseRuleContent& rules = BaseRules();
    for (const MonsterTypeDef& t : rules.monsterTypes)
        if (t.npcId == npc)
            for (const CreatureKindDef& k : rules.creatureKinds)
                if (k.id == t.kindId) return &k;
    return nullptr;
}

// Whether a texel shows a colour, in light or in shade: some brightness of the colour between 0.7
// and 1.4 times its own lies near the texel.
float Apart(Rgba p, Rgba c) {
    const float pr = p.r, pg = p.g, pb = p.b, cr = c.r, cg = c.g, cb = c.b;
    const float k = std::clamp((pr * cr + pg * cg + pb * cb) / std::max(1.0f, cr * cr + cg * cg + cb * cb), 0.7f, 1.4f);
    return std::sqrt((pr - k * cr) * (pr - k * cr) + (pg - k * cg) * (pg - k * cg) + (pb - k * cb) * (pb - k * cb));
}

constexpr float kNear = 30;
bool Shows(Rgba p, Rgba c) { return Apart(p, c) < kNear; }

// The share of the picture's opaque texels near a colour.
float ShareOf(const Canvas& c, Rgba colour) {
    int near = 0, opaque = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.Get(x, y);
            if (p.a < 128) continue;
            ++opaque;
            near += Shows(p, colour);
        }
    return opaque ? static_cast<float>(near) / static_cast<float>(opaque) : 0.0f;
}

// The mean colour of the top of the head: a few rows below the figure's first opaque row (its rim and
// the shine along its edge)
// in the middle columns.
Rgba Crown(const Canvas& c) {
    const int mid = c.Width() / 2;
    int top = -1;
    for (int y = 0; y < c.Height() && top < 0; ++y)
        for (int x = mid - 2; x <= mid + 2; ++x)
            if (c.Get(x, y).a >= 128) top = y;
    float r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = top + 2; top >= 0 && y <= top + 5; ++y)
        for (int x = mid - 2; x <= mid + 2; ++x) {
            const Rgba p = c.Get(x, y);
            if (p.a < 128) continue;
            r += p.r, g += p.g, b += p.b, ++n;
        }
    if (n == 0) return Rgba{};
    return Rgba{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
}

// The widest row of opaque texels.
int Breadth(const Canvas& c) {
    int widest = 0;
    for (int y = 0; y < c.Height(); ++y) {
        int left = c.Width(), right = -1;
        for (int x = 0; x < c.Width(); ++x)
            if (c.Get(x, y).a >= 128) left = std::min(left, x), right = std::max(right, x);
        widest = std::max(widest, right - left + 1);
    }
    return widest;
}

TEST(TownFigures, EachPersonStandsInTheStreetAsAFigureOfTheirOwn) {
    std::map<std::string, std::set<std::string>> owners;  // frame -> the NPCs whose figure shows it
    for (const NpcDef& npc : BaseRules().npcs) {
        SCOPED_TRACE(npc.id);
        const CreatureKindDef* kind = FigureOf(npc.id);
        ASSERT_NE(kind, nullptr) << "a creature stands for the NPC";
        ASSERT_EQ(kind->frames.size(), 10u);
        for (const std::string& frame : kind->frames) owners[frame].insert(npc.id);
        owners[kind->secondLook].insert(npc.id);
    }
    for (const auto& [frame, npcs] : owners) EXPECT_EQ(npcs.size(), 1u) << frame << " is worn by several people";
}

// Each person's portrait as a player reads it: what tops the head, and the colours of the clothes.
struct Person {
    const char* npc;
    const char* crownSeen;
    Rgba crown;
    std::vector<std::pair<const char*, Rgba>> clothes;
};

const Person kPeople[] = {
    {"Maren", "auburn hair", Rgb(0x7A4420), {{"wine dress", Rgb(0x8A3444)}, {"linen", Rgb(0xE8DEC8)}}},
    {"Tamsin", "green headscarf", Rgb(0x5E7A3A), {{"brown wool shawl", Rgb(0x7A5A3A)}, {"wine dress", Rgb(0x8A3444)}}},
    {"Hesper", "honey-fair hair", Rgb(0xB08A48), {{"dark green shawl", Rgb(0x2E4A32)}, {"wine dress", Rgb(0x8A3444)}}},
    {"Ysolde", "black hair", Rgb(0x1E1822), {{"plum robe", Rgb(0x5A2A62)}}},
    {"Aldo", "cropped dark hair", Rgb(0x2E2018), {{"leather jerkin", Rgb(0x8A5A32)}, {"blue tunic", Rgb(0x3A5A9A)}}},
    {"Corwen", "a bald crown", Rgb(0xD09070), {{"leather apron", Rgb(0x5A3A22)}, {"blue shirt", Rgb(0x3A5A9A)}}},
    {"Fenn", "a green felt hat", Rgb(0x2E4A36), {{"red waistcoat", Rgb(0x8A2A2A)}, {"blue tunic", Rgb(0x3A5A9A)}}},
    {"Bram", "a bald crown", Rgb(0xE0B498), {{"white beard", Rgb(0xE4E0D8)}, {"brown cloak", Rgb(0x6A4A2E)}, {"grey-blue robe", Rgb(0x4A5A7A)}}},
};

TEST(TownFigures, TheFigureWearsWhatThePortraitShows) {
    ASSERT_EQ(std::size(kPeople), BaseRules().npcs.size());
    for (const Person& person : kPeople) {
        SCOPED_TRACE(person.npc);
        const NpcDef* npc = nullptr;
        for (const NpcDef& n : BaseRules().npcs)
            if (n.id == person.npc) npc = &n;
        ASSERT_NE(npc, nullptr);
        const CreatureKindDef* kind = FigureOf(person.npc);
        ASSERT_NE(kind, nullptr);
        const Canvas& portrait = Pictures().at(npc->texts[0]);
        // The table is the portrait's: each colour covers a part of it.
        EXPECT_GT(ShareOf(portrait, person.crown), 0.01f) << "the portrait shows " << person.crownSeen;
        for (const auto& [seen, colour] : person.clothes)
            EXPECT_GT(ShareOf(portrait, colour), 0.01f) << "the portrait shows the " << seen;
        // From the front and from behind the head is topped as in the portrait; the front shows the
        // clothes.
        for (int frame : {0, 6}) {
            const Rgba crown = Crown(Pictures().at(kind->frames[static_cast<size_t>(frame)]));
            EXPECT_TRUE(Shows(crown, person.crown))
                << "frame " << frame << " is topped by " << person.crownSeen << ", not #" << std::hex
                << (crown.r << 16 | crown.g << 8 | crown.b);
        }
        const Canvas& front = Pictures().at(kind->frames[6]);
        for (const auto& [seen, colour] : person.clothes)
            EXPECT_GT(ShareOf(front, colour), 0.02f) << "the figure shows the " << seen;
    }
}

TEST(TownFigures, TheSmithIsTheBroadestOfTheTown) {
    const CreatureKindDef* smith = FigureOf("Corwen");
    ASSERT_NE(smith, nullptr);
    const int broad = Breadth(Pictures().at(smith->frames[6]));
    for (const NpcDef& npc : BaseRules().npcs) {
        const CreatureKindDef* kind = FigureOf(npc.id);
        if (npc.id == "Corwen" || !kind) continue;
        EXPECT_GT(broad, Breadth(Pictures().at(kind->frames[6]))) << npc.id;
    }
}

}  // namespace
