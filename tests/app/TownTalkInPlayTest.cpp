// What the town's people say and hand over, played as a new player meets it: a topic asked again goes
// on to its next line, an errand accepted in talk stands in the journal and ends in talk, and the
// enchanter's creature list tells its creatures apart, and a spell book read from the pack has
// something on its first page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/ItemType.h"
#include "data/WorldRecords.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/TalkScreen.h"
#include "tests/app/PanelPlayRig.h"
#include "tests/support/ShownText.h"

namespace {

struct TownTalkRig : testing_support::PanelPlayRig {
    // The talk with the NPC: at once, or through "Talk" of the services menu of one who offers services.
    CTalkScreen* Talk(const char* npc) {
        CScreen* shown = TalkTo(npc);
        if (auto* services = dynamic_cast<CServicesScreen*>(shown); services && TapService(*services, kServicesTalk)) {
            Tick(30);
            shown = Current();
        }
        return dynamic_cast<CTalkScreen*>(shown);
    }
    // The ids of the den's wolves on the stony rise: its placed creatures.
    static std::vector<u8> DenWolves(const CMapSection& rise) {
        std::vector<u8> wolves;
        for (const CMonster& m : rise.monsters)
            if (m.objectId != 0) wolves.push_back(m.id);
        return wolves;
    }
    // Out of the talk, and out of the services menu under it, back to the game view.
    void Leave(CTalkScreen& talk) {
        TapAndSettle(talk.exitLink);
        if (auto* services = dynamic_cast<CServicesScreen*>(Current())) TapAndSettle(services->leaveButton);
        SettleView();
    }
};

bool Says(const std::string& speech, const char* line) { return speech.find(line) != std::string::npos; }

int TimesSaid(const std::string& speech, const std::string& line) {
    int n = 0;
    for (size_t at = speech.find(line); at != std::string::npos; at = speech.find(line, at + 1)) ++n;
    return n;
}

// Each topic of two lines: the first the first time, the second when asked again, then the first
// again; the line the player leaves off at is where the talk takes up again next time.
TEST(TownTalkInPlay, ATopicAskedAgainGoesOnToItsNextLine) {
    TownTalkRig rig;
    ASSERT_TRUE(rig.StartInTown());
    const struct {
        const char* npc;
        const char* topic;
        const char* first;
        const char* second;
    } cases[] = {
        {"Fenn", "The game", "We each draw", "Tap a card"},
        {"Tamsin", "News", "Wolves came down", "Three nights running"},
        {"Hesper", "Rumours", "Maren at the inn", "The boatman"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.npc);
        CTalkScreen* talk = rig.Talk(c.npc);
        ASSERT_NE(talk, nullptr);
        ASSERT_TRUE(rig.TapLink(*talk, c.topic));
        std::string said = rig.Speech(*talk);
        EXPECT_EQ(TimesSaid(said, c.first), 1) << said;
        EXPECT_EQ(TimesSaid(said, c.second), 0) << said;
        ASSERT_TRUE(rig.TapLink(*talk, c.topic));
        said = rig.Speech(*talk);
        EXPECT_EQ(TimesSaid(said, c.first), 1) << said;
        EXPECT_EQ(TimesSaid(said, c.second), 1) << said;
        rig.Leave(*talk);
        ASSERT_EQ(rig.Current(), rig.View());
        talk = rig.Talk(c.npc);
        ASSERT_NE(talk, nullptr);
        ASSERT_TRUE(rig.TapLink(*talk, c.topic));
        said = rig.Speech(*talk);
        EXPECT_EQ(TimesSaid(said, c.first), 1) << said;
        EXPECT_EQ(TimesSaid(said, c.second), 0) << said;
        rig.Leave(*talk);
    }
}

// "I will clear the den." takes the shepherd's errand as every other errand is taken: it is the
// player's quest, and the journal's quest page lists it under its title; "Not today." gives nothing.
TEST(TownTalkInPlay, TheShepherdsErrandAcceptedInTalkStandsInTheJournal) {
    TownTalkRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Player();
    ASSERT_TRUE(player.quests.empty());
    CTalkScreen* talk = rig.Talk("Tamsin");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapLink(*talk, "The wolves"));
    ASSERT_TRUE(rig.TapLink(*talk, "Not today."));
    EXPECT_TRUE(player.quests.empty()) << "declined, the errand is not taken";
    ASSERT_TRUE(rig.TapLink(*talk, "The wolves"));
    ASSERT_TRUE(rig.TapLink(*talk, "I will clear the den."));
    ASSERT_EQ(player.quests.size(), 1u) << rig.Speech(*talk);
    const CQuest* quest = rig.Game()->GetQuests()->FindById(player.quests[0].id.c_str());
    ASSERT_NE(quest, nullptr) << player.quests[0].id;
    EXPECT_TRUE(Says(rig.Speech(*talk), "You have a new quest")) << rig.Speech(*talk);
    // Asked again while the den is not cleared, she says where it is and hands nothing over again.
    ASSERT_TRUE(rig.TapLink(*talk, "The wolves"));
    EXPECT_TRUE(Says(rig.Speech(*talk), "They are still up there")) << rig.Speech(*talk);
    EXPECT_FALSE(rig.Shows(*talk, "I will clear the den."));
    EXPECT_EQ(player.quests.size(), 1u);
    rig.Leave(*talk);
    rig.CloseMessages();

