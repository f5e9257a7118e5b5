/*
 * Runs the first-person combat actions: weapon blows, flying missiles, spell casting, spells on
 * oneself or at a cell, spell projectiles, hit shakes, paralysed bumps and the shield guard. Each
 * is a CCombatAction in a queue. The Start, Launch and Release methods add actions, and Run steps
 * each one on its own period until its Step method returns false. Steps feed later ones: a blow at
 * its launch frame adds a missile, and a projectile that is stopped adds an impact at a cell.
 * Damage then goes through ResolveBlow, SpellImpact and the creatures object. The steps also write
 * the hand sprites, viewOffset and the hand-bob fields, which are read for drawing.
 */
#include "world/CombatActions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Random.h"
#include "core/Str.h"
#include "data/CreatureCatalogue.h"
#include "data/Effect.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "data/Spells.h"
#include "data/WorldRecords.h"
#include "world/CellWindow.h"
#include "world/CreatureHost.h"
#include "world/Directions.h"
#include "world/Player.h"

namespace {

// The steps of a weapon blow: the hands go up and come back.
constexpr int kBlowFrames = 8;
// The steps of a spell on oneself or at a cell that has no visual effect record: nothing shows.
constexpr int kSpellPictureSteps = 4;
// A missile or projectile is gone when it enters the eighth cell beyond its start.
constexpr int kFlightCells = 8;

// Item subclasses that decide how a blow is made and what it shoots: two values count as a bow,
// and one each marks a thrown weapon, arrows, a crossbow and bolts.
constexpr u8 kSubclassThrown = 8, kSubclassBowA = 9, kSubclassBowB = 10, kSubclassArrows = 11,
             kSubclassCrossbow = 12, kSubclassBolts = 13;

// Equipment slots read here: the main weapon, the second hand and the quiver.
constexpr int kEquipWeapon = 5, kEquipSecond = 6, kEquipQuiver = 12;

// Target modes of a spell.
constexpr int kTargetSelf = 1, kTargetTouch = 2;

// Text 3 of a spell names the sound played when it is cast or lands; callers skip a null one.
const char* SpellSound(const CSpell& spell) { return spell.texts[2]; }

// Text 4 of a spell names its visual effect record, a picture set of the worlds, as a potion's text
// names the one it plays over the portrait.
const char* SpellEffectRecord(const CSpell& spell) { return spell.texts[3]; }

// True when any effect of the spell has a nonzero radius, so SpellImpact spreads its first burst
// to the neighbouring cells; a spell with no effects gives false.
bool HasRadius(const CSpell& spell) {
    for (int i = 0; i < spell.effects.Count(); ++i)
        if (spell.effects.At(i)->radius != 0) return true;
    return false;
}

}  // namespace

// Hands itself to the creatures object through SetAttacks; host and creatures are held by
// reference and must outlive this object.
CCombatActions::CCombatActions(ICreatureHost& host, CCreatures& creatures)
    : host_(host), creatures_(creatures) {
    creatures_.SetAttacks(this);
}

// Draws from the host's random source; callers use Roll(100) < 50 for an even chance and low +
// Roll(span + 1) to pick within a damage range.
int CCombatActions::Roll(int n) { return static_cast<int>(host_.Random().Next(n)); }

// The action is heap-owned through its unique_ptr, so the returned reference stays valid while the
// vector grows and later actions are added, until Run erases it.
CCombatAction& CCombatActions::Add(u8 kind) {
    auto action = std::make_unique<CCombatAction>();
    action->kind = kind;
    actions_.push_back(std::move(action));
    return *actions_.back();
}

bool CCombatActions::HasKind(u8 kind) const {
    for (const auto& a : actions_)
        if (a->kind == kind) return true;
    return false;
}

