/*
 * Runs the card game against an NPC. Enter builds the card table, loads the board and card
 * pictures, lays out the widgets, and starts a CCardMatch that reports back to this screen as its
 * view. OnTick advances the match by the clock, and Refresh copies the duel's hands, flights,
 * markers, piles, hp and table card into the widgets. OnCommand turns taps into match calls, but
 * only while the match is not busy. Finish settles the bet once, writes the gold back and shows
 * the end message, whose Ok returns kScreenBack; Leave drops the match before it frees the
 * pictures.
 */
#include "screens/npc/CardGameScreen.h"

#include "core/LayoutTable.h"
#include "core/Random.h"
#include "data/Npc.h"
#include "display/Video.h"
#include "platform/Clock.h"
#include "screens/ScreenHost.h"
#include "screens/frontend/FrontendWidgets.h"
#include "screens/npc/NpcServiceRules.h"
#include "script/ScriptContext.h"
#include "script/ScriptTargets.h"
#include "ui/Draw.h"
#include "ui/Layout.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetGameData.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetHost.h"
#include "world/Player.h"

namespace {

// The board's pictures, by their place in the screen's list.
enum BoardPicture : size_t {
    kBoardGround,
    kGiveUpPicture,
    kEmptyTable,
    kClassPicture,  // three, by class
    // Three entries are kept for the class pictures, and Refresh picks one as kClassPicture +
    // s.cls for both the hand backs and the pile.
    kPileFrame = kClassPicture + 3,
    kMarkerGround,
    kInstantFace,
    kMarkerFace,
    kMarkerRim,
    kMarkerLight,
    // This count sizes both kBoardPictureIds and boardPictures_, and LoadPictures loops over every
    // entry.
    kBoardPictureCount,
};

// Record ids in the large layouts; the small layouts take the pictures from kClassPicture on 894
// records further.
constexpr u16 kBoardPictureIds[kBoardPictureCount] = {3051, 3655, 3656, 3048, 3049, 3050,
                                                      3052, 3053, 3054, 3055, 3056, 3057};
// LoadPictures adds this only to indices from kClassPicture on, so on small layouts the ground,
// the give-up picture and the empty-table mark keep their large-layout ids.
constexpr u16 kSmallLayoutOffset = 894;

// These are the element numbers in kLayoutGroup that PlaceBoard hands to PlaceWidget and
// PlaceLabel.
constexpr u32 kBoardElement = 19, kPlayerPortrait = 109, kCardText = 110, kOpponentPortrait = 124;
constexpr u32 kPlayerPile = 128, kOpponentPile = 129, kOpponentHp = 130, kPlayerHp = 131;
constexpr u32 kDecoration = 132;

constexpr u32 kHpColour = 0xE8F0F0;
constexpr u32 kHpShade = 0x102010;
constexpr u32 kPortraitFill = 0x101010;

void PlayNamed(const char* name) { WidgetGameData().PlaySound(name, 10); }

}  // namespace

CCardGameScreen::CCardGameScreen(CScreenHost& host) : host_(host) {}

// Releasing here frees the pictures even when the screen is destroyed without Leave;
// ReleasePictures skips holders that were never created.
CCardGameScreen::~CCardGameScreen() { ReleasePictures(); }

// This clock feeds both Begin and every Tick, so flights and delays are timed against one source.
u32 CCardGameScreen::Now() const { return plat::TickCount(); }

// Returns null both when the holder was never created and when its record did not load, so a
// widget given it simply has no picture. The index is not range-checked.
CRecordHolder* CCardGameScreen::Loaded(u16 index) {
    CRecordHolder* holder = boardPictures_[index].get();
    return holder != nullptr && holder->data != nullptr ? holder : nullptr;
}

// Returns null for no card, for a key at or beyond kCardCount, and for a picture whose record is
// not loaded.
CRecordHolder* CCardGameScreen::CardPicture(const CCardDef* card) {
    if (card == nullptr || card->Key() >= kCardCount) return nullptr;
    CRecordHolder& holder = cardPictures_[card->Key()];
    return holder.data != nullptr ? &holder : nullptr;
}

