/*
 * Map objects for doors, town doors, entrances and floor traps: how each describes its cell to the
 * view's block and wall caches, how each reacts to use, step, hit and spell events, and the script
 * commands a door answers. A door's state is in its placement's flags (closed, opening, closing,
 * marked) and in the phase kept in bits 10..15 of the cell word. Open and Close only set flags and
 * play a sound; AnimateTick then moves the phase each tick until the motion ends and fixes the
 * flags. Lock, trap, damage and spring values are packed into the placement's level word. What the
 * player sees goes through the host: messages, door prompts, crimes and hits.
 */
#include "world/MapDoors.h"

#include <algorithm>
#include <string>

#include "data/MapCells.h"
#include "data/MapSection.h"
#include "data/Spells.h"
#include "view3d/ViewCaches.h"
#include "world/MapObjectHost.h"
#include "world/Player.h"

using namespace mapobject;

namespace {

// The player's disarm value: the disarm skill with its fortifying effects.
i32 DisarmValue(IMapObjectHost& host) { return host.GetPlayer().GetSkillValue(kSkillDisarm); }

// A lock pick is any carried item of the key class with subclass 2; empty slots and items without
// a type are passed over.
bool CarriesLockPick(const CPlayer& player) {
    for (const auto& item : player.items)
        if (item && item->type && item->type->itemClass == kItemKey && item->type->subclass == 2) return true;
    return false;
}

// The light of a flame laid over a door or a fire: 64 and 16, 32 or 64 more.
void AddFlameLight(IMapObjectHost* host, u16& light) {
    // Random(3) picks a shift of 0..2, so the flicker is 80, 96 or 128; without a host it is
    // always 80. The sum is clamped to the 16-bit range.
    const u32 flicker = 64u + (16u << (host ? host->Random(3) : 0));
    light = static_cast<u16>(std::min<u32>(light + flicker, 0xFFFF));
}

}  // namespace

// ---- CDoor ----

bool CDoor::IsOpen(const CPlacement& p) { return (p.flags & (kClosed | kOpening | kClosing)) == 0; }

// A closing door blocks at once. An opening door stops blocking at once, even while kClosed is
// still set.
bool CDoor::IsBlocking(const CPlacement* p) const {
    // Without a placement the door stands closed.
    if (!p) return true;
    return (p->flags & (kClosing | kClosed)) != 0 && (p->flags & kOpening) == 0;
}

void CDoor::Open(CPlacement& p, i32 x, i32 y) const {
    // kClosed stays set; AnimateTick clears it only once the leaf is fully open.
    p.flags = static_cast<u8>((p.flags & ~kClosing) | kOpening);
    PlayAt(Sound(1), x, y);
}

void CDoor::Close(CPlacement& p, i32 x, i32 y) const {
    // kClosed is set only when the closing animation ends.
    p.flags = static_cast<u8>((p.flags & ~kOpening) | kClosing);
    PlayAt(Sound(2), x, y);
}

bool CDoor::DescribeCentre(const CPlacement* p, const CMapCell& cell, CBlockCacheEntry& e, u16& light) const {
    e.kind = 3;
    // The first frame is the doorway across the cell, the second the leaf that fills its opening, a
    // third a second leaf (the two part in the middle) and a fourth a decal on the doorway. How far
    // the leaf has moved is the cell's run-time state, 0 shut .. 63 open.
    e.picture[3] = PictureId(0);
    e.picture[1] = PictureId(1);
    e.picture[2] = PictureId(2);
    e.picture[0] = PictureId(3);
    // A door open by its flags is drawn fully open whatever the cell says; otherwise the low 6
    // bits of the cell state give the amount, which is stored times 4 (63 gives 252).
    const i32 amount = p && IsOpen(*p) ? kFullyOpen : (cell.state & 63);
    e.model = static_cast<u8>(amount << 2);
    // Type 22 doors use 55,71 for the doorway's point, and all other doors use 43,43.
    e.x[0] = static_cast<i16>(typeCode == 22 ? 55 : 43);
    e.y[0] = static_cast<i16>(typeCode == 22 ? 71 : 43);
    e.x[1] = static_cast<i16>(Param(4));
    e.y[1] = static_cast<i16>(Param(5));
    e.heightFraction = kNeutralDepth;
    e.flags = static_cast<u16>(p && (p->flags & kMarked) ? 1 : 0);
    // The flame shows only at night or underground and with a host. Its two frames come from the
    // animation counter, two apart: counter 7 with 4 frames gives frames 3 and 1.
    if (const CMapObject* flame = Flame(); flame && flame->frameCount && IsNightOrUnderground() && host) {
        const u32 counter = host->GetAnimationCounter();
        e.picture[4] = flame->PictureId(counter % flame->frameCount);
        e.picture[5] = flame->PictureId((counter + 2) % flame->frameCount);
        for (i32 k = 0; k < 4; ++k) e.palette[k] = Param(k);
        AddFlameLight(host, light);
    }
    return true;
}

