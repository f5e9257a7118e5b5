/*
 * Runs the services menu. Enter silences the map and loads the NPC's profile scene and music. It
 * then places the welcome text and one framed button per offered service, and Leave unloads the
 * profile again. OnCommand dispatches on screenState. In kMenu a button either returns another
 * screen's id, opens a member dialog as the modal child in a state of its own, or starts the inn's
 * offer. The next command in that state closes the modal and returns to kMenu. Renting checks
 * disease and gold again, takes the rent, opens the rest dialog and moves the world's clock on
 * eight hours.
 */
#include "screens/npc/ServicesScreen.h"

#include <cstdio>

#include "data/Npc.h"
#include "data/WorldRecords.h"
#include "screens/ScreenHost.h"
#include "screens/npc/NpcHeader.h"
#include "screens/npc/TalkScreen.h"
#include "screens/frontend/FrontendWidgets.h"
#include "script/ScriptContext.h"
#include "ui/Draw.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "display/Video.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetGameData.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"

namespace {

constexpr u32 kWelcome = 110, kProfileScene = 295, kLeave = 301;
constexpr u32 kPlaces[kServicePlaces] = {296, 297, 298, 299, 300};
constexpr u32 kButtonText = 0xc8c8c8;

// In these layout modes the button captions use font 2 instead of 1.
bool LargeFontMode(u32 mode) { return mode == 9 || mode == 10 || mode == 11 || mode == 14 || mode == 15; }

}  // namespace

void CMenuButton::Draw() {
    // The button has no face of its own: its text stands on the screen's background, which must be
    // laid under it again when it changes between pressed and released.
    if (owner) DrawFormBackgroundPart(*owner, x, y, w, h);
    const bool pressed = (state & kWidgetPressed) != 0;
    // Both colours pack into one word for FillRect; the four one-pixel strips below are the
    // frame's top, bottom, left and right.
    const u16 colour = PackColourWord(pressed ? 0xffffff : 0x585858);
    video->FillRect(x, y, w, 1, colour);
    video->FillRect(x, y + h - 1, w, 1, colour);
    video->FillRect(x, y, 1, h, colour);
    video->FillRect(x + w - 1, y, 1, h, colour);
    CBitmapButton::Draw();
}

void CServicesScreen::Attach(CWidgetHost* owner) {
    CScreen::Attach(owner);
    // Cleared here only, not on Enter, so a value set before Enter decides whether the talk
    // screen's flag is cleared and which sound Leave plays.
    doorFlag = 0;
}

// Without an NPC the level is 0, which makes the inn's base rent 0.
u32 CServicesScreen::GetPriceLevel() const { return npc_ ? GetNpcPriceLevel(host_, *npc_) : 0; }

void CServicesScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    screenState = kMenu;
    // The map falls silent: its objects' loops, the rain and its music.
    if (CGameScreen* view = host_.GetGameScreen()) {
        view->StopQueuedSounds(false);
        view->StopMusic();
    }
    // Emptied before ShowProfile, which sets it again only when the profile names music.
    musicName.Assign("");
    sleptFlag = 0;
    if (doorFlag != 0) ClearTalkDoorFlag();
    // The message bar and every member dialog are attached to the game again on each Enter.
    messageBar.Attach(game);
    restDialog.Attach(game);
    repairDialog.Attach(game);
    trainingDialog.Attach(game);
    betDialog.Attach(game);
    // The NPC is looked up from the second entry word.
    npc_ = host_.GetNpcForEntry(b);
    // A missing profile leaves the screen without animation and own music; the menu still works.
    profile_ = npc_ ? host_.FindTalkProfile(npc_->GetTalkProfileId()) : nullptr;

    PlaceNpcHeader(*this, kLayoutGroup, {&columnFrame, &menuFrame, &headerFrame, 555}, portrait, nameLabel, npc_);
    ShowProfile();
    // The box round the welcome text, in the frames' set.
    if (PlaceWidget(*this, welcomeFrame, kLayoutGroup, 132)) {
        welcomeFrame.frameSet = headerFrame.frameSet;
        welcomeFrame.transparent = 1;
        welcomeFrame.sides = 0x0F;
    }
    const char* welcome =
        npc_ && npc_->GetWelcomeText() ? npc_->GetWelcomeText() : "- welcome message not found -";
    PlaceLabel(*this, welcomeLabel, kLayoutGroup, kWelcome, welcome,
               CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1, 0xc8c8c8);

    const u32 font = LargeFontMode(host_.GetLayoutMode()) ? 2 : 1;
    // With no NPC the flags are 0 and only "Talk" is placed.
    buttons = GetServiceButtons(npc_ ? npc_->GetServiceFlags() : 0);
    CRecordHolder* const* pressed = nullptr;  // the buttons draw their own frame
    CRecordHolder* const* normal = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        CBitmapButton& button = menuButtons[i];
        // A missing layout element leaves that button unset but keeps its slot, so buttons[i]
        // still matches kPlaces[i].
        if (!PlaceWidget(*this, button, kLayoutGroup, kPlaces[i])) continue;
        button.SetFramedText(pressed, normal, buttons[i].caption, static_cast<u32>(buttons[i].command), font,
                             kButtonText, 0x161616, 0xffffff, 0x161616, 0);
    }
    // Leave's last argument is kCommandBack, the same command OnKey turns Escape into when no
    // modal is open.
    if (PlaceWidget(*this, leaveButton, kLayoutGroup, kLeave))
        leaveButton.SetFramedText(pressed, normal, "Leave", kServicesLeave, font, kButtonText, 0x161616,
                                  0xffffff, 0x161616, static_cast<u16>(kCommandBack));
    flags |= kFormRedrawAll;
    Draw();
    ResetInputGuard();
}

void CServicesScreen::ShowProfile() {
    // Cleared first so that a second Enter does not append to the previous NPC's frames.
    scene_.frames.clear();
    // Each picture is loaded as a texture, and its frame keeps the name so that ReleaseProfile can
    // find it again; values 0, 1 and 2 are x, y and delay.
    for (const CProfilePicture& p : profile_ ? profile_->pictures : std::vector<CProfilePicture>{}) {
        host_.LoadTexturePicture(p.picture);
        CResourceAnimationFrame frame;
        frame.name.Assign(p.picture ? p.picture : "");
        frame.x = p.values[0];
        frame.y = p.values[1];
        frame.delay = p.values[2];
        scene_.frames.push_back(std::move(frame));
    }
    // Without a profile (or its pictures) the place stays empty rather than black.
    if (!scene_.frames.empty() && PlaceWidget(*this, profileAnimation, kLayoutGroup, kProfileScene))
        profileAnimation.SetAnimation(&scene_);
    // The view's screenMusic points into musicName, so musicName must keep that text for as long
    // as the view uses the pointer.
    if (profile_ && profile_->text && *profile_->text) {
        musicName.Assign(profile_->text);
        if (CGameScreen* view = host_.GetGameScreen()) {
            view->screenMusic = musicName.GetText();
            view->UpdateMusic();
        }
    }
}

void CServicesScreen::ReleaseProfile() {
    profileAnimation.SetAnimation(nullptr);
    // By name: a world closed meanwhile took its pictures with it, and then nothing is found.
    for (const CResourceAnimationFrame& frame : scene_.frames)
        if (CRecordHolder* picture = game ? game->FindTexturePicture(frame.name.GetText()) : nullptr)
            host_.UnloadTexturePicture(picture);
    scene_.frames.clear();
    // The view chooses its own music again when it comes back.
    if (CGameScreen* view = host_.GetGameScreen()) {
        // Pointer comparison: the view is stopped only while it still plays this screen's music,
        // not music it chose since.
        if (view->screenMusic != nullptr && view->screenMusic == musicName.GetText()) {
            view->screenMusic = nullptr;
            view->StopMusic();
        }
    }
    musicName.Assign("");
}