// Holders are created on first use and loaded only when not already loaded. The card pictures come
// from table_, so BuildCardTable must run first, as Enter does.
void CCardGameScreen::LoadPictures() {
    const bool small = IsSmallLayoutMode(game != nullptr ? game->GetLayoutMode() : 0);
    for (size_t i = 0; i < kBoardPictureCount; ++i) {
        // Example: on a small layout, kPileFrame (index 6) loads 3052 + 894 = 3946, while
        // kBoardGround keeps 3051.
        const u16 id = static_cast<u16>(kBoardPictureIds[i] + (small && i >= kClassPicture ? kSmallLayoutOffset : 0));
        if (boardPictures_[i] == nullptr) boardPictures_[i] = std::make_unique<CRecordHolder>();
        if (!boardPictures_[i]->IsLoaded()) boardPictures_[i]->Load(dataDb, id);
    }
    for (u32 key = 0; key < kCardCount; ++key)
        if (!cardPictures_[key].IsLoaded()) cardPictures_[key].Load(dataDb, table_.CardAt(key).picture);
}

// The board holders stay allocated after their records are released, and the next LoadPictures
// reloads into them.
void CCardGameScreen::ReleasePictures() {
    for (std::unique_ptr<CRecordHolder>& holder : boardPictures_)
        if (holder != nullptr) holder->Release();
    for (CRecordHolder& holder : cardPictures_) holder.Release();
}

// Each slot is positioned and given the face pictures of its kind here; the card, its picture and
// its back are set per card in Refresh.
void CCardGameScreen::PlaceHand(std::array<CCardPlace, kCardHandSize>& hand,
                                const u32 (&elements)[kCardHandSize]) {
    for (u32 i = 0; i < kCardHandSize; ++i) {
        PlaceWidget(*this, hand[i], kLayoutGroup, elements[i]);
        hand[i].instantFace = Loaded(kInstantFace);
        hand[i].markerFace = Loaded(kMarkerFace);
    }
}

void CCardGameScreen::PlaceMarkers(std::array<CCardMarkerPlace, kCardMarkerSlots>& markers,
                                   const u32 (&elements)[kCardMarkerSlots]) {
    for (u32 i = 0; i < kCardMarkerSlots; ++i) {
        PlaceWidget(*this, markers[i], kLayoutGroup, elements[i]);
        markers[i].ground = Loaded(kMarkerGround);
        markers[i].rim = Loaded(kMarkerRim);
        markers[i].light = Loaded(kMarkerLight);
    }
}

