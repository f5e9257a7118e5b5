// The game view's event queue and its handlers: messages and prompts through the message box, map
// changes and the animated transitions, turning and placing the player, talk, and the answers of the
// dialogs and prompts.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/Random.h"
#include "data/CharacterTables.h"
#include "data/RuleContext.h"

#include "data/MapSection.h"
#include "data/Npc.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "platform/Clock.h"
#include "script/PlayerCommands.h"
#include "script/ScriptContext.h"
#include "ui/WidgetHost.h"
#include "world/GameMapObjects.h"
#include "world/GameScreen.h"
#include "world/MapInteractions.h"

CGameEvent::CGameEvent() = default;
CGameEvent::~CGameEvent() = default;

namespace {

// Compares at most the first four characters, ignoring case, and is true when they all agree or
// both strings end together sooner. A null string never matches. For example "townhall" and "TOWN"
// match, "ab" and "ab" match when both hit their ends, and "ab" against "abc" fails at the third
// character. The posting methods use it to tell whether a map name belongs to a world by that
// world's short name.
bool SamePrefix(const char* name, const char* shortName) {
    if (!name || !shortName) return false;
    for (int i = 0; i < 4; ++i) {
        const int a = std::tolower(static_cast<unsigned char>(name[i]));
        const int b = std::tolower(static_cast<unsigned char>(shortName[i]));
        if (a != b) return false;
        if (a == 0) return true;
    }
    return true;
}

}  // namespace

// Frame counts indexed by transition kind. Kind 1 gives 10 frames and kind 4 gives 50. Any kind
// past the table gives 0, which StartTransition raises to 1.
u32 TransitionFrames(u32 kind) {
    static constexpr u32 kFrames[8] = {0, 10, 20, 20, 50, 50, 40, 40};
    return kind < 8 ? kFrames[kind] : 0;
}

// --- posting ---

namespace {

// Sets only the type. Every other field keeps the event's defaults until the poster fills it.
std::unique_ptr<CGameEvent> NewEvent(u32 type) {
    auto e = std::make_unique<CGameEvent>();
    e->type = type;
    return e;
}

}  // namespace

// Does nothing while no world is open or when the name does not share the open world's
// four-character prefix. ChangeMap, by contrast, also searches the world list. The queued event
// later calls ChangeMap with the same kind.
void CGameScreen::PostChangeMapEvent(const char* mapName, u32 kind) {
    if (!world || !SamePrefix(mapName, world->shortName.GetText())) return;
    auto e = NewEvent(kEventChangeMap);
    e->name.Assign(mapName);
    e->word1 = kind;
    events.push_back(std::move(e));
}

// The step-back word travels in the event to OpenMapPrompt, which keeps it for the answer to the
// prompt.
void CGameScreen::PostMapPromptEvent(const char* mapName, const char* prompt, u32 kind, u32 stepBack) {
    if (!world || !SamePrefix(mapName, world->shortName.GetText())) return;
    auto e = NewEvent(kEventMapPrompt);
    e->name.Assign(mapName);
    e->text.Assign(prompt ? prompt : "");
    e->word1 = kind;
    e->word2 = stepBack;
    events.push_back(std::move(e));
}

// Only the low two bits are kept, so 6 becomes 2 (a half turn from direction 0).
void CGameScreen::PostTurnEvent(u32 direction) {
    auto e = NewEvent(kEventTurn);
    e->direction = direction & 3;
    events.push_back(std::move(e));
}

// The coordinates stay raw here. SetPosition adds the surface offset when the event is dispatched.
void CGameScreen::PostSetPositionEvent(u32 x, u32 y) {
    auto e = NewEvent(kEventSetPosition);
    e->x = x;
    e->y = y;
    events.push_back(std::move(e));
}

namespace {

// An empty name marks a positional transition: DispatchOne then calls StartPositionTransition with
// the event's world, map and cell instead of StartTransition with the name.
std::unique_ptr<CGameEvent> TransitionEvent(const char* name, u32 kind) {
    auto e = NewEvent(kEventTransition);
    e->name.Assign(name ? name : "");
    e->word1 = kind;
    return e;
}

}  // namespace

void CGameScreen::PostKeywordTransitionEvent(const char* keyword, u32 kind) {
    events.push_back(TransitionEvent(keyword, kind));
}

// The empty name makes this a positional transition. The direction is stored as given, and
// EnterMapAt masks it to two bits when the player arrives.
void CGameScreen::PostTransitionEvent(CWorld* w, CMapSection* map, u32 x, u32 y, u32 direction, u32 kind) {
    auto e = TransitionEvent("", kind);
    e->targetWorld = w;
    e->targetMap = map;
    e->x = x;
    e->y = y;
    e->direction = direction;
    events.push_back(std::move(e));
}

