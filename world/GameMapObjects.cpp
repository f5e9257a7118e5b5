/*
 * Connects the game view to the map objects and creatures standing in it. Cell events go either to
 * the object table's handlers or to the fight's creature handling. Door, steal, travel and examine
 * requests are queued on the view as events and dispatched later, with prompts answered
 * afterwards. The class also serves as the host that map objects call back into. Placed-object
 * wrappers are kept per section and placement id until Forget, and the pending steal (section and
 * victim id) lives from DispatchEvent until AnswerStealPrompt.
 */
#include "world/GameMapObjects.h"

#include <algorithm>
#include <cstdint>

#include "core/Random.h"
#include "data/CreatureCatalogue.h"
#include "data/MapSection.h"
#include "data/Npc.h"
#include "data/RuleContext.h"
#include "data/Spells.h"
#include "data/World.h"
#include "data/WorldLists.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "script/ScriptContext.h"
#include "script/ScriptMessages.h"
#include "world/Creatures.h"
#include "world/GameCreatures.h"
#include "world/PanelEntry.h"
#include "world/Player.h"

CGameMapObjects::CGameMapObjects(CGameScreen& view) : view_(view) {}

CGameMapObjects::~CGameMapObjects() = default;

// Null when the view has no world; every lookup below checks for this and then answers 0 or null.
CMapObjectTable* CGameMapObjects::Table() const { return view_.viewWorld ? &view_.viewWorld->Objects() : nullptr; }

// ---- the cell events ----

u32 CGameMapObjects::ObjectEventMask(u16 objectIndex) const {
    const CMapObjectTable* table = Table();
    const CMapObject* o = table ? table->At(objectIndex) : nullptr;
    // The object's typeExtra serves as its event mask; an index with no object answers 0, so no
    // event is raised for it.
    return o ? o->typeExtra : 0;
}

// The creature records carry no mask of their own: every creature answers the events its handler
// knows (hit, spell, use, death).
u32 CGameMapObjects::CreatureEventMask(CMapSection& section, u8 creatureId) const {
    return section.FindMonster(creatureId) ? kCreatureEvents : 0;
}

const char* CGameMapObjects::ObjectScript(u16, const CPlacement* placement) const {
    // The object index is not used: the script comes from the placement alone.
    return placement ? mapobject::PlacementScript(*placement) : nullptr;
}

IScriptMapObject* CGameMapObjects::PlacedObject(u16 objectIndex, CMapSection* section, CPlacement* placement) {
    CMapObjectTable* table = Table();
    CMapObject* o = table ? table->At(objectIndex) : nullptr;
    if (!o) return nullptr;
    // The wrapper is owned by placed_, so the pointer stays valid until Forget clears the map.
    return &Placed(section, o, placement);
}

CPlacedMapObject& CGameMapObjects::Placed(CMapSection* section, CMapObject* object, CPlacement* placement) {
    // A null placement uses id 0, so every placement-less call for the same section shares one
    // wrapper.
    const u8 id = placement ? placement->id : 0;
    // operator[] adds an empty slot the first time a (section, id) pair is seen; the wrapper is
    // made then and reused on later calls.
    auto& slot = placed_[{section, id}];
    if (!slot) slot = std::make_unique<CPlacedMapObject>(object, placement);
    // The section's placements may have moved since: the pointers are taken afresh each time.
    slot->object = object;
    slot->placement = placement;
    // Every hand-out starts with screen 0, whatever the wrapper held from an earlier use.
    slot->screen = 0;
    return *slot;
}

i32 CGameMapObjects::HandleObjectEvent(u32 code, CMapSection* section, u16 objectIndex, CPlacement* placement,
                                       i32 x, i32 y, i32, bool& changed) {
    changed = false;
    CMapObjectTable* table = Table();
    CMapObject* o = table ? table->At(objectIndex) : nullptr;
    if (!o) return 0;
    // The handler gets the window cell at (x, y) as well as the coordinates; a positive answer is
    // a screen to switch to, while 0 or below leaves the view as it is.
    const i32 screen = o->HandleEvent(static_cast<i32>(code), section, placement, view_.window.Cell(x, y), x, y,
                                      changed);
    if (screen > 0) SwitchScreen(static_cast<u32>(screen));
    return screen;
}