void CServicesScreen::Leave() {
    ReleaseProfile();
    profile_ = nullptr;
    // The screen is no longer kept beneath the talk or shop screen it may have opened.
    keepOnStack = 0;
    RemoveAllWidgets();
}

void CServicesScreen::ClearTalkDoorFlag() {
    if (auto* talk = dynamic_cast<CTalkScreen*>(game ? game->GetScreen(kScreenTalk) : nullptr))
        talk->doorFlag = 0;
}

void CServicesScreen::PlayLeavingSound() {
    if (doorFlag != 0)
        WidgetGameData().PlaySound("bsnd_cdoorclose", 10);
    else
        PlayInterfaceSound(game, 1, 10);
}

void CServicesScreen::ShowMessage(const char* text, u32 flagsOfButtons) {
    ShowMessageText(game, &messageView, text, flagsOfButtons, &messageBar, this);
    // The text goes into the message bar first, and then the bar becomes the modal child.
    OpenModal(&messageBar);
}

void CServicesScreen::DropModal() {
    // The whole screen is redrawn, as the closed modal may have covered any part of it.
    CloseModal();
    flags |= kFormRedrawAll;
    Draw();
    ResetInputGuard();
}

void CServicesScreen::OpenDialog(CForm& dialog, u32 state) {
    screenState = state;
    OpenModal(&dialog);
}

void CServicesScreen::OfferRoom() {
    screenState = kInnMessage;
    // Reset first, so that a disease or lack-of-gold message never accepts Yes.
    roomOffered_ = false;
    INpcCustomer* customer = host_.GetCustomer();
    const u32 gold = customer ? customer->GetGold() : 0;
    // Without a customer the rent is the unadjusted base, five times the price level.
    const u32 rent = customer ? GetInnRent(GetPriceLevel(), *customer) : 5 * GetPriceLevel();
    char text[160];
    // Disease is checked before gold, so a diseased customer never sees the price.
    if (customer && customer->HasSeriousDisease()) {
        ShowMessage("You're seriously diseased - resting would be lethal.", CButtonBar::kOk);
        return;
    }
    if (customer && gold >= rent) {
        std::snprintf(text, sizeof text, "Do you want to rent a room for %u%c?", rent, 9);
        roomOffered_ = true;
        ShowMessage(text, CButtonBar::kYes | CButtonBar::kNo);
        return;
    }
    std::snprintf(text, sizeof text, "You don't have enough money to rent a room (%u%c).", rent, 9);
    ShowMessage(text, CButtonBar::kOk);
}

void CServicesScreen::RentRoom() {
    INpcCustomer* customer = host_.GetCustomer();
    const u32 rent = customer ? GetInnRent(GetPriceLevel(), *customer) : 0;
    // The offer was made earlier; the disease and the gold are checked again at the moment of taking.
    if (!customer || customer->HasSeriousDisease() || !TakeGold(*customer, rent)) {
        // On failure the offer is closed and OfferRoom runs again, which now shows the disease or
        // not-enough-gold message.
        CloseModal();
        OfferRoom();
        return;
    }
    CloseModal();
    if (CGameScreen* view = host_.GetGameScreen()) view->StopMusic();
    screenState = kResting;
    // Open uses parent to have this screen redrawn beneath the dialog, so parent is set before
    // Open; the dialog's close goes to parent->OnCommand and arrives here in kResting.
    restDialog.parent = this;
    restDialog.Open(npc_, customer, host_.GetGameScreen());
    OpenModal(&restDialog);
    restDialog.parent = this;
    if (CScriptContext* context = host_.GetScriptContext())
        if (IScriptWorld* world = context->GetWorld()) world->AdvanceClock(0, 8, 0);
    sleptFlag = 1;
}

u32 CServicesScreen::OnKey(u32 key) {
    // "Leave" answers the down key of the handhelds' pad; a desktop leaves by Escape too.
    if (modalChild == nullptr && key == kCommandCancel) key = kCommandBack;
    return CScreen::OnKey(key);
}