// Only missiles, spell impacts at a cell and projectiles count; blows, casts and the other kinds
// never occupy a cell.
bool CCombatActions::IsFlightInCell(i32 x, i32 y) const {
    for (const auto& a : actions_)
        if ((a->kind == kActionMissile || a->kind == kActionSpellAtCell || a->kind == kActionProjectile) &&
            a->cellX == x && a->cellY == y)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Starting actions.

void CCombatActions::StartAttack() {
    CPlayer& player = host_.Player();
    const i32 direction = dir::TableOfFacing(host_.GetFacing());
    // A paralysed player makes no blow; the view only bumps toward the facing direction.
    if (player.IsParalyzed()) {
        Add(kActionParalysedBump).direction = direction;
        return;
    }
    CItemInstance* weapon = player.equipment[kEquipWeapon];
    // Anything in the weapon slot that is not a weapon type is treated as a bare hand, which gives
    // subclass 0 and a plain melee blow.
    if (weapon && (!weapon->type || !weapon->type->IsWeapon())) weapon = nullptr;
    const u8 subclass = weapon ? weapon->type->subclass : 0;
    const bool bow = subclass == kSubclassBowA || subclass == kSubclassBowB;
    const bool crossbow = subclass == kSubclassCrossbow;
    const bool thrown = subclass == kSubclassThrown;
    CItemInstance* quiver = player.equipment[kEquipQuiver];
    // A quiver with no type counts as no quiver.
    if (quiver && !quiver->type) quiver = nullptr;
    if (bow || crossbow) {
        const char* message = nullptr;
        // Checked in order: a missing quiver first, then wrong ammunition for a bow or a crossbow;
        // any message is posted with value 1 and no action starts.
        if (!quiver)
            message = bow ? "You need to select a quiver." : "You need to select a bolt quiver.";
        else if (bow && quiver->type->subclass != kSubclassArrows)
            message = "You need to select arrows for the bow.";
        else if (crossbow && quiver->type->subclass != kSubclassBolts)
            message = "You need to select a bolt quiver for the crossbow.";
        if (message) {
            host_.PostMessageEvent(message, 1);
            return;
        }
    }
    // A quiver or thrown weapon that is used up goes, and nothing flies.
    CItemInstance* ammunition = bow || crossbow ? quiver : thrown ? weapon : nullptr;
    if (ammunition && ammunition->count == 0) {
        player.RemoveItem(ammunition);
        return;
    }
    CCombatAction& a = Add(kActionBlow);
    a.direction = direction;
    a.bow = bow;
    a.crossbow = crossbow;
    a.thrown = thrown;
    a.weapon = weapon;
    a.quiver = bow || crossbow ? quiver : nullptr;
    // The hand's record follows the weapon's use style; a bare hand gives the fist record.
    a.animation = HandAnimation(weapon);
    // The plain swing frame 255 always swings frame by frame; a record without the alternate byte
    // never does; otherwise half the blows do.
    if (a.animation) {
        if (a.animation->bytes[0] == 255)
            a.alternate = true;
        else if (a.animation->bytes[1] != 0)
            a.alternate = Roll(100) < 50;
    }
}

namespace {

// The entry whose spell an item casts: the first of its type's list (scrolls and wands made so) or
// of its own (those the enchanter filled).
const CEffect* CastEntryOf(const CItemInstance& item) {
    if (!item.type) return nullptr;
    const CEffectList* list = nullptr;
    const u8 subclass = item.type->subclass;
    // Subclasses 1 and 4 cast from their type's list and subclasses 3 and 5 from the instance's
    // own list; any other subclass, or an empty list, casts nothing.
    if (subclass == 1 || subclass == 4)
        list = item.type->effects;
    else if (subclass == 3 || subclass == 5)
        list = item.effects;
    return list && list->Count() > 0 ? list->At(0) : nullptr;
}

}  // namespace

// Looks up the entry's id in the rules' spell list; the result is null when there is no spell
// list, no entry or no spell with that id.
const CSpell* CCombatActions::SpellOfItem(const CItemInstance& item, const CRuleContext& rules) {
    const CEffect* entry = rules.spells ? CastEntryOf(item) : nullptr;
    return entry ? rules.spells->FindById(entry->id) : nullptr;
}

int CCombatActions::CastStrength(const CSpell& spell, const CItemInstance* item) const {
    // An item casts at the skill level its entry gives (its text says so, and the enchanter charges
    // by it), not at the reader's own skill; an entry without a level leaves the reader's.
    const CEffect* entry = item ? CastEntryOf(*item) : nullptr;
    // For example, an entry with amountPerLevel 30 casts at strength 30 whatever the reader's
    // school skill; a level of 0 or less falls back to PlayerSpellStrength.
    if (entry && entry->amountPerLevel > 0) return entry->amountPerLevel;
    return PlayerSpellStrength(spell);
}

void CCombatActions::StartCasting(const CSpell* spell, CItemInstance* item) {
    if (host_.Player().IsParalyzed()) {
        Add(kActionParalysedBump).direction = dir::TableOfFacing(host_.GetFacing());
        return;
    }
    // When an item is given, its spell replaces the one passed in; an item that casts nothing
    // starts no action.
    if (item) spell = SpellOfItem(*item, host_.Rules());
    if (!spell) return;
    CCombatAction& a = Add(kActionCast);
    a.spell = spell;
    a.castItem = item;
}

void CCombatActions::LaunchPlayerMissile(i32 direction) {
    // The missile starts in the player's cell. posX and posY are fractions of a cell from 0 to
    // 0xFFFF, with 0x8000 at the centre.
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    CCombatAction& a = Add(kActionMissile);
    a.cellX = px;
    a.cellY = py;
    a.direction = direction;
    a.byPlayer = true;
    // Arrows leave beside the centre, thrown weapons from the hand's side, bolts from the centre.
    int side = 0;
    // The side and the flight picture come from a blow in the queue; if there are several, the
    // last one wins, and with none the missile flies from the centre with no picture.
    for (const auto& blow : actions_)
        if (blow->kind == kActionBlow) {
            side = blow->thrown ? 32767 : blow->bow ? 20384 : 0;
            const CItemInstance* shot = blow->thrown ? blow->weapon : blow->quiver;
            const CItemCatalogue* items = host_.Rules().items;
            if (blow->thrown) {
                // A thrown item flies as its own type; arrows and bolts show the animation named
                // by the third text of their use style.
                a.flightItem = shot ? shot->type : nullptr;
            } else if (shot && shot->type && shot->type->useStyle && items) {
                if (const CItemUseStyle* style = items->FindUseStyle(shot->type->useStyle);
                    style && style->texts[2])
                    a.flightAnimation = items->FindFpsAnimation(style->texts[2]);
            }
        }
    // The offset goes along the direction one turn on from the flight. With a unit step, a side of
    // 32767 puts a thrown weapon at 0x8000 + 32767 = 0xFFFF or at 1, the very edge of the cell,
    // while 20384 puts an arrow part way out.
    const i32 lateral = (direction + 1) % 4;
    a.posX = 0x8000 + dir::kStepX[lateral] * side;
    a.posY = 0x8000 + dir::kStepY[lateral] * side;
}

// A spell's picture set wins over a flight animation, and 0 means there is nothing to draw.
u16 CCombatActions::FlightPicture(const CCombatAction& a) {
    // A set's picture indices and an animation's frame indices are both the pictures' places in the
    // texture set, the number a cell's centre picture takes.
    if (const CPictureSet* set = a.pictures) {
        const std::vector<u32>& indices = set->pictureIndices;
        size_t shown = 0;
        if (a.kind == kActionProjectile) {
            // A set built to loop (its value 1) turns through its pictures as it flies; any other shows
            // its first.
            if (set->value == 1 && indices.size() > 1) shown = static_cast<size_t>(a.step) % indices.size();
        } else {
            // The first picture goes up with the impact, each step after it the next.
            shown = std::min(static_cast<size_t>(std::max(a.step - 1, 0)), indices.size() - 1);
        }
        return static_cast<u16>(indices[shown]);
    }
    const CFpsAnimation* animation = a.flightAnimation;
    if (!animation || animation->frameIndices.empty()) return 0;
    // A missile's animation loops by step, so a three-frame animation at step 4 shows frame 1.
    return animation->frameIndices[static_cast<size_t>(a.step) % animation->frameIndices.size()];
}

void CCombatActions::LaunchCreatureMissile(CMapSection& section, const CMonster& shooter, i32 direction) {
    i32 x = 0, y = 0;
    // A shooter outside the cell window launches nothing.
    if (!creatures_.WindowCell(section, shooter, x, y)) return;
    const CMonsterType* type = shooter.Type();
    const CCreatureKind* kind = type ? type->creatureKind : nullptr;
    const CItemCatalogue* items = host_.Rules().items;
    const CFpsAnimation* animation = nullptr;
    if (kind && kind->text && *kind->text && items) {
        // The missile leaves from the side of the cell the shooter stands on: the second creature of
        // a cell shoots from the left.
        const CMapCell* cell = host_.Window().Cell(x, y);
        const bool left = cell && cell->creature[1] == shooter.id;
        // The animation id is the creature kind's text with "left" or "right" added; a kind with
        // no text, or no catalogue, flies with no animation.
        std::string id = std::string(kind->text) + (left ? "left" : "right");
        animation = items->FindFpsAnimation(id.c_str());
    }
    CCombatAction& a = Add(kActionMissile);
    a.flightAnimation = animation;
    a.effectPicture = type ? type->text : nullptr;
    a.cellX = x;
    a.cellY = y;
    a.direction = direction;
    a.byPlayer = false;
    // The shooter is kept as a section and an id, not a pointer, so MissileStopped looks it up
    // again at impact and does nothing if it has gone.
    a.attackerSection = &section;
    a.attackerId = shooter.id;
}

void CCombatActions::ReleasePlayerSpell(const CSpell& spell, int strength) {
    host_.PlaySound("bsnd_spellcast0", 10);
    // The flag stays set for later readers until a creature's spell clears it.
    spellCastByPlayer = true;
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    ReleaseSpell(spell, strength, px, py, dir::TableOfFacing(host_.GetFacing()), true, nullptr, 0);
}

void CCombatActions::ReleaseCreatureSpell(CMapSection& section, const CMonster& caster, const CSpell& spell,
                                          i32 direction, int skill) {
    // The flag is cleared even if the caster is outside the window and nothing is released.
    spellCastByPlayer = false;
    i32 x = 0, y = 0;
    if (!creatures_.WindowCell(section, caster, x, y)) return;
    ReleaseSpell(spell, skill, x, y, direction, false, &section, caster.id);
}

void CCombatActions::ReleaseSpell(const CSpell& spell, int strength, i32 x, i32 y, i32 direction,
                                  bool byPlayer, CMapSection* section, u8 casterId) {
    // value2 is the target mode. On self, the player's spell plays over the view, while a
    // creature's spell lands on its own cell. On touch, the spell lands on the neighbouring cell
    // in the direction. Any other mode flies as a projectile from the caster's cell.
    const int mode = spell.value2;
    CCombatAction* a = nullptr;
    if (mode == kTargetSelf && byPlayer) {
        a = &Add(kActionSpellSelf);
    } else if (mode == kTargetSelf) {
        // A creature's own spell (a heal, a shield) lands in its own cell.
        a = &Add(kActionSpellAtCell);
    } else if (mode == kTargetTouch) {
        a = &Add(kActionSpellAtCell);
        x += dir::kStepX[direction];
        y += dir::kStepY[direction];
    } else {
        a = &Add(kActionProjectile);
    }
    a->spell = &spell;
    a->skill = strength;
    a->byPlayer = byPlayer;
    a->cellX = x;
    a->cellY = y;
    a->direction = direction;
    a->attackerSection = section;
    a->attackerId = casterId;
    // A creature's spell flies and bursts as the player's does.
    a->pictures = SpellPictures(spell);
}

void CCombatActions::ShowPlayerHit(int fromQuarter, bool overTime) {
    // A negative quarter plays the sound and the frames without the shake. byPlayer here only
    // picks the club sound for a blow and the poison sound for damage over time.
    CCombatAction& a = Add(kActionPlayerHit);
    a.hitQuarter = fromQuarter;
    a.byPlayer = !overTime;
}

void CCombatActions::StartWeaponChange(int delay, i32 direction) {
    CCombatAction& a = Add(kActionGuard);
    // The delay counts guard steps of 50 ticks, four to each unit: a delay of 3 holds the hand
    // still for 12 steps before it moves.
    a.delay = delay * 4;
    a.direction = direction;
    // The second hand's own record: the sound of a blow that misses while the guard is up.
    a.animation = HandAnimation(host_.Player().equipment[kEquipSecond]);
}

const CCombatAction* CCombatActions::FindAreaAction(i32 direction) const {
    for (const auto& a : actions_)
        if (a->kind == kActionGuard && (direction == -1 || a->direction == direction)) return a.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Resolution.

int CCombatActions::PlayerSpellStrength(const CSpell& spell) const {
    const CPlayer& player = host_.Player();
    const CSpellList* spells = host_.Rules().spells;
    const int skill = spells ? spells->GetSchoolSkill(spell.school) : 0;
    int k = 0;
    // The school maps to a skill index. Outside 1 to kPlayerSkillCount, or untrained, the strength
    // is 0.
    if (skill > 0 && skill <= kPlayerSkillCount && player.skills[skill] >= 1) k = player.GetSkillValue(skill);
    int m = 0;
    for (const CActiveEffect& e : player.effects[kListFortifyMagic]) m += DecodeEffectAmount(e.strength);
    // Fortify magic adds a percentage: a skill value of 40 with 25 fortify gives 40 + 40*25/100 =
    // 50. A negative total is clamped to 0.
    return std::max(0, k + k * m / 100);
}

int CCombatActions::SpellDamageAgainst(const CSpell& spell, int s, const CMapSection& section,
                                       const CMonster& m) const {
    const bool undead = CCreatures::IsUndead(m);
    const CMonsterType* type = m.Type();
    int total = 0;
    for (int i = 0; i < spell.effects.Count(); ++i) {
        const CEffect& e = *spell.effects.At(i);
        // Each effect scales by strength: an amount of 5 with 20 per level at strength 50 gives 5
        // + 20*50/100 = 15.
        const int a = e.amount + e.amountPerLevel * s / 100;
        switch (e.kind) {
        // Kinds 3 to 5 touch only the undead and kinds 6 to 8 only the living. Kinds 4 and 7 take
        // all but one hit point, and kinds 5 and 8 are capped at hp - 1, so on its own none of
        // them drops a creature below 1.
        case 3:
            if (undead) total += a;
            break;
        case 4:
            if (undead) total += m.hp - 1;
            break;
        case 5:
            if (undead) total += std::min(a, m.hp - 1);
            break;
        case 6:
            if (!undead) total += a;
            break;
        case 7:
            if (!undead) total += m.hp - 1;
            break;
        case 8:
            if (!undead) total += std::min(a, m.hp - 1);
            break;
        case 23:
            // Kind 23 applies only when the effect's id names this creature's kind, compared as
            // strings; kind 24 applies when its target equals the type's kind number.
            if (type && type->creatureKind && e.id &&
                CompareStrings(e.id, type->creatureKind->GetName()) == 0)
                total += a;
            break;
        case 24:
            if (type && e.target == type->kind) total += a;
            break;
        case 25:
        case 26:
        case 29:
        case 40: total += a; break;
        default: break;
        }
    }
    // Magic resistance is a percentage taken off with integer division: a total of 20 at 25
    // resistance leaves 20 - 5 = 15.
    return total - total * creatures_.GetMagicResistance(section, m) / 100;
}

bool CCombatActions::IsPassableForProjectile(i32 x, i32 y) const {
    const CMapCell* cell = host_.Window().Cell(x, y);
    if (!cell) return false;
    // Any creature in either slot blocks a flight, and so does a cell outside the window.
    if (cell->creature[0] != 0 || cell->creature[1] != 0) return false;
    return host_.Window().IsCentrePassableForProjectile(x, y);
}

// p is a percentage taken off the damage, used by MissileStopped for darkness and weather; a melee
// blow passes 0.
void CCombatActions::ResolveBlow(i32 x, i32 y, int p, bool secondSlot) {
    CCellWindow& window = host_.Window();
    CMapCell* cell = window.Cell(x, y);
    CMapSection* section = window.SectorSection(x, y);
    if (!cell) return;
    CPlayer& player = host_.Player();
    const CCombatAction* blow = nullptr;
    // The last blow in the queue supplies whether this was a shot and which hit sound plays.
    for (const auto& a : actions_)
        if (a->kind == kActionBlow) blow = a.get();
    int damage = 0;
    // With no creature, or no section for the cell, the damage is rolled from the player's attack
    // range and raised as a hit event on the cell's object.
    if (cell->creature[0] == 0 || !section) {
        int low = 0, high = 0;
        player.ComputeAttack(low, high, false);
        damage = low + Roll(std::max(0, high - low) + 1);
        damage -= damage * p / 100;
        host_.RaiseObjectEvent(creature::kEventHit, x, y, damage, nullptr);
    } else {
        // The second creature is struck only when the second target is chosen and that slot is
        // filled.
        const int slot = secondSlot && cell->creature[1] != 0 ? 1 : 0;
        const u8 id = static_cast<u8>(cell->creature[slot]);
        CMonster* m = section->FindMonster(id);
        if (!m || !m->Type()) return;
        damage = player.RollDamage(m->Type()->values[creature::kArmourClass]);
        damage -= damage * p / 100;
        CCreatureEvent event;
        event.amount = damage;
        CItemInstance* weapon = player.equipment[kEquipWeapon];
        CItemInstance* left = player.equipment[kEquipSecond];
        const bool shot = blow && (blow->bow || blow->crossbow);
        event.weapon = shot ? player.equipment[kEquipQuiver] : weapon;
        // A melee blow also passes a second-hand item of item class 1; a shot passes the quiver as
        // its weapon.
        if (!shot && left && left->type && left->type->itemClass == 1) event.second = left;
        creatures_.RaiseEvent(creature::kEventHit, *section, id, event);
        // The monster is looked up again because the hit event may have changed or removed it. A
        // monster left at 0 hp by a real hit goes back to 1 before the death event is raised.
        m = section->FindMonster(id);
        if (m && m->hp == 0 && damage != 0) {
            m->hp = 1;
            CCreatureEvent death;
            creatures_.RaiseEvent(creature::kEventDeath, *section, id, death);
        }
    }
    // A zero-damage blow plays the miss sound at a volume set by distance; a hit plays the blow
    // record's sound if it has one.
    if (damage == 0) {
        host_.PlaySound("bsnd_hitmiss", creatures_.VolumeByDistance(x, y));
    } else if (blow && blow->animation && blow->animation->sound && *blow->animation->sound) {
        host_.PlaySound(blow->animation->sound, 10);
    }
    host_.RefreshAfterChange();
}

void CCombatActions::SpellImpact(const CSpell& spell, int skill, i32 x, i32 y, bool area, bool byPlayer) {
    CCellWindow& window = host_.Window();
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    CMapCell* cell = window.Cell(x, y);
    CMapSection* section = window.SectorSection(x, y);
    // The player's own cell takes the spell directly, and a player left at 0 hp dies at once.
    if (x == px && y == py) {
        host_.Player().ApplySpell(spell, skill, false, 0, area);
        if (host_.Player().hp == 0) host_.OnPlayerDied();
    } else if (cell && (cell->creature[0] == 0 || !section)) {
        host_.RaiseObjectEvent(creature::kEventSpell, x, y, skill, &spell);
    } else if (cell) {
        // The ids are copied first, since the events may change the cell. Each creature is looked
        // up again after its spell event, and one below 1 hp gets a death event.
        const u16 ids[2] = {cell->creature[0], cell->creature[1]};
        for (u16 id : ids) {
            CMonster* m = id ? section->FindMonster(static_cast<u8>(id)) : nullptr;
            if (!m) continue;
            CCreatureEvent event;
            event.spell = &spell;
            event.strength = skill;
            event.byPlayer = byPlayer;
            event.amount = SpellDamageAgainst(spell, skill, *section, *m);
            creatures_.RaiseEvent(creature::kEventSpell, *section, m->id, event);
            m = section->FindMonster(static_cast<u8>(id));
            if (m && m->hp < 1) {
                CCreatureEvent death;
                death.byPlayer = byPlayer;
                creatures_.RaiseEvent(creature::kEventDeath, *section, m->id, death);
            }
        }
    }
    // Only the first burst spreads, at half strength, so skill 40 hits the neighbours at 20;
    // passing area true stops them spreading again.
    if (!area && HasRadius(spell)) AreaImpact(spell, skill / 2, x, y, byPlayer);
    host_.RefreshAfterChange();
}

void CCombatActions::AreaImpact(const CSpell& spell, int skill, i32 x, i32 y, bool byPlayer) {
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    for (const auto& n : CCellWindow::kNeighbours) {
        const i32 nx = x + n[0], ny = y + n[1];
        const CMapCell* cell = host_.Window().Cell(nx, ny);
        if (!cell) continue;
        // Only neighbour cells holding the player or a creature are struck; empty cells and cells
        // outside the window are skipped.
        if ((nx == px && ny == py) || cell->creature[0] != 0 || cell->creature[1] != 0)
            SpellImpact(spell, skill, nx, ny, true, byPlayer);
    }
}

// ---------------------------------------------------------------------------------------------
// The runner.

bool CCombatActions::Due(CCombatAction& a, u32 period) {
    const u32 now = host_.TickCount();
    // The first call is always due. After that, period ticks must pass since the last step, and
    // the unsigned subtraction still works when the tick count wraps.
    if (a.started && now - a.lastStep < period) return false;
    a.started = true;
    a.lastStep = now;
    return true;
}

void CCombatActions::Run() {
    // Steps may add actions (a blow launches a missile, a projectile releases its impact): those
    // wait for the next pass.
    const size_t count = actions_.size();
    std::vector<CCombatAction*> finished;
    // The size is checked again as well, so the loop never reads past the vector.
    for (size_t i = 0; i < count && i < actions_.size(); ++i) {
        CCombatAction& a = *actions_[i];
        bool goesOn = true;
        switch (a.kind) {
        case kActionBlow: {
            // A bow or crossbow holds frame 1, the draw, for 120 ticks; the other blow frames take
            // 40.
            const bool draw = (a.bow || a.crossbow) && a.frame == 1;
            if (Due(a, draw ? 120 : 40)) goesOn = StepBlow(a);
            break;
        }
        case kActionMissile:
            if (Due(a, 40)) goesOn = StepMissile(a);
            break;
        case kActionCast:
            if (Due(a, 50)) goesOn = StepCast(a);
            break;
        case kActionSpellSelf:
            if (Due(a, 100)) goesOn = StepSpellSelf(a);
            break;
        case kActionSpellAtCell:
            if (Due(a, 100)) goesOn = StepSpellAtCell(a);
            break;
        case kActionProjectile:
            if (Due(a, 40)) goesOn = StepProjectile(a);
            break;
        case kActionPlayerHit:
            if (Due(a, 50)) goesOn = StepPlayerHit(a);
            break;
        case kActionParalysedBump:
            if (Due(a, 40)) goesOn = StepBump(a);
            break;
        case kActionGuard:
            if (Due(a, 50)) goesOn = StepGuard(a);
            break;
        default: goesOn = false; break;
        }
        if (!goesOn) finished.push_back(&a);
    }
    // Finished actions are erased only after the loop, so indices and references stay valid while
    // steps add actions.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [&](const auto& a) {
                                      return std::find(finished.begin(), finished.end(), a.get()) !=
                                             finished.end();
                                  }),
                   actions_.end());
}