    ASSERT_TRUE(rig.OpenFromPortrait());
    CPanelScreen& panel = *rig.Panel();
    rig.TapWidget(panel.tabs[CPanelScreen::kQuests]);
    ASSERT_EQ(panel.HostedPage(), &panel.quests);
    std::vector<std::string> listed;
    for (i32 i = 0; i < panel.quests.list.GetCount(); ++i)
        listed.push_back(panel.quests.list.GetItem(i)->label.GetText());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], quest->title);
    rig.ClosePanel();

    // The den's wolves slain (they leave their map as a slain creature does), she ends the errand
    // with her reward, and the topic is done with.
    CMapSection* rise = rig.Game()->worlds->Current()->FindSectionByName("base_s0301");
    ASSERT_NE(rise, nullptr);
    const std::vector<u8> wolves = rig.DenWolves(*rise);
    ASSERT_EQ(wolves.size(), 3u);
    for (u8 id : wolves) {
        talk = rig.Talk("Tamsin");
        ASSERT_NE(talk, nullptr);
        ASSERT_TRUE(rig.TapLink(*talk, "The wolves"));
        EXPECT_TRUE(Says(rig.Speech(*talk), "They are still up there")) << rig.Speech(*talk);
        rig.Leave(*talk);
        rise->DeleteMonster(id);
    }
    const u32 gold = player.gold;
    talk = rig.Talk("Tamsin");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapLink(*talk, "The wolves"));
    EXPECT_TRUE(Says(rig.Speech(*talk), "You cleared the den")) << rig.Speech(*talk);
    EXPECT_TRUE(player.IsQuestSolved(quest->id));
    EXPECT_GT(player.gold, gold);
    EXPECT_FALSE(rig.Shows(*talk, "The wolves"));
    rig.Leave(*talk);
}