i32 CGameMapObjects::HandleCreatureEvent(u32 code, CMapSection& section, u8 creatureId, i32, i32,
                                         bool& changed) {
    changed = false;
    CFight* fight = view_.Fight();
    if (!fight || !section.FindMonster(creatureId)) return 0;
    // The player's use or blow: the bound object's script first, else the creature's own handling
    // (a person talks, or is robbed from behind).
    CCreatureEvent event;
    // The event is raised without checking its outcome, changed is set regardless, and creature
    // events never ask for a screen switch.
    fight->creatures.RaiseEvent(static_cast<int>(code), section, creatureId, event);
    changed = true;
    return 0;
}

void CGameMapObjects::SwitchScreen(u32 screen) {
    // Only records the switch in the view's fields; the view acts on them later.
    view_.keepOnStack = 1;
    view_.pendingScreen = screen;
}

// ---- the view's events and answers ----

void CGameMapObjects::PostDoorPrompt(const CDoorPrompt& prompt) {
    // The event keeps the door by its section, placement id and object index: the queue may outlive
    // the placements' storage.
    auto e = std::make_unique<CGameEvent>();
    e->type = kEventDoorPrompt;
    e->text.Assign(prompt.text.c_str());
    e->targetMap = prompt.section;
    e->x = static_cast<u32>(prompt.x);
    e->y = static_cast<u32>(prompt.y);
    // Negative chances are stored as 0 before the unsigned cast, e.g. an open chance of -5 is
    // queued as 0.
    e->args[0] = static_cast<u32>(std::max(0, prompt.open));
    e->args[1] = static_cast<u32>(std::max(0, prompt.disarm));
    e->args[2] = static_cast<u32>(std::max(0, prompt.pick));
    e->args[3] = static_cast<u32>(prompt.kind);
    const CMapObjectTable* table = Table();
    // The object travels as its table index, or 65535 without a table; on dispatch, an index that
    // finds no object drops the prompt.
    e->args[4] = table ? table->IndexOf(prompt.object) : 65535;
    // Id 0 stands for no placement; dispatch only searches for nonzero ids.
    e->args[5] = prompt.placement ? prompt.placement->id : 0;
    view_.events.push_back(std::move(e));
}

bool CGameMapObjects::DispatchEvent(CGameEvent& e) {
    switch (e.type) {
    // A door prompt leaves the switch to be rebuilt below; other known types are handled here and
    // return true, and unknown types return false so the caller can deal with them.
    case kEventDoorPrompt: break;
    case kEventPlayScene: interactions_.OnPlaySceneEvent(e.name.GetText()); return true;
    case kEventMark: travel_.OnMarkEvent(); return true;
    case kEventRecall: travel_.OnRecallEvent(); return true;
    case kEventTownPortal: travel_.OnTownPortalEvent(); return true;
    case kEventRecharge: travel_.OnRechargeEvent(); return true;
    case kEventEnchant: travel_.OnEnchantEvent(e.value); return true;
    case kEventStealPrompt: {
        // A victim gone since the use (dead, carried off by a script) is asked about no more.
        CMonster* victim = e.targetMap ? e.targetMap->FindMonster(static_cast<u8>(e.args[0])) : nullptr;
        if (!victim) return true;
        // Only the section and id are kept, not the pointer: AnswerStealPrompt looks the victim up
        // again.
        stealSection_ = e.targetMap;
        stealVictim_ = victim->id;
        stealing_.OnStealPrompt(e.targetMap, victim, e.args[1]);
        return true;
    }
    case kEventExamine: {
        const CMonster* creature = e.targetMap ? e.targetMap->FindMonster(static_cast<u8>(e.args[0])) : nullptr;
        if (creature) travel_.OnExamineCreatureEvent(e.targetMap, *creature, e.value);
        return true;
    }
    default: return false;
    }
    // Unpacks the fields in the same order PostDoorPrompt packed them.
    CDoorPrompt prompt;
    prompt.text = e.text.GetText();
    prompt.section = e.targetMap;
    prompt.x = static_cast<i32>(e.x);
    prompt.y = static_cast<i32>(e.y);
    prompt.open = static_cast<i32>(e.args[0]);
    prompt.disarm = static_cast<i32>(e.args[1]);
    prompt.pick = static_cast<i32>(e.args[2]);
    prompt.kind = static_cast<i32>(e.args[3]);
    const CMapObjectTable* table = Table();
    prompt.object = table ? table->At(e.args[4]) : nullptr;
    // The placement is searched for only when both the section and the stored id are nonzero.
    prompt.placement = prompt.section && e.args[5] ? prompt.section->FindPlacement(static_cast<u8>(e.args[5])) : nullptr;
    // A door gone with its map asks nothing.
    if (!prompt.placement || !prompt.object) return true;
    interactions_.OnDoorPrompt(prompt);
    return true;
}

