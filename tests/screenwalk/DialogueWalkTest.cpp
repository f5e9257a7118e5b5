// The town's own dialogue, as a player goes round its people: each one met with the use key, each
// topic of their talk asked, and asked again, as a player asks twice to hear more; the shepherd's
// wolves answered. The texts are the built world's, none lent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/TalkScreen.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/TextView.h"

namespace {

using screenwalk::ScreenWalk;
using testing_support::kNorth;

// The menu texts of the talk's topics as they stand now.
std::vector<std::string> Topics(const CTalkScreen& talk) {
    std::vector<std::string> topics;
    for (const auto& link : talk.links)
        if (link->IsShown() && link->commandId >= kTalkTopicBase && link->commandId < kTalkContinue)
            topics.push_back(link->text.GetText());
    return topics;
}

// "Continue" while the speech has more to say than it shows, each page looked at.
void ReadOn(ScreenWalk& walk, CTalkScreen& talk, const std::string& station) {
    for (int page = 2; page < 8 && talk.continueButton.IsShown(); ++page) {
        walk.TapWidget(talk.continueButton);
        walk.Look(station + ", page " + std::to_string(page));
    }
}

// Each of a person's topics asked twice, in the menu's order, each answer looked at.
void AskEverything(ScreenWalk& walk, const char* npc) {
    CTalkScreen* talk = walk.TalkWith(npc);
    ASSERT_NE(talk, nullptr);
    walk.Look(std::string("talk: ") + npc + "'s greeting");
    for (const std::string& topic : Topics(*talk))
        for (const char* time : {"asked", "asked again"}) {
            if (!walk.Link(*talk, topic.c_str())) break;  // a topic that goes once it is told
            walk.TapLink(*talk, topic.c_str());
            const std::string station = std::string("talk: ") + npc + ", " + topic + ", " + time;
            walk.Look(station);
            ReadOn(walk, *talk, station);
            // A line that asks: the last answer, the one that puts it off.
            const CTextLink* last = nullptr;
            for (const auto& answer : talk->answerLinks)
                if (answer->IsShown()) last = answer.get();
            if (last) {
                const std::string answer = last->text.GetText();
                walk.TapLink(*talk, nullptr, last->commandId);
                walk.Look(station + ", answered " + answer);
            }
        }
    walk.EndTalk(*talk);
}

TEST(ScreenWalk, DialogueOnTheSquare) {
    ScreenWalk walk("dialogue on the square");
    ASSERT_TRUE(walk.StartAsCreated());
    for (const char* npc : {"Hesper", "Corwen", "Aldo", "Ysolde"}) AskEverything(walk, npc);
    walk.Finish();
}

TEST(ScreenWalk, DialogueInTheInn) {
    ScreenWalk walk("dialogue in the inn");
    ASSERT_TRUE(walk.StartAsCreated());
    ASSERT_TRUE(walk.EnterTheInn());
    for (const char* npc : {"Maren", "Fenn"}) AskEverything(walk, npc);
    walk.Finish();
}

// The shepherd, who wanders the square, and her wolves answered "I will clear the den."; the elder in
// his garden by the north road.
TEST(ScreenWalk, DialogueOfTheWanderersAndTheElder) {
    ScreenWalk walk("dialogue of the wanderers");
    ASSERT_TRUE(walk.StartAsCreated());
    AskEverything(walk, "Tamsin");
    CTalkScreen* talk = walk.TalkWith("Tamsin");
    ASSERT_NE(talk, nullptr);
    walk.TapLink(*talk, "The wolves");
    walk.TapLink(*talk, "I will clear the den.");
    walk.Look("talk: the shepherd's errand taken");
    walk.EndTalk(*talk);
    ASSERT_TRUE(walk.InMap("base_s0201", 12, 12, kNorth, false));
    AskEverything(walk, "Bram");
    walk.Finish();
}

// What the speech shows now, its rows and the rows still to come, as one text.
std::string Speech(const CTalkScreen& talk) {
    std::string text;
    for (const auto* rows : {&talk.speechView.rows, &talk.speechView.pending})
        for (u32 r = 0; r < rows->Count(); ++r) text += std::string(rows->At(r).text.GetText()) + " ";
    return text;
}

// A topic of two lines, asked again, says its second line: the first stays said, the talk goes on.
TEST(ScreenWalk, TalkTopicsSayTheirNextLineWhenAskedAgain) {
    ScreenWalk walk("topics asked again");
    ASSERT_TRUE(walk.StartAsCreated());
    const struct {
        const char* npc;
        const char* topic;
        const char* second;  // the beginning of the topic's second line
        bool inTheInn;       // met in the inn, which the player enters from the square
    } topics[] = {{"Tamsin", "News", "Three nights", false},
                  {"Hesper", "Rumours", "The boatman", false},
                  {"Fenn", "The game", "Tap a card", true}};
    for (const auto& t : topics) {
        if (t.inTheInn) {
            ASSERT_TRUE(walk.EnterTheInn());
        }
        CTalkScreen* talk = walk.TalkWith(t.npc);
        ASSERT_NE(talk, nullptr) << t.npc;
        walk.TapLink(*talk, t.topic);
        walk.TapLink(*talk, t.topic);
        EXPECT_NE(Speech(*talk).find(t.second), std::string::npos)
            << t.npc << "'s " << t.topic << " asked twice: " << Speech(*talk);
        walk.EndTalk(*talk);
    }
}

// The shepherd's errand, taken with "I will clear the den.", goes into the journal as every other
// errand of the vale does when it is taken.
TEST(ScreenWalk, TheShepherdsErrandGoesIntoTheJournal) {
    ScreenWalk walk("shepherd errand");
    ASSERT_TRUE(walk.StartAsCreated());
    const size_t before = walk.Player().quests.size();
    CTalkScreen* talk = walk.TalkWith("Tamsin");
    ASSERT_NE(talk, nullptr);
    walk.TapLink(*talk, "The wolves");
    walk.TapLink(*talk, "I will clear the den.");
    walk.EndTalk(*talk);
    EXPECT_EQ(walk.Player().quests.size(), before + 1) << "the errand taken is in the journal";
}

}  // namespace