// Put at the front so the transition runs before anything already queued. The map prompt's Yes
// uses this so the move follows the answer at once.
void CGameScreen::InsertTransitionEvent(const char* map, u32 kind) {
    events.insert(events.begin(), TransitionEvent(map, kind));
}

// An empty or null prison name lets TransportToJail fall back to the current section's name.
void CGameScreen::PostJailEvent(const char* prison) {
    auto e = NewEvent(kEventJail);
    e->jailName.Assign(prison ? prison : "");
    events.push_back(std::move(e));
}

void CGameScreen::PostStepBackEvent() { events.push_back(NewEvent(kEventStepBack)); }

// A null sound becomes the click. An empty string passed in gives a silent message, because
// ShowMessage plays a sound only when the name is non-empty.
void CGameScreen::PostMessageEvent(const char* text, u32 options, const char* sound) {
    auto e = NewEvent(kEventMessage);
    e->text.Assign(text ? text : "");
    e->options = options;
    e->sound.Assign(sound ? sound : "bsnd_click");
    events.push_back(std::move(e));
}

// The list id is stored, but ShowObjectList ignores it and shows whatever pendingList holds.
void CGameScreen::PostShowObjectListEvent(u32 listId) {
    auto e = NewEvent(kEventObjectList);
    e->listId = listId;
    events.push_back(std::move(e));
}

// The talk entry is checked while posting, so a person without one answers "No answer" at once.
// OpenTalk asks again at dispatch and returns silently if the entry has gone by then.
void CGameScreen::PostTalkEvent(const char* npcName) {
    u32 word = 0;
    if (!host_ || host_->TalkEntry(npcName, word) == 0) {
        PostMessageEvent("No answer", 0, nullptr);
        return;
    }
    auto e = NewEvent(kEventTalk);
    e->npcName.Assign(npcName);
    events.push_back(std::move(e));
}

// Premises keep their hours whichever way the player comes in: by the door or up to the person.
bool CGameScreen::PostClosedAtThisHour(const CNpc& npc) {
    // A person with no service flags is never closed. Bit 0x02 of hours allows the night and bit
    // 0x01 the day. For example, hours 1 at night posts the night-time message and returns true,
    // so the caller stops there.
    if (npc.GetServiceFlags() == 0) return false;
    const bool night = !IsDaytime();
    if (night && !(npc.hours & 0x02)) {
        PostMessageEvent("It's closed in the night-time.", 1, nullptr);
        return true;
    }
    if (!night && !(npc.hours & 0x01)) {
        PostMessageEvent("It's closed in the day-time.", 1, nullptr);
        return true;
    }
    return false;
}

// The question is carried as the event's text. At dispatch it becomes a Yes/No message whose
// answer OnDialogResult routes to Rest.
void CGameScreen::PostRestPromptEvent() {
    auto e = NewEvent(kEventRestPrompt);
    e->text.Assign("Do you want to rest here?");
    events.push_back(std::move(e));
}

void CGameScreen::PostShipVoyageEvent(const char* destination, const char* second) {
    auto e = NewEvent(kEventShipVoyage);
    e->name.Assign(destination ? destination : "");
    e->text.Assign(second ? second : "");
    events.push_back(std::move(e));
}

// Only the first queued voyage is landed. When the game is not running or no voyage is queued, the
// queue is left untouched and the result is false.
bool CGameScreen::LandQueuedVoyage() {
    const auto voyage = std::find_if(events.begin(), events.end(), [](const std::unique_ptr<CGameEvent>& e) {
        return e && e->type == kEventShipVoyage;
    });
    if (!inGame || voyage == events.end()) return false;
    // The destination is copied out before the erase, since erasing destroys the event that owns
    // the name.
    const std::string destination = (*voyage)->name.GetText();
    events.erase(voyage);
    // As the picture's opening and closing would: the hour the crossing takes, then the landing.
    AdvanceClockHours(1);
    ChangeMap(destination.c_str(), 0);
    return true;
}

void CGameScreen::PostPlaySceneEvent(const char* name) {
    auto e = NewEvent(kEventPlayScene);
    e->name.Assign(name ? name : "");
    events.push_back(std::move(e));
}

// Only types from kEventMark to kEventEnchant are accepted. The word is clamped to 16 bits, so -5
// is stored as 0 and 70000 as 65535.
void CGameScreen::PostSpellEvent(int type, int word) {
    if (type < static_cast<int>(kEventMark) || type > static_cast<int>(kEventEnchant)) return;
    auto e = NewEvent(static_cast<u32>(type));
    e->value = static_cast<u16>(std::clamp(word, 0, 0xFFFF));
    events.push_back(std::move(e));
}