void CDoor::UpdateCentreLight(CPlacement* p, const CMapCell& cell, i32, i32, CBlockCacheEntry& e, u16& light) {
    // The light update redescribes the whole centre, which also advances the flame frames with the
    // counter.
    DescribeCentre(p, cell, e, light);
}

const char* CDoor::GetAmbientSound(const CPlacement*, const CMapCell&) const {
    return Flame() && IsNightOrUnderground() ? "bsnd_fire" : nullptr;
}

void CDoor::AnimateTick(CMapSection*, CPlacement* p, const CMapCell&, i32 x, i32 y, u16& word,
                        CBlockCacheEntry* entry) {
    if (!p) return;
    // The phase occupies bits 10..15 of the word, and store keeps the low 10 bits untouched. A
    // word of 0x0C05 has phase 3.
    i32 phase = (word >> 10) & 63;
    auto store = [&](i32 v) { word = static_cast<u16>((word & 0x03FF) | (static_cast<u32>(v) << 10)); };
    auto leaf = [&]() {
        if (entry && Param(4) && Param(5)) {
            entry->x[1] = static_cast<i16>(Param(4));
            entry->y[1] = static_cast<i16>(Param(5));
        }
    };
    if (p->flags & kOpening) {
        // Reaching full open clears both kOpening and kClosed one tick after the phase got there.
        if (phase >= kFullyOpen) {
            p->flags &= static_cast<u8>(~(kOpening | kClosed));
            return;
        }
        leaf();
        store(std::min(phase + PhaseStep(), kFullyOpen));
        return;
    }
    if (p->flags & kClosing) {
        // Only at phase 0 does the door count as closed again, with its closing sound.
        if (phase <= 0) {
            PlayAt("bsnd_ddoorcloseok", x, y);
            p->flags = static_cast<u8>((p->flags & ~kClosing) | kClosed);
            return;
        }
        leaf();
        store(std::max(phase - PhaseStep(), 0));
        return;
    }
    // The countdown is the host's and is set to 10 by Spell. Each tick of a marked door takes one
    // off and keeps its highlight bit set; at 0 the mark and the bit are cleared.
    if ((p->flags & kMarked) && host) {
        const i32 countdown = host->GetMarkCountdown();
        if (countdown > 0) {
            host->SetMarkCountdown(countdown - 1);
            if (entry) entry->flags |= 1;
        } else {
            p->flags &= static_cast<u8>(~kMarked);
            if (entry) entry->flags &= static_cast<u16>(~1u);
        }
    }
}

i32 CDoor::ExecuteCommand(CMapSection* section, CPlacement* p, i32 x, i32 y, i32 command, const ScriptArgs& args,
                          ScriptResult& result, bool& redraw) {
    redraw = false;
    // Without a placement every command goes to the base object.
    if (!p) return CMapObject::ExecuteCommand(section, p, x, y, command, args, result, redraw);
    const i32 value = args[0].GetNumber();
    switch (command) {
    // 102 answers 1 for any door without kClosed, so a door still opening from shut answers 0.
    case 102: result = std::make_unique<CScriptValue>((p->flags & kClosed) ? 0 : 1); return 0;
    case 103:
        // 103 starts opening only a door that is closing or closed.
        if (p->flags & (kClosing | kClosed)) Open(*p, x, y);
        return 0;
    case 104:
        // 104 starts closing unless the door is already shut and not opening.
        if (!(p->flags & kClosed) || (p->flags & kOpening)) Close(*p, x, y);
        return 0;
    // The lock level is clamped to 0..110 and the trap level to 0..101.
    case 106: SetLockLevel(p->level, static_cast<u32>(std::clamp(value, 0, 110))); return 0;
    case 108: SetTrapLevel(p->level, static_cast<u32>(std::clamp(value, 0, 101))); return 0;
    default: return CMapObject::ExecuteCommand(section, p, x, y, command, args, result, redraw);
    }
}

i32 CDoor::HandleEvent(i32 code, CMapSection* section, CPlacement* p, CMapCell* cell, i32 x, i32 y, bool& redraw) {
    redraw = false;
    if (!p || !host) return 0;
    // Use needs the cell, because the cell gives the door's mode; a spell needs only the
    // placement.
    if (code == kEventUse && cell) return Use(section, *p, *cell, x, y);
    if (code == kEventSpell) Spell(*p);
    return 0;
}

