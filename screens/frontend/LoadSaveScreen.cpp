#include "screens/frontend/LoadSaveScreen.h"

#include <algorithm>
#include <string>

#include "data/SaveGameManager.h"
#include "display/SystemText.h"
#include "screens/ScreenHost.h"
#include "screens/frontend/FrontendWidgets.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"

namespace {

constexpr u32 kTitle = 19;
constexpr u32 kSlotBoxes[CLoadSaveScreen::kSlots] = {2, 3, 4, 5};
constexpr u32 kLightColour = 0xC8C8C8;
constexpr u32 kDarkColour = 0x161616;
constexpr u32 kDisabledColour = 0x707070;  // a button's text when it cannot be pressed
// Inside a slot's box: the picture at the left, the two lines of text beside it.
constexpr i32 kInset = 4;
constexpr i32 kTextGap = 12;

}  // namespace

CLoadSaveScreen::CLoadSaveScreen(CScreenHost& shell) : shell_(shell) {}

CLoadSaveScreen::~CLoadSaveScreen() = default;

void CLoadSaveScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    mode = a == kModeLoad ? kModeLoad : kModeSave;
    selected = -1;
    promptState = kNoPrompt;
    promptBar.Attach(game);
    for (u32 i = 0; i < kSlots; ++i) {
        infos[i] = shell_.GetSaveGames().List(i + 1);
        known[i] = Shown(i);
    }

    RemoveAllWidgets();
    GetLayoutSize(game, kLayoutGroup, width, height);
    background = game ? game->GetInterfacePicture(kPictureScreenBackground) : nullptr;
    drawBackground = 1;
    PlaceLabel(*this, title, kLayoutGroup, kTitle, mode == kModeLoad ? "Load a game" : "Save a game",
               CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 2, kLightColour);
    title.backgroundColour = kDarkColour;
    for (u32 i = 0; i < kSlots; ++i) {
        if (!PlaceWidget(*this, boxes[i], kLayoutGroup, kSlotBoxes[i])) continue;
        const CColorBox& box = boxes[i];
        thumbnails[i].Attach(this);
        const i32 pictureY = box.y + std::max<i32>(kInset, (box.h - savegame::kThumbnailHeight) / 2);
        thumbnails[i].SetRect(static_cast<u16>(box.x + kInset), static_cast<u16>(pictureY),
                              savegame::kThumbnailWidth, savegame::kThumbnailHeight);
        AddWidget(&thumbnails[i]);
        labels[i].Attach(this);
        const i32 textX = box.x + kInset + savegame::kThumbnailWidth + kTextGap;
        labels[i].SetRect(static_cast<u16>(textX), static_cast<u16>(box.y + kInset),
                          static_cast<u16>(std::max<i32>(0, box.x + box.w - kInset - textX)),
                          static_cast<u16>(std::max<i32>(0, box.h - 2 * kInset)));
        labels[i].alignment = CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle;
        labels[i].font = 1;
        AddWidget(&labels[i]);
        ShowSlot(i);
    }
    struct ButtonPlace {
        CBitmapButton& button;
        u32 command;
        const char* text;
    } buttons[] = {{loadSaveButton, kCommandLoadSave, mode == kModeLoad ? "Load" : "Save"},
                   {deleteButton, kCommandDelete, "Delete"},
                   {backButton, kCommandBack, "Back"}};
    for (ButtonPlace& place : buttons) {
        if (!PlaceWidget(*this, place.button, kLayoutGroup, place.command)) continue;
        place.button.SetFramedText(StandardButtonFrames(game, true), StandardButtonFrames(game, false),
                                   place.text, place.command, 1, kDarkColour, kDarkColour, kDisabledColour,
                                   kDisabledColour, 0);
    }
    SelectSlot(-1);
    flags |= kFormRedrawAll;
    Draw();
    ResetInputGuard();
}

void CLoadSaveScreen::Leave() {
    for (auto& info : infos) {
        if (info) info->Release();
        info.reset();
    }
    for (CPictureView& view : thumbnails) view.SetRawPicture(nullptr, 0, 0);
    if (modalChild) CloseModal();
    RemoveAllWidgets();
    CScreen::Leave();
}

void CLoadSaveScreen::ShowSlot(u32 i) {
    if (i >= kSlots) return;
    if (!infos[i]) {
        thumbnails[i].SetRawPicture(nullptr, 0, 0);
        thumbnails[i].Show(0);
        labels[i].SetText("- empty -");
        return;
    }
    const CSavedGameInfo& info = *infos[i];
    if (info.damaged) {
        thumbnails[i].SetRawPicture(nullptr, 0, 0);
        thumbnails[i].Show(0);
        labels[i].SetText("- damaged -");
        return;
    }
    thumbnails[i].Show(1);
    thumbnails[i].SetRawPicture(info.thumbnail.data(), info.width, info.height);
    const std::string text = info.mapName + "\r" + info.dayAndTime;
    labels[i].SetText(text.c_str());
}

