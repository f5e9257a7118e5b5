/*
 * Decides what happens when the player uses or equips an item type, and returns an outcome for the
 * caller to act on rather than opening anything itself. UseItem and ShowsUseButton agree on which
 * classes open a reader, the alchemy dialog or the repair dialog. Each refusal carries a kind and
 * the message to show. LearnFromBook and LearnFromSpellbook apply a book's first effect to the
 * player and return a notice, which is empty when there is nothing to say. ToggleEquip puts an
 * item on or takes it off, chooses the second placement from what is already held, and asks which
 * hand when both places are taken; WieldInHand answers that question.
 */
#include "screens/panels/ItemUse.h"

#include <algorithm>
#include <string>

#include "data/CharacterTables.h"
#include "data/Effect.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "data/Spells.h"
#include "world/Player.h"

namespace {

// Bit of CItemType::flags that refuses use in UseItem and ToggleEquip; it is tested only after any
// danger refusal.
constexpr u8 kTypeUnusable = 0x10;

// Prefers the name field, then GetName, and falls back to an empty string so Format never receives
// null.
const char* TypeName(const CItemType& type) {
    return type.name ? type.name : (type.GetName() ? type.GetName() : "");
}

// Fields other than kind and message keep their default values.
CItemUseOutcome Refuse(CItemUseOutcome::Kind kind, const char* text) {
    CItemUseOutcome outcome;
    outcome.kind = kind;
    outcome.message = text;
    return outcome;
}

// Null when the type has no effect list or the list is empty; learning reads only this first
// effect.
const CEffect* FirstEffect(const CItemType& type) {
    return type.effects && type.effects->Count() > 0 ? type.effects->At(0) : nullptr;
}

}  // namespace

// Mirrors the cases in UseItem that open something: books of subclass 1 to 3, every alchemy and
// repair item, and magic items of subclass 2. Ingredients and potions get no button even though
// UseItem handles them.
bool ShowsUseButton(const CItemType& type) {
    switch (type.itemClass) {
    case kItemBook: return type.subclass >= 1 && type.subclass <= 3;
    case kItemAlchemy:
    case kItemRepair: return true;
    case kItemMagic: return type.subclass == 2;
    default: return false;
    }
}

// Danger is checked before the unusable flag, so in danger the threat message wins. Ingredients
// and potions ignore danger; a usable one, like any unlisted class, gets the default outcome.
CItemUseOutcome UseItem(const CItemType& type, bool danger) {
    const bool unusable = (type.flags & kTypeUnusable) != 0;
    CItemUseOutcome outcome;
    switch (type.itemClass) {
    case kItemBook: {
        if (danger) {
            // Indexed by subclass; any subclass above 3 falls back to entry 0, the general phrase.
            static const char* const kWhat[] = {"read anything", "read books", "read letters",
                                                "examine maps"};
            outcome = Refuse(CItemUseOutcome::kRefusedDanger, "");
            outcome.message.Format("You cannot %s when there might be immediate threat.",
                                   kWhat[type.subclass <= 3 ? type.subclass : 0]);
            return outcome;
        }
        // Subclasses 1 and 3 have their own messages; every other subclass, including ones that
        // open nothing, gets the letter message.
        if (unusable)
            return Refuse(CItemUseOutcome::kRefusedUnusable, type.subclass == 1 ? "You cannot read this book."
                                                             : type.subclass == 3
                                                                 ? "You cannot read this map."
                                                                 : "You cannot read this letter.");
        // Subclass 1 opens reader kind 1, and subclasses 2 and 3 both open kind 3; other
        // subclasses return the default outcome.
        if (type.subclass >= 1 && type.subclass <= 3) {
            outcome.kind = CItemUseOutcome::kOpenReader;
            outcome.readerKind = type.subclass == 1 ? 1 : 3;
        }
        return outcome;
    }
    case kItemAlchemy:
        if (danger)
            return Refuse(CItemUseOutcome::kRefusedDanger,
                          "You cannot mix potions when there might be immediate threat.");
        if (unusable) return Refuse(CItemUseOutcome::kRefusedUnusable, "You cannot use this item.");
        outcome.kind = CItemUseOutcome::kOpenAlchemy;
        return outcome;
    case kItemIngredient:
        return unusable ? Refuse(CItemUseOutcome::kRefusedUnusable, "You cannot eat this ingredient.")
                        : outcome;
    case kItemPotion:
        return unusable ? Refuse(CItemUseOutcome::kRefusedUnusable, "You cannot quaff this potion.")
                        : outcome;
    case kItemMagic:
        // Magic items other than subclass 2 return the default outcome before any danger check.
        if (type.subclass != 2) return outcome;
        if (danger)
            return Refuse(CItemUseOutcome::kRefusedDanger,
                          "You cannot read spellbooks when there might be immediate threat.");
        if (unusable) return Refuse(CItemUseOutcome::kRefusedUnusable, "You cannot read this spellbook.");
        outcome.kind = CItemUseOutcome::kOpenReader;
        outcome.readerKind = 2;
        return outcome;
    case kItemRepair:
        if (danger)
            return Refuse(CItemUseOutcome::kRefusedDanger,
                          "You cannot repair items when there might be immediate threat.");
        if (unusable) return Refuse(CItemUseOutcome::kRefusedUnusable, "You cannot use this item.");
        outcome.kind = CItemUseOutcome::kOpenRepair;
        return outcome;
    default: return outcome;
    }
}

