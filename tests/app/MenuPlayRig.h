// A game played through its menu and its load and save screen, as a player reaches them: the menu
// from the game view, its entries chosen with the arrow keys, the slots tapped, the notices read.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screens/frontend/LoadSaveScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "tests/app/NewGameRig.h"
#include "tests/support/ShownText.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"

namespace testing_support {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct MenuPlayRig : NewGameRig {
    CMainMenuScreen* Menu() const {
        return static_cast<CMainMenuScreen*>(Game()->GetScreen(kScreenMainMenu));
    }
    CLoadSaveScreen* Slots() const {
        return static_cast<CLoadSaveScreen*>(Game()->GetScreen(kScreenLoadSave));
    }

    // The menu from the game view (Escape), or the menu already shown.
    bool OpenMenu() {
        if (Current() == View()) {
            Tick();
            Key(27);
        }
        Tick();
        return Current() == Menu();
    }
    std::vector<std::string> MenuEntries() const {
        std::vector<std::string> out;
        for (i32 i = 0; i < Menu()->list.GetCount(); ++i)
            out.push_back(Menu()->list.GetItem(i)->label.GetText());
        return out;
    }
    bool MenuOffers(const char* entry) const {
        for (const std::string& e : MenuEntries())
            if (e == entry) return true;
        return false;
    }
    // The entry chosen with the arrow keys and Enter, as a player does.
    bool Choose(const char* entry) {
        if (!MenuOffers(entry)) return false;
        for (int guard = 0; guard < 20; ++guard) {
            const i32 s = Menu()->list.selection;
            if (s >= 0 && MenuEntries()[static_cast<size_t>(s)] == entry) break;
            Key(40);
        }
        Key(13);
        Tick();
        return true;
    }
    // Every line the menu's prompt shows, joined by blanks.
    std::string MenuPrompt() const { return testing_support::ShownText(Menu()->promptView); }
    // The load and save screen's button on a slot (1..4) after choosing it.
    void PressOnSlot(u32 slot) {
        Tick();
        ASSERT_TRUE(TapLayoutElement(CLoadSaveScreen::kLayoutGroup, 1 + slot));
        ASSERT_TRUE(TapLayoutElement(CLoadSaveScreen::kLayoutGroup, CLoadSaveScreen::kCommandLoadSave));
        Tick();
    }
    // A tap on a slot's row (1..4) alone, as a player chooses it before pressing a button.
    void TapSlotRow(u32 slot) {
        Tick();
        ASSERT_TRUE(TapLayoutElement(CLoadSaveScreen::kLayoutGroup, 1 + slot));
        Tick();
    }
    // One of the load and save screen's buttons, by its command, pressed on the slot chosen before.
    void PressSlotButton(u32 command) {
        Tick();
        ASSERT_TRUE(TapLayoutElement(CLoadSaveScreen::kLayoutGroup, command));
        Tick();
    }
    std::string SlotNotice() const { return Slots()->promptState ? Slots()->message : ""; }
    // "Save Game" from the menu into a slot, answering the overwrite prompt; the notice it ends with.
    std::string SaveFromMenu(u32 slot) {
        if (!OpenMenu() || !Choose("Save Game")) return "no Save Game in the menu";
        PressOnSlot(slot);
        if (Slots()->promptState == CLoadSaveScreen::kOverwritePrompt) Command(CButtonBar::kYes);
        const std::string notice = SlotNotice();
        Command(CButtonBar::kOk);
        // "Game saved." leads back to the menu; after a failure the player goes back himself.
        if (Current() == Slots()) Command(CLoadSaveScreen::kCommandBack);
        Tick();
        return notice;
    }
    // "Load Game" from the menu: the notice of a load that failed ("" when the game view took over).
    std::string LoadFromMenu(u32 slot) {
        if (!OpenMenu() || !Choose("Load Game")) return "no Load Game in the menu";
        PressOnSlot(slot);
        return Current() == View() ? "" : SlotNotice();
    }
    std::string SavePath(u32 slot) const { return Game()->saveGames.SlotPath(slot) + ".pdb"; }
};

}  // namespace testing_support