// What the people say follows the errands as they stand, whatever order the player takes them in:
// the den cleared before the shepherd asked is thanked for at the first asking; her news no longer
// tells of wolves once they are gone; the innkeeper, her errand taken, does not ask for it again, nor
// the elder his; the merchant's rumour of the knocking ends with it; and the smith, the letter taken,
// sends the player on no errand the game does not have.
TEST(TownTalkInPlay, WhatThePeopleSayFollowsTheErrandsAsTheyStand) {
    TownTalkRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Player();

    CMapSection* rise = rig.Game()->worlds->Current()->FindSectionByName("base_s0301");
    ASSERT_NE(rise, nullptr);
    const std::vector<u8> wolves = rig.DenWolves(*rise);
    ASSERT_EQ(wolves.size(), 3u);
    for (u8 id : wolves) rise->DeleteMonster(id);
    const u32 gold = player.gold, xp = player.xp;
    CTalkScreen* talk = rig.Talk("Tamsin");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapLink(*talk, "The wolves"));
    std::string said = rig.Speech(*talk);
    EXPECT_FALSE(Says(said, "Will you clear it?")) << said;
    EXPECT_FALSE(rig.Shows(*talk, "I will clear the den."));
    EXPECT_TRUE(Says(said, "You cleared the den")) << said;
    EXPECT_TRUE(player.IsQuestSolved("base_q_wolves"));
    EXPECT_EQ(player.gold, gold + 80);
    EXPECT_EQ(player.xp, xp + 60);
    EXPECT_FALSE(Says(said, "The The ")) << said;
    EXPECT_FALSE(rig.Shows(*talk, "The wolves"));
    for (int ask = 0; ask < 2; ++ask) ASSERT_TRUE(rig.TapLink(*talk, "News"));
    said = rig.Speech(*talk);
    EXPECT_FALSE(Says(said, "Wolves came down")) << said;
    EXPECT_FALSE(Says(said, "Three nights running")) << said;
    EXPECT_TRUE(Says(said, "The flocks are back")) << said;
    rig.Leave(*talk);
    rig.CloseMessages();

    talk = rig.Talk("Maren");
    ASSERT_NE(talk, nullptr);
    for (int ask = 0; ask < 2; ++ask) ASSERT_TRUE(rig.TapLink(*talk, "The knocking"));
    said = rig.Speech(*talk);
    EXPECT_EQ(TimesSaid(said, "Would you go and see?"), 1) << said;
    EXPECT_EQ(TimesSaid(said, "You have a new quest"), 1) << said;
    rig.Leave(*talk);
    rig.CloseMessages();

    // The knocking quieted (the crypt's shrine solves her errand), the merchant's rumour of it says so.
    // They are asked at once, the same hour: nobody speaks of a night that has not passed.
    player.SetQuestState("base_q_cellar", 1, nullptr);
    ASSERT_TRUE(player.IsQuestSolved("base_q_cellar"));
    rig.CloseMessages();
    talk = rig.Talk("Hesper");
    ASSERT_NE(talk, nullptr);
    for (int ask = 0; ask < 2; ++ask) ASSERT_TRUE(rig.TapLink(*talk, "Rumours"));
    said = rig.Speech(*talk);
    EXPECT_FALSE(Says(said, "something knocks under her cellar")) << said;
    EXPECT_TRUE(Says(said, "the knocking under her cellar has stopped")) << said;
    EXPECT_FALSE(Says(said, "Maren sleeps through")) << said;
    EXPECT_TRUE(Says(said, "The boatman")) << said;
    rig.Leave(*talk);
    // Maren herself, asked about it, says it is quiet.
    talk = rig.Talk("Maren");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapLink(*talk, "The knocking"));
    said = rig.Speech(*talk);
    EXPECT_TRUE(Says(said, "Not a knock since you went down")) << said;
    EXPECT_FALSE(Says(said, "I slept")) << said;
    EXPECT_FALSE(Says(said, "Would you go and see?")) << said;
    rig.Leave(*talk);

    // The elder, his letter handed over, asks after it and not for the errand again.
    talk = rig.Talk("Bram");
    ASSERT_NE(talk, nullptr);
    for (int ask = 0; ask < 2; ++ask) ASSERT_TRUE(rig.TapLink(*talk, "An errand"));
    said = rig.Speech(*talk);
    EXPECT_EQ(TimesSaid(said, "Would you carry a letter"), 1) << said;
    EXPECT_EQ(TimesSaid(said, "Have you been down to the forge yet?"), 1) << said;
    ASSERT_EQ(player.CountItems("base_letter_elder"), 1);
    // Come back without it, he writes it out again and does not ask after it.
    rig.Leave(*talk);
    player.RemoveItems("base_letter_elder", 1);
    ASSERT_EQ(player.CountItems("base_letter_elder"), 0);
    rig.CloseMessages();
    talk = rig.Talk("Bram");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapLink(*talk, "An errand"));
    said = rig.Speech(*talk);
    EXPECT_EQ(TimesSaid(said, "Have you been down to the forge yet?"), 0) << said;
    EXPECT_EQ(TimesSaid(said, "without my letter"), 1) << said;
    EXPECT_EQ(TimesSaid(said, "written it out again"), 1) << said;
    ASSERT_EQ(player.CountItems("base_letter_elder"), 1);
    rig.Leave(*talk);
    rig.CloseMessages();
    talk = rig.Talk("Corwen");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapLink(*talk, "The elder's letter"));
    said = rig.Speech(*talk);
    EXPECT_TRUE(player.IsQuestSolved("base_q_elder")) << said;
    EXPECT_FALSE(Says(said, "Tell the elder")) << said;
    // His thanks name a door the vale has: the town has no gate.
    EXPECT_TRUE(Says(said, "cottage door")) << said;
    EXPECT_FALSE(Says(said, "gate")) << said;
    rig.Leave(*talk);
}

