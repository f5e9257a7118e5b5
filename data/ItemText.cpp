/*
 * Turns item types and instances into the text shown for them. Class and subclass names come from
 * fixed tables indexed by class number. Display names are built per class and per magic subclass.
 * FormatItemDescription appends its parts in a fixed order to the caller's CStr, taking
 * separators, abbreviations and the length of effect text from the rule context's layout mode. It
 * reads condition, charges or quantity from the instance's count word. When the context has a
 * player, it asks that player what can be learned or used.
 */
#include "data/ItemText.h"

#include "data/EffectText.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "data/Spells.h"

namespace {

// The class number is the index directly, so entry order must follow the ItemClass values; index 0
// is the placeholder for no class.
const char* const kClassNames[kMaxItemClass + 1] = {
    "?",       "Weapon",       "Heavy armor", "Light armor", "Accessory", "Book",
    "Alchemy", "Ingredient",   "Potion",      "Magic",       "Money",     "Key",
    "Repair",  "Miscellanous", "Comestible",  "Gem",         "Card",
};

// Indexed from subclass 0: IsCountedWeapon's 8, 11 and 13 land on throwing, quiver and bolt
// quiver, and IsTwoHanded's 9 and 10 on the two bows.
const char* const kWeaponSubclasses[] = {"hand",     "short sword", "long sword", "mace",       "axe",
                                         "hammer",   "club",        "magicstaff", "throwing",   "short bow",
                                         "long bow", "quiver",      "crossbow",   "bolt quiver"};
// Shared by heavy and light armour; both of their entries in kSubclasses point here.
const char* const kArmourSubclasses[] = {"?",         "Shield", "Arm. pants", "Armor", "Helm",
                                         "Gauntlets", "Boots",  "Cloak",      "Belt"};
const char* const kAccessorySubclasses[] = {"?", "Amulet", "Ring"};
const char* const kBookSubclasses[] = {"?", "Book", "Letter", "Map"};
const char* const kAlchemySubclasses[] = {"?", "Mortar/pestle"};
const char* const kIngredientSubclasses[] = {"?", "Ingredient"};
const char* const kPotionSubclasses[] = {"?", "Potion"};
const char* const kMagicSubclasses[] = {"?", "Scroll", "Spellbook", "Blank scroll", "Wand", "Empty wand"};
const char* const kMoneySubclasses[] = {"?", "Money"};
const char* const kKeySubclasses[] = {"?", "Key", "Lockpick"};
const char* const kRepairSubclasses[] = {"?", "Hammer"};
const char* const kMiscSubclasses[] = {"?", "Miscellanous"};
const char* const kComestibleSubclasses[] = {"?", "Food", "Water"};
const char* const kGemSubclasses[] = {"?", "Gem"};
const char* const kCardSubclasses[] = {"?", "Card"};

// A name array paired with its length, so a lookup can range-check the subclass instead of reading
// past the array.
struct SubclassTable {
    const char* const* names;
    int count;
};
// Taking the array by reference makes N its real length, so adding a name to a list updates its
// count with no other edit.
template <size_t N>
constexpr SubclassTable T(const char* const (&a)[N]) {
    return {a, static_cast<int>(N)};
}
// One entry per item class in class order; class 0 has no names and a count of 0.
const SubclassTable kSubclasses[kMaxItemClass + 1] = {
    {nullptr, 0},          T(kWeaponSubclasses),     T(kArmourSubclasses),
    T(kArmourSubclasses),  T(kAccessorySubclasses),  T(kBookSubclasses),
    T(kAlchemySubclasses), T(kIngredientSubclasses), T(kPotionSubclasses),
    T(kMagicSubclasses),   T(kMoneySubclasses),      T(kKeySubclasses),
    T(kRepairSubclasses),  T(kMiscSubclasses),       T(kComestibleSubclasses),
    T(kGemSubclasses),     T(kCardSubclasses),
};

// Layouts 2, 5, 6, 7, 8, 12 and 13 separate description parts with ", ".
bool SmallLayout(u32 mode) { return IsSmallLayout(mode) && mode != 16; }
// Layouts 5 and 8 shorten the damage label and drop the line break before effect text.
bool CompactDamage(u32 mode) { return mode == 5 || mode == 8; }

// Numbers as the small interface shows them: 12K, 3M.
void FormatCompact(u32 value, CStr& out) {
    // From 10000 up the value is cut to whole thousands, rounding down: 12345 gives 12K, 2500000
    // gives 2M, while 9999 stays 9999.
    if (value >= 1000000)
        out.Format("%uM", value / 1000000);
    else if (value >= 10000)
        out.Format("%uK", value / 1000);
    else
        out.Format("%u", value);
}

// Null when the list is missing or empty, when the context has no spell table, or when the first
// effect's id finds no spell.
const CSpell* FirstEffectSpell(const CEffectList* list, const CRuleContext& game) {
    if (!list || list->Count() == 0 || !game.spells) return nullptr;
    return game.spells->FindById(list->At(0)->id);
}

}  // namespace