// The creature travels by its section and id: it may walk, die or change sections while the event
// waits, and the handler then finds it (or not) as it is.
void CGameScreen::PostExamineEvent(CMapSection& at, const CMonster& creature, u32 level) {
    // Only one examine waits at a time: a second request while one is queued is dropped.
    for (const auto& queued : events)
        if (queued->type == kEventExamine) return;
    auto e = NewEvent(kEventExamine);
    e->targetMap = &at;
    e->args[0] = creature.id;
    // Levels above 65535 are stored as 65535.
    e->value = static_cast<u16>(std::min<u32>(level, 0xFFFF));
    events.push_back(std::move(e));
}

// Unlike the examine event, repeated steal prompts are all queued.
void CGameScreen::PostStealPromptEvent(CMapSection& at, const CMonster& creature) {
    auto e = NewEvent(kEventStealPrompt);
    e->targetMap = &at;
    e->args[0] = creature.id;
    events.push_back(std::move(e));
}

// Texts of any length go in: the message grows with them (a world's names and sign texts included).
void CGameScreen::AppendMessage(const char* text) {
    // Text joins the newest event only if that event is a message at the back of the queue.
    // Otherwise a new one-button message is started for it.
    if (events.empty() || events.back()->type != kEventMessage) PostMessageEvent("", 1, nullptr);
    CStr& message = events.back()->text;
    // A space is added only between two non-empty pieces, so "A" then "B" gives "A B" and an empty
    // piece adds nothing.
    if (!message.IsEmpty() && text && *text) message.Append(" ");
    message.Append(text ? text : "");
}

bool CGameScreen::HasMessageEvent() const {
    for (const auto& e : events)
        if (e->type == kEventMessage) return true;
    return false;
}

// --- dispatch ---

void CGameScreen::DispatchEvent(bool last) {
    // With last set, the newest event is taken. The prompts use this right after posting their
    // message so it shows at once. Otherwise events run oldest first. The event is moved out of
    // the queue before it is handled, so handlers may post or dispatch further events, and it is
    // destroyed when this returns.
    if (events.empty()) return;
    std::unique_ptr<CGameEvent> event;
    if (last) {
        event = std::move(events.back());
        events.pop_back();
    } else {
        event = std::move(events.front());
        events.erase(events.begin());
    }
    DispatchOne(*event);
}

void CGameScreen::DispatchOne(CGameEvent& e) {
    switch (e.type) {
    case kEventChangeMap: ChangeMap(e.name.GetText(), e.word1); break;
    case kEventMapPrompt: OpenMapPrompt(e.name.GetText(), e.text.GetText(), e.word1, e.word2); break;
    case kEventTurn: TurnTo(e.direction); break;
    case kEventSetPosition: SetPosition(static_cast<i32>(e.x), static_cast<i32>(e.y)); break;
    case kEventTransition:
        // soundPlayed marks the event, so the teleport sound is not played a second time if this
        // event is handled again.
        if (e.word1 == 1 && !e.soundPlayed) {
            PlaySound("bsnd_spellteleport", 10);
            e.soundPlayed = 1;
        }
        if (e.name.IsEmpty())
            StartPositionTransition(e.targetWorld, e.targetMap, e.x, e.y, e.direction, e.word1);
        else
            StartTransition(e.name.GetText(), e.word1);
        break;
    case kEventJail: TransportToJail(e.jailName.GetText()); break;
    case kEventStepBack: StepBack(); break;
    case kEventMessage: ShowMessage(e.text.GetText(), e.options, e.sound.GetText()); break;
    case kEventObjectList: ShowObjectList(e.listId); break;
    case kEventTalk: OpenTalk(e.npcName.GetText()); break;
    case kEventRestPrompt:
        // The rest question is shown immediately by dispatching the just-posted message from the
        // back. The mode is set afterwards, over ShowMessage's message mode, so that
        // OnDialogResult sends the answer to Rest.
        PostMessageEvent(e.text.GetText(), CButtonBar::kYes | CButtonBar::kNo, nullptr);
        DispatchEvent(true);
        screenMode = kModeRestPrompt;
        break;
    case kEventShipVoyage:
        // The voyage dialog opens and an hour passes at the same time.
        OpenModalDialog(CGameViewDialog::kRealmTravel, kModeRealmTravel, e.text.GetText(), e.name.GetText());
        AdvanceClockHours(1);
        break;
    default:
        // The door prompt, the magic of the spells and the steal prompt belong to the map objects' host.
        if (mapObjects) mapObjects->DispatchEvent(e);
        break;
    }
}

// --- handlers ---