// An effectless or already read book gives an empty notice but is still recorded as read. A
// refused first read is not recorded, so the book can teach later once the player qualifies.
CStr LearnFromBook(CPlayer& player, const CItemType& book, const CRuleContext& rules) {
    CStr notice;
    const char* id = book.GetName();
    const CEffect* effect = FirstEffect(book);
    if (!effect || player.HasReadBook(id)) {
        player.RememberReadText(id);
        return notice;
    }
    const int skill = effect->target;
    // Only the low 16 bits of the effect amount are used.
    const u32 amount = static_cast<u16>(effect->amount);
    const char* skillName = rules.skills ? rules.skills->GetName(skill) : nullptr;
    // A skill id from data outside the table names no skill: nothing can be learnt from it.
    if (!skillName || skill < 1 || skill > kPlayerSkillCount) {
        notice = "You can't learn from this book.";
        return notice;
    }
    // The sum is taken in u32 so it cannot wrap before std::min caps it at kMaxSkillValue. The
    // notice reports the full amount even when the cap cuts the raise, and the skill MissingSkill
    // returns is left unchanged.
    if (player.CanRaiseSkill(skill)) {
        player.RememberReadText(id);
        notice.Format("Your %s skill has been increased by %u.", skillName, amount);
        if (skill != player.MissingSkill())
            player.skills[skill] =
                static_cast<u16>(std::min<u32>(player.skills[skill] + amount, kMaxSkillValue));
        return notice;
    }
    if (player.GetRace() == 1 && skill == kSkillHealMagic) {
        notice = "You can't learn Heal Magic, because you're undead.";
    } else if (player.GetRace() != 1 && skill == kSkillUndeadMagic) {
        notice = "You can't learn Undead Magic, because you aren't undead.";
    } else {
        // rules.skills is non-null here because skillName came from it; a missing entry or
        // attribute table shows "?".
        const CSkillEntry* entry = rules.skills->GetEntry(skill);
        const char* attribute =
            entry && rules.attributes ? rules.attributes->GetName(entry->attribute) : nullptr;
        notice.Format(
            "You can't learn from this book.\nYour %s skill cannot be higher than the double of its "
            "governing attribute (%s).",
            skillName, attribute ? attribute : "?");
    }
    return notice;
}

// The book is recorded as read as soon as it has an effect, before the spell is looked up, so a
// refused or unknown spell is not offered again.
CStr LearnFromSpellbook(CPlayer& player, const CItemType& book, const CRuleContext& rules) {
    CStr notice;
    const char* id = book.GetName();
    const CEffect* effect = FirstEffect(book);
    if (!effect || player.HasReadBook(id)) return notice;
    player.RememberReadText(id);
    const CSpell* spell = rules.spells && effect->id ? rules.spells->FindById(effect->id) : nullptr;
    if (!spell) return notice;
    if (!player.CanUseSpellBook(spell->GetName())) {
        // The undead message covers every refusal that is not race 1 with a school-1 spell.
        notice = player.GetRace() == 1 && spell->school == 1
                     ? "You can't learn Heal Magic spells, because you're undead."
                     : "You can't learn Undead Magic spells, because you aren't undead.";
    } else if (!player.KnowsSpell(*spell)) {
        notice.Format("You learn the %s spell.", spell->GetDisplayName());
        player.LearnSpell(spell->GetName(), false);
    } else {
        notice = "You already know this spell.";
    }
    return notice;
}

// True below 10 percent. The product is taken in u64 so it cannot overflow, and a maximum of 0
// counts as 1. Example: 9 of 100 gives 9 and is broken; 10 of 100 gives 10 and is not. With
// maximum 0, only condition 0 is broken.
bool IsItemBroken(u32 condition, u32 maxCondition) {
    return static_cast<u64>(condition) * 100 / std::max<u32>(maxCondition, 1) < 10;
}

