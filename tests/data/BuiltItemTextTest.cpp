// What the built world's items say of themselves in the inventory, where it tells a new player how
// to use them.
#include <gtest/gtest.h>

#include <string>

#include "data/ItemText.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "tests/data/BuiltWorld.h"

namespace {

// Arrows are shot with the light-weapon skill, as throwing knives are thrown with it: the quiver's
// description must not call them a heavy weapon.
TEST(BuiltItemText, TheQuiverOfArrowsIsALightWeapon) {
    fixtures::BuiltWorld world;
    ASSERT_TRUE(world.Loaded());
    const CRuleContext rules;
    for (const char* id : {"base_quiver_cheap", "base_weap_throwingknives"}) {
        const CItemType* type = world.lists.items.FindItemType(id);
        ASSERT_NE(type, nullptr) << id;
        CStr text;
        FormatItemDescription(*type, nullptr, rules, text, true);
        EXPECT_EQ(std::string(text.GetText()).rfind("Light weapon\r", 0), 0u) << id << ": " << text.GetText();
    }
}

}  // namespace
