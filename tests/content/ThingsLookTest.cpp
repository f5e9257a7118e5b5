// What the builder paints looks like what it is: each alchemy ingredient has a picture of its own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tools/content/rules/BaseRules.h"

namespace {

constexpr int kIngredientClass = 7;

// The share of texels (0..1) in which two pictures of one size differ: in being clear, or in colour.
double Difference(const Canvas& a, const Canvas& b) {
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba p = a.Get(x, y), q = b.Get(x, y);
            const bool clearP = p.a < 128, clearQ = q.a < 128;
            if (clearP != clearQ || (!clearP && (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) > 48))
                ++differ;
        }
    return static_cast<double>(differ) / (a.Width() * a.Height());
}

// Every alchemy ingredient names a picture no other ingredient names, and the pictures painted under
// those names differ from each other in a good part of their texels, each with something drawn on it.
TEST(ThingsLook, EachAlchemyIngredientHasAPictureOfItsOwn) {
    std::map<std::string, std::string> pictureOf;  // ingredient -> picture
    std::set<std::string> pictures;
    for (const ItemDef& item : BaseRules().items.items) {
        if (item.itemClass != kIngredientClass) continue;
        pictureOf[item.name] = item.texts[1];
        EXPECT_TRUE(pictures.insert(item.texts[1]).second) << item.name << " shares " << item.texts[1];
    }
    ASSERT_GE(pictureOf.size(), 6u);
    std::map<std::string, Canvas> painted;
    for (const RulePicture& p : PaintRulePictures())
        if (pictures.count(p.name)) painted[p.name] = p.picture;
    for (const auto& [name, picture] : pictureOf) {
        ASSERT_EQ(painted.count(picture), 1u) << name << ": " << picture << " is not painted";
        const Canvas empty(painted[picture].Width(), painted[picture].Height());
        EXPECT_GT(Difference(painted[picture], empty), 0.08) << name << " shows next to nothing";
    }
    for (auto a = pictureOf.begin(); a != pictureOf.end(); ++a)
        for (auto b = std::next(a); b != pictureOf.end(); ++b)
            EXPECT_GT(Difference(painted[a->second], painted[b->second]), 0.08) << a->first << " and " << b->first;
}

}  // namespace