bool CLoadSaveScreen::SlotLoadable(u32 i) const { return SlotHoldsGame(i) && !infos[i]->damaged; }

CLoadSaveScreen::ShownFile CLoadSaveScreen::Shown(u32 i) const {
    ShownFile shown;
    if (!SlotHoldsGame(i)) return shown;
    shown.holds = true;
    shown.loadable = !infos[i]->damaged;
    shown.fingerprint = infos[i]->fingerprint;
    return shown;
}

void CLoadSaveScreen::SelectSlot(i32 i) {
    selected = i >= 0 && i < static_cast<i32>(kSlots) ? i : -1;
    for (u32 s = 0; s < kSlots; ++s) {
        const bool lit = static_cast<i32>(s) == selected;
        boxes[s].colour = lit ? kLightColour : 0;
        labels[s].textColour = lit ? kDarkColour : kLightColour;
        labels[s].backgroundColour = lit ? kLightColour : 0;
        thumbnails[s].backgroundColour = 0;
    }
    const bool chosen = selected >= 0;
    const bool holds = chosen && SlotHoldsGame(static_cast<u32>(selected));
    const bool loadable = chosen && SlotLoadable(static_cast<u32>(selected));
    loadSaveButton.EnablePen(chosen && (mode == kModeSave || loadable) ? 1 : 0);
    deleteButton.EnablePen(holds ? 1 : 0);
    flags |= kFormRedrawAll;
}

u32 CLoadSaveScreen::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    // The same guard as the base: nothing in the tick the screen opened in, nothing before a pen-down.
    const bool guarded = game == nullptr || game->GetTickCounter() == guardTick;
    if (modalChild == nullptr && down != 0 && moving == 0 && !guarded) {
        for (u32 s = 0; s < kSlots; ++s) {
            const CColorBox& box = boxes[s];
            if (box.w != 0 && px >= box.x && py >= box.y && px < box.x + box.w && py < box.y + box.h) {
                PlayInterfaceSound(game, 0, 10);
                // Another copy of the game may have saved into the slot or emptied it since the list
                // was shown: the row and the buttons show what is there now.
                ListSlot(s);
                SelectSlot(static_cast<i32>(s));
                Redraw();
                break;
            }
        }
    }
    return CScreen::OnPen(px, py, down, moving);
}

u32 CLoadSaveScreen::OnKey(u32 key) {
    // Escape leaves the screen as the back button does (a shown prompt takes the key itself).
    if (modalChild == nullptr && key == kCommandCancel) return OnCommand(kCommandBack);
    return CScreen::OnKey(key);
}

void CLoadSaveScreen::ShowMessage(const char* text, u32 buttons, u32 state) {
    promptState = state;
    message = text;
    ShowMessageText(game, &promptView, text, buttons, &promptBar, this);
    OpenModal(&promptBar);
}

void CLoadSaveScreen::Redraw() {
    flags |= kFormRedrawAll;
    Draw();
}

void CLoadSaveScreen::ListSlot(u32 i) {
    if (infos[i]) infos[i]->Release();
    infos[i] = shell_.GetSaveGames().List(i + 1);
    ShowSlot(i);
}

CLoadSaveScreen::ShownFile CLoadSaveScreen::ListSelected() {
    const u32 i = static_cast<u32>(selected);
    ListSlot(i);
    SelectSlot(selected);
    return Shown(i);
}

void CLoadSaveScreen::Ask(u32 state, bool since) {
    const u32 i = static_cast<u32>(selected);
    asked = Shown(i);
    known[i] = asked;
    std::string question;
    // A file there now that reads as no saved game was damaged, not saved: the words say so.
    if (since && asked.holds && !asked.loadable && state != kChangedPrompt)
        question = std::string("The saved game here has been damaged since the list was shown. Do you want to ") +
                   (state == kOverwritePrompt ? "overwrite" : "physically remove") + " it?";
    else if (since || state == kChangedPrompt)
        question = std::string("Another game has been saved here since the list was shown. Do you want to ") +
                   (state == kOverwritePrompt ? "overwrite"
                    : state == kDeletePrompt  ? "physically remove"
                                              : "load") +
                   " it?";
    else
        question = state == kOverwritePrompt ? "Do you want to overwrite this saved game?"
                                             : "Do you want to physically remove this saved game?";
    ShowMessage(question.c_str(), CButtonBar::kYes | CButtonBar::kNo, state);
}

void CLoadSaveScreen::SaveSelected() {
    const u32 slot = static_cast<u32>(selected);
    // The slot's old saved game stays on the disk until the new one is complete; so does its entry here.
    const int saved = shell_.GetSaveGames().Save(slot + 1);
    ListSlot(slot);
    known[slot] = Shown(slot);
    SelectSlot(selected);
    // The folder goes on a line of its own: a path has no blank where the box could wrap it.
    if (saved)
        ShowMessage("Game saved.", CButtonBar::kOk, kSavedNotice);
    else
        ShowMessage(FontTextFromSystem("The game could not be saved in\r" + shell_.GetSaveGames().Folder() +
                                       ":\r" + shell_.GetSaveGames().LastError() + ".")
                        .c_str(),
                    CButtonBar::kOk, kFailedNotice);
}