CWorld* CGameScreen::FindWorldForMap(const char* name) const {
    // The open world is tried first by prefix, then the host's world list. Without a host or a
    // list, only the open world can match.
    if (world && SamePrefix(name, world->shortName.GetText())) return world;
    CWorldList* list = host_ ? host_->GetWorldList() : nullptr;
    return list ? list->FindWorldByShortName(name) : nullptr;
}

// Sections are searched in order and the first placement with the name wins. where is reset to
// null first, so it stays null on every failure.
CPlacement* CGameScreen::FindEntry(CWorld* w, const char* name, CMapSection*& where) const {
    where = nullptr;
    if (!w || !name) return nullptr;
    for (u32 i = 0; i < w->SectionCount(); ++i) {
        CMapSection* s = w->SectionAt(i);
        if (!s) continue;
        if (const CPlacement* p = s->FindPlacementByName(name)) {
            where = s;
            return const_cast<CPlacement*>(p);
        }
    }
    return nullptr;
}

void CGameScreen::AfterPositionChange() {
    // Every move of the player, through either map entry or SetPosition, passes here. The movement
    // animation, the footstep countdown, the fight countdown, the chosen target and the pending
    // commands are all reset for the new place.
    ++placeSerial;
    turning = stepping = bump = false;
    bumpPause = bumpTravel = 0;
    footstepCountdown = 0;
    fractionX = fractionY = 0x8000;
    targetFacing = facing;
    // -1 records that there is no previous cell.
    previousX = previousY = -1;
    window.SetPlayer(playerX, playerY, static_cast<u32>(facing));
    window.MarkExploredCells();
    UpdateShelter();
    surroundings.fightCountdown = 0;
    // Whoever stands in front now was not chosen: a choice ends with the place it was made in.
    chosenAt_ = nullptr;
    chosenId_ = 0;
    selectedTarget = 0;
    rebuildRequested = true;
    viewChanged = true;
    // Being put somewhere else (a new map, a position set) breaks a paralysis.
    if (mapObjects) mapObjects->Interactions().OnParalysisEnded();
    UpdateSkyPicture();
    UpdateSurroundings();
    if (IsCurrentScreen()) Draw();
    // The guard tick restarts from the moment of arrival. Without a game it is 0.
    penGuardTick = game ? game->GetTickCounter() : 0;
    // What the player asked for before was asked where he stood then.
    commandQueue.Clear();
}

bool CGameScreen::ChangeMap(const char* name, u32 kind) {
    // A nonzero kind only queues the transition. When that transition ends, EndTransition calls
    // back here with kind 0, which does the move at once.
    if (kind != 0) {
        PostKeywordTransitionEvent(name, kind);
        return true;
    }
    CWorld* target = FindWorldForMap(name);
    if (!target) {
        PostMessageEvent("This realm doesn't exist.", 1, nullptr);
        return false;
    }
    CMapSection* where = nullptr;
    CPlacement* entry = FindEntry(target, name, where);
    if (!entry || !where) return false;
    // Coming up from below brings new weather, unless the player was last seen on the surface of
    // that world within the hour (the clock is kept with the world position).
    const bool newWeather = section && !section->IsSurface() && where->IsSurface() &&
                            gameClock.minutes - target->worldZ > 60;
    target->currentSection = where;
    if (host_) host_->SetCurrentWorld(target);
    world = target;
    section = where;
    // Surface placements are shifted by 7 into window cells, so an entry at (3, 4) puts the player
    // at (10, 11).
    const i32 offset = where->IsSurface() ? 7 : 0;
    playerX = entry->x + offset;
    playerY = entry->y + offset;
    RefreshView();
    if (where->IsSurface()) world->SetWorldPositionFromSection(where, playerX, playerY, gameClock.minutes);
    if (const CMapCell* cell = window.Cell(playerX, playerY)) {
        const u8 code = viewWorld ? viewWorld->TypeCode(cell->centre) : 0;
        if ((code == typecode::kFacingEntry || code == typecode::kFacingEntryB) && (cell->state & 7))
            facing = ((5 - (cell->state & 7)) * 90) % 360;
    }
    if (newWeather) weather.Update(true, section, gameClock.minutes);
    AfterPositionChange();
    CMapCell* cell = window.Cell(playerX, playerY);
    // The arrival event fires only after AfterPositionChange, and only for a centre object that is
    // present and not hidden.
    if (cell && cell->centre != kNoCellIndex && !window.CentreObject(playerX, playerY).Hides())
        TriggerCellEvent(kEventArrival, kTargetCentre, section, cell, playerX, playerY, -1, false, nullptr);
    return true;
}