void CGameMapObjects::AnswerDoorPrompt(u32 result) {
    // Any other answer, such as a cancel, does nothing.
    switch (result) {
    case CMapInteractions::kOpen: interactions_.OpenTrappedDoor(); break;
    case CMapInteractions::kDisarm: interactions_.DisarmTrap(); break;
    case CMapInteractions::kPick: interactions_.OpenLockPicking(); break;
    default: break;
    }
}

void CGameMapObjects::AnswerStealPrompt(u32 result) {
    // The pending steal is read and cleared first, so any answer, including no, ends it, and a
    // repeated call finds nothing to do.
    CMapSection* section = stealSection_;
    const u8 id = stealVictim_;
    stealSection_ = nullptr;
    stealVictim_ = 0;
    if (result != CButtonBar::kYes || !section) return;
    // The creatures went on while the player made up his mind: the victim is looked up again.
    CMonster* victim = section->FindMonster(id);
    if (!victim) return;
    stealing_.SetVictim(section, victim);
    // A robbed victim that noticed turns round in its own section (a surface piece beside the
    // player's, perhaps).
    alertSection_ = section;
    stealing_.TrySteal();
    alertSection_ = nullptr;
}

IScriptWorld::Target CGameMapObjects::FindByName(const char* name) {
    IScriptWorld::Target target;
    CWorld* world = view_.world;
    // A null world, or a null or empty name, gives the default target.
    if (!world || !name || !*name) return target;
    CMapSection* section = nullptr;
    CPlacement* placement = world->FindMapObjectByName(name, section);
    if (!placement) return target;
    target.place.section = section;
    target.place.where = 1;
    // A creature bound to the placement takes the commands.
    for (const CMonster& m : section->monsters)
        if (placement->id != 0 && m.objectId == placement->id) {
            // Kind 8 is set for a creature target; the object branch below sets 4.
            target.kind = 8;
            i32 wx = -1, wy = -1;
            // The position is filled only when the creature's cell lies inside the window;
            // otherwise x and y keep the target's defaults.
            if (view_.window.SectionToWindowCell(section, m.x, m.y, wx, wy)) {
                target.place.x = wx;
                target.place.y = wy;
            }
            // The creature's script view is available only while there is a fight.
            if (CFight* fight = view_.Fight()) target.creature = fight->ScriptView(*section, m.id);
            return target;
        }
    target.kind = 4;
    const u16 index = view_.window.ResolveMapObjectTarget(section, *placement);
    i32 x = -1, y = -1, side = -1, layer = 1;
    // Both the index resolution and the location must succeed before the placement is treated as
    // visible in the window.
    if (index != kNoCellIndex && view_.window.LocateMapObject(section, *placement, x, y, side, layer)) {
        target.place.x = x;
        target.place.y = y;
        target.place.side = side;
        target.place.where = layer;
        CMapObjectTable* table = Table();
        // If the table has no object at the index, the position is still returned but mapObject
        // stays unset.
        if (CMapObject* o = table ? table->At(index) : nullptr) target.mapObject = &Placed(section, o, placement);
        return target;
    }
    // Outside the window the placement still takes the plain commands (open, close, visibility ...).
    target.mapObject = &Placed(section, &plainObject_, placement);
    return target;
}

IScriptMapObject* CGameMapObjects::DefaultObject() {
    // Made once, on first use, with no placement; Forget does not reset it.
    if (!defaultObject_) defaultObject_ = std::make_unique<CPlacedMapObject>(&plainObject_, nullptr);
    return defaultObject_.get();
}