// The weapon hand follows the blow up and back down: frame by frame through the record's pictures in
// an alternate swing; with the plain-swing picture drawing back and returning otherwise.
void CCombatActions::ShowBlowFrame(const CCombatAction& a) {
    const CFpsAnimation* animation = a.animation;
    if (!animation || animation->frameIndices.empty()) return;
    const int last = static_cast<int>(animation->frameIndices.size()) - 1;
    // rise climbs 0 to 3 over frames 0 to 3 and falls back over frames 4 to 7: frame 5 gives 7 - 5
    // = 2.
    const int rise = a.frame < kBlowFrames / 2 ? a.frame : kBlowFrames - 1 - a.frame;
    const int shown = a.alternate ? std::min(rise, last) : std::min<int>(animation->bytes[0], last);
    weaponHand.picture = animation->frameIndices[static_cast<size_t>(shown)];
    const int baseX = 96 - animation->words[0];
    const int baseY = (a.crossbow ? 10 : 96) - animation->words[1];
    // A plain swing keeps one picture and moves the hand 8 left and 6 up per rise, so at rise 3 it
    // sits 24 left and 18 up. A crossbow is drawn from a base height of 10 instead of 96.
    weaponHand.x = a.alternate ? baseX : baseX - 8 * rise;
    weaponHand.y = a.alternate ? baseY : baseY - 6 * rise;
}