void CLoadSaveScreen::DeleteSelected() {
    const u32 slot = static_cast<u32>(selected);
    const int removed = shell_.GetSaveGames().Delete(slot + 1);
    ListSlot(slot);
    known[slot] = Shown(slot);
    SelectSlot(selected);
    if (removed)
        ShowMessage("The saved game has been removed.", CButtonBar::kOk, kRemovedNotice);
    else
        ShowMessage(
            FontTextFromSystem("The saved game could not be removed from\r" + shell_.GetSaveGames().Folder() +
                               ":\r" + shell_.GetSaveGames().LastError() + ".")
                .c_str(),
            CButtonBar::kOk, kFailedNotice);
}

u32 CLoadSaveScreen::LoadSelected() {
    CSaveGameManager& saves = shell_.GetSaveGames();
    // The saved game is read and checked whole before anything of the running game goes, so a load that
    // fails leaves this screen and the game behind it as they were.
    const u32 slot = static_cast<u32>(selected) + 1;
    if (!saves.Load(slot, nullptr)) {
        const std::string why =
            saves.LastError().empty() ? std::string("it cannot be read") : saves.LastError();
        // The slot shows what lies there now (a file gone or damaged since the screen opened).
        ListSlot(slot - 1);
        known[slot - 1] = Shown(slot - 1);
        SelectSlot(selected);
        ShowMessage(FontTextFromSystem("The game could not be loaded from\r" + saves.SlotPath(slot) +
                                       ".pdb:\r" + why + ".")
                        .c_str(),
                    CButtonBar::kOk, kFailedNotice);
        Redraw();
        return kScreenStay;
    }
    if (CGameScreen* view = shell_.GetGameScreen()) view->StopMusic();
    shell_.PopAllScreens();
    // The game view goes on at the saved place (first entry word 0), not at a new game's start.
    entryA = entryB = entryC = entryD = 0;
    keepOnStack = 0;
    return kScreenGame;
}

u32 CLoadSaveScreen::OnCommand(u32 command) {
    if (promptState != kNoPrompt) {
        const u32 state = promptState;
        promptState = kNoPrompt;
        CloseModal();
        const bool asking = state == kChangedPrompt || state == kOverwritePrompt || state == kDeletePrompt;
        if (asking && command == CButtonBar::kYes) {
            // The other copy may have saved into the slot again while the question was shown: a game
            // the player was not asked about is asked about first. A slot emptied meanwhile has
            // nothing to remove or write over; a load from it fails and says so.
            const ShownFile now = ListSelected();
            if (now.holds && !now.SameFile(asked) && (state != kChangedPrompt || now.loadable))
                Ask(state, true);
            else if (state == kChangedPrompt)
                return LoadSelected();
            else if (state == kOverwritePrompt)
                SaveSelected();
            else if (now.holds)
                DeleteSelected();
        } else if (state == kSavedNotice) {
            return kScreenBack;
        }
        Redraw();
        return kScreenStay;
    }
    switch (command) {
    case kCommandLoadSave:
        if (selected < 0) return kScreenStay;
        if (mode == kModeLoad) {
            const u32 i = static_cast<u32>(selected);
            if (!SlotHoldsGame(i)) return kScreenStay;
            // Another copy of the game on the same folder may have saved into the slot since the
            // player saw the game there: that game is not the one the player chose, and the player is
            // asked, the slot shown as it is now. A slot emptied or damaged since fails to load; one
            // that showed no game to load loads what it shows now.
            const ShownFile before = known[i];
            const ShownFile now = ListSelected();
            if (!now.loadable || !before.loadable || now.SameFile(before)) return LoadSelected();
            Ask(kChangedPrompt, true);
            break;
        }
        // Another copy of the game on the same folder may have saved into the slot since the screen
        // listed it: a saved game there now is not written over unasked.
        {
            const ShownFile before = known[static_cast<u32>(selected)];
            const ShownFile now = ListSelected();
            if (now.holds)
                Ask(kOverwritePrompt, !now.SameFile(before));
            else
                SaveSelected();
        }
        break;
    case kCommandDelete: {
        if (selected < 0 || !SlotHoldsGame(static_cast<u32>(selected))) return kScreenStay;
        // As for the other buttons: the game removed is the one the player is asked about, and a slot
        // emptied since has nothing to ask about.
        const ShownFile before = known[static_cast<u32>(selected)];
        const ShownFile now = ListSelected();
        if (!now.holds) break;
        PlayInterfaceSound(game, 1, 10);
        Ask(kDeletePrompt, !now.SameFile(before));
        break;
    }
    case kCommandBack: PlayInterfaceSound(game, 1, 10); return kScreenBack;
    default: return kScreenStay;
    }
    Redraw();
    return kScreenStay;
}
