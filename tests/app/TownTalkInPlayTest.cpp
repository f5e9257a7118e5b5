// What the town's people say, played as a new player meets it: a topic asked again goes on to its
// next line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/ItemType.h"
#include "data/WorldRecords.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/TalkScreen.h"
#include "tests/app/PanelPlayRig.h"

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
    // Out of the talk, and out of the services menu under it, back to the game view.
    void Leave(CTalkScreen& talk) {
        TapAndSettle(talk.exitLink);
        if (auto* services = dynamic_cast<CServicesScreen*>(Current())) TapAndSettle(services->leaveButton);
        SettleView();
    }
};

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

}  // namespace