i32 CDoor::Use(CMapSection* section, CPlacement& p, const CMapCell& cell, i32 x, i32 y) {
    const u8 mode = DoorMode(cell);
    // Any door without kClosed counts as open here, a closing one included.
    if (!(p.flags & kClosed)) {
        // Open, opening or closing: only a door opened by hand closes again.
        if (mode == 2) {
            Close(p, x, y);
        } else {
            Play("bsnd_ddoorlocked");
            host->ShowGameMessage("You can't close the door.");
        }
        return 0;
    }
    if (mode == 0 || mode == 3) {
        // Mode 3 does nothing; mode 0 says there is no way to open it.
        if (mode == 0) {
            host->ShowGameMessage("You can't see any method of opening this door.");
            Play("bsnd_ddoorlocked");
        }
        return 0;
    }
    CPlayer& player = host->GetPlayer();
    const i32 s = DisarmValue(*host);
    // Trap and lock are scaled by 10 to compare with the disarm value. With trap level 3 (t 30), a
    // disarm value of 10 notices the trap and 9 does not; anything below 30 also gets the warning.
    const i32 t = TrapLevel(p.level) * 10;
    const i32 l = LockLevel(p.level) * 10;
    const bool noticed = t > 0 && s >= t / 3;
    CDoorPrompt prompt;
    prompt.object = this;
    prompt.placement = &p;
    prompt.section = section;
    prompt.x = x;
    prompt.y = y;
    // A door opened by hand or without a lock opens at once unless its trap was noticed; then the
    // prompt offers opening or disarming.
    if (mode == 2 || l == 0) {
        if (!noticed) {
            Open(p, x, y);
            return 0;
        }
        prompt.text = "The door seems to be trapped.";
        if (s < t) prompt.text += "\rYour disarm skill may not be enough.";
        prompt.open = 1;
        prompt.disarm = 1;
        host->PostDoorPrompt(prompt);
        return 0;
    }
    const char* key = p.text;
    // The key is the item named by the placement's text, and one is used up.
    if (key && *key && player.CountItems(key) > 0) {
        Play("bsnd_lockout");
        player.RemoveItems(key, 1);
        Open(p, x, y);
        return 0;
    }
    const bool pick = CarriesLockPick(player);
    prompt.text = pick ? "The door is locked,\rand you don't have the right key."
                       : "The door is locked,\rand you don't have the right key nor any lockpicks.";
    if (noticed) {
        prompt.text += "\rAlso, it seems to be trapped...";
        if (s < t) prompt.text += "\rYour disarm skill may not be enough.";
    }
    Play("bsnd_ddoorlocked");
    // A prompt is posted only when there is a pick to try or a trap to disarm; otherwise the text
    // goes out as a plain message.
    if (pick || noticed) {
        prompt.pick = pick ? 1 : 0;
        prompt.disarm = noticed ? 1 : 0;
        host->PostDoorPrompt(prompt);
    } else {
        host->PostMessageEvent(prompt.text.c_str(), 1);
    }
    return 0;
}

void CDoor::Spell(CPlacement& p) {
    i32 strength = 0;
    // Each effect's power is amount + amountPerLevel × strength / 100; 20 + 50 × 60 / 100 = 50.
    // Kind 45 unlocks and kind 44 disarms, and only the strongest of each counts.
    const CSpell* spell = host->GetEventSpell(strength);
    if (!spell) return;
    i32 unlock = 0, disarm = 0;
    for (i32 i = 0; i < spell->effects.Count(); ++i) {
        const CEffect* e = spell->effects.At(i);
        if (!e || (e->kind != 44 && e->kind != 45)) continue;
        const i32 power = e->amount + e->amountPerLevel * strength / 100;
        i32& best = e->kind == 45 ? unlock : disarm;
        best = std::max(best, power);
    }
    const i32 t = TrapLevel(p.level) * 10;
    const i32 l = LockLevel(p.level) * 10;
    bool changed = false;
    // The check is 90% of the power plus Random(power/10) against t. Power 50 reaches at most 45 +
    // 4 = 49, so it clears a trap of 40 but never one of 50. Traps of 101 or more are out of
    // reach.
    if (disarm > 0 && t > 0 && t < 101 && static_cast<i32>(host->Random(disarm / 10)) + disarm * 9 / 10 >= t) {
        SetTrapLevel(p.level, 0);
        changed = true;
    }
    // A lock of 110 cannot be opened by magic.
    if (unlock > 0 && l > 0 && l < 101 && static_cast<i32>(host->Random(unlock / 10)) + unlock * 9 / 10 >= l) {
        SetLockLevel(p.level, 0);
        changed = true;
    }
    if (changed) {
        // A changed door is marked and highlighted for the next 10 ticks of the countdown.
        p.flags |= kMarked;
        host->SetMarkCountdown(10);
    }
}

// ---- town doors ----

bool CSimpleDoor::DescribeSide(const CPlacement*, const CMapCell&, CWallCacheEntry& e, i32 side) const {
    DescribeEdgePicture(e, side, 0);
    return true;
}