// Unlike ChangeMap, this gives no entry-cell facing, no weather change and no arrival event. The
// facing comes from the direction: 0, 1, 2 and 3 give 0, 90, 180 and 270 degrees.
void CGameScreen::EnterMapAt(CWorld* w, CMapSection* map, i32 x, i32 y, u32 direction) {
    // A section that is not there leaves the player where he is, with a word why.
    if (!w || !map) {
        PostMessageEvent("The way leads nowhere.", 1, nullptr);
        return;
    }
    w->currentSection = map;
    if (host_) host_->SetCurrentWorld(w);
    world = w;
    section = map;
    facing = static_cast<i32>((direction & 3) * 90);
    const i32 offset = map->IsSurface() ? 7 : 0;
    playerX = x + offset;
    playerY = y + offset;
    RefreshView();
    if (map->IsSurface()) world->SetWorldPositionFromSection(map, playerX, playerY, gameClock.minutes);
    AfterPositionChange();
}

void CGameScreen::OpenMapPrompt(const char* target, const char* text, u32 kind, u32 stepBack) {
    PostMessageEvent(text, CButtonBar::kYes | CButtonBar::kNo, nullptr);
    // As with the rest prompt, the message is shown at once and the mode is then switched so that
    // the answer reaches the map-prompt branch. An empty target leaves transitionTarget as it was.
    DispatchEvent(true);
    screenMode = kModeMapPrompt;
    if (target && *target) transitionTarget.Assign(target);
    transitionKind = kind;
    stepBackWord = stepBack;
}

void CGameScreen::TurnTo(u32 direction) {
    const i32 target = static_cast<i32>((direction & 3) * 90);
    // The turn steps +10 when the target is a quarter turn past the current facing and -10
    // otherwise. From facing 270, direction 0 (360 % 360 = 0) turns +10; from facing 0, direction
    // 2 turns -10.
    StartTurn(target, (facing + 90) % 360 == target ? 10 : -10);
}

void CGameScreen::SetPosition(i32 x, i32 y) {
    // On the surface the offset cell is tried first, and the raw cell is used if the offset one
    // lies outside the window. A cell outside the window leaves the player where he is.
    if (window.IsSurface()) {
        const i32 wx = x + 7, wy = y + 7;
        if (window.Cell(wx, wy)) x = wx, y = wy;
    }
    if (!window.Cell(x, y)) return;
    playerX = x;
    playerY = y;
    KeepWorldPosition();
    AfterPositionChange();
    EnterCreatures();
}

void CGameScreen::StartTransition(const char* name, u32 kind) {
    screenMode = kModeTransition;
    transitionTarget.Assign(name ? name : "");
    transitionKind = kind;
    transitionFrames = TransitionFrames(kind);
    // The stairs sound bare under feet without footwear (the footstep rule's slot).
    const bool barefoot = !player_ || player_->equipment[11] == nullptr;
    switch (kind) {
    case 3: PlaySound(player_ && player_->gender == 1 ? "bsnd_fallmale" : "bsnd_fallfemale", 10); break;
    case 4: PlaySound("bsnd_ladderdown", 10); break;
    case 5: PlaySound("bsnd_ladderup", 10); break;
    case 6: PlaySound(barefoot ? "bsnd_stairdownbare" : "bsnd_stairdown", 10); break;
    case 7: PlaySound(barefoot ? "bsnd_stairupbare" : "bsnd_stairup", 10); break;
    default: break;
    }
    // At least one frame, so AnimateTransition always runs once and reaches EndTransition.
    if (transitionFrames == 0) transitionFrames = 1;
    // Only the teleport fades. Kind 3 is the fall that TransportToJail uses.
    if (kind == 1) teleportFade.Start(viewState, transitionFrames);
}

void CGameScreen::StartPositionTransition(CWorld* w, CMapSection* map, u32 x, u32 y, u32 direction,
                                          u32 kind) {
    transitionWorld = w;
    transitionMap = map;
    transitionX = x;
    transitionY = y;
    transitionDirection = direction;
    StartTransition("", kind);
}

void CGameScreen::AnimateTransition() {
    if (screenMode != kModeTransition) return;
    const bool lastFrame = transitionFrames <= 1;
    // A teleport dissolves the place into white fog and ends in white; the other ways go dark.
    if (transitionKind == 1) teleportFade.Step(viewState);
    if (video) {
        const u16 colour = transitionKind == 1 ? (lastFrame ? 0xFFFF : 0) : 0;
        // A teleport fills the view only on its last frame, in white. The other kinds fill it
        // black on every frame. Kind 2, for example, goes dark for 20 frames, then pauses 100 ms
        // and moves the player.
        if (transitionKind != 1 || lastFrame)
            video->FillRect(static_cast<i32>(viewState.viewX), static_cast<i32>(viewState.viewY),
                            static_cast<i32>(viewState.viewWidth), static_cast<i32>(viewState.viewHeight),
                            colour);
    }
    if (transitionFrames > 0) --transitionFrames;
    if (transitionFrames > 0) return;
    plat::Sleep(100);
    EndTransition();
}