// In town with gold to spare, a long sword given and chosen at the enchanter: his screen, or null.
CServicesScreen* ChooseASwordAtTheEnchanter(TownTalkRig& rig) {
    if (!rig.StartInTown()) return nullptr;
    rig.Player().gold = 5000;
    CItemInstance* sword = rig.Give("base_weap_longsword");
    return sword ? rig.ChooseAtEnchanter(sword) : nullptr;
}

// The enchanter's entry by type, on a strike of a sword, for "Damage base": one row per kind of
// creature, no two rows named alike.
TEST(TownTalkInPlay, TheEnchantersCreatureListNamesEachCreatureApart) {
    TownTalkRig rig;
    CServicesScreen* services = ChooseASwordAtTheEnchanter(rig);
    ASSERT_NE(services, nullptr);
    CEnchantDialog& enchanting = services->enchanting.selection.enchanting;
    CEnchantTypeEntryDialog& byType = services->enchanting.entries.typeEntry;
    ASSERT_TRUE(enchanting.addButton.IsShown());
    rig.TapWidget(enchanting.addButton);
    rig.Tick(30);
    ASSERT_TRUE(byType.strikeLink.IsShown());
    rig.TapWidget(byType.strikeLink);
    i32 row = -1;
    for (i32 i = 0; i < byType.types.GetCount(); ++i)
        if (std::string(byType.types.GetItem(i)->label.GetText()) == "Damage base") row = i;
    ASSERT_GE(row, 0);
    byType.types.selection = row;
    byType.OnCommand(CEnchantTypeEntryDialog::kTypes);
    ASSERT_TRUE(byType.data.IsShown());
    std::vector<std::string> names;
    for (i32 i = 0; i < byType.data.GetCount(); ++i) names.push_back(byType.data.GetItem(i)->label.GetText());
    ASSERT_GE(names.size(), 3u);
    std::set<std::string> distinct(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += "\"" + n + "\" ";
    EXPECT_EQ(distinct.size(), names.size()) << all;
    EXPECT_EQ(distinct.count(""), 0u) << all;
}

// A new entry by type opens on "Fortify skill" with no skill chosen and shows what it would need of the
// item's storage. Its Ok adds nothing until a skill is chosen, and says so; with one chosen it adds it.
TEST(TownTalkInPlay, AnEnchantEntryOkdWithoutItsSkillSaysWhatItLacks) {
    TownTalkRig rig;
    CServicesScreen* services = ChooseASwordAtTheEnchanter(rig);
    ASSERT_NE(services, nullptr);
    CEnchantDialog& enchanting = services->enchanting.selection.enchanting;
    CEnchantTypeEntryDialog& byType = services->enchanting.entries.typeEntry;
    for (const bool chooseASkill : {false, true}) {
        SCOPED_TRACE(chooseASkill ? "a skill chosen" : "no skill chosen");
        ASSERT_EQ(enchanting.GetState(), CEnchantDialog::kEditing);
        rig.TapWidget(enchanting.addButton);
        rig.Tick(30);
        ASSERT_EQ(enchanting.GetState(), CEnchantDialog::kEntryOpen);
        ASSERT_TRUE(byType.data.IsShown()) << "Fortify skill, its skills listed";
        ASSERT_LT(byType.data.selection, 0) << "none of them chosen";
        if (chooseASkill) {
            byType.data.selection = 0;
            byType.OnCommand(CEnchantTypeEntryDialog::kData);
        }
        rig.TapWidget(byType.okButton);
        rig.Tick(30);
        if (!chooseASkill) {
            EXPECT_EQ(enchanting.Count(), 0);
            ASSERT_EQ(enchanting.GetState(), CEnchantDialog::kMessage) << "nothing said";
            EXPECT_EQ(testing_support::ShownText(enchanting.messageText), "Choose a skill from the list.");
            rig.Key(32);
            rig.Tick(30);
        } else {
            EXPECT_EQ(enchanting.Count(), 1);
            EXPECT_EQ(enchanting.GetState(), CEnchantDialog::kEditing);
        }
    }
}

double Luminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The contrast ratio of a text colour (0x00BBGGRR) to the colour that most of a part of the frame
// shows: the page the text is written on.
double PageContrast(const testing_support::Rgb565Image& frame, int x, int y, int w, int h, u32 textColour) {
    std::map<u16, int> seen;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) ++seen[frame.At(column, row)];
    u16 page = 0;
    int most = -1;
    for (const auto& [pixel, count] : seen)
        if (count > most) most = count, page = pixel;
    const double text = Luminance((textColour & 0xFF) / 255.0, ((textColour >> 8) & 0xFF) / 255.0,
                                  ((textColour >> 16) & 0xFF) / 255.0);
    const double under = Luminance(((page >> 11) & 0x1F) / 31.0, ((page >> 5) & 0x3F) / 63.0, (page & 0x1F) / 31.0);
    return (std::max(text, under) + 0.05) / (std::min(text, under) + 0.05);
}