void CGameMapObjects::Forget() {
    // Destroys every wrapper handed out by PlacedObject and FindByName, so no caller may keep
    // those pointers across this call.
    placed_.clear();
    stealSection_ = nullptr;
    stealVictim_ = 0;
    eventSpell_ = nullptr;
    eventStrength_ = 0;
    pickedDoor_ = CDoorPrompt{};
}

// ---- IMapObjectHost ----

const CRuleContext& CGameMapObjects::GetRules() {
    const CPlayer* player = view_.GetPlayer();
    const CRuleContext* rules = player ? player->GetWorld() : nullptr;
    if (rules) return *rules;
    // Without a player world, a fallback context is returned, and it is given the view's random
    // generator on each call.
    noRules_.random = view_.random;
    return noRules_;
}

CPlayer& CGameMapObjects::GetPlayer() {
    if (CPlayer* player = view_.GetPlayer()) return *player;
    // A spare player is made once and returned whenever the view has none, so callers always get a
    // reference.
    if (!spare_) spare_ = std::make_unique<CPlayer>();
    return *spare_;
}

void CGameMapObjects::GetPlayerCell(i32& x, i32& y) const {
    x = view_.playerX;
    y = view_.playerY;
}

i32 CGameMapObjects::GetHour() const { return view_.GetHour(); }

bool CGameMapObjects::IsUndergroundMap() const { return view_.section && !view_.section->IsSurface(); }

// The door animation's phase counts the view's animation ticks.
u32 CGameMapObjects::GetAnimationCounter() const { return view_.phaseCount[4]; }

u32 CGameMapObjects::Random(i32 n) {
    // Gives 0 for n below 1 or when the view has no generator.
    if (n < 1 || !view_.random) return 0;
    return view_.random->Next(static_cast<u32>(n));
}

void CGameMapObjects::PlaySound(const char* name, i32 volume) { view_.PlaySound(name, volume); }

void CGameMapObjects::ShowGameMessage(const char* text) {
    // Null or empty text shows nothing.
    if (!text || !*text) return;
    CStr expanded;
    expanded.Assign(text);
    // Macros are expanded only when the host offers a script context; otherwise the text is shown
    // as given.
    if (CScriptContext* context = view_.GetHost() ? view_.GetHost()->GetScriptContext() : nullptr)
        ExpandTextMacros(*context, expanded);
    view_.ShowGameMessage(expanded.GetText());
}

void CGameMapObjects::PostMessageEvent(const char* text, i32 buttons) {
    view_.PostMessageEvent(text, static_cast<u32>(buttons), nullptr);
}

void CGameMapObjects::PostMapPromptEvent(const char* destination, const char* question, i32 transitionKind,
                                         bool stepBack) {
    view_.PostMapPromptEvent(destination, question, static_cast<u32>(transitionKind), stepBack ? 1 : 0);
}

void CGameMapObjects::ChangeMap(const char* destination, i32 transitionKind) {
    // A negative transition kind is passed on as 0; the keyword transition below does the same.
    view_.ChangeMap(destination, static_cast<u32>(std::max(0, transitionKind)));
}

void CGameMapObjects::PostKeywordTransitionEvent(const char* destination, i32 transitionKind) {
    view_.PostKeywordTransitionEvent(destination, static_cast<u32>(std::max(0, transitionKind)));
}

void CGameMapObjects::OpenObjectBag(CMapSection* section, CPlacement& placement, i32 x, i32 y) {
    interactions_.OpenObjectBag(section, placement, x, y);
}