void CGameScreen::EndTransition() {
    // The normal mode is restored before the move, so the map change runs outside the transition
    // mode. A named target goes through ChangeMap; otherwise the stored world, map and cell go
    // through EnterMapAt.
    screenMode = kModeNormal;
    const bool faded = transitionKind == 1;
    if (!transitionTarget.IsEmpty()) {
        CStr target;
        target.Assign(transitionTarget.GetText());
        ChangeMap(target.GetText(), 0);
    } else {
        EnterMapAt(transitionWorld, transitionMap, static_cast<i32>(transitionX),
                   static_cast<i32>(transitionY), transitionDirection);
    }
    // A teleport that led nowhere leaves the player where he was: his fog comes back.
    if (faded) UpdateSkyPicture();
}

// Once the transition is under way (its event posted) nothing turns it back: the spell's points or
// the step on the stairs are spent, and the fade is only its picture. A game that ends before the
// picture has run would save the player where he set out from, so he arrives at once, without the
// picture and its sound.
bool CGameScreen::LandTransition() {
    // During the animation the transition state is already set. Otherwise the first queued
    // transition event is copied into that state and removed, so EndTransition handles both cases
    // alike.
    if (!inGame) return false;
    if (screenMode != kModeTransition) {
        const auto queued = std::find_if(
            events.begin(), events.end(),
            [](const std::unique_ptr<CGameEvent>& e) { return e && e->type == kEventTransition; });
        if (queued == events.end()) return false;
        const CGameEvent& e = **queued;
        transitionTarget.Assign(e.name.GetText());
        transitionKind = e.word1;
        transitionWorld = e.targetWorld;
        transitionMap = e.targetMap;
        transitionX = e.x;
        transitionY = e.y;
        transitionDirection = e.direction;
        events.erase(queued);
    }
    EndTransition();
    return true;
}

void CGameScreen::ShowMessage(const char* text, u32 options, const char* sound) {
    // Zero options become a single Ok button. The mode is set after OpenModal, so callers that
    // need another mode must set it after calling this.
    if (options == 0) options = CButtonBar::kOk;
    messageOptions = options;
    messageText.Assign(text ? text : "");
    messageBar.Attach(game);
    if (game && video) {
        messageBar.ownedView = std::make_unique<CTextView>();
        // The game view's messages and prompts stand on its 3D view, clear of the portrait, the
        // gauges and the buttons beside it.
        ShowMessageText(game, messageBar.ownedView.get(), text, options, &messageBar, this, 0);
    }
    OpenModal(&messageBar);
    screenMode = kModeMessage;
    if (sound && *sound) PlaySound(sound, 10);
}

void CGameScreen::OpenTalk(const char* npcName) {
    u32 word = 0;
    const u32 code = host_ ? host_->TalkEntry(npcName, word) : 0;
    if (code == 0) return;
    // The talk code becomes the screen to open next, with the entry word and the place of the talk
    // kept for it.
    entryA = 0;
    entryB = word;
    host_->TalkPlace(npcName, section, entryC, entryD);
    keepOnStack = 1;
    pendingScreen = code;
}

u32 CGameScreen::OnDialogResult(u32 result) {
    // Mode and options are read before CloseModal, which may change the dialog state they come
    // from.
    const u32 mode = screenMode;
    const u32 options = messageOptions;
    CloseModal();
    CScriptContext* context = host_ ? host_->GetScriptContext() : nullptr;
    switch (mode) {
    case kModeMessage:
        // A box of more than one button answered a script's question: the answer is the button's flag.
        if ((options & (options - 1)) != 0 && context) {
            context->SetAnswer(static_cast<i32>(result));
            context->RunTriggerScript(triggerScript.GetText());
        }
        break;
    case kModeMapPrompt:
        if (result == CButtonBar::kYes) {
            CStr target;
            target.Assign(transitionTarget.GetText());
            // Kind 0 moves the player now. Other kinds go to the front of the queue so the
            // transition plays next. A No steps back only if the prompt asked for it.
            if (transitionKind == 0)
                ChangeMap(target.GetText(), 0);
            else
                InsertTransitionEvent(target.GetText(), transitionKind);
        } else if (stepBackWord) {
            StepBack();
        }
        break;
    case kModeObjectList:
        if (context) {
            context->SetAnswer(static_cast<i32>(result));
            // The chosen entry's key is passed only on Ok. Any other answer passes an empty key.
            context->SetChosenEntry(result == CActionMenu::kOk ? objectMenu.answer.GetText() : "");
            context->RunTriggerScript(triggerScript.GetText());
        }
        break;
    case kModeRestPrompt:
        if (result == CButtonBar::kYes) Rest();
        break;
    case kModeDoorPrompt:
        if (mapObjects) mapObjects->AnswerDoorPrompt(result);
        break;
    case kModeStealPrompt:
        if (mapObjects) mapObjects->AnswerStealPrompt(result);
        break;
    default: break;
    }
    flags |= kFormRedrawAll;
    return 0;
}

