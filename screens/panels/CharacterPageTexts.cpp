/*
 * Turns a player's numbers into the strings the character sheet and skill pages draw: attributes
 * with their base, resistances as percentages, damage, armour, hit points and mana, and skill rows
 * with the raise button each should show. Every number passes through number glyphs, the
 * highlighted set where a getter reports that effects change the value. The effect helpers list
 * the kinds with at least one effect passing a filter and describe one kind, and the last two
 * helpers turn a list height and a selection into paging numbers.
 */
#include "screens/panels/CharacterPageTexts.h"

#include <algorithm>

#include "data/RuleContext.h"
#include "ui/Draw.h"

namespace {

// Number glyphs, the highlighted ones when effects change the value.
void Glyphs(CStr& text, bool highlighted) {
    // The flag only picks the glyph set; the text's digits are the same either way.
    if (highlighted)
        ToAltNumberGlyphs(text);
    else
        ToNumberGlyphs(text);
}

void Percent(int value, bool modified, CStr& out) {
    // The value is clamped before formatting, so 130 shows as "100%" and -5 as "0%".
    out.Format("%d%%", std::clamp(value, 0, 100));
    Glyphs(out, modified);
}

void CurrentOfMaximum(u16 current, int maximum, bool modified, CStr& out) {
    out.Format("%u/", static_cast<unsigned>(current));
    // The current part is highlighted only when it exceeds the maximum (30 of 25 hit points),
    // while the maximum part follows the modified flag; a negative maximum is shown as 0.
    Glyphs(out, current > maximum);
    CStr max;
    max.Format("%u", static_cast<unsigned>(std::max(0, maximum)));
    Glyphs(max, modified);
    out.Append(max.GetText());
}

void FillSkillRow(const CPlayer& player, const CCharacterPoints& points, int skill, bool primary,
                  CSkillRow& row) {
    row.skill = skill;
    row.button = CCharacterPoints::SkillButton::kHidden;
    // Skill 0 is an empty slot: a blank value and a hidden button.
    if (skill == 0) {
        row.value = "";
        return;
    }
    // Only a non-primary slot can show as barred: a highlighted "0" with its button left hidden.
    if (!primary && points.IsBarred(skill)) {
        row.value = "0";
        Glyphs(row.value, true);
        return;
    }
    int base = 0;
    bool modified = false;
    int value = player.GetSkillDetails(skill, &base, &modified);
    row.value.Format("%d", value);
    Glyphs(row.value, modified);
    // The button is only set on the path that also shows a real value.
    row.button = points.SkillButtonOf(skill, primary);
}

}  // namespace

void ComputeSheetValues(CPlayer& player, const CCharacterPoints& points, CSheetValues& out) {
    for (int a = 1; a <= kPlayerAttributeCount; ++a) {
        bool modified = false;
        int base = 0;
        // An attribute never shows below 1; the base follows after a 0x0B character, in
        // parentheses and always in plain glyphs, for example "12" then "(10)".
        int value = std::max(1, player.GetAttributeValue(a, &modified, &base, true));
        out.attributes[a].Format("%u", static_cast<unsigned>(value));
        Glyphs(out.attributes[a], modified);
        CStr tail;
        tail.Format("(%u)", static_cast<unsigned>(base));
        ToNumberGlyphs(tail);
        out.attributes[a].AppendChar(0x0B);
        out.attributes[a].Append(tail.GetText());
        out.raiseShown[a] = points.ShowsAttributeRaise(a);
    }
    out.availablePoints.Format("%u", static_cast<unsigned>(player.attributePoints));
    ToNumberGlyphs(out.availablePoints);

    // Each value is read before its flag is passed on: in one call's arguments the compiler may copy
    // the flag before the getter has set it.
    using Resistance = int (CPlayer::*)(bool*) const;
    const struct {
        Resistance get;
        CStr* shown;
    } resistances[] = {{&CPlayer::GetMagicResistance, &out.magic},
                       {&CPlayer::GetPoisonResistance, &out.poison},
                       {&CPlayer::GetParalysisResistance, &out.paralysis},
                       {&CPlayer::GetDiseaseResistance, &out.diseases}};
    bool modified = false;
    for (const auto& r : resistances) {
        // The flag is reset for each resistance, so one getter's true cannot carry over to the
        // next.
        modified = false;
        const int value = (player.*r.get)(&modified);
        Percent(value, modified, *r.shown);
    }

    int low = 0, high = 0;
    player.ComputeAttack(low, high, false);
    // Damage shows as "low-high" in plain glyphs, with negative bounds shown as 0.
    out.damage.Format("%u-%u", static_cast<unsigned>(std::max(0, low)),
                      static_cast<unsigned>(std::max(0, high)));
    ToNumberGlyphs(out.damage);
    modified = false;
    int armour = player.GetArmorClass(&modified, 1);
    out.armour.Format("%u", static_cast<unsigned>(std::max(0, armour)));
    Glyphs(out.armour, modified);

    modified = false;
    int maxHp = player.GetMaxHp(&modified);
    CurrentOfMaximum(player.hp, maxHp, modified, out.hp);
    modified = false;
    int maxMana = player.GetMaxMana(&modified);
    CurrentOfMaximum(player.mana, maxMana, modified, out.sp);
}

void ComputeSkillRows(const CPlayer& player, const CCharacterPoints& points, CSkillRows& out) {
    for (int slot = 0; slot < kPrimarySkillSlots; ++slot)
        FillSkillRow(player, points, points.PrimarySkill(slot), true, out.primary[slot]);
    for (int slot = 0; slot < kOtherSkillSlots; ++slot)
        FillSkillRow(player, points, points.OtherSkill(slot), false, out.other[slot]);
    out.availablePoints.Format("%u", static_cast<unsigned>(player.skillPoints));
    ToNumberGlyphs(out.availablePoints);
}

std::vector<int> ListEffectKinds(const CPlayer& player, u32 filter) {
    std::vector<int> kinds;
    // The break lists each kind at most once, in ascending order from 1 to kEffectListCount,
    // however many of its effects pass.
    for (int kind = 1; kind <= kEffectListCount; ++kind)
        for (const CActiveEffect& e : player.effects[kind])
            if (PassesEffectsFilter(e, filter)) {
                kinds.push_back(kind);
                break;
            }
    return kinds;
}

void DescribeEffectKind(const CPlayer& player, int kind, u32 filter, const CRuleContext& rules, CStr& out) {
    out = "";
    // The text is cleared first, so a kind out of range gives an empty description.
    if (kind < 1 || kind > kEffectListCount) return;
    for (const CActiveEffect& e : player.effects[kind])
        if (PassesEffectsFilter(e, filter)) AppendActiveEffectLine(e, kind, rules, out);
    ToNumberGlyphs(out);
}

int RowsPerPage(int listHeight, int rowHeight) {
    // A zero or negative row height returns one row instead of dividing; otherwise at least one,
    // e.g. 100 / 24 gives 4.
    if (rowHeight <= 0) return 1;
    return std::max(1, listHeight / rowHeight);
}

int FirstRowFor(int selection, int rowsPerPage) {
    if (selection < 0) return 0;
    int rows = std::max(1, rowsPerPage);
    // The first row of the page holding the selection: selection 9 with 4 rows a page gives 8; a
    // negative selection gives row 0.
    return selection / rows * rows;
}