// Negative and too-large classes read as "?" rather than indexing outside the table.
const char* GetItemClassName(int itemClass) {
    return itemClass >= 0 && itemClass <= kMaxItemClass ? kClassNames[itemClass] : "?";
}

// Both numbers are range-checked against the class's own table: class 5 subclass 3 gives "Map",
// and subclass 4 gives "?".
const char* GetItemSubclassName(int itemClass, int subclass) {
    if (itemClass < 1 || itemClass > kMaxItemClass) return "?";
    const SubclassTable& t = kSubclasses[itemClass];
    return subclass >= 0 && subclass < t.count ? t.names[subclass] : "?";
}

// Writes over out. A magic type whose subclass is none of 1 to 5 leaves out as the caller had it.
void FormatItemName(const CItemType& type, const CItemInstance* instance, bool shortForm,
                    const CRuleContext& game, CStr& out) {
    // A type without a name formats as an empty string, so null never reaches the format calls.
    const char* n = type.name ? type.name : "";
    switch (type.itemClass) {
    case kItemBook:
        if (type.subclass == 1)
            out.Format("'%s' book", n);
        else
            out = n;
        return;
    case kItemPotion:
        // Bit 0 of the type's flags marks a homemade potion: a type named "Healing" gives
        // "Homemade Healing potion".
        out = (type.flags & 1) ? "Homemade " : "";
        out.AppendFormat("%s potion", n);
        return;
    case kItemGem: out.Format("%s gem", n); return;
    case kItemCard: out.Format("'%s' card", n); return;
    case kItemMagic:
        switch (type.subclass) {
        case 1:
            if (shortForm)
                out = n;
            else
                out.Format("Scroll of %s", n);
            return;
        case 2: out.Format("Spellbook of %s", n); return;
        case 4:
            if (shortForm)
                out = n;
            else
                out.Format("Wand of %s", n);
            return;
        case 3:
        // Blank scrolls and empty wands are named after the first spell the instance was given.
        // Without effects of its own the type name stands, and a spell the table lacks shows as
        // "Unknown".
        case 5: {
            const CEffectList* own = instance ? instance->effects : nullptr;
            if (!own || own->Count() == 0) {
                out = n;
                return;
            }
            const CSpell* spell = FirstEffectSpell(own, game);
            const char* spellName = spell ? spell->GetDisplayName() : "Unknown";
            if (shortForm)
                out = spellName;
            else
                out.Format(type.subclass == 3 ? "Scroll of %s" : "Wand of %s", spellName);
            return;
        }
        default: return;
        }
    default: out = n; return;
    }
}

