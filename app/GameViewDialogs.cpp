/*
 * Serves the spell book, mark and recall and voyage dialogs for the game. Each Open method first
 * gets the game view through PrepareView, which attaches all three dialogs to the game on the
 * first call that finds a view. It then makes the dialog the view's modal child and tells it what
 * to show. The dialogs call back through the host methods. Those read the player and the open
 * worlds from the game, and pass map travel, queued sounds and map changes to the game view when
 * it implements IGameViewTravel.
 */
#include "app/GameViewDialogs.h"

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "sound/SoundManager.h"
#include "world/GameScreen.h"
#include "world/GameViewTravel.h"

// SetHost only links each dialog back to this object. Attaching to the game is left to
// PrepareView, which runs it only once a game view exists.
CGameViewDialogs::CGameViewDialogs(CGame& game) : game_(game) {
    spellBook.SetHost(this);
    markRecall.SetHost(this);
    voyage.SetHost(this);
}

CForm* CGameViewDialogs::PrepareView() {
    CGameScreen* view = game_.GetGameScreen();
    if (!view) return nullptr;
    if (!attached_) {
        // Once: the book starts on its first page and keeps the page it shows from then on.
        spellBook.Attach(&game_);
        markRecall.Attach(&game_);
        voyage.Attach(&game_);
        attached_ = true;
    }
    return view;
}

// Null when there is no game screen or when it does not implement IGameViewTravel. Every
// travel-dependent host method then does nothing or fails.
IGameViewTravel* CGameViewDialogs::Travel() const { return dynamic_cast<IGameViewTravel*>(game_.GetGameScreen()); }

bool CGameViewDialogs::OpenSpellBook() {
    CForm* view = PrepareView();
    if (!view) return false;
    // Refused before any sound plays or modal opens, so nothing of the book appears.
    if (!game_.player.effects[kListMagicImmunity].empty()) {
        ShowGameMessage("You have active magic immunity effect.");
        return false;
    }
    PlayNamedSound("bsnd_bookopen", false);
    view->OpenModal(&spellBook);
    spellBook.ShowPage();
    return true;
}

bool CGameViewDialogs::OpenMarkRecall(bool markMode) {
    CForm* view = PrepareView();
    if (!view) return false;
    // Only recall needs an earlier mark; mark mode always opens.
    if (!markMode && !game_.player.HasMarkedPosition()) {
        ShowGameMessage("You haven't marked any positions to recall.");
        return false;
    }
    view->OpenModal(&markRecall);
    markRecall.Open(markMode ? CMarkRecallDialog::kMarkMode : CMarkRecallDialog::kRecallMode);
    return true;
}

bool CGameViewDialogs::OpenVoyage(const char* text, const char* destination) {
    CForm* view = PrepareView();
    if (!view) return false;
    view->OpenModal(&voyage);
    voyage.Open(text, destination);
    return true;
}

CPlayer* CGameViewDialogs::GetPlayer() { return &game_.player; }

// Null unless a current world is open. The game's GetRules rebinds the world lists into the shared
// rule context on each call.
const CRuleContext* CGameViewDialogs::GetRules() {
    return game_.worlds && game_.worlds->Current() ? &game_.GetRules() : nullptr;
}

// Fails without a current world and section, without a travel interface, or when the view cannot
// give the player's cell. Missing names fall back: the map id becomes an empty string, and the map
// name becomes the map id.
bool CGameViewDialogs::GetCurrentPlace(CMarkPlace& place) {
    const CWorld* world = game_.worlds ? game_.worlds->Current() : nullptr;
    const CMapSection* map = world ? world->currentSection : nullptr;
    IGameViewTravel* travel = Travel();
    if (!map || !travel || !travel->GetPlayerCell(place.x, place.y)) return false;
    place.worldId = world->shortName.GetText();
    place.worldName = world->title.GetText();
    place.mapId = map->GetName() ? map->GetName() : "";
    place.mapName = map->displayName ? map->displayName : place.mapId;
    place.facingDegrees = static_cast<int>(game_.GetPlayerFacing());
    return true;
}

void CGameViewDialogs::TravelToMark(const CMarkedPosition& mark) {
    constexpr int kRecallTransition = 1;
    // The recall is posted to the view as a map transition rather than made here; without a travel
    // interface the mark is ignored.
    if (IGameViewTravel* travel = Travel())
        travel->PostMapTransition(mark.world.c_str(), mark.map.c_str(), mark.x, mark.y, mark.facing,
                                  kRecallTransition);
}

void CGameViewDialogs::ShowGameMessage(const char* text) {
    if (CGameScreen* view = game_.GetGameScreen()) view->ShowGameMessage(text);
}

void CGameViewDialogs::StopQueuedSounds(bool stopMusic) {
    // A view without the travel interface can only stop its music, and only when asked to.
    if (IGameViewTravel* travel = Travel())
        travel->StopQueuedSounds(stopMusic);
    else if (stopMusic && game_.GetGameScreen())
        game_.GetGameScreen()->StopMusic();
}

void CGameViewDialogs::StopAllSamples() {
    if (game_.sound) game_.sound->StopAllSamples();
}

void CGameViewDialogs::ChangeMap(const char* destination) {
    if (IGameViewTravel* travel = Travel()) travel->ChangeMap(destination);
}

void CGameViewDialogs::PlayNamedSound(const char* name, bool looped) {
    // Silent when no world lists are open, since the sounds are resolved through their resources.
    if (!game_.worldLists) return;
    if (looped)
        game_.worldLists->resources.PlaySoundLooped(name, 10);
    else
        game_.worldLists->resources.PlaySound(name, 10);
}

bool CGameViewDialogs::HasWorld(const char* worldId) const {
    // False when no worlds are open, as well as for an unknown id.
    return game_.worlds && game_.worlds->FindWorldByShortName(worldId) != nullptr;
}

bool CGameViewDialogs::HasMap(const char* worldId, const char* mapId) const {
    const CWorld* world = game_.worlds ? game_.worlds->FindWorldByShortName(worldId) : nullptr;
    return world && world->FindSectionByName(mapId) != nullptr;
}