// --- prison ---

i32 CGameScreen::DrawSentenceLoss(CRandom* random, i32 count, i32 first,
                                  const std::function<bool(i32)>& eligible) {
    // The draws are bounded: a player who lacks nearly everything must not keep the game drawing.
    constexpr int kDraws = 64;
    // Values drawn from Next(count), plus one, are tried up to 64 times. Then 1 to count are swept
    // in order, so an eligible value is always found if one exists. The result is 0 only when no
    // value other than first qualifies. A null generator goes straight to the sweep.
    for (int i = 0; i < kDraws && random; ++i) {
        const i32 v = static_cast<i32>(random->Next(count)) + 1;
        if (v != first && eligible(v)) return v;
    }
    for (i32 v = 1; v <= count; ++v)
        if (v != first && eligible(v)) return v;
    return 0;
}

void CGameScreen::TransportToJail(const char* prison) {
    CStr name;
    // A prison of "town" is looked up as the placement "town_jailentry". Without a named prison,
    // the current section's name is used.
    name.Assign(prison && *prison ? prison : (section && section->GetName() ? section->GetName() : ""));
    auto entryOf = [this](const char* base, CMapSection*& where) {
        CStr entry;
        entry.Assign(base);
        entry.Append("_jailentry");
        return FindEntry(world, entry.GetText(), where);
    };
    CMapSection* where = nullptr;
    CPlacement* entry = entryOf(name.GetText(), where);
    if (!entry && section && section->IsSurface() && world) {
        // On the surface, the nine window pieces' neighbour sections are tried in turn. The first
        // with a jail entry lends its name, which is also used for the jail map.
        for (i32 i = 0; i < 9 && !entry; ++i) {
            const CCellWindow::Piece& p = CCellWindow::kPieces[i];
            CMapSection* piece = world->FindNeighbourSection(section, p.dx, p.dy);
            if (!piece || !piece->GetName()) continue;
            if ((entry = entryOf(piece->GetName(), where)) != nullptr) name.Assign(piece->GetName());
        }
    }
    if (!entry) {
        AppendMessage("There's no prison nearby - you're free - at least for a while.");
        return;
    }
    CStr text;
    // The section's name may be of any length: appended, never formatted into a fixed buffer.
    if (where && where->displayName) {
        text.Assign("You're being transported to the prison of ");
        text.Append(where->displayName);
        text.Append(".");
    } else
        text.Assign("You're being transported to a prison.");
    AppendMessage(text.GetText());
    // The player falls (kind 3) into the map "<name>_jail". ServeSentence later leaves through
    // "<name>_jailexit".
    gameClock.EnterPrison();
    jailTarget.Assign(name.GetText());
    jailTarget.Append("_jail");
    StartTransition(jailTarget.GetText(), 3);
}