bool CSimpleDoor::DescribeSideOverlay(const CPlacement*, const CMapCell&, CWallCacheEntry& e, i32 side) const {
    // Above the door: its second picture (a sign or a lintel), when it has one.
    DescribeEdgePicture(e, side, 1);
    return true;
}

i32 CSimpleDoor::HandleEvent(i32 code, CMapSection* section, CPlacement* p, CMapCell*, i32, i32, bool& redraw) {
    redraw = false;
    if (code != kEventUse || !p || !host) return 0;
    i32 screen = 0;
    // Without an NPC behind it the door stays shut. Otherwise the host notes the door entry and
    // the talk screen is returned for the view to switch to.
    if (!host->TalkToObjectNpc(section, *p, screen)) {
        Play("bsnd_cdoorclosed");
        return 0;
    }
    host->MarkDoorEntry(screen);
    Play("bsnd_cdooropen");
    return screen;
}

bool CEntranceObject::DescribeSide(const CPlacement*, const CMapCell&, CWallCacheEntry& e, i32 side) const {
    DescribeEdgePicture(e, side, 0);
    return true;
}

i32 CEntranceObject::HandleEvent(i32 code, CMapSection* section, CPlacement* p, CMapCell*, i32, i32, bool& redraw) {
    redraw = false;
    if (!p || !host) return 0;
    // A hit is always an attack.
    bool attack = code == kEventHit;
    if (code == kEventSpell) {
        i32 strength = 0;
        const CSpell* spell = host->GetEventSpell(strength);
        // Only a harmful spell is an attack on the people inside.
        attack = spell && spell->HasEffectOutsideKindSet();
    }
    if (attack) {
        host->ShowGameMessage("You've tried to attack peaceful people!");
        // The player reports "You have committed a crime." itself.
        host->GetPlayer().AddCrime(5);
        return 0;
    }
    if (code != kEventUse) return 0;
    i32 screen = 0;
    // Whether an NPC was found is not checked: with none the screen stays 0 and nothing opens.
    host->TalkToObjectNpc(section, *p, screen);
    return screen;
}

// ---- CTrap ----

bool CTrap::DescribeCentre(const CPlacement*, const CMapCell& cell, CBlockCacheEntry& e, u16&) const {
    (void)cell;
    e.kind = 13;
    // The blades in the middle of the cell, half a level under the floor (a signed height of -32768)
    // until the trap springs. The cell's ground picture is a texture, not a picture to stand there.
    e.picture[0] = PictureId(0);
    e.heightFraction = kNeutralDepth;
    e.x[0] = e.y[0] = static_cast<i16>(static_cast<u16>(512 << 6));
    e.undersideTexture = kNeutralDepth;
    e.flags = 39;
    return true;
}

void CTrap::UpdateCentreLight(CPlacement* p, const CMapCell& cell, i32 x, i32 y, CBlockCacheEntry& e, u16& light) {
    if (!p) return;
    // The spring counter sits in the level word, and 0 means the trap is at rest.
    const u8 counter = SpringCounter(p->level);
    if (counter == 0) return;
    i32 px = -1, py = -1;
    if (host) host->GetPlayerCell(px, py);
    // The trap resets as soon as the counter reaches 7 or the player has left the cell, and is
    // then described at rest again.
    if (counter >= 7 || px != x || py != y) {
        SetSpringCounter(p->level, 0);
        DescribeCentre(p, cell, e, light);
        return;
    }
    e.kind = 13;
    // The blades rise from below the floor.
    const i32 depth = counter == 1 ? -8000 : -5000 * counter;
    e.heightFraction = static_cast<u16>(static_cast<i16>(std::max(depth, -32768)));
    if (counter == 1) Play("bsnd_trapback");
    SetSpringCounter(p->level, counter + 1u);
}

i32 CTrap::HandleEvent(i32 code, CMapSection*, CPlacement* p, CMapCell*, i32, i32, bool& redraw) {
    redraw = false;
    // Only a step on a placement without kClosed springs the trap.
    if (code != kEventStep || !p || !host || (p->flags & kClosed)) return 0;
    SetSpringCounter(p->level, 1);
    CPlayer& player = host->GetPlayer();
    // Damage is ten times the damage level less the armour class: level 4 against 25 gives 15. At
    // 0 or below, a roll above 50 out of 100 deals Random(5), which may still be 0.
    i32 damage = DamageLevel(p->level) * 10 - player.GetArmorClass(nullptr, 1);
    if (damage <= 0) {
        damage = 0;
        if (host->Random(100) > 50) damage = static_cast<i32>(host->Random(5));
    }
    if (damage > 0) {
        player.AddHp(-damage, true);
        host->ShowPlayerHit(damage);
    }
    // The trap's sound plays whether or not the step did damage.
    Play("bsnd_trap");
    return 0;
}