namespace {

const char* EquipVerb(const CItemType& type) {
    if (type.itemClass == kItemWeapon) return type.subclass == 11 || type.subclass == 13 ? "select" : "wield";
    if (type.itemClass == kItemHeavyArmour || type.itemClass == kItemLightArmour)
        return type.subclass == 1 ? "wield" : "equip";
    return "equip";
}

// Unlike EquipVerb, a class that is neither weapon, armour nor accessory falls through to
// "wielded".
const char* PastVerb(const CItemType& type) {
    if (type.itemClass == kItemAccessory ||
        ((type.itemClass == kItemHeavyArmour || type.itemClass == kItemLightArmour) && type.subclass != 1))
        return "equipped";
    if (type.itemClass == kItemWeapon && (type.subclass == 11 || type.subclass == 13)) return "selected";
    return "wielded";
}

bool IsShield(const CItemType& type) {
    return (type.itemClass == kItemHeavyArmour || type.itemClass == kItemLightArmour) && type.subclass == 1;
}

// Looks only at equipment slot 5; with onlyNine the two-handed item must also be subclass 9.
bool HoldsTwoHanded(const CPlayer& player, bool onlyNine) {
    const CItemInstance* right = player.equipment[5];
    if (!right || !right->type || !right->type->IsTwoHanded()) return false;
    return !onlyNine || right->type->subclass == 9;
}

// Scans slots 1 to kEquipmentSlotCount inclusive, so equipment needs kEquipmentSlotCount + 1
// entries.
bool IsWorn(const CPlayer& player, const CItemInstance* item) {
    for (int slot = 1; slot <= kEquipmentSlotCount; ++slot)
        if (player.equipment[slot] == item) return true;
    return false;
}

}  // namespace

// A null item, null type or forbidden item gives the default outcome with no message. Other
// refusals return kRefused with a message, and danger blocks removal as well as equipping, except
// for weapons and shields.
CEquipOutcome ToggleEquip(CPlayer& player, CItemInstance* item, bool forbidden, bool danger, bool detail) {
    CEquipOutcome outcome;
    if (!item || !item->type || forbidden) return outcome;
    const CItemType& type = *item->type;
    const char* verb = EquipVerb(type);
    outcome.kind = CEquipOutcome::kRefused;
    if (danger && type.itemClass != kItemWeapon && !IsShield(type)) {
        outcome.message =
            "You cannot equip or remove anything (except weapons and shields) when there might be "
            "immediate threat.";
        return outcome;
    }
    if (type.flags & kTypeUnusable) {
        outcome.message.Format("You cannot %s this item.", verb);
        return outcome;
    }
    // Weapons other than subclasses 8, 11 and 13, and all armour, are refused when broken; the
    // instance's count serves as its condition.
    const bool wears =
        (type.itemClass == kItemWeapon && type.subclass != 8 && type.subclass != 11 && type.subclass != 13) ||
        type.itemClass == kItemHeavyArmour || type.itemClass == kItemLightArmour;
    if (wears && IsItemBroken(item->count, type.maxCondition)) {
        outcome.message.Format("This item is broken - you cannot %s it.", verb);
        return outcome;
    }
    const std::string phrase = CPlayer::FormatItemPhrase(type, 1);
    outcome.kind = CEquipOutcome::kDone;
    if (IsWorn(player, item)) {
        player.UnequipItem(item);
        outcome.message.Format("%s%s.", detail ? "You have removed " : "Removed: ", phrase.c_str());
        return outcome;
    }
    // Passed to EquipItem as the flag that WieldInHand uses for the left hand.
    bool second = false;
    // The player is asked which hand when slots 5 and 6 are both filled. Otherwise the item goes
    // second only when slot 5 holds a one-handed item. Example: with slot 5 holding a one-handed
    // item and slot 6 empty, second is true.
    if (type.itemClass == kItemWeapon && type.subclass == 1) {
        if (player.equipment[5] && player.equipment[6]) {
            outcome.kind = CEquipOutcome::kAskHand;
            return outcome;
        }
        second = player.equipment[5] != nullptr && !HoldsTwoHanded(player, false);
    } else if (type.IsTwoHanded()) {
        player.equipment[6] = nullptr;
    } else if (IsShield(type)) {
        // A shield displaces slot 5 only when it holds a two-handed subclass 9 item, and the
        // shield always goes second.
        if (HoldsTwoHanded(player, true)) player.equipment[5] = nullptr;
        second = true;
    } else if (type.itemClass == kItemAccessory && type.subclass == 2) {
        // Slots 8 and 9 work the same way: the player is asked when both are filled, otherwise the
        // item goes second when slot 8 is taken.
        if (player.equipment[8] && player.equipment[9]) {
            outcome.kind = CEquipOutcome::kAskHand;
            return outcome;
        }
        second = player.equipment[8] != nullptr;
    }
    player.EquipItem(item, second);
    const char* past = PastVerb(type);
    if (detail) {
        outcome.message.Format("You have %s %s.", past, phrase.c_str());
    } else {
        std::string upper(past);
        // The short form capitalises the verb by hand and uses the type's name rather than the
        // fuller phrase, as in "Wielded: " followed by the name.
        if (upper[0] >= 'a' && upper[0] <= 'z') upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        outcome.message.Format("%s: %s.", upper.c_str(), TypeName(type));
    }
    return outcome;
}

// Places the item without any of ToggleEquip's checks; a null item or type gives the default
// outcome.
CEquipOutcome WieldInHand(CPlayer& player, CItemInstance* item, bool left) {
    CEquipOutcome outcome;
    if (!item || !item->type) return outcome;
    player.EquipItem(item, left);
    outcome.kind = CEquipOutcome::kDone;
    outcome.message.Format("You have wielded %s in your %s hand.",
                           CPlayer::FormatItemPhrase(*item->type, 1).c_str(), left ? "left" : "right");
    return outcome;
}