bool CCombatActions::StepBlow(CCombatAction& a) {
    ShowBlowFrame(a);
    const int frame = a.frame;
    // Ranged blows launch at a fixed frame: thrown at 0, bow at 2 and crossbow at 4. Melee blows
    // use -1 and strike at frame 3 in an alternate swing, or at the first frame from 5 on
    // otherwise.
    const int launchAt = a.thrown ? 0 : a.bow ? 2 : a.crossbow ? 4 : -1;
    if (launchAt >= 0) {
        // blowDone makes the launch or the strike happen once per blow.
        if (frame == launchAt && !a.blowDone) {
            a.blowDone = true;
            CItemInstance* ammunition = a.thrown ? a.weapon : a.quiver;
            if (ammunition && ammunition->count > 0) --ammunition->count;
            if (a.animation && a.animation->sound && *a.animation->sound)
                host_.PlaySound(a.animation->sound, 10);
            LaunchPlayerMissile(a.direction);
        }
    } else if (!a.blowDone && ((a.alternate && frame == 3) || (!a.alternate && frame >= 5))) {
        a.blowDone = true;
        i32 px = 0, py = 0;
        host_.GetPlayerCell(px, py);
        ResolveBlow(px + dir::kStepX[a.direction], py + dir::kStepY[a.direction], 0, host_.IsSecondTargetChosen());
    }
    ++a.frame;
    if (a.frame < kBlowFrames) return true;
    // After frame 7 the player's fraction returns to the cell centre and the hands go back to
    // their resting sprites.
    host_.SetPlayerFraction(0x8000, 0x8000);
    SetHandSprites();
    return false;
}