// Rebuilds every widget from the layout, so it must run after LoadPictures: the Loaded calls below
// only hand out pictures that are already loaded.
void CCardGameScreen::PlaceBoard() {
    RemoveAllWidgets();
    GetLayoutSize(game, kLayoutGroup, width, height);
    background = nullptr;
    drawBackground = 1;
    const u32 mode = game != nullptr ? game->GetLayoutMode() : 0;
    const bool small = IsSmallLayoutMode(mode);

    // Drawn in this order: the board, then what lies on it, the hands last so that a flying card
    // passes over the rest.
    PlaceWidget(*this, board, kLayoutGroup, kBoardElement);
    board.picture = Loaded(kBoardGround);

    PlaceWidget(*this, decoration, kLayoutGroup, kDecoration);
    // Font 0 on small layouts and 1 on the others, so the text fits the smaller panel.
    decoration.font = small ? 0 : 1;
    CStr stake;
    // Enter resets match_ before calling this, so on entry the stake shown is entryA; the match's
    // own bet is shown only when a match exists.
    stake.Format("Stake: %d%c", match_ ? match_->Bet() : static_cast<i32>(entryA), '\x09');
    decoration.Show(npc_ && npc_->GetName() ? npc_->GetName() : "", stake.GetText());

    PlaceWidget(*this, cardText, kLayoutGroup, kCardText);
    cardText.font = small ? 0 : 1;

    CCardPortrait* portraits[2] = {&opponentPortrait, &playerPortrait};
    const u32 portraitElements[2] = {kOpponentPortrait, kPlayerPortrait};
    for (int side = 0; side < 2; ++side) {
        PlaceWidget(*this, *portraits[side], kLayoutGroup, portraitElements[side]);
        portraits[side]->fillColour = kPortraitFill;
        portraits[side]->flash = false;
    }
    // Falls back to the generic unknown head when the NPC has no portrait id or an empty one; the
    // player's portrait below is treated the same way.
    const char* npcPortrait = npc_ ? npc_->GetPortraitId() : nullptr;
    if (npcPortrait && *npcPortrait)
        opponentPortrait.SetPortrait(npcPortrait);
    else
        opponentPortrait.SetPicture("bres_headunknown");
    const char* face = host_.GetPlayer().portrait.GetText();
    if (face && *face)
        playerPortrait.SetPortrait(face);
    else
        playerPortrait.SetPicture("bres_headunknown");

    // Layout modes 5 and 8 take hp font 2; every other mode takes font 1.
    const u32 hpFont = mode == 5 || mode == 8 ? 2 : 1;
    PlaceLabel(*this, opponentHp, kLayoutGroup, kOpponentHp, "", CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle,
               hpFont, kHpColour);
    PlaceLabel(*this, playerHp, kLayoutGroup, kPlayerHp, "", CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle,
               hpFont, kHpColour);
    opponentHp.backgroundColour = playerHp.backgroundColour = kHpShade;

    CCardPile* piles[2] = {&opponentPile, &playerPile};
    const u32 pileElements[2] = {kOpponentPile, kPlayerPile};
    for (int side = 0; side < 2; ++side) {
        PlaceWidget(*this, *piles[side], kLayoutGroup, pileElements[side]);
        piles[side]->frame = Loaded(kPileFrame);
        // The pile's position is recorded after placing, so DrawPilePosition gives flights the
        // starting point of the current layout.
        pileHome_[side] = {piles[side]->x, piles[side]->y};
    }

    PlaceWidget(*this, table, kLayoutGroup, kTable);
    table.instantFace = Loaded(kInstantFace);
    table.markerFace = Loaded(kMarkerFace);
    table.emptyMark = Loaded(kEmptyTable);
    tableHome_ = {table.x, table.y};

    PlaceMarkers(opponentMarkers, kOpponentMarkers);
    PlaceMarkers(playerMarkers, kPlayerMarkers);

    // The picture and the cancel key are set only when the layout has a give-up element to place.
    if (PlaceWidget(*this, giveUpButton, kLayoutGroup, kGiveUp)) {
        giveUpButton.picture = Loaded(kGiveUpPicture);
        giveUpButton.shortcutKey = kCommandCancel;
    }

    PlaceHand(opponentHand, kOpponentHand);
    PlaceHand(playerHand, kPlayerHand);
    for (u32 i = 0; i < kCardHandSize; ++i) {
        // The opponent's cards take no pen; taps on the player's cards come back as kPlayerHand
        // commands.
        opponentHand[i].EnablePen(0);
        // These are the resting positions. Refresh moves the widgets during flights and selection,
        // so it always starts again from these.
        home_[kCardOpponent][i] = {opponentHand[i].x, opponentHand[i].y};
        home_[kCardPlayer][i] = {playerHand[i].x, playerHand[i].y};
    }
    // A selected card is lifted by an eighth of its height, e.g. 8 pixels for a card 64 high.
    raise_ = playerHand[0].h / 8;
}

void CCardGameScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    messageBar.Attach(game);
    npc_ = host_.GetNpcForEntry(b);
    finished_ = false;
    asking_ = false;
    endText_.Assign("");
    // The table must be built before LoadPictures, which reads each card's picture from it.
    table_.BuildCardTable(game != nullptr ? game->GetLayoutMode() : 0);
    LoadPictures();
    match_.reset();
    PlaceBoard();

    CRandom* random = game != nullptr ? game->GetRandom() : nullptr;
    // The game's random source is used when there is one, otherwise the screen's own.
    match_ = std::make_unique<CCardMatch>(table_, random != nullptr ? *random : ownRandom_);
    match_->SetView(this);
    INpcCustomer* customer = host_.GetCustomer();
    u32 gold = customer ? customer->GetGold() : 0;
    // The gold is written back to the customer only when Begin succeeds; otherwise the customer's
    // gold is left untouched.
    const bool begun = match_->Begin(static_cast<i32>(a), gold, Now());
    if (begun && customer) customer->SetGold(gold);
    if (begun) cardText.Show("", match_->OpeningText().c_str());
    Refresh();
    ResetInputGuard();
    // The gold was spent between the bet and the board: nothing is taken and the game ends at once.
    if (!begun) Finish();
}

// The match is dropped before the pictures are released, and the widgets are removed last.
void CCardGameScreen::Leave() {
    match_.reset();
    ReleasePictures();
    CloseModal();
    RemoveAllWidgets();
    keepOnStack = 0;
}

// Opens the message bar as a modal and redraws at once, without waiting for the next tick.
void CCardGameScreen::ShowMessage(const char* text, u32 buttons) {
    ShowMessageText(game, &messageView, text, buttons, &messageBar, this);
    OpenModal(&messageBar);
    Draw();
}