// The NPC behind a town door is the one the placement's text names; it receives the player within its
// opening hours.
bool CGameMapObjects::TalkToObjectNpc(CMapSection* section, CPlacement& placement, i32& screen) {
    screen = 0;
    IGameViewHost* host = view_.GetHost();
    const char* id = placement.text;
    CWorldLists* lists = host ? host->GetWorldLists() : nullptr;
    // The placement's text is used as the NPC id; a null or empty text finds no NPC.
    const CNpc* npc = lists && id && *id ? lists->npcs.FindById(id) : nullptr;
    u32 word = 0;
    // TalkEntry is asked only when the NPC exists; a code of 0 means no entry and gives the
    // one-button "No answer" message.
    const u32 code = npc ? host->TalkEntry(id, word) : 0;
    if (code == 0) {
        view_.PostMessageEvent("No answer", 1, nullptr);
        return false;
    }
    // Outside the NPC's hours the call fails with screen still 0.
    if (view_.PostClosedAtThisHour(*npc)) return false;
    view_.entryA = 0;
    // entryB takes the word filled by TalkEntry, and TalkPlace fills entryC and entryD, falling
    // back to the view's own section when none is given.
    view_.entryB = word;
    host->TalkPlace(id, section ? section : view_.section, view_.entryC, view_.entryD);
    screen = static_cast<i32>(code);
    return true;
}

void CGameMapObjects::MarkDoorEntry(i32 screen) {
    if (IGameViewHost* host = view_.GetHost()) host->MarkDoorEntry(static_cast<u32>(screen));
}

void CGameMapObjects::ShowPlayerHit(i32 damage) { view_.ShowPlayerHit(damage, 0); }

const CSpell* CGameMapObjects::GetEventSpell(i32& strength) {
    strength = eventStrength_;
    return eventSpell_;
}

void CGameMapObjects::CastSpellAtPlayer(const CSpell* spell, i32 strength) {
    CPlayer* player = view_.GetPlayer();
    if (!player) return;
    // With a spell, its effect is applied at the given strength; without one, strength is taken as
    // plain damage, e.g. 7 removes 7 hp and shows a hit of 7. With neither, only the gauges are
    // refreshed.
    if (spell) {
        player->ApplySpell(*spell, strength, false, 0, false);
    } else if (strength > 0) {
        player->AddHp(-strength, true);
        view_.ShowPlayerHit(strength, 0);
    }
    view_.UpdateGauges();
}

void CGameMapObjects::ShowPrompt(const char* text, i32 buttons, i32 screenMode) {
    view_.PostMessageEvent(text, static_cast<u32>(buttons), nullptr);
    // The message is posted and dispatched at once, before the screen mode is set.
    view_.DispatchEvent(true);
    view_.screenMode = static_cast<u32>(screenMode);
}

void CGameMapObjects::OpenLockPickDialog(const CDoorPrompt& door) {
    if (!door.placement) return;
    // A copy is kept because the trap callback reads pickedDoor_ later, so it always refers to the
    // door most recently picked.
    pickedDoor_ = door;
    // A trap the picking springs fires the door's trap spell.
    view_.springTrap = [this](u16 word) { interactions_.FireTrap(word, pickedDoor_.object); };
    // The lock's difficulty comes from the placement's level.
    view_.PickLock(door.placement->level);
}

void CGameMapObjects::OpenMarkRecallDialog(bool mark) {
    view_.OpenModalDialog(CGameViewDialog::kMarkRecall, CGameScreen::kModeMarkRecall, mark ? "mark" : "recall");
}

void CGameMapObjects::OpenEnchantDialog(u16 item, bool recharge) { view_.OpenSpellEnchanting(item, recharge); }

i32 CGameMapObjects::GetFightCountdown() const { return static_cast<i32>(view_.surroundings.fightCountdown); }

CMapSection* CGameMapObjects::GetCurrentSection() { return view_.section; }

CMapSection* CGameMapObjects::FindSectionAt(i32 px, i32 py) {
    // Negative coordinates are refused before the unsigned cast.
    if (!view_.world || px < 0 || py < 0) return nullptr;
    return view_.world->FindSectionAt(static_cast<u32>(px), static_cast<u32>(py));
}

void CGameMapObjects::GetPlayerWorldPosition(i32& x, i32& y) const {
    // Without a world, both coordinates are 0.
    x = view_.world ? static_cast<i32>(view_.world->worldX) : 0;
    y = view_.world ? static_cast<i32>(view_.world->worldY) : 0;
}