bool CCombatActions::Fly(CCombatAction& a) {
    // Each step moves half a cell. From the centre, 0x8000 + 32768 = 65536 passes 0xFFFF, so the
    // flight enters the next cell at fraction 0, and two steps make one cell.
    a.posX += dir::kStepX[a.direction] * 32768;
    a.posY += dir::kStepY[a.direction] * 32768;
    bool crossed = false;
    if (a.posX < 0 || a.posX > 0xFFFF || a.posY < 0 || a.posY > 0xFFFF) {
        a.cellX += dir::kStepX[a.direction];
        a.cellY += dir::kStepY[a.direction];
        a.posX = (a.posX % 65536 + 65536) % 65536;
        a.posY = (a.posY % 65536 + 65536) % 65536;
        crossed = true;
        ++a.cells;
    }
    // A flight that leaves the window, or reaches its eighth cell, ends with no impact.
    if (!host_.Window().Cell(a.cellX, a.cellY) || a.cells >= kFlightCells) return false;
    if (!crossed) return true;
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    const bool atPlayer = a.cellX == px && a.cellY == py;
    // Blocking is tested only on entering a cell, so the start cell never stops a flight. The
    // player's own shots pass through the player's cell, while any other flight stops there.
    if ((atPlayer && !a.byPlayer) || !IsPassableForProjectile(a.cellX, a.cellY)) {
        MissileStopped(a);
        return false;
    }
    return true;
}