void CCardGameScreen::ShowCard(const CCardDef* card, u32 count) {
    if (card == nullptr) return;
    cardText.Show(card->name, FormatCardText(*card, count).c_str());
}

void CCardGameScreen::Finish() {
    // The finished_ guard makes settling happen once, even though both OnTick and the give-up
    // answer can call this.
    if (finished_ || !match_) return;
    finished_ = true;
    asking_ = false;
    // Closes a give-up prompt that may still be open before the end message replaces it.
    CloseModal();
    INpcCustomer* customer = host_.GetCustomer();
    u32 gold = customer ? customer->GetGold() : 0;
    // Read before Settle, so a game given up or refused counts as not played unless the duel
    // itself is over.
    const bool played = match_->Duel().IsOver();
    endText_.Assign(match_->Settle(gold).c_str());
    if (customer) customer->SetGold(gold);
    // A game played to its end took an hour; a refused bet took none.
    if (played)
        if (CScriptContext* context = host_.GetScriptContext())
            if (IScriptWorld* world = context->GetWorld()) world->AdvanceClock(0, 1, 0);
    Refresh();
    ShowMessage(endText_.GetText(), CButtonBar::kOk);
    // It comes as the last card lands: keys pressed while the cards flew must not pass it by unread.
    messageBar.keysWaitForReading = true;
}

// Copies the duel into the widgets for both sides, then marks the whole form for redraw, because
// cards may have moved anywhere.
void CCardGameScreen::Refresh() {
    if (!match_) return;
    const CCardDuel& duel = match_->Duel();
    const std::vector<CCardFlight>& flights = match_->Flights();
    for (u32 side = 0; side < 2; ++side) {
        const CCardSide& s = duel.Side(side);
        std::array<CCardPlace, kCardHandSize>& hand = side == kCardPlayer ? playerHand : opponentHand;
        for (u32 i = 0; i < kCardHandSize; ++i) {
            CCardPlace& place = hand[i];
            CCardPoint at = home_[side][i];
            const CCardFlight* flight = nullptr;
            // When several flights belong to the same slot, the last one in the list decides.
            for (const CCardFlight& f : flights)
                if (f.owner == side && f.slot == i) flight = &f;
            place.card = s.hand[i];
            place.picture = CardPicture(s.hand[i]);
            place.back = Loaded(kClassPicture + s.cls);
            // The opponent's cards lie face down until one is chosen and flies to the table.
            place.faceDown = side == kCardOpponent && !(flight != nullptr && flight->play);
            // Only the player's own chosen card is lifted, and never while it is flying.
            place.selected = side == kCardPlayer && match_->Selection() == static_cast<i32>(i) && !flight;
            if (place.selected) at.y -= raise_;
            // A flight still waiting (delay > 0) keeps the card at home; it stays hidden below
            // until the flight starts moving.
            if (flight != nullptr) at = flight->delay > 0 ? at : flight->Position();
            place.x = static_cast<u16>(at.x);
            place.y = static_cast<u16>(at.y);
            // A dealt card waiting for its turn to fly is still on the pile.
            place.Show(flight == nullptr || flight->delay == 0 ? 1 : 0);
        }
        std::array<CCardMarkerPlace, kCardMarkerSlots>& markers =
            side == kCardPlayer ? playerMarkers : opponentMarkers;
        for (u32 i = 0; i < kCardMarkerSlots; ++i) {
            markers[i].card = s.markers[i].card;
            markers[i].picture = CardPicture(s.markers[i].card);
            markers[i].count = s.markers[i].count;
            markers[i].flash = s.markers[i].flash;
        }
        CCardPile& pile = side == kCardPlayer ? playerPile : opponentPile;
        pile.picture = Loaded(kClassPicture + s.cls);
        pile.left = s.deck.Count();
        (side == kCardPlayer ? playerPortrait : opponentPortrait).flash = s.hitFlash;
        CStr hp;
        // Negative hp is shown as 0, because casting it to u32 would otherwise wrap to a huge
        // number.
        hp.Format("hp: %u/%u", static_cast<u32>(s.hp < 0 ? 0 : s.hp), static_cast<u32>(s.maxHp < 0 ? 0 : s.maxHp));
        ToNumberGlyphs(hp);
        CTextLabel& label = side == kCardPlayer ? playerHp : opponentHp;
        label.SetText(hp.GetText());
        label.Layout();
    }
    table.card = duel.TableCard();
    table.picture = CardPicture(duel.TableCard());
    flags |= kFormRedrawAll;
    Draw();
}

