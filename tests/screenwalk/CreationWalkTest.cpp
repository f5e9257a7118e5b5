// A new game from the menu as a player starts one: the intro pages, then character creation with
// the name keyboard, every race, every class, every skill and the faces, and the game that begins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/Game.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/frontend/PagesScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ScreenIds.h"

namespace {

using screenwalk::ScreenWalk;

// Each dialog is first walked through and left with Cancel inside walk.Dialog, then opened again
// and closed with a real choice, so only the second pass changes the character.
TEST(ScreenWalk, CharacterCreation) {
    ScreenWalk walk("character creation");
    CCreatePlayerScreen* creation = walk.StartCreation();
    ASSERT_NE(creation, nullptr);
    walk.Look("character creation");

    // The name keyboard: shift, letters, a space and delete; Cancel keeps the name, OK takes the new.
    CTextEntryDialog& keyboard = creation->textDialog;
    // Each character is matched to the first shown key whose KeyChar equals it with bit 0x20 set:
    // 'D' (0x44) becomes 'd' (0x64) and a space (0x20) stays a space; a character no shown key
    // gives is skipped without a failure.
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            for (u32 k = 0; k < CTextEntryDialog::kKeyCount; ++k)
                if (CTextEntryDialog::KeyChar(CTextEntryDialog::KeyCommand(k)) == (*c | 0x20) &&
                    keyboard.keys[k].IsShown()) {
                    walk.TapWidget(keyboard.keys[k]);
                    break;
                }
    };
    walk.Dialog(
        "creation: the name keyboard", [&] { walk.TapWidget(creation->renameButton); },
        [&] { walk.TapWidget(keyboard.cancelButton); },
        [&] {
            // Every key whose command is delete is tapped eight times, before anything is typed.
            for (u32 k = 0; k < CTextEntryDialog::kKeyCount; ++k)
                if (CTextEntryDialog::KeyCommand(k) == CTextEntryDialog::kDeleteKey) {
                    for (int i = 0; i < 8; ++i) walk.TapWidget(keyboard.keys[k]);
                }
            walk.Look("name keyboard: emptied, capitals");
            type("ash wand");
            walk.Look("name keyboard: two words typed");
            // Each shift key is tapped twice in a row; the screen after that second tap is the one
            // looked at as caps lock.
            for (u32 k = 0; k < CTextEntryDialog::kKeyCount; ++k)
                if (CTextEntryDialog::KeyCommand(k) == CTextEntryDialog::kShiftKey) {
                    walk.TapWidget(keyboard.keys[k]);
                    walk.TapWidget(keyboard.keys[k]);
                }
            walk.Look("name keyboard: caps lock");
        });
    // The tick after opening lets the keyboard come up before "d" is typed, and OK rather than
    // Cancel is what makes the rename stick.
    walk.TapWidget(creation->renameButton);
    walk.Tick(30);
    type("d");
    walk.TapWidget(keyboard.okButton);
    walk.Look("character creation: renamed");

    // Every race, as the race dialog shows it.
    CRaceDialog& races = creation->raceDialog;
    walk.Dialog(
        "creation: the race dialog", [&] { walk.TapWidget(creation->changeRaceButton); },
        [&] { walk.TapWidget(races.cancelButton); },
        [&] {
            // The rows run from 0 to GetCount() - 1, each tapped before its look, so the look
            // names the row just chosen; an empty list gives no looks at all.
            for (i32 row = 0; row < races.list.GetCount(); ++row) {
                walk.TapRow(races.list, row);
                walk.Look(std::string("race dialog: ") + races.list.GetItem(row)->label.GetText());
            }
        });
    walk.TapWidget(creation->changeRaceButton);
    walk.Tick(30);
    // Row 0 is chosen and taken with OK, so the race set here is whichever the list shows first.
    walk.TapRow(races.list, 0);
    walk.TapWidget(races.okButton);
    walk.Look("character creation: another race");

    // Every class.
    CClassDialog& classes = creation->classDialog;
    walk.Dialog(
        "creation: the class dialog", [&] { walk.TapWidget(creation->selectClassButton); },
        [&] { walk.TapWidget(classes.cancelButton); },
        [&] {
            for (i32 row = 0; row < classes.list.GetCount(); ++row) {
                walk.TapRow(classes.list, row);
                walk.Look(std::string("class dialog: ") + classes.list.GetItem(row)->label.GetText());
            }
        });

    // Every skill with its description.
    CSkillDialog& skills = creation->skillDialog;
    walk.Dialog(
        "creation: the skill dialog", [&] { walk.TapWidget(creation->skillLinks[0]); },
        [&] { walk.TapWidget(skills.cancelButton); },
        [&] {
            // Only links 1 to 20 are visited and hidden ones are skipped, so link 0 is never
            // tapped here.
            for (int s = 1; s <= 20; ++s) {
                if (!skills.links[s].IsShown()) continue;
                walk.TapWidget(skills.links[s]);
                walk.Look(std::string("skill dialog: ") + skills.links[s].text.GetText());
            }
        });
    // The dialog reopened from the third skill link takes link 20 with OK without checking that it
    // is shown.
    walk.TapWidget(creation->skillLinks[2]);
    walk.Tick(30);
    walk.TapWidget(skills.links[20]);
    walk.TapWidget(skills.okButton);

    // The faces and the genders.
    walk.TapWidget(creation->nextFace);
    walk.TapWidget(creation->nextFace);
    walk.TapWidget(creation->femaleLink);
    walk.Look("character creation: another face, female");

    // OK: the game begins in the view.
    walk.TapWidget(creation->okButton);
    // Up to 3000 ticks are given for the game screen to come; SettleView then runs before the
    // first view is looked at.
    ASSERT_TRUE(walk.TickUntilScreen(kScreenGame, 3000));
    walk.SettleView();
    walk.Look("the new game's first view");

    walk.Finish();
}

}  // namespace