i32 CGameMapObjects::CountPeopleNearby() const {
    i32 count = 0;
    // Scans the 5 by 5 block of cells centred on the player, two cells to each side.
    for (i32 y = view_.playerY - 2; y <= view_.playerY + 2; ++y)
        for (i32 x = view_.playerX - 2; x <= view_.playerX + 2; ++x) {
            const CMapCell* cell = view_.window.Cell(x, y);
            CMapSection* at = cell ? view_.window.SectorSection(x, y) : nullptr;
            if (!at) continue;
            for (u16 id : cell->creature) {
                // Id 0 and ids above 255 are skipped, since monster ids are u8.
                const CMonster* m = id && id <= 255 ? at->FindMonster(static_cast<u8>(id)) : nullptr;
                if (m && CCreatures::IsPerson(*m)) ++count;
            }
        }
    return count;
}

// The monster records hold no perception of their own: a creature notices as much as its level.
i32 CGameMapObjects::GetCreaturePerception(const CMonster& creature) const {
    const CMonsterType* type = creature.Type();
    return type ? type->level : 0;
}

bool CGameMapObjects::DescribeCreature(CMapSection*, const CMonster& creature, CCreatureFacts& facts) {
    const CMonsterType* type = creature.Type();
    if (!type) return false;
    // Falls back from the display name to the type name, and then to an empty string.
    facts.name = type->displayName ? type->displayName : (type->GetName() ? type->GetName() : "");
    facts.person = CCreatures::IsPerson(creature);
    facts.level = type->level;
    facts.hp = creature.hp;
    // A negative maximum is reported as 0.
    facts.maxHp = static_cast<u32>(std::max(0, CCreatures::MaxHp(creature)));
    facts.xp = type->value;
    facts.perception = static_cast<u32>(GetCreaturePerception(creature));
    return true;
}

i32 CGameMapObjects::AlertStealVictim(CMonster& victim) {
    CFight* fight = view_.Fight();
    CMapSection* section = alertSection_ ? alertSection_ : view_.section;
    if (!fight || !section) return 0;
    fight->people.AlertStealVictim(*section, victim.id);
    // Answers 1 when the alert was passed to the fight, and 0 when there is no fight or no
    // section.
    return 1;
}

void CGameMapObjects::MakeViewThumbnail() { view_.MakeViewThumbnail(); }

void CGameMapObjects::RegisterChangedCell(CMapSection* section, i32 x, i32 y, i32 side) {
    CScriptContext* context = view_.GetHost() ? view_.GetHost()->GetScriptContext() : nullptr;
    // The cell is found or added as a state record in the script context; with no host or context,
    // nothing is recorded.
    if (context) context->FindOrAddStateRecord(section, 1, x, y, side);
}

void CGameMapObjects::EnterScreen(i32 screen, const CScreenEntry& entry) {
    if (screen == kScreenPanels) {
        // The bag travels through the panel's own entry call: the entry words cannot hold it.
        CItemBag* bag = const_cast<CItemBag*>(static_cast<const CItemBag*>(entry.what));
        // The screen is switched only when the panel actually opened.
        if (view_.OpenPanel(entry.mode, bag, 0, 0)) SwitchScreen(kScreenPanels);
        return;
    }
    if (screen == kScreenPages && entry.what) {
        view_.entryA = entry.mode;
        // For pages, what carries the sequence number made by FindPageSequence, so this unpacks it
        // back into entryB, e.g. 3 again. Pages with a null what, and other screens, are ignored.
        view_.entryB = static_cast<u32>(reinterpret_cast<uintptr_t>(entry.what));
        view_.entryC = view_.entryD = 0;
        SwitchScreen(kScreenPages);
    }
}

// Busy while turning, stepping, or during any blocking action.
bool CGameMapObjects::IsViewBusy() const { return view_.turning || view_.stepping || view_.HasBlockingAction(); }

void CGameMapObjects::OpenWorldMapDialog() { view_.OpenWorldMap(); }

// Page sequences are numbered by the game (the pages screen's entry word): the number stands for the
// sequence, 0 for none.
const void* CGameMapObjects::FindPageSequence(const char* name) {
    IGameViewHost* host = view_.GetHost();
    const u32 number = host && name ? host->FindPageSequence(name) : 0;
    // A number of 0 gives null; otherwise the number itself is carried in the pointer, e.g. 3
    // becomes the pointer value 3.
    return number ? reinterpret_cast<const void*>(static_cast<uintptr_t>(number)) : nullptr;
}

void CGameMapObjects::SetHandSprites() { view_.SetHandSprites(); }