u32 CCardGameScreen::OnTick(u32 tick) {
    // The match does not advance while the give-up question is open or after the end, so the duel
    // pauses during the prompt.
    if (!match_ || finished_ || asking_) return CForm::OnTick(tick);
    const bool ran = match_->Tick(Now());
    // The end is checked even when Tick ran nothing, so a finished match settles on the first tick
    // after it ends.
    if (match_->IsOver()) {
        Finish();
        return 0;
    }
    if (!ran) return 0;
    Refresh();
    return CForm::OnTick(tick);
}

// The card text changes only when a card becomes selected; an ignored tap does not redraw.
void CCardGameScreen::TapHand(u32 slot) {
    const CCardMatch::TapResult result = match_->TapHandSlot(slot);
    if (result == CCardMatch::kTapSelected) ShowCard(match_->Duel().Side(kCardPlayer).hand[slot], kNoCardValue);
    if (result != CCardMatch::kTapIgnored) Refresh();
}

void CCardGameScreen::TapMarker(u32 side, u32 slot) {
    // Markers of either side can be read, but only on the player's turn; reading one clears the
    // hand selection.
    if (match_->Duel().GetTurn() != CCardDuel::kPlayerTurn) return;
    match_->ClearSelection();
    const CCardMarker& marker = match_->Duel().Side(side).markers[slot];
    if (marker.card != nullptr) ShowCard(marker.card, static_cast<u32>(marker.count < 0 ? 0 : marker.count));
    Refresh();
}

u32 CCardGameScreen::OnCommand(u32 command) {
    if (!match_) return 0;
    // Once finished, only the end message's Ok does anything, and it leaves the screen.
    if (finished_) {
        if (command != kEndOk) return 0;
        CloseModal();
        return kScreenBack;
    }
    // Commands are ignored while the match is busy, so the give-up prompt cannot open mid-flight.
    if (match_->IsBusy()) return 0;
    if (asking_) {
        asking_ = false;
        CloseModal();
        // Any answer other than yes closes the prompt and resumes the game.
        if (command == kGiveUpYes) {
            match_->GiveUp();
            Finish();
            return 0;
        }
        ResetInputGuard();
        Refresh();
        return 0;
    }
    if (command == kGiveUp) {
        PlayInterfaceSound(game, 0, 10);
        asking_ = true;
        ShowMessage("Do you want to give up?", CButtonBar::kYes | CButtonBar::kNo);
        return 0;
    }
    // A tap on an empty table does nothing, not even a sound.
    if (command == kTable) {
        if (const CCardDef* card = match_->Duel().TableCard()) {
            PlayNamed("bsnd_cardselect");
            match_->ClearSelection();
            ShowCard(card, kNoCardValue);
            Refresh();
        }
        return 0;
    }
    for (u32 i = 0; i < kCardHandSize; ++i)
        if (command == kPlayerHand[i]) {
            PlayNamed("bsnd_cardselect");
            TapHand(i);
            return 0;
        }
    for (u32 i = 0; i < kCardMarkerSlots; ++i) {
        if (command == kPlayerMarkers[i] || command == kOpponentMarkers[i]) {
            PlayNamed("bsnd_cardselect");
            TapMarker(command == kPlayerMarkers[i] ? kCardPlayer : kCardOpponent, i);
            return 0;
        }
    }
    return 0;
}

// side & 1u keeps the index at 0 or 1 for any side the match passes.
CCardPoint CCardGameScreen::DrawPilePosition(u32 side) { return pileHome_[side & 1u]; }

CCardPoint CCardGameScreen::HandSlotPosition(u32 side, u32 slot) {
    // A slot out of range gives a default point instead of reading past home_.
    return slot < kCardHandSize ? home_[side & 1u][slot] : CCardPoint{};
}

CCardPoint CCardGameScreen::TablePosition() { return tableHome_; }

void CCardGameScreen::OnFlightStarted(const CCardFlight&) { PlayNamed("bsnd_card"); }

void CCardGameScreen::OnOpponentChose(u32 slot) {
    if (slot < kCardHandSize) ShowCard(match_->Duel().Side(kCardOpponent).hand[slot], kNoCardValue);
}

void CCardGameScreen::OnCardHit(u32) { PlayNamed("bsnd_carddamage"); }
