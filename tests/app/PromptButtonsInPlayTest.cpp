// The game view's prompts answered with the mouse as a player clicks in the window: the press and the
// release come as the window's own events, at the middle and at the edges of a button (the pen's
// coordinates are rounded down to even numbers on the way), tapped at once or held while the frame's
// timer runs and repeats the held pen over the 3D view the prompts stand on. Each answer closes its
// prompt and does what the button says, and the prompt does not come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/LockPickDialog.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ButtonBar.h"
#include "ui/Buttons.h"
#include "world/GameScreen.h"
#include "world/MapInteractions.h"
#include "world/Player.h"

namespace {

using testing_support::PanelPlayRig;

constexpr i32 kWest = 90, kEast = 270;

// Where on a button a click lands: the pen's coordinates are even, so the first column and row a
// click can reach is the first even one inside.
struct ClickSpot {
    const char* name;
    int xPart, yPart;  // 0 the first reachable pixel, 1 the middle, 2 the last pixel
};
constexpr ClickSpot kSpots[] = {{"middle", 1, 1}, {"top left", 0, 0}, {"bottom right", 2, 2}};

i32 SpotCoordinate(i32 start, i32 length, int part) {
    if (part == 1) return start + length / 2;
    if (part == 2) return start + length - 1;
    return start + (start & 1);
}

struct PromptRig : PanelPlayRig {
    bool InMap(const char* name, i32 x, i32 y, i32 facing) {
        CWorld* world = Game()->worlds->Current();
        CMapSection* map = world ? world->FindSectionByName(name) : nullptr;
        if (!map) return false;
        View()->EnterMapAt(world, map, x, y, 0);
        SettleView();
        Calm();
        PlaceAt(x, y, facing);
        return View()->section == map;
    }
};

struct PromptCase {
    const char* what;
    u32 mode;    // the view's screen mode while the prompt shows
    u32 answer;  // the button clicked
    // Brings the prompt up; false when it could not.
    bool (*open)(PromptRig&);
    // What the answer did, checked after the view settled.
    void (*check)(PromptRig&);
};

bool OpenLadderPrompt(PromptRig& rig) {
    if (!rig.InMap("base_cellar", 3, 32, kWest)) return false;
    rig.Key(38);  // onto the ladder
    rig.SettleView();
    return true;
}

// The old well's ladder in the well room, behind the trapped door.
bool OpenWellLadderPrompt(PromptRig& rig) {
    if (!rig.InMap("base_cellar", 2, 2, testing_support::kNorth)) return false;
    rig.Key(38);
    rig.SettleView();
    return true;
}

bool OpenDoorPrompt(PromptRig& rig) {
    if (rig.Player().CountItems("base_key_lockpickbeginner") == 0 && !rig.Give("base_key_lockpickbeginner"))
        return false;
    if (!rig.InMap("base_crypt", 17, 27, testing_support::kNorth)) return false;
    rig.Use();
    rig.SettleView();
    return true;
}

bool OpenRestPrompt(PromptRig& rig) {
    for (const char* id : {"base_food_bread", "base_drink_water"})
        if (rig.Player().CountItems(id) == 0 && !rig.Give(id)) return false;
    if (!rig.TapLayoutElement(testing_support::kHudGroup, 547)) return false;  // the rest button
    rig.SettleView();
    return true;
}

bool OpenMessage(PromptRig& rig) {
    rig.View()->PostMessageEvent("A plain message.", 1, nullptr);
    rig.SettleView();
    return true;
}

void StaysInTheCellarBesideTheLadder(PromptRig& rig) {
    EXPECT_STREQ(rig.View()->section->GetName(), "base_cellar");
    EXPECT_EQ(rig.View()->playerX, 3) << "stepped back off the ladder";
    EXPECT_EQ(rig.View()->playerY, 32);
}

void StaysBesideTheWellsLadder(PromptRig& rig) {
    EXPECT_STREQ(rig.View()->section->GetName(), "base_cellar");
    EXPECT_EQ(rig.View()->playerX, 2) << "stepped back off the ladder";
    EXPECT_EQ(rig.View()->playerY, 2);
}

void ClimbsDownIntoTheCrypt(PromptRig& rig) {
    for (int i = 0; i < 200 && std::string(rig.View()->section->GetName()) == "base_cellar"; ++i) rig.Tick(30);
    rig.SettleView();
    EXPECT_STREQ(rig.View()->section->GetName(), "base_crypt");
}

void PickingOpens(PromptRig& rig) { EXPECT_EQ(rig.View()->screenMode, CGameScreen::kModeLockPick); }

void NothingMore(PromptRig&) {}

const PromptCase kCases[] = {
    {"the ladder's prompt, No", CGameScreen::kModeMapPrompt, CButtonBar::kNo, OpenLadderPrompt,
     StaysInTheCellarBesideTheLadder},
    {"the well's ladder, No", CGameScreen::kModeMapPrompt, CButtonBar::kNo, OpenWellLadderPrompt,
     StaysBesideTheWellsLadder},
    {"the ladder's prompt, Yes", CGameScreen::kModeMapPrompt, CButtonBar::kYes, OpenLadderPrompt,
     ClimbsDownIntoTheCrypt},
    {"the door prompt, Cancel", CGameScreen::kModeDoorPrompt, CButtonBar::kCancel, OpenDoorPrompt, NothingMore},
    {"the door prompt, Pick", CGameScreen::kModeDoorPrompt, CMapInteractions::kPick, OpenDoorPrompt,
     PickingOpens},
    {"the rest prompt, No", CGameScreen::kModeRestPrompt, CButtonBar::kNo, OpenRestPrompt, NothingMore},
    {"a message, Ok", CGameScreen::kModeMessage, CButtonBar::kOk, OpenMessage, NothingMore},
};

TEST(PromptButtonsInPlay, EveryButtonAnswersAClickAnywhereOnItTappedOrHeld) {
    for (const PromptCase& c : kCases)
        for (const ClickSpot& spot : kSpots)
            for (const u32 holdMs : {0u, 150u}) {
                SCOPED_TRACE(std::string(c.what) + ", " + spot.name + (holdMs ? ", held" : ", tapped"));
                PromptRig rig;
                ASSERT_TRUE(rig.Start());
                // Nothing here looks at the screen (the next test does): the clicks, the timer and
                // the answers run undrawn as they do drawn.
                rig.DrawFrames(false);
                CGameScreen* view = rig.View();
                ASSERT_TRUE(c.open(rig));
                ASSERT_EQ(view->screenMode, c.mode);
                const CTextButton* button = rig.MessageButton(c.answer);
                ASSERT_NE(button, nullptr);
                const i32 x = SpotCoordinate(button->x, button->w, spot.xPart);
                const i32 y = SpotCoordinate(button->y, button->h, spot.yPart);
                rig.HeldClick(x, y, holdMs);
                EXPECT_NE(view->modalChild, &view->messageBar) << "the prompt closed";
                EXPECT_NE(view->screenMode, c.mode);
                for (int i = 0; i < 20; ++i) rig.Tick(30);
                EXPECT_NE(view->screenMode, c.mode) << "the prompt did not come back";
                c.check(rig);
            }
}

// The answer shows in the frame the click itself presents, as an answer by key does: the prompt's
// text is gone from the window before the timer's next tick redraws the view.
TEST(PromptButtonsInPlay, TheFramePresentedByTheClickNoLongerShowsThePrompt) {
    const struct {
        const char* what;
        u32 answer;  // the button clicked; 0: Escape pressed instead
    } answers[] = {{"No clicked", CButtonBar::kNo}, {"Yes clicked", CButtonBar::kYes}, {"Escape", 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        PromptRig rig;
        ASSERT_TRUE(rig.Start());
        CGameScreen* view = rig.View();
        ASSERT_TRUE(OpenLadderPrompt(rig));
        ASSERT_EQ(view->screenMode, CGameScreen::kModeMapPrompt);
        const CTextView* text = view->messageBar.servedView;
        ASSERT_NE(text, nullptr);
        auto shownText = [&] {
            plat::ClientImage shown;
            EXPECT_TRUE(rig.window->ReadClientImage(shown));
            const testing_support::Rgb565Image frame{shown.width, shown.height, shown.pixels};
            return testing_support::Crop(frame, text->x, text->y, static_cast<int>(text->w), static_cast<int>(text->h))
                .pixels;
        };
        const std::vector<uint16_t> prompt = shownText();
        if (a.answer == 0) {
            rig.window->PushKeyDown(27);
            rig.Drain();
        } else {
            const CTextButton* button = rig.MessageButton(a.answer);
            ASSERT_NE(button, nullptr);
            rig.HeldClick(button->x + button->w / 2, button->y + button->h / 2, 0);
        }
        ASSERT_EQ(view->modalChild, nullptr);
        EXPECT_TRUE(shownText() != prompt) << "the window still shows the answered prompt";
    }
}

bool OpenStealPrompt(PromptRig& rig) {
    if (!rig.View()->ChangeMap("base_inn_arrive", 0)) return false;
    rig.SettleView();
    // The card player sits at (9, 11) of the inn facing north: behind his back.
    rig.PlaceAt(9, 12, testing_support::kNorth);
    rig.Use();
    rig.SettleView();
    return true;
}

// The town sign's script greets the player by name.
bool OpenSignsMessage(PromptRig& rig) {
    if (!rig.View()->ChangeMap("base_town_arrive", 0)) return false;
    rig.SettleView();
    rig.Calm();
    const CPlacement* sign = rig.Placement("base_townsign");
    if (!sign) return false;
    rig.PlaceAt(sign->x, sign->y + 1, testing_support::kNorth);
    rig.Use();
    rig.SettleView();
    return true;
}

// Every message box and prompt of the game view stands centred on the 3D view, in each of its sizes:
// none covers the portrait, the gauges or the action buttons beside the view.
TEST(PromptButtonsInPlay, EveryPromptAndMessageStandsCentredOnThe3DView) {
    std::vector<PromptCase> cases(std::begin(kCases), std::end(kCases));
    cases.push_back({"the steal prompt", CGameScreen::kModeStealPrompt, 0, OpenStealPrompt, NothingMore});
    cases.push_back({"the town sign's message", CGameScreen::kModeMessage, 0, OpenSignsMessage, NothingMore});
    for (const u32 size : {0u, 2u})
        for (const PromptCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", view size " + std::to_string(size));
            PromptRig rig;
            ASSERT_TRUE(rig.Start());
            rig.DrawFrames(false);
            CGameScreen* view = rig.View();
            rig.Game()->settings.ViewSize = size;
            view->Resume();
            rig.Tick(30);
            ASSERT_TRUE(c.open(rig));
            ASSERT_EQ(view->screenMode, c.mode);
            ASSERT_EQ(view->modalChild, &view->messageBar);
            const CButtonBar& box = view->messageBar;
            const i32 vx = static_cast<i32>(view->viewState.viewX), vy = static_cast<i32>(view->viewState.viewY);
            const i32 vw = static_cast<i32>(view->viewState.viewWidth), vh = static_cast<i32>(view->viewState.viewHeight);
            const i32 bx = static_cast<i32>(box.x), by = static_cast<i32>(box.y);
            const i32 bw = static_cast<i32>(box.width), bh = static_cast<i32>(box.height);
            EXPECT_LE(std::abs((bx + bw / 2) - (vx + vw / 2)), 1) << "box x " << bx << " w " << bw << ", view x " << vx << " w " << vw;
            EXPECT_LE(std::abs((by + bh / 2) - (vy + vh / 2)), 1) << "box y " << by << " h " << bh << ", view y " << vy << " h " << vh;
            EXPECT_GE(bx, vx);
            EXPECT_GE(by, vy);
            EXPECT_LE(bx + bw, vx + vw);
            EXPECT_LE(by + bh, vy + vh);
        }
}

// The door prompt's Pick clicked: the lock-picking dialog it opens, or null.
CLockPickDialog* ClickPick(PromptRig& rig) {
    const CTextButton* pick = rig.View()->screenMode == CGameScreen::kModeDoorPrompt
                                  ? rig.MessageButton(CMapInteractions::kPick)
                                  : nullptr;
    if (!pick) return nullptr;
    rig.HeldClick(pick->x + pick->w / 2, pick->y + pick->h / 2, 0);
    if (rig.View()->screenMode != CGameScreen::kModeLockPick) return nullptr;
    return dynamic_cast<CLockPickDialog*>(rig.View()->modalChild);
}

// The lockpick beside the storeroom's key is there for the crypt's door: a character who chose lock
// picking at creation (16) and carries the beginner's pick has a chance at it.
TEST(PromptButtonsInPlay, TheCryptsDoorIsOneAStartingLockPickerCanPick) {
    PromptRig rig;
    ASSERT_TRUE(rig.Start());
    rig.DrawFrames(false);
    rig.Player().skills[craft::kLockpickSkill] = 16;
    ASSERT_EQ(rig.Player().GetSkillValue(craft::kLockpickSkill), 16);
    ASSERT_TRUE(OpenDoorPrompt(rig));
    CLockPickDialog* dialog = ClickPick(rig);
    ASSERT_NE(dialog, nullptr);
    const std::string chance = dialog->result.text.GetText();
    EXPECT_EQ(chance.rfind("Chance: ", 0), 0u) << chance;
    EXPECT_NE(chance, "Chance: none");
}

// Every try wears the pick, whether or not it can open the lock; a fresh beginner's pick lasts a
// starting lock picker beyond his first try, which is often the one that shows him a lock is beyond
// him (the storeroom's, whose key lies in the vault). A try wears it by 10 to 176: when it held 50,
// the first try broke it nearly every time, and a thief's kit pick was gone before the crypt.
TEST(PromptButtonsInPlay, AFreshBeginnersPickOutlastsItsFirstTry) {
    PromptRig rig;
    ASSERT_TRUE(rig.Start());
    rig.DrawFrames(false);
    CPlayer& player = rig.Player();
    // Without the storeroom's key, the door offers its lock to the pick.
    auto removeAll = [&](const char* id) {
        const CItemType* type = rig.Game()->worldLists->items.FindItemType(id);
        for (size_t i = player.items.size(); i-- > 0;)
            if (player.items[i]->type == type) player.RemoveItem(player.items[i].get());
    };
    removeAll("base_key_gallery");
    for (int skill : {1, 16})
        for (int attempt = 0; attempt < 6; ++attempt) {
            SCOPED_TRACE(testing::Message() << "lock picking " << skill << ", try " << attempt);
            removeAll("base_key_lockpickbeginner");
            CItemInstance* pick = rig.Give("base_key_lockpickbeginner");
            ASSERT_NE(pick, nullptr);
            const u16 fresh = pick->count;
            player.skills[craft::kLockpickSkill] = static_cast<u8>(skill);
            ASSERT_TRUE(rig.InMap("base_cellar", 20, 9, kEast));  // before the storeroom
            rig.Use();
            rig.SettleView();
            CLockPickDialog* dialog = ClickPick(rig);
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->PickCount(), 1);
            rig.SettleView();
            rig.TapWidget(dialog->pickButton);
            ASSERT_EQ(rig.View()->modalChild, dialog) << "the storeroom's lock holds, untrapped";
            EXPECT_LT(pick->count, fresh) << "the try wore the pick";
            EXPECT_EQ(dialog->PickCount(), 1) << "the pick is left to try again";
            rig.TapWidget(dialog->closeButton);
            rig.SettleView();
            ASSERT_EQ(rig.View()->modalChild, nullptr);
        }
}

}  // namespace