void CCombatActions::MissileStopped(CCombatAction& a) {
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    // A projectile with a spell bursts in the cell that stopped it; one without a spell just ends.
    if (a.kind == kActionProjectile) {
        if (a.spell) {
            CCombatAction& impact = Add(kActionSpellAtCell);
            impact.spell = a.spell;
            impact.skill = a.skill;
            impact.byPlayer = a.byPlayer;
            impact.cellX = a.cellX;
            impact.cellY = a.cellY;
            // The burst shows the record that flew, from its first picture, on the side of the cell
            // the flight came in from: where it met what stopped it, before a shut door's face or a
            // creature's body.
            impact.pictures = a.pictures;
            // With a unit step forward, 0x8000 - 0x7FFF = 1 places the burst at the near edge of
            // the cell.
            impact.posX = 0x8000 - dir::kStepX[a.direction] * 0x7FFF;
            impact.posY = 0x8000 - dir::kStepY[a.direction] * 0x7FFF;
        }
        return;
    }
    if (a.byPlayer) {
        int p = 0;
        if (host_.IsSurfaceMap()) {
            const int hour = host_.GetHour();
            // On the surface, hours 22 to 5 take 50 percent off a player's shot, and weather adds
            // intensity/20: at hour 23 with weather 40 that is 50 + 2 = 52.
            p = (hour >= 22 || hour <= 5 ? 50 : 0) + host_.GetWeatherIntensity() / 20;
        }
        ResolveBlow(a.cellX, a.cellY, p, host_.IsSecondTargetChosen());
        return;
    }
    CMonster* shooter = a.attackerSection ? a.attackerSection->FindMonster(a.attackerId) : nullptr;
    if (!shooter) return;
    if (a.cellX == px && a.cellY == py) {
        // The strike comes from the quarter opposite the flight direction, (direction + 2) % 4.
        creatures_.StrikePlayer(*a.attackerSection, *shooter, dir::TableToQuarter((a.direction + 2) % 4));
        return;
    }
    CMapCell* cell = host_.Window().Cell(a.cellX, a.cellY);
    CMapSection* section = host_.Window().SectorSection(a.cellX, a.cellY);
    if (!cell || !section || cell->creature[0] == 0) return;
    const u8 id = static_cast<u8>(cell->creature[0]);
    CMonster* target = section->FindMonster(id);
    // Only the first creature of the cell is struck, and persons are never hit by a creature's
    // missile.
    if (!target || CCreatures::IsPerson(*target)) return;
    CCreatureEvent event;
    event.amount = creatures_.RollMonsterDamage(*a.attackerSection, *shooter);
    event.byPlayer = false;
    // Creatures do not anger each other into crimes: only the damage and hurt apply.
    const bool wasAggressive = CCreatures::IsAggressive(*target);
    if (!CCreatures::IsPeaceful(*target)) {
        target->hp = static_cast<u16>(std::max(0, target->hp - event.amount));
        // The hurt flag is kept with the low five bits, ten hurt ticks start, and a creature that
        // was not already aggressive becomes aggressive.
        target->flags = static_cast<u8>((target->flags & 0x1F) | creature::kHurt);
        target->hurtTicks = 10;
        if (!wasAggressive)
            target->flags =
                static_cast<u8>((target->flags & ~creature::kTypeAggression) | creature::kAggressive);
    }
    // A peaceful target takes no damage, but one already at 0 hp still gets the death event.
    if (target->hp == 0) {
        target->hp = 1;
        CCreatureEvent death;
        death.byPlayer = false;
        creatures_.RaiseEvent(creature::kEventDeath, *section, id, death);
    }
    host_.RefreshAfterChange();
}

