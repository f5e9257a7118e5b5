// The town's people and every service they offer, reached as a player reaches them from the game
// view: each one's services menu, the talk with its topics, answers, a line that fills the speech
// until "Continue" and a line whose script offers a list, the shop on both of its lists with a buy, a
// sale and the merchant's question over a capped price, the smith's repair, the trainer's lesson from
// the menu and from the talk, the inn's offer and a night there, the enchanter's selection, and the
// bet dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Game.h"
#include "data/Dialogue.h"
#include "data/Npc.h"
#include "data/WorldLists.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/ShopScreen.h"
#include "screens/npc/TalkScreen.h"
#include "script/ScriptContext.h"
#include "script/ScriptMessages.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "tools/scriptasm/ScriptAssembler.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"

namespace {

using screenwalk::ScreenWalk;

struct NpcWalk : ScreenWalk {
    NpcWalk() : ScreenWalk("people") {}
    CServicesScreen* Services(const char* npc) {
        auto* services = dynamic_cast<CServicesScreen*>(TalkTo(npc));
        if (!services) ADD_FAILURE() << npc << " has no services menu";
        Tick(30);
        return services;
    }
    // A talk topic's line lent a script for the time of the test (the world's lines have none that
    // fills the speech or offers a list); the line's own script comes back when the walk ends.
    void LendScript(const char* npc, const char* topic, const std::string& source) {
        scriptasm::Result assembled = scriptasm::Assemble(source, scriptasm::Options{});
        ASSERT_TRUE(assembled.ok) << assembled.error;
        lent_.push_back(std::move(assembled.bytes));
        CDialogueLine* line = FindLine(npc, topic);
        ASSERT_NE(line, nullptr) << npc << " " << topic;
        restore_.push_back({line, line->script, line->scriptLength});
        line->script = lent_.back().data();
        line->scriptLength = static_cast<u16>(lent_.back().size());
    }
    CDialogueLine* FindLine(const char* npc, const char* topic) {
        CNpc* person = Game()->worldLists->npcs.FindById(npc);
        if (!person || !person->dialogue) return nullptr;
        for (int i = 0; i < person->dialogue->topics.GetCount(); ++i) {
            CDialogueEntry* entry = person->dialogue->topics.At<CDialogueEntry>(i);
            if (entry && entry->textA && std::strcmp(entry->textA, topic) == 0 && entry->GetLineCount() > 0)
                return entry->GetLine(0);
        }
        return nullptr;
    }
    ~NpcWalk() {
        for (auto r = restore_.rbegin(); r != restore_.rend(); ++r) {
            r->line->script = r->script;
            r->line->scriptLength = r->length;
        }
    }

private:
    struct Lent {
        CDialogueLine* line;
        u8* script;
        u16 length;
    };
    std::vector<std::vector<u8>> lent_;
    std::vector<Lent> restore_;
};

TEST(ScreenWalk, People) {
    NpcWalk walk;
    ASSERT_TRUE(walk.StartInTown());
    CPlayer& player = walk.Player();
    player.gold = 20000;

    // The merchant: the menu, the shop on both lists, a buy and a sale, the talk behind "Talk".
    CServicesScreen* services = walk.Services("Hesper");
    ASSERT_NE(services, nullptr);
    walk.Look("services: the merchant");
    ASSERT_TRUE(walk.Service(*services, kServicesBuySell));
    auto* shop = dynamic_cast<CShopScreen*>(walk.Current());
    ASSERT_NE(shop, nullptr);
    walk.Look("shop: the merchant's goods");
    shop->trade.Select(0);
    shop->ShowDescription();
    walk.Look("shop: a piece of the goods chosen");
    walk.TapWidget(shop->buyButton);
    walk.Look("shop: bought");
    walk.TapWidget(shop->sellButton);
    walk.Look("shop: the player's items");
    walk.TapWidget(shop->sellButton);
    walk.Look("shop: sold");
    walk.TapWidget(shop->leaveButton);
    walk.Tick(30);
    ASSERT_EQ(walk.Current(), services);
    ASSERT_TRUE(walk.Service(*services, kServicesTalk));
    auto* talk = dynamic_cast<CTalkScreen*>(walk.Current());
    ASSERT_NE(talk, nullptr);
    walk.Look("talk: the merchant");
    walk.TapWidget(talk->exitLink);
    walk.Tick(30);
    walk.Leave(*services);

    // The smith: his repair service on a worn dagger; a mail offered for more than his purse holds
    // (the walk makes it small: he pays for anything the vale's players find) asks about the price.
    CItemInstance* dirk = walk.Give("base_weap_dirkcheap");
    ASSERT_NE(dirk, nullptr);
    dirk->count = static_cast<u16>(dirk->type->maxCondition / 3);
    ASSERT_NE(walk.Give("base_mail_chain"), nullptr);
    CNpc* smith = walk.Game()->worldLists->npcs.FindById("Corwen");
    ASSERT_NE(smith, nullptr);
    const u32 purse = smith->maxPayment;
    smith->maxPayment = 100;
    services = walk.Services("Corwen");
    ASSERT_NE(services, nullptr);
    walk.Look("services: the smith");
    walk.Dialog(
        "services: the smith's repair", [&] { walk.Service(*services, kServicesRepair); },
        [&] { walk.TapWidget(services->repairDialog.cancelButton); },
        [&] {
            CSmithRepairDialog& repair = services->repairDialog;
            for (size_t i = 0; i < repair.items.size(); ++i)
                if (repair.items[i] == dirk) repair.list.selection = static_cast<int>(i);
            repair.list.state |= kWidgetRedraw;
            repair.OnCommand(CSmithRepairDialog::kList);
            walk.Look("smith's repair: the worn dagger chosen");
        });
    ASSERT_TRUE(walk.Service(*services, kServicesBuySell));
    shop = dynamic_cast<CShopScreen*>(walk.Current());
    ASSERT_NE(shop, nullptr);
    walk.TapWidget(shop->sellButton);
    for (size_t i = 0; i < shop->trade.GetEntries().size(); ++i)
        if (shop->trade.GetEntries()[i].item && shop->trade.GetEntries()[i].item->type == walk.Type("base_mail_chain"))
            shop->trade.Select(static_cast<int>(i));
    // The grid drawn with the choice, as a tap on the entry draws it.
    shop->grid.state |= kWidgetRedraw;
    shop->ShowDescription();
    walk.TapWidget(shop->sellButton);
    ASSERT_TRUE(shop->yesButton.IsShown());
    walk.Look("shop: the smith asks about a capped price");
    walk.TapWidget(shop->noButton);
    walk.Look("shop: the price refused");
    walk.TapWidget(shop->leaveButton);
    walk.Tick(30);
    walk.Leave(*services);
    smith->maxPayment = purse;

    // The trainer: his lesson from the menu over his yard; then, his scene taken from him, from his
    // talk, where a trainer without a profile has the service stand as a link.
    services = walk.Services("Aldo");
    ASSERT_NE(services, nullptr);
    walk.Look("services: the trainer");
    walk.Dialog(
        "services: the trainer's lesson", [&] { walk.Service(*services, kServicesTraining); },
        [&] { walk.TapWidget(services->trainingDialog.cancelButton); });
    walk.Leave(*services);
    CNpc* trainer = walk.Game()->worldLists->npcs.FindById("Aldo");
    ASSERT_NE(trainer, nullptr);
    const char* const yard = trainer->texts[1];
    trainer->texts[1] = nullptr;
    services = walk.Services("Aldo");
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(walk.Service(*services, kServicesTalk));
    talk = dynamic_cast<CTalkScreen*>(walk.Current());
    ASSERT_NE(talk, nullptr);
    walk.Look("talk: the trainer's services as links");
    walk.Dialog(
        "talk: the trainer's lesson", [&] { walk.TapLink(*talk, nullptr, kTalkTraining); },
        [&] { walk.TapWidget(talk->trainingDialog.cancelButton); });
    walk.TapWidget(talk->exitLink);
    walk.Tick(30);
    walk.Leave(*services);
    trainer->texts[1] = yard;

    // The inn: the offer of a room answered No, then Yes and a night's rest; her topics in the talk.
    services = walk.Services("Maren");
    ASSERT_NE(services, nullptr);
    walk.Look("services: the innkeeper");
    walk.Dialog(
        "services: the inn's offer", [&] { walk.Service(*services, kServicesSleep); },
        [&] { walk.Answer(CButtonBar::kNo); });
    ASSERT_TRUE(walk.Service(*services, kServicesSleep));
    walk.Answer(CButtonBar::kYes);
    ASSERT_EQ(services->modalChild, &services->restDialog);
    walk.Look("inn: resting");
    for (int hour = 1; hour < 8; ++hour) walk.Tick(1001);
    walk.Look("inn: woken");
    walk.TapWidget(services->restDialog.closeButton);
    walk.Tick(30);
    walk.Dialog(
        "services: the innkeeper's bet", [&] { walk.Service(*services, kServicesCards); },
        [&] { walk.TapWidget(services->betDialog.cancelButton); },
        [&] {
            walk.TapWidget(services->betDialog.raiseButton);
            walk.Look("bet: raised");
        });
    ASSERT_TRUE(walk.Service(*services, kServicesTalk));
    talk = dynamic_cast<CTalkScreen*>(walk.Current());
    ASSERT_NE(talk, nullptr);
    walk.TapLink(*talk, "Rooms");
    walk.Look("talk: the innkeeper's rooms");
    walk.TapLink(*talk, "The knocking");
    walk.Look("talk: the knocking below");
    walk.TapWidget(talk->exitLink);
    walk.Tick(30);
    walk.Leave(*services);
    walk.CloseMessages();

    // The enchanter's selection.
    walk.Give("base_weap_longsword");
    services = walk.Services("Ysolde");
    ASSERT_NE(services, nullptr);
    walk.Look("services: the enchanter");
    walk.Dialog(
        "services: the enchanter's selection", [&] { walk.Service(*services, kServicesEnchant); },
        [&] { walk.TapWidget(services->enchanting.selection.closeButton); });
    walk.Leave(*services);

    // The shepherd talks at once: her topics, the wolves with their answers; a line that fills the
    // speech stops at "Continue"; a line whose script offers a list shows it.
    walk.LendScript("Tamsin", "News",
                    "message(\"The ridge is steep and the wolves know every path on it: they come down by "
                    "the old quarry, cross the brook below the mill where the water runs shallow, and "
                    "go up again through the birches before the first light. My father saw them do it "
                    "thirty years ago, and his father before him, and nobody has ever found where they "
                    "sleep in the day. Some say the cave, some say the hollow under the fallen oak, and "
                    "some say they do not sleep at all. I say they are wolves, and hungry, and that is "
                    "all a shepherd needs to know about them. Mind the lambs, mind the gate, and mind "
                    "your own feet on the ridge after dark.\");");
    auto* shepherd = dynamic_cast<CTalkScreen*>(walk.TalkTo("Tamsin"));
    ASSERT_NE(shepherd, nullptr);
    walk.Look("talk: the shepherd's greeting");
    walk.TapLink(*shepherd, "The wolves");
    walk.Look("talk: the wolves, the answers offered");
    walk.TapLink(*shepherd, nullptr, kTalkAnswerBase);
    walk.Look("talk: an answer given");
    walk.TapLink(*shepherd, "News");
    walk.Look("talk: a long line, Continue");
    if (shepherd->continueButton.IsShown()) {
        walk.TapWidget(shepherd->continueButton);
        walk.Look("talk: after Continue");
    }
    walk.TapWidget(shepherd->exitLink);
    walk.SettleView();
    std::string paths = "createobjectlist(\"Which path?\");\n";
    for (const char* path : {"By the old quarry", "Below the mill, by the ford", "Through the birches",
                             "Over the ridge", "Along the brook", "Past the fallen oak", "Round the lake",
                             "Under the bridge", "Across the moor"})
        paths += std::string("addobjecttolist(\"") + path + "\", \"" + path + "\");\n";
    walk.LendScript("Tamsin", "News", paths);
    shepherd = dynamic_cast<CTalkScreen*>(walk.TalkTo("Tamsin"));
    ASSERT_NE(shepherd, nullptr);
    walk.TapLink(*shepherd, "News");
    walk.Look("talk: a line's list");
    ASSERT_TRUE(shepherd->listDown.IsShown());
    walk.TapWidget(shepherd->listDown);
    walk.Look("talk: the list's next page");
    walk.TapWidget(shepherd->listUp);
    walk.TapRow(shepherd->objectList, 1);
    walk.Look("talk: a path chosen in the list");
    walk.TapWidget(shepherd->listAccept);
    walk.Look("talk: the list's choice said");
    walk.TapLink(*shepherd, "News");
    walk.TapWidget(shepherd->listCancel);
    walk.Look("talk: the list cancelled");
    walk.TapWidget(shepherd->exitLink);
    walk.SettleView();

    // The card player: his bet dialog from his menu.
    auto* fenn = walk.TalkTo("Fenn");
    ASSERT_NE(fenn, nullptr);
    if (auto* menu = dynamic_cast<CServicesScreen*>(fenn)) {
        walk.Look("services: the card player");
        walk.Dialog(
            "services: the card player's bet", [&] { walk.Service(*menu, kServicesCards); },
            [&] { walk.TapWidget(menu->betDialog.cancelButton); });
        walk.Leave(*menu);
    } else if (auto* cards = dynamic_cast<CTalkScreen*>(fenn)) {
        walk.Look("talk: the card player");
        walk.Dialog(
            "talk: the card player's bet", [&] { walk.TapLink(*cards, nullptr, kTalkCards); },
            [&] { walk.TapWidget(cards->betDialog.cancelButton); });
        walk.TapWidget(cards->exitLink);
    }

    walk.Finish();
}

// A guest with the plague: the innkeeper in the inn will not let a room to one so ill, nor, back out on
// the square, does a night in the open come to one. The cellar's giant rats carry the plague, a bite in twenty against the
// character's resistance; the walk does not wait for it in a fight (a fight is a walk of its chances,
// not of the screens): the disease is given.
TEST(ScreenWalk, APlaguedGuestIsRefusedARest) {
    ScreenWalk walk("plague");
    ASSERT_TRUE(walk.StartAsCreated());
    walk.Player().InfectDisease("base_disease_plague");
    walk.CloseMessages();
    ASSERT_TRUE(walk.EnterTheInn());
    auto* services = dynamic_cast<CServicesScreen*>(walk.Meet("Maren"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(walk.Service(*services, kServicesSleep));
    walk.Look("inn: seriously diseased");
    walk.Answer(CButtonBar::kOk);
    walk.Leave(*services);
    ASSERT_TRUE(walk.LeaveTheInn());
    walk.TapElement(testing_support::kHudGroup, 547);
    walk.TickUntilDialog();
    walk.Look("game view: no rest while seriously diseased");
    walk.CloseMessages();
    walk.Finish();
}

}  // namespace