// Appends a grade by capacity band: 0, 1..99, 100..199, 200..299, 300..499, then 500 and up. For
// example, 250 gives "May be enchantable".
void FormatEnchantability(const CItemType& type, CStr& out) {
    u32 e = type.enchantCapacity;
    out.Append(e == 0    ? "Unenchantable"
               : e < 100 ? "Slightly enchantable"
               : e < 200 ? "Moderately enchantable"
               : e < 300 ? "May be enchantable"
               : e < 500 ? "Strongly enchantable"
                         : "Superiorly enchantable");
}

// Appends and never clears out. c is the instance's count word, or 0 when there is no instance,
// and that 0 is what the condition-scaled getters then receive.
void FormatItemDescription(const CItemType& type, const CItemInstance* instance, const CRuleContext& game,
                           CStr& out, bool showNumbers) {
    const u32 mode = game.layoutMode;
    // Small layouts run parts on with ", " where the others start a new line with a carriage
    // return.
    const char* sep = SmallLayout(mode) ? ", " : "\r";
    const bool compact = CompactDamage(mode);
    const u32 c = instance ? instance->count : 0;
    const u32 M = type.maxCondition;
    const int cls = type.itemClass;
    const bool weapon = type.IsWeapon();
    const bool counted = type.IsCountedWeapon();

    // 1. What the item is.
    if (weapon)
        out.Append((type.flags & 2) ? "Light weapon\r" : "Heavy weapon\r");
    else if (cls == kItemHeavyArmour || cls == kItemLightArmour)
        out.AppendFormat("%s\r", GetItemClassName(cls));
    else if (cls == kItemIngredient)
        out.Append("Alchemy ingredient\r");
    else if (cls == kItemComestible)
        out.Append("Comestible\r");
    else if (cls == kItemMisc || cls == kItemCard)
        out.AppendFormat("%s\r", GetItemSubclassName(cls, type.subclass));

    // 2. Quantity, damage, armour.
    const char* damage = compact ? "Dam: %u-%u" : "Damage: %u-%u";
    // A counted weapon's count word is a quantity, so it is shown as such and damage is the type's
    // unscaled range: 1 gives "unit", 0 or 2 give "units".
    if (counted) {
        out.AppendFormat("Contains %u %s.\r", c, c == 1 ? "unit" : "units");
        out.AppendFormat(damage, static_cast<u32>(type.damageLow), static_cast<u32>(type.damageHigh));
        out.Append(sep);
    } else if (weapon) {
        out.AppendFormat(damage, type.GetDamageLow(c), type.GetDamageHigh(c));
        out.Append(sep);
    } else if (cls == kItemHeavyArmour || cls == kItemLightArmour) {
        out.AppendFormat("AC: %u", type.GetArmourClass(c));
        out.Append(sep);
    }

    // 3. Weight.
    if (cls != kItemMoney)
        out.AppendFormat("Weight: %u.%u\r", type.weight / 100u, (type.weight % 100u) / 10u);

    // 4. Alignment.
    if (cls >= kItemWeapon && cls <= kItemAccessory) {
        // Only classes 1 to 4 state an alignment: 1 is good, 2 is evil, and any other value adds
        // nothing.
        if (type.alignment == 1)
            out.Append("Requires good alignment\r");
        else if (type.alignment == 2)
            out.Append("Requires evil alignment\r");
    }

    // 5. Outfit.
    if ((weapon && !counted) || cls == kItemHeavyArmour || cls == kItemLightArmour || cls == kItemAccessory) {
        // The score is ten times the outfit points: 4 points give 40, shown as "regular". The
        // bands are below 30, below 60, below 90, then "swell".
        u32 o = 10 * type.GetOutfitPoints(c);
        out.Append("Outfit: ");
        out.Append(o < 30 ? "plain" : o < 60 ? "regular" : o < 90 ? "fashionable" : "swell");
        if (showNumbers) out.AppendFormat(" (%u)", o);
        out.Append("\r");
    }

    // 6. Condition. An item whose maximum is 0 does not wear and reads as perfect.
    if (type.Wears()) {
        // With numbers, the count word is shown against the maximum in compact form. Otherwise a
        // percentage picks a word: c 450 of M 1000 gives 45, "average".
        if (showNumbers) {
            CStr a, b;
            FormatCompact(c, a);
            FormatCompact(M, b);
            out.AppendFormat("Condition: %s/%s\r", a.GetText(), b.GetText());
        } else {
            // A maximum of 0 would divide by zero, so it reads as 100, "perfect".
            u32 q = M ? static_cast<u32>(100ull * c / M) : 100;
            out.AppendFormat("Condition: %s\r", q < 10    ? "broken"
                                                : q < 30  ? "poor"
                                                : q < 70  ? "average"
                                                : q < 100 ? "good"
                                                          : "perfect");
        }
    }

    // 7, 8. Effects.
    if (cls == kItemIngredient) {
        // Ingredients get a blank line and an "Effects:" heading. The compact layouts keep the
        // effect text on that same line after a space.
        out.Append("\rEffects:");
        if (compact) out.Append(" ");
    }
    const char* lineBreak = compact ? "" : "\r";
    // The instance's own effects come before the type's. Enchantability is shown only when neither
    // has effects, and only for classes 1 to 4, blank scrolls and empty wands. Each source picks
    // its short effect form by its own layout test.
    if (instance && instance->effects) {
        bool shortForm = IsSmallLayout(mode) || mode == 4;
        out.Append(lineBreak);
        FormatEffectListText(out, *instance->effects, game, type.GetEffectSource(), c, shortForm);
    } else if (type.effects) {
        bool shortForm = SmallLayout(mode) || mode == 2 || mode == 4;
        out.Append(lineBreak);
        FormatEffectListText(out, *type.effects, game, type.GetEffectSource(), c, shortForm);
    } else if ((cls >= kItemWeapon && cls <= kItemAccessory) ||
               (cls == kItemMagic && (type.subclass == 3 || type.subclass == 5))) {
        out.Append(lineBreak);
        FormatEnchantability(type, out);
    }

    // 9. What the player can do with magic items: a line of its own, as the skill book's below, and
    // not run on from the effect text before it ("Teaches CurseYou don't know this spell.").
    IRulePlayer* player = game.player;
    // At most one verdict is added. Spellbooks are judged by their first spell's school and
    // whether the player knows it, scrolls and blank scrolls by item-magic use, and wands by
    // CanUseWand. A spellbook whose spell is not found gets no verdict.
    const char* verdict = nullptr;
    if (player && cls == kItemMagic) {
        if (type.subclass == 2) {
            const CSpell* spell = FirstEffectSpell(type.effects, game);
            if (spell) {
                if (!player->MayLearnSchool(spell->school))
                    verdict = "You can't learn this spell.";
                else
                    verdict = player->KnowsSpell(*spell) ? "You already know this spell."
                                                         : "You don't know this spell.";
            }
        } else if (type.subclass == 1 || type.subclass == 3) {
            if (!player->MayUseItemMagic()) verdict = "You can't read this scroll.";
        } else if (type.subclass == 4 || type.subclass == 5) {
            if (!player->CanUseWand(type, instance)) verdict = "You can't use this wand.";
        }
    }
    if (verdict) {
        out.Append("\r");
        out.Append(verdict);
    }

    // 10. Skill books.
    if (player && cls == kItemBook && type.subclass == 1) {
        out.Append("\r");
        // The first effect's target is taken as the skill the book raises; a book without effects
        // checks skill 0.
        int skill = type.effects && type.effects->Count() > 0 ? type.effects->At(0)->target : 0;
        // Having read the book is reported ahead of being unable to learn from it.
        if (player->HasReadBook(type.GetName()))
            out.Append("You have already read this book.");
        else if (!player->CanRaiseSkill(skill))
            out.Append("You can't learn from this book.");
        else
            out.Append("You haven't read this book yet.");
    }
}