bool CCombatActions::StepMissile(CCombatAction& a) { return Fly(a); }

bool CCombatActions::StepProjectile(CCombatAction& a) {
    // Its picture turns with each step it flies.
    ++a.step;
    return Fly(a);
}

bool CCombatActions::StepCast(CCombatAction& a) {
    // The first step plays the spell's sound and picks the cast animation by target mode.
    if (a.step++ == 0) {
        if (a.spell && SpellSound(*a.spell)) host_.PlaySound(SpellSound(*a.spell), 10);
        const CItemCatalogue* items = host_.Rules().items;
        const int mode = a.spell ? a.spell->value2 : 0;
        const char* id = mode == kTargetSelf    ? "bres_fpscastself"
                         : mode == kTargetTouch ? "bres_fpscasttouch"
                                                : "bres_fpscastother";
        a.animation = items ? items->FindFpsAnimation(id) : nullptr;
    }
    // A cast from an item rises one frame higher before the release.
    const int top = a.castItem ? 8 : 7;
    a.frame += a.frameDirection;
    // Both hands rise with the frames and sink again after the release.
    if (a.animation && !a.animation->frameIndices.empty()) {
        const size_t last = a.animation->frameIndices.size() - 1;
        // Each picture covers two frames, capped at the last one; the hands sit 20 lower per
        // frame, clamped to 0 to 100.
        const u16 picture = a.animation->frameIndices[std::min(static_cast<size_t>(std::max(a.frame, 0)) / 2, last)];
        weaponHand.picture = secondHand.picture = picture;
        secondHand.shown = true;
    }
    weaponHand.x = secondHand.x = 96;
    weaponHand.y = secondHand.y = std::clamp(20 * a.frame, 0, 100);
    // The release happens once, when the rising frame passes the top, and the frames then fall.
    if (a.frameDirection > 0 && a.frame > top) {
        a.frameDirection = -1;
        if (a.spell) ReleasePlayerSpell(*a.spell, CastStrength(*a.spell, a.castItem));
        if (CItemInstance* item = a.castItem; item && item->type) {
            // An item of class 9 loses a charge, items of subclass 1 and 3 are used up, and
            // clearing castItem keeps this to one release.
            if (item->type->itemClass == 9 && item->count > 0) --item->count;
            const u8 subclass = item->type->subclass;
            if (subclass == 1 || subclass == 3) host_.Player().RemoveItem(item);
            a.castItem = nullptr;
        }
    }
    // The action ends when the frames fall back to 0, and the hands return to rest.
    if (a.frameDirection < 0 && a.frame <= 0) {
        SetHandSprites();
        return false;
    }
    return true;
}

const CPictureSet* CCombatActions::SpellPictures(const CSpell& spell) const {
    // A record that is missing or has no pictures gives null.
    const CPictureSet* set = host_.FindPictureSet(SpellEffectRecord(spell));
    return set && !set->pictureIndices.empty() ? set : nullptr;
}

// A set of three pictures lasts four steps of 100 ticks; with no set the action lasts
// kSpellPictureSteps.
int CCombatActions::SpellSteps(const CCombatAction& a) {
    // Each picture stays up for a step, the last one until the step after it.
    return a.pictures ? static_cast<int>(a.pictures->pictureIndices.size()) + 1 : kSpellPictureSteps;
}

bool CCombatActions::StepSpellSelf(CCombatAction& a) {
    // The spell applies on the first step only; the later steps just keep the picture up.
    if (a.step++ == 0 && a.spell) {
        if (SpellSound(*a.spell)) host_.PlaySound(SpellSound(*a.spell), 10);
        // The portrait's own player of effects keeps the same pace and shows the portrait alone after
        // the last picture, as it does for a potion.
        if (a.pictures) host_.ShowPanelEffect(SpellEffectRecord(*a.spell));
        host_.Player().ApplySpell(*a.spell, a.skill, true, 0, false);
    }
    return a.step < SpellSteps(a);
}