u32 CServicesScreen::OnCommand(u32 command) {
    switch (screenState) {
    case kMenu:
        // Command 1 in the menu drops whatever modal is open and stays in kMenu.
        if (command == 1) {
            DropModal();
            return 0;
        }
        // Every service button plays the action sound except Leave, which plays its own in
        // PlayLeavingSound.
        if (command >= kServicesTalk && command <= kServicesCards && command != kServicesLeave)
            PlayInterfaceSound(game, 0, 10);
        switch (command) {
        case kServicesTalk:
            if (doorFlag != 0) ClearTalkDoorFlag();
            // Talk clears the talk screen's door flag, then shares the entry words and the stack
            // setting with Buy/sell.
            [[fallthrough]];
        case kServicesBuySell:
            // The words go on as (0, the NPC, the creature, the section).
            entryA = 0;
            // Keeps this screen under the talk or shop screen; Leave resets it.
            keepOnStack = 1;
            return command == kServicesTalk ? kScreenTalk : kScreenShop;
        case kServicesSleep: OfferRoom(); return 0;
        case kServicesRepair:
            repairDialog.Open(host_.GetTradeWorld(), GetPriceLevel());
            OpenDialog(repairDialog, kRepairOpen);
            return 0;
        case kServicesEnchant:
            if (!npc_) return 0;
            // With nothing to enchant, the message is shown in kEnchantOpen, so its Ok takes the
            // dialog-closing branch back to the menu.
            if (!CNpcEnchanting::HasCandidates(host_)) {
                screenState = kEnchantOpen;
                ShowMessage("You don't have anything to enchant.", CButtonBar::kOk);
                return 0;
            }
            OpenDialog(enchanting.Open(host_, *npc_, 0), kEnchantOpen);
            return 0;
        case kServicesTraining:
            if (!npc_) return 0;
            trainingDialog.Open(host_.GetTradeWorld(), *npc_);
            OpenDialog(trainingDialog, kTrainingOpen);
            return 0;
        case kServicesCards:
            screenState = kBetOpen;
            // Without an NPC the maximum bet is 0.
            betDialog.Open(npc_ ? npc_->maxBet : 0);
            OpenModal(&betDialog);
            Draw();
            return 0;
        case kServicesLeave:
            PlayLeavingSound();
            // The door flags on both screens are cleared so that the door sound plays only once.
            doorFlag = 0;
            ClearTalkDoorFlag();
            return kScreenBack;
        default: return 0;
        }
    case kRepairOpen:
    case kEnchantOpen:
    case kTrainingOpen:
        // Any command from these dialogs or the enchant message returns to the menu.
        screenState = kMenu;
        DropModal();
        return 0;
    case kInnMessage:
        // Only the offer takes Yes: a refusal shows Ok alone, and a stray Yes must not rent.
        if (command == CButtonBar::kYes && roomOffered_) {
            RentRoom();
        } else if (command == CButtonBar::kOk || command == CButtonBar::kNo) {
            screenState = kMenu;
            DropModal();
        }
        return 0;
    case kResting:
        // Frees the fire's pictures before the modal is dropped; the next rest loads them again.
        restDialog.Close();
        screenState = kMenu;
        DropModal();
        // The menu's own music again after the night.
        if (CGameScreen* view = host_.GetGameScreen(); view && !musicName.IsEmpty()) view->UpdateMusic();
        return 0;
    case kBetOpen: {
        screenState = kMenu;
        // The bet is read before the dialog is dropped.
        const i32 bet = betDialog.Bet();
        DropModal();
        if (command != CBetDialog::kOk) return 0;
        // Returns what StartCardGame returns; its messages go through the message bar in kMenu,
        // whose Ok (command 1) drops it.
        return StartCardGame(*this, host_.GetCustomer(), bet, [this](const char* text) {
            ShowMessage(text, CButtonBar::kOk);
            Draw();
        });
    }
    default: return 0;
    }
}