// Each spell book the world holds, read from the pack, opens its reader on a first page with words
// on it, beside the notice of the spell learnt, and the words read on the page.
TEST(TownTalkInPlay, ASpellBookOpensOnAFirstPageThatSaysSomething) {
    TownTalkRig rig;
    ASSERT_TRUE(rig.StartInTown());
    std::vector<std::string> books;
    const auto& items = rig.Game()->worldLists->items;
    for (int i = 0; i < items.GetItemTypeCount(); ++i) {
        const CItemType* type = items.GetItemType(i);
        if (type && type->itemClass == kItemMagic && type->subclass == 2) books.push_back(type->GetName());
    }
    ASSERT_FALSE(books.empty());
    ASSERT_TRUE(rig.OpenFromPortrait());
    CPanelScreen& panel = *rig.Panel();
    for (const std::string& id : books) {
        SCOPED_TRACE(id);
        CItemInstance* book = rig.Give(id.c_str());
        ASSERT_NE(book, nullptr);
        panel.inventory.Refresh(false);
        rig.TapCell(rig.EntryOf(book->type));
        rig.TapWidget(panel.inventory.useButton);
        ASSERT_EQ(panel.state.page, CPanelScreen::kReader);
        EXPECT_EQ(panel.reader.pages.currentPage, 0u);
        ASSERT_GE(panel.reader.pages.GetPageCount(), 1u);
        EXPECT_GT(std::string(panel.reader.pages.pages.GetText(0)).size(), 40u)
            << "\"" << panel.reader.pages.pages.GetText(0) << "\"";
        rig.Key(32);  // the notice's Ok
        rig.Tick(30);
        // The words read on the page the reader shows under them: the middle tone of every book's page,
        // not the dark of the boxes in dialogs (1.1:1).
        const CTextBox& page = panel.reader.pages;
        const double contrast =
            PageContrast(rig.FreshFrame(), page.x + 4, page.y + page.h / 3, page.w - 8, page.h / 2, page.bodyColour);
        EXPECT_GE(contrast, 4.0);
        rig.TapWidget(panel.reader.closeButton);
        ASSERT_EQ(panel.state.page, CPanelScreen::kInventory);
    }
    rig.ClosePanel();
}

}  // namespace

// Escape leaves the talk and the services menu as their "Back" and "Leave" do (and as the down key,
// their own, does): the talk for the menu under it, the menu for the game view, nothing more.
TEST(TownTalkInPlay, EscapeLeavesTheTalkAndTheServicesMenuAsBackAndLeaveDo) {
    for (const u32 key : {27u, 40u}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        TownTalkRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        rig.Calm();
        CTalkScreen* talk = rig.Talk("Corwen");
        ASSERT_NE(talk, nullptr);
        rig.Tick(30);
        rig.Key(key);
        rig.Tick(30);
        auto* services = dynamic_cast<CServicesScreen*>(rig.Current());
        ASSERT_NE(services, nullptr) << "back in the smith's menu";
        rig.Tick(30);
        rig.Key(key);
        rig.SettleView();
        EXPECT_EQ(rig.Current(), rig.View()) << "back in the game";
        EXPECT_EQ(rig.View()->screenMode, CGameScreen::kModeNormal);
    }
}