bool CCombatActions::StepSpellAtCell(CCombatAction& a) {
    if (a.step++ == 0 && a.spell) {
        if (SpellSound(*a.spell)) host_.PlaySound(SpellSound(*a.spell), 10);
        // The impact resolves on the first step; the later steps only let the burst's pictures
        // play.
        SpellImpact(*a.spell, a.skill, a.cellX, a.cellY, false, a.byPlayer);
    }
    return a.step < SpellSteps(a);
}

bool CCombatActions::StepPlayerHit(CCombatAction& a) {
    if (a.step == 0) host_.PlaySound(a.byPlayer ? "bsnd_hitclub" : "bsnd_hitpoison", 10);
    if (a.hitQuarter >= 0)
        viewOffset = a.step == 0 ? 4000 : a.step <= 3 ? viewOffset + 400 : viewOffset - 400;
    host_.ShowHitFrame(a.step);
    if (++a.step < 6) return true;
    viewOffset = 0;
    host_.SetPlayerFraction(0x8000, 0x8000);
    host_.EndHitFrames();
    return false;
}

bool CCombatActions::StepBump(CCombatAction& a) {
    constexpr i32 kOffsets[] = {0, 2000, 4000, 4000, 2000};
    // Five steps push the view out to 4000 and back to 2000; the sixth call resets it.
    if (a.step < 5) {
        viewOffset = kOffsets[a.step++];
        return true;
    }
    viewOffset = 0;
    host_.SetPlayerFraction(0x8000, 0x8000);
    return false;
}

bool CCombatActions::StepGuard(CCombatAction& a) {
    if (a.delay > 0) {
        --a.delay;
        return true;
    }
    const int f = a.frame++;
    if (f == 0) {
        // The first moving frame records how far the second hand stands from 100 on each axis.
        // Frames 6 to 9 each add a quarter of that distance, frames 19 to 25 each take an eighth
        // back, and the guard ends at frame 26.
        guardStartX_ = 100 - secondHand.x;
        guardStartY_ = 100 - secondHand.y;
    }
    if (f >= 6 && f <= 9) {
        secondHand.x += guardStartX_ / 4;
        secondHand.y += guardStartY_ / 4;
    } else if (f >= 19 && f <= 25) {
        secondHand.x -= guardStartX_ / 8;
        secondHand.y -= guardStartY_ / 8;
    }
    return a.frame < 26;
}

// ---------------------------------------------------------------------------------------------
// The hands.

const CFpsAnimation* CCombatActions::HandAnimation(const CItemInstance* item) const {
    const CItemCatalogue* items = host_.Rules().items;
    if (!items) return nullptr;
    // A null item, or one with no type or no use style, shows the fist; thrown weapons show the
    // throw record. The result may be null, and callers check it.
    const char* id = "bres_fpsfist";
    if (item && item->type && item->type->subclass == kSubclassThrown && item->type->IsWeapon()) {
        id = "bres_fpsthrow";
    } else if (item && item->type && item->type->useStyle) {
        if (const CItemUseStyle* style = items->FindUseStyle(item->type->useStyle); style && style->texts[2])
            id = style->texts[2];
    }
    return items->FindFpsAnimation(id);
}

void CCombatActions::SetHandSprites() {
    CPlayer& player = host_.Player();
    // A paralysed player's hands are left as they are.
    if (player.IsParalyzed()) return;
    const CItemInstance* right = player.equipment[kEquipWeapon];
    const CItemInstance* left = player.equipment[kEquipSecond];
    const bool crossbow = right && right->type && right->type->subclass == kSubclassCrossbow;
    if (const CFpsAnimation* a = HandAnimation(right)) {
        weaponHand.picture = a->frameIndices.empty() ? 0 : a->frameIndices[0];
        weaponHand.x = 96 - a->words[0];
        weaponHand.y = crossbow ? 10 - a->words[1] : 96 - a->words[1];
    }
    if (const CFpsAnimation* a = HandAnimation(left)) {
        secondHand.picture = a->frameIndices.empty() ? 0 : a->frameIndices[0];
        secondHand.x = 100 - a->words[0];
        secondHand.y = 100 - a->words[1];
    }
    // Bare, with a second weapon or with a shield: the shield is held up in the second hand by its
    // own record, and the guard against a blow moves that hand out of the view and back.
    secondHand.shown = !left || (left->type && (left->type->itemClass == 1 || left->type->itemClass == 2 ||
                                                left->type->itemClass == 3));
}

void CCombatActions::StartHandBob() {
    // Each call starts another bob from the current hands, with x capped at 95. bobSteps_ picks
    // the direction, so successive bobs alternate.
    ++bobSteps_;
    bobTick_ = 0;
    bobSaved_[0] = std::min(weaponHand.x, 95);
    bobSaved_[1] = weaponHand.y;
    bobSaved_[2] = std::min(secondHand.x, 95);
    bobSaved_[3] = secondHand.y;
}

void CCombatActions::HandBobTick() {
    static constexpr int kAcross[8] = {1, 2, 3, 3, 4, 4, 5, 5};
    static constexpr int kDown[8] = {1, 2, 3, 4, 4, 3, 2, 1};
    // A bob lasts eight ticks and then holds its last offset. Bobs 1 and 4 of each group of four
    // move the weapon hand right and bobs 2 and 3 move it left. Odd bobs move it down and even
    // bobs up, and the second hand mirrors both.
    if (bobTick_ >= 8) return;
    const int phase = (bobSteps_ - 1) % 4;
    const int h = phase == 0 || phase == 3 ? kAcross[bobTick_] : -kAcross[bobTick_];
    const int v = (bobSteps_ - 1) % 2 != 0 ? -kDown[bobTick_] : kDown[bobTick_];
    weaponHand.x = bobSaved_[0] + h;
    weaponHand.y = bobSaved_[1] + v;
    secondHand.x = bobSaved_[2] - h;
    secondHand.y = bobSaved_[3] - v;
    ++bobTick_;
}