void CGameScreen::ServeSentence() {
    CStr exit;
    exit.Assign(jailTarget.GetText());
    exit.Append("exit");
    ChangeMap(exit.GetText(), 0);
    if (!player_) return;
    // Days are crime / 10, at least 1. Crime 35 gives 3 days, or 72 hours, and one loss. Crime 150
    // gives 15 days and two losses; 250 gives three.
    const u32 days = std::max<u32>(1, player_->crime / 10);
    AdvanceClockHours(days * 24);
    const i32 losses = days < 10 ? 1 : (days < 20 ? 2 : 3);
    CRandom* r = random;
    const CRuleContext* rules = player_->GetWorld();
    CStr message;
    message.Assign("You have served your sentence. Your ");
    i32 firstAttribute = 0, firstSkill = 0;
    std::vector<i32> attributes, skills;
    // Attributes come from 1 to 5 and need a value above 0. Only the first pick is kept out of
    // later draws. A value of 1 is not lowered, but it is still named in the message.
    for (i32 k = 0; k < losses; ++k) {
        const i32 a =
            DrawSentenceLoss(r, 5, firstAttribute, [this](i32 v) { return player_->attributes[v] > 0; });
        if (a == 0) break;
        if (k == 0) firstAttribute = a;
        if (player_->attributes[a] > 1) player_->AddAttributeValue(a, -1, false);
        attributes.push_back(a);
    }
    // The skill MissingSkill reports is never drawn. The others come from 1 to 20 by the same
    // rules as the attributes.
    const i32 spared = player_->MissingSkill();
    for (i32 k = 0; k < losses; ++k) {
        const i32 s = DrawSentenceLoss(
            r, 20, firstSkill, [this, spared](i32 v) { return v != spared && player_->skills[v] > 0; });
        if (s == 0) break;
        if (k == 0) firstSkill = s;
        if (player_->skills[s] > 1) player_->AddSkillValue(s, -1, false);
        skills.push_back(s);
    }
    auto attributeName = [rules](i32 a) {
        const char* n = rules && rules->attributes ? rules->attributes->GetName(a) : nullptr;
        return n ? n : "";
    };
    auto skillName = [rules](i32 s) {
        const char* n = rules && rules->skills ? rules->skills->GetName(s) : nullptr;
        return n ? n : "";
    };
    // Attributes are joined by commas and end in a space. Each skill is followed by " skill, "
    // except the last, which is written "and X skill ". One attribute with two skills reads "Your
    // A B skill, and C skill have been decreased."
    for (size_t i = 0; i < attributes.size(); ++i) {
        message.Append(attributeName(attributes[i]));
        message.Append(i + 1 < attributes.size() ? "," : " ");
    }
    for (size_t i = 0; i < skills.size(); ++i) {
        if (i + 1 < skills.size()) {
            message.Append(skillName(skills[i]));
            message.Append(" skill, ");
        } else {
            message.Append("and ");
            message.Append(skillName(skills[i]));
            message.Append(" skill ");
        }
    }
    message.Append("have been decreased.");
    PostMessageEvent(message.GetText(), 1, nullptr);
    // The records are cleared only after the days were counted from them, and their message
    // follows the sentence's.
    if (player_->crime != 0) {
        player_->crime = 0;
        PostMessageEvent("Your crime records have been cleared.", 1, nullptr);
    }
    // A use event is set up at the player's new cell, by the exit.
    if (CScriptContext* context = host_ ? host_->GetScriptContext() : nullptr)
        context->SetupEvent(static_cast<i32>(kEventUse), nullptr, section, nullptr, playerX, playerY, -1, 1,
                            1);
}

void CGameScreen::ShowObjectList(u32) {
    // The list opens only once for each filling of pendingList. Each entry's title is shown and
    // its id is the key the script receives.
    if (!pendingList.open) return;
    pendingList.open = false;
    objectList.Attach(this);
    objectList.ResetItems();
    objectList.font = 1;
    objectList.textColour = 0x161616;
    objectList.backgroundColour = 0x94D6E7;
    objectList.selection = -1;
    if (fonts) {
        fonts->Select(1, 0, 0);
        objectList.rowHeight = fonts->CurrentFont()->LineHeight();
    }
    for (const auto& [id, title] : pendingList.entries) objectList.AddItem(title.c_str(), id.c_str(), 0);
    objectList.FitToItems(340);
    objectMenu.Attach(game);
    const CDirtyRect view = ViewRect();
    // The menu is centred on the 3D view's rectangle.
    objectMenu.CentreOn(view.left, view.top, view.right - view.left, view.bottom - view.top);
    objectMenu.Open(&objectList);
    OpenModal(&objectMenu);
    screenMode = kModeObjectList;
}

// --- travel of the spell and voyage dialogs ---

bool CGameScreen::GetPlayerCell(int& x, int& y) const {
    CMapSection* at = nullptr;
    i32 sx = 0, sy = 0;
    // Converts the player's window cell to coordinates within its own section. The result is false
    // with no section open or when the cell maps to no section.
    if (!section || !window.WindowToSectionCell(playerX, playerY, at, sx, sy)) return false;
    x = sx;
    y = sy;
    return true;
}

void CGameScreen::PostMapTransition(const char* worldId, const char* map, int x, int y, int direction,
                                    int kind) {
    CWorldList* list = host_ ? host_->GetWorldList() : nullptr;
    // The world is found as in FindWorldForMap. An unknown world or map leaves a null target, and
    // the transition still plays; EnterMapAt then says "The way leads nowhere." and keeps the
    // player in place.
    CWorld* target = world && SamePrefix(worldId, world->shortName.GetText()) ? world : nullptr;
    if (!target && list) target = list->FindWorldByShortName(worldId);
    CMapSection* at = target && map ? target->FindSectionByName(map) : nullptr;
    PostTransitionEvent(target, at, static_cast<u32>(x), static_cast<u32>(y), static_cast<u32>(direction & 3),
                        static_cast<u32>(kind));
}

