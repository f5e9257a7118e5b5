/*
 * A GoogleTest suite that drives the NPC services screen and talk screen through a frame rig and
 * checks their state, layout and rendered frames. NpcRig builds one NPC with a small dialogue and
 * a customer, starts the game on the built database, presses past the splash and enters the screen
 * under test. Tests then act through Command, which hands a command to the current screen,
 * switches screen when it returns a nonzero code and ticks once so the result is laid out. The
 * free helpers read the form's shown widgets and the speech view's rows so layout rules can be
 * checked by position.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/Npc.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TalkScreen.h"
#include "tests/screens/FakeCustomer.h"
#include "tests/screens/NpcEntry.h"
#include "tests/support/FrameRig.h"
#include "ui/Buttons.h"
#include "ui/ListBox.h"
#include "ui/Layout.h"

namespace {

// A hundred gold, hurt and poisoned, no trade bonus.
struct Customer : FakeCustomer {
    // Fields not set here keep FakeCustomer's values; the rest test depends on that starting state
    // for its hp check.
    Customer() {
        gold = 100;
        mana = 4;
        poisoned = true;
        bonusPercent = 0;
    }
};

// Answers fill the choices array in order, so the first answer is choice 0, which kTalkAnswerBase
// + 0 picks in the tests. The line and its choices are heap-allocated and handed to the caller.
CDialogueLine* Line(const char* text, std::vector<const char*> answers = {}) {
    auto* l = new CDialogueLine;
    l->text = text;
    for (const char* a : answers) {
        auto* c = new CDialogueChoice;
        c->text = a;
        l->choices[l->choiceCount++] = c;
    }
    return l;
}

// The title becomes the entry's link caption, as the shown links "Rooms" and "Wolves" confirm. The
// lines are added in order, so the second line follows the first once it is spoken or answered.
void AddEntry(CPointerArray& list, const char* title, const char* prompt, std::vector<CDialogueLine*> lines) {
    auto* e = new CDialogueEntry;
    e->textA = title;
    e->textB = prompt;
    for (CDialogueLine* l : lines) e->lines.Add(l);
    list.Add(e);
}

// The game at the main menu with an NPC handed to the screen `id` as the game view's talk event does.
struct NpcRig : testing_support::FrameRig {
    CNpc npc;
    CDialogue dialogue;
    Customer customer;

    // Topics keep their order, so kTalkTopicBase + 0 is "Rooms", + 1 is "Wolves", and any entry a
    // test appends is + 2.
    NpcRig() {
        npc.SetName("Maren Holt");
        npc.texts[2] = "Welcome to the Drowsy Heron!";
        npc.bytes[1] = 8;  // price level
        AddEntry(dialogue.greetings, "hello", nullptr, {Line("Good day, traveller.")});
        AddEntry(dialogue.topics, "Rooms", "Do you have a room?",
                 {Line("A bed and a warm meal, every night.")});
        AddEntry(dialogue.topics, "Wolves", "Any news?",
                 {Line("Wolves took two sheep last night. Will you hunt them?", {"I will.", "Not now."}),
                  Line("Bless you. Bring me their pelts.")});
        npc.dialogue = &dialogue;
    }
    // Members are destroyed in reverse order, so dialogue goes before npc; clearing the pointer
    // first keeps npc from holding the address of a destroyed dialogue.
    ~NpcRig() { npc.dialogue = nullptr; }

    // Flags and profile are written before the game starts, so the screen reads them when it is
    // entered. Returns false if the database start fails, which callers turn into an ASSERT
    // failure.
    bool Open(u32 id, u8 flags, const char* profile) {
        npc.bytes[2] = flags;
        npc.texts[1] = profile;
        if (!StartOnBuiltDatabase()) return false;
        Key(27);  // past the splash
        return EnterNpcScreen(*this, npc, customer, id);
    }
    // The cast relies on the screen registered under kScreenTalk being a CTalkScreen; Services
    // relies on the same for kScreenServices.
    CTalkScreen* Talk() const { return static_cast<CTalkScreen*>(Game()->GetScreen(kScreenTalk)); }
    CServicesScreen* Services() const {
        return static_cast<CServicesScreen*>(Game()->GetScreen(kScreenServices));
    }
    // A zero code means the screen stays. The code is returned so tests can check it against
    // values such as kScreenBack or kScreenShop.
    u32 Command(u32 command) {
        const u32 code = Current()->OnCommand(command);
        if (code) Game()->SwitchScreen(code);
        Tick();
        return code;
    }
};

// The widgets of a type that the form shows.
template <class T>
std::vector<T*> ShownOf(CForm& form) {
    std::vector<T*> out;
    // dynamic_cast filters to T, and hidden widgets are skipped, so a widget built but not shown
    // is not counted.
    for (int i = 0; i < form.widgets.GetCount(); ++i)
        if (auto* w = dynamic_cast<T*>(form.widgets.At<CWidget>(i)); w && w->IsShown()) out.push_back(w);
    return out;
}

bool Inside(const CWidget& w, const CWidget& area) {
    // Edges are inclusive: a widget that exactly fills the area counts as inside.
    return w.x >= area.x && w.y >= area.y && w.x + w.w <= area.x + area.w && w.y + w.h <= area.y + area.h;
}

// The bottom of the speech view's last row that holds words (blank rows hold " ").
int SpeechTextBottom(const CTextView& view) {
    int last = -1;
    for (u32 r = 0; r < view.rows.Count(); ++r) {
        const std::string text = view.rows.At(r).text.GetText();
        if (!text.empty() && text != " ") last = static_cast<int>(r);
    }
    // Each row takes lineHeight + 1 pixels. With lineHeight 10 and the last worded row at index 1,
    // the result is view.y + 2 * 11 = view.y + 22. With no worded rows, last stays -1 and the
    // result is view.y.
    return view.y + (last + 1) * (view.lineHeight + 1);
}

// The row of the speech view that holds the text, or -1.
int SpeechRowOf(const CTextView& view, const char* text) {
    for (u32 r = 0; r < view.rows.Count(); ++r)
        if (std::string(view.rows.At(r).text.GetText()) == text) return static_cast<int>(r);
    return -1;
}

}  // namespace

TEST(NpcScreens, ServicesMenuWithoutAProfileWorksAndLeaves) {
    NpcRig rig;
    // A profile id that names no profile: no animation, no own music, the menu works.
    ASSERT_TRUE(
        rig.Open(kScreenServices, kServiceBuySell | kServiceSleep | kServiceCards, "base_missingprofile"));
    // The profile id names no profile, so GetProfile is null and no music name is set. "Talk"
    // comes first, then the services in flag order.
    CServicesScreen& s = *rig.Services();
    EXPECT_EQ(s.GetProfile(), nullptr);
    EXPECT_STREQ(s.musicName.GetText(), "");
    std::vector<std::string> captions;
    for (const ServiceButton& b : s.buttons) captions.push_back(b.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Talk", "Buy/sell", "Sleep", "Cards"}));
    EXPECT_STREQ(s.welcomeLabel.text.GetText(), "Welcome to the Drowsy Heron!");
    EXPECT_EQ(rig.Command(kServicesLeave), kScreenBack);
    EXPECT_NE(rig.Current(), &s);
}

TEST(NpcScreens, InnRentsARoomRestsAndRestores) {
    NpcRig rig;
    ASSERT_TRUE(rig.Open(kScreenServices, kServiceSleep, "base_innkeeper"));
    // The price is five times the price level set in the rig: 5 * 8 = 40 gold.
    CServicesScreen& s = *rig.Services();
    rig.Command(kServicesSleep);
    EXPECT_EQ(s.screenState, CServicesScreen::kInnMessage);
    // Between the offer and the answer the gold ran short: nothing is taken, the refusal shows.
    rig.customer.gold = 39;
    rig.Command(CButtonBar::kYes);
    EXPECT_EQ(rig.customer.gold, 39u);
    EXPECT_EQ(s.screenState, CServicesScreen::kInnMessage);
    rig.Command(CButtonBar::kOk);
    EXPECT_EQ(s.screenState, CServicesScreen::kMenu);

    rig.customer.gold = 100;
    rig.Command(kServicesSleep);
    rig.Command(CButtonBar::kYes);
    // 100 - 40 = 60.
    EXPECT_EQ(rig.customer.gold, 60u);  // five times the price level 8
    EXPECT_EQ(s.screenState, CServicesScreen::kResting);
    EXPECT_EQ(s.restDialog.GetHour(), 1u);
    // "1 hour", then "2 hours" and on: the word follows the count.
    EXPECT_STREQ(s.restDialog.hoursLabel.text.GetText(), "hour");
    // Each try ticks 30, and the 400-try cap stops the loop if the hour never advances.
    for (int i = 0; i < 400 && s.restDialog.GetHour() < 2; ++i) rig.Tick(30);
    EXPECT_EQ(s.restDialog.GetHour(), 2u);
    EXPECT_STREQ(s.restDialog.hoursLabel.text.GetText(), "hours");
    for (int i = 0; i < 400 && s.restDialog.GetHour() < 8; ++i) rig.Tick(30);
    EXPECT_EQ(s.restDialog.GetHour(), 8u);
    EXPECT_EQ(rig.customer.hp, 50);
    EXPECT_EQ(rig.customer.mana, 25);
    EXPECT_FALSE(rig.customer.poisoned);
    EXPECT_NE(std::string(s.restDialog.GetWakeText()).find("Maren Holt serves delicious food"),
              std::string::npos);
    EXPECT_NE(std::string(s.restDialog.GetWakeText()).find("no longer poisoned"), std::string::npos);
    // The close button only shows once the rest is over.
    EXPECT_TRUE(s.restDialog.closeButton.IsShown());
    rig.Command(CRestDialog::kCloseCommand);
    EXPECT_EQ(s.screenState, CServicesScreen::kMenu);
    EXPECT_EQ(s.sleptFlag, 1u);
}

TEST(NpcScreens, TalkThroughATopicAndAnAnswer) {
    NpcRig rig;
    // The talk screen is reached from services here, so its exit link reads "Back".
    ASSERT_TRUE(rig.Open(kScreenServices, kServiceSleep, "base_innkeeper"));
    rig.Command(kServicesTalk);
    ASSERT_EQ(rig.Current(), rig.Talk());
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    EXPECT_EQ(t.ShownLinks(), (std::vector<std::string>{"Rooms", "Wolves", "Back"}));
    // Topic 1 is "Wolves", whose first line asks a question with two answers. The topic links stay
    // shown while the answers wait.
    rig.Command(kTalkTopicBase + 1);
    EXPECT_EQ(t.ShownLinks(), (std::vector<std::string>{"Rooms", "Wolves", "Back"}));
    EXPECT_EQ(t.ShownAnswers(), (std::vector<std::string>{"I will.", "Not now."}));
    rig.Command(kTalkAnswerBase + 0);
    EXPECT_EQ(t.GetConversation()->GetPhase(), CConversation::Phase::Menu);
    // Leaving talk goes back to the services screen it came from.
    EXPECT_EQ(rig.Command(kTalkExit), kScreenBack);
    EXPECT_EQ(rig.Current(), rig.Services());
}

TEST(NpcScreens, TalkWithoutAProfileOffersServicesAndGoodbye) {
    NpcRig rig;
    // Entered directly with no profile, the link column lists the services from the flags, then
    // the topics, then "Goodbye" rather than "Back".
    ASSERT_TRUE(rig.Open(kScreenTalk, kServiceBuySell | kServiceRepair, nullptr));
    rig.Tick();
    EXPECT_EQ(rig.Talk()->ShownLinks(),
              (std::vector<std::string>{"Buy/sell", "Repair", "Rooms", "Wolves", "Goodbye"}));
    EXPECT_EQ(rig.Command(kTalkBuySell), kScreenShop);
}

TEST(NpcScreens, GoldenFrames) {
    {
        // Each block builds its own rig, so no screen state carries from one capture into the
        // next.
        NpcRig rig;
        ASSERT_TRUE(
            rig.Open(kScreenServices, kServiceBuySell | kServiceTraining | kServiceSleep, "base_innkeeper"));
        rig.Tick();
        EXPECT_TRUE(testing_support::MatchesGolden("screens/services_mode15", rig.Capture()));
    }
    {
        NpcRig rig;
        ASSERT_TRUE(rig.Open(kScreenTalk, kServiceBuySell, nullptr));
        rig.Tick();
        rig.Command(kTalkTopicBase + 1);
        rig.Tick();
        EXPECT_TRUE(testing_support::MatchesGolden("screens/talk_mode15", rig.Capture()));
    }
    {
        // A list a line's script offers, longer than the rows it shows, its second entry chosen.
        NpcRig rig;
        // The appended entry is topic 2. The list is created and filled before the topic is
        // chosen, so the line being spoken shows it.
        AddEntry(rig.dialogue.topics, "Paths", "Which way is best?", {Line("There are many paths.")});
        ASSERT_TRUE(rig.Open(kScreenTalk, 0, nullptr));
        rig.Tick();
        CTalkScreen& t = *rig.Talk();
        t.CreateObjectList();
        for (const char* path : {"By the old quarry", "Below the mill, by the ford",
                                 "Through the birches", "Over the ridge", "Along the brook", "Past the oak",
                                 "Round the lake", "Under the bridge", "Across the moor"})
            t.AddListEntry(path, path);
        rig.Command(kTalkTopicBase + 2);
        rig.Tick();
        const std::vector<CListBox*> lists = ShownOf<CListBox>(t);
        ASSERT_EQ(lists.size(), 1u);
        // A tap at one and a half row heights below the list's top lands in its second row, which
        // is index 1.
        rig.Tap(lists[0]->x + 20, lists[0]->y + lists[0]->rowHeight * 3 / 2);
        rig.Tick();
        EXPECT_EQ(lists[0]->selection, 1);
        EXPECT_TRUE(testing_support::MatchesGolden("screens/talk_list_mode15", rig.Capture()));
    }
}

TEST(NpcScreens, GoodbyeLeavesOnlyTheExitAndTheBackKeyLeaves) {
    NpcRig rig;
    ASSERT_TRUE(rig.Open(kScreenTalk, kServiceBuySell, nullptr));
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    // After EndTalk only the exit link remains shown, and it stays enabled.
    t.EndTalk();  // the script command goodbye
    EXPECT_EQ(t.ShownLinks(), std::vector<std::string>{"Goodbye"});
    EXPECT_TRUE(t.exitLink.state & kWidgetPenEnabled);
    // The back key leaves the talk screen just as the exit link does.
    const u32 code = t.OnKey(kCommandBack);
    EXPECT_EQ(code, kScreenBack);
}

TEST(NpcScreens, SmallSquareLayoutPagesTheLinksSixAtATime) {
    NpcRig rig;
    // With these four extra topics there are three services and six topics, nine links in all,
    // more than one page holds in this layout.
    for (const char* title : {"Harvest", "Weather", "Roads", "Bandits"})
        AddEntry(rig.dialogue.topics, title, nullptr, {Line("Hm.")});
    ASSERT_TRUE(rig.Open(kScreenTalk, kServiceBuySell | kServiceTraining | kServiceRepair, nullptr));
    // Leaving and re-entering the talk screen builds it anew in layout mode 8. The screen reached
    // by going back is marked to stay on the stack before talk is entered again.
    rig.Game()->SwitchLayoutMode(8);
    rig.Game()->SwitchScreen(kScreenBack);
    rig.Game()->currentScreen->keepOnStack = 1;
    rig.Game()->SwitchScreen(kScreenTalk);
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    ASSERT_EQ(rig.Current(), &t);
    // The first page holds six links, three services and three topics, with "Goodbye" added after
    // them; "Previous" is disabled because this is the first page.
    EXPECT_EQ(t.ShownLinks(), (std::vector<std::string>{"Buy/sell", "Training", "Repair", "Rooms", "Wolves",
                                                        "Harvest", "Goodbye"}));
    EXPECT_TRUE(t.nextPage.IsShown());
    EXPECT_FALSE(t.previousPage.state & kWidgetPenEnabled);
    rig.Command(559);
    // The remaining three topics plus "Goodbye" fill the last page, so "Next" is disabled there.
    EXPECT_EQ(t.ShownLinks(), (std::vector<std::string>{"Weather", "Roads", "Bandits", "Goodbye"}));
    EXPECT_FALSE(t.nextPage.state & kWidgetPenEnabled);
    rig.Command(558);
    EXPECT_EQ(t.ShownLinks().front(), "Buy/sell");
}

TEST(NpcScreens, InnRefusesASeriousDiseaseBeforeLookingAtTheGold) {
    // Running with both 0 and 1000 gold shows the refusal does not depend on the gold at all.
    for (u32 gold : {0u, 1000u}) {
        NpcRig rig;
        rig.customer.diseased = true;
        rig.customer.gold = gold;
        ASSERT_TRUE(rig.Open(kScreenServices, kServiceSleep, "base_innkeeper"));
        CServicesScreen& s = *rig.Services();
        rig.Command(kServicesSleep);
        std::string shown;
        // The message may still be waiting to be let in, so both the shown rows and the pending
        // rows are searched.
        for (u32 i = 0; i < s.messageView.rows.Count(); ++i) shown += s.messageView.rows.At(i).text.GetText();
        for (u32 i = 0; i < s.messageView.pending.Count(); ++i)
            shown += s.messageView.pending.At(i).text.GetText();
        EXPECT_NE(shown.find("seriously diseased"), std::string::npos) << shown;
        rig.Command(CButtonBar::kYes);  // not offered: nothing is rented
        EXPECT_EQ(rig.customer.gold, gold);
        rig.Command(CButtonBar::kOk);
        EXPECT_EQ(s.screenState, CServicesScreen::kMenu);
    }
}

// A line longer than the speech view waits at "Continue"; each Continue lets the next page in, and the
// talk comes back to its menu with the line's last words shown.
TEST(NpcScreens, ContinueBringsInALineLongerThanTheView) {
    NpcRig rig;
    std::string story;
    // Forty sentences of about forty characters each are enough to overflow the speech view more
    // than once.
    for (int i = 1; i <= 40; ++i) story += "The road turned again by the " + std::to_string(i) + "th stone. ";
    story += "And that is the end.";
    AddEntry(rig.dialogue.topics, "Stories", "Tell me a story.", {Line(story.c_str())});
    ASSERT_TRUE(rig.Open(kScreenTalk, 0, nullptr));
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    // The "Stories" entry is topic 2, after "Rooms" and "Wolves".
    rig.Command(kTalkTopicBase + 2);
    ASSERT_EQ(t.GetConversation()->GetPhase(), CConversation::Phase::Continue);
    int pages = 0;
    // The cap of 20 pages ends the loop even if the phase never leaves Continue.
    while (t.GetConversation()->GetPhase() == CConversation::Phase::Continue && pages < 20) {
        rig.Command(kTalkContinue);
        ++pages;
    }
    EXPECT_EQ(t.GetConversation()->GetPhase(), CConversation::Phase::Menu) << pages << " pages";
    EXPECT_GT(pages, 1);
    // Once the menu is back, nothing may remain pending; the last page must hold the story's end.
    EXPECT_FALSE(t.speechView.HasPending());
    std::string shown;
    for (u32 i = 0; i < t.speechView.rows.Count(); ++i)
        shown += std::string(t.speechView.rows.At(i).text.GetText()) + " ";
    EXPECT_NE(shown.find("the end."), std::string::npos) << shown;
    EXPECT_EQ(t.ShownLinks(), (std::vector<std::string>{"Rooms", "Wolves", "Stories", "Goodbye"}));
}

// The answers of a line stand in the speech view under the words that ask, not in the link column; the
// view's text moved up to make room for them, and the answer given follows the question directly.
TEST(NpcScreens, AnswersStandInTheSpeechBelowItsText) {
    NpcRig rig;
    ASSERT_TRUE(rig.Open(kScreenTalk, kServiceBuySell, nullptr));
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    rig.Command(kTalkTopicBase + 1);
    std::vector<CTextLink*> answers;
    // Answer links are those whose command falls in the four-wide range starting at
    // kTalkAnswerBase.
    for (CTextLink* link : ShownOf<CTextLink>(t))
        if (link->commandId >= kTalkAnswerBase && link->commandId < kTalkAnswerBase + 4) answers.push_back(link);
    ASSERT_EQ(answers.size(), 2u);
    // Each answer must lie inside the speech view, below its last worded row, with the first
    // answer above the second.
    const int textBottom = SpeechTextBottom(t.speechView);
    for (const CTextLink* a : answers) {
        EXPECT_TRUE(Inside(*a, t.speechView)) << a->text.GetText() << " at " << a->x << "," << a->y;
        EXPECT_GE(a->y, textBottom) << a->text.GetText();
    }
    EXPECT_LT(answers[0]->y, answers[1]->y);

    rig.Command(kTalkAnswerBase + 0);
    for (CTextLink* link : ShownOf<CTextLink>(t))
        EXPECT_FALSE(link->commandId >= kTalkAnswerBase && link->commandId < kTalkAnswerBase + 4);
    const int answered = SpeechRowOf(t.speechView, "I will.");
    // Requiring a row of at least 1 guarantees that a row above exists to check against the
    // question.
    ASSERT_GE(answered, 1);
    const std::string above = t.speechView.rows.At(static_cast<u32>(answered - 1)).text.GetText();
    EXPECT_NE(above.find("hunt them?"), std::string::npos) << above;
}

// The link column: the services, a line under them, the topics, and a line over the exit link.
TEST(NpcScreens, SeparatorLinesStandUnderTheServicesAndOverTheExit) {
    NpcRig rig;
    ASSERT_TRUE(rig.Open(kScreenTalk, kServiceBuySell | kServiceRepair, nullptr));
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    const CTextLink* lastService = nullptr;
    const CTextLink* firstTopic = nullptr;
    const CTextLink* lastTopic = nullptr;
    for (const auto& link : t.links) {
        if (!link->IsShown()) continue;
        if (link->commandId == kTalkRepair) lastService = link.get();
        // Topic links use the command range of 0x100 values starting at kTalkTopicBase.
        if (link->commandId >= kTalkTopicBase && link->commandId < kTalkTopicBase + 0x100) {
            if (!firstTopic) firstTopic = link.get();
            lastTopic = link.get();
        }
    }
    ASSERT_TRUE(lastService && firstTopic && lastTopic);
    // A separator is taken to be a shown non-link widget 4 pixels high that sits vertically
    // between the two bounds and horizontally within the service link's span, allowing 10 pixels
    // of slack on the left.
    auto lineBetween = [&](int top, int bottom) {
        for (int i = 0; i < t.widgets.GetCount(); ++i) {
            const CWidget* w = t.widgets.At<CWidget>(i);
            if (!w->IsShown() || dynamic_cast<const CTextLink*>(w)) continue;
            if (w->h == 4 && w->y >= top && w->y + w->h <= bottom && w->x >= lastService->x - 10 &&
                w->x + w->w <= lastService->x + lastService->w)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(lineBetween(lastService->y + lastService->h, firstTopic->y));
    EXPECT_TRUE(lineBetween(lastTopic->y + lastTopic->h, t.exitLink.y));
}

// A list a line's script offers stands under the speech with arrows at its right when it holds more
// entries than it shows, and Ok and Cancel under it; Ok without a choice does nothing.
TEST(NpcScreens, AnObjectListStandsUnderTheSpeechWithItsArrowsAndButtons) {
    NpcRig rig;
    // The entry is topic 2 with two lines: the list belongs to the first line, and "Go well."
    // follows once a choice is made.
    AddEntry(rig.dialogue.topics, "Paths", "Which way?", {Line("There are many paths."), Line("Go well.")});
    ASSERT_TRUE(rig.Open(kScreenTalk, 0, nullptr));
    rig.Tick();
    CTalkScreen& t = *rig.Talk();
    // What a script's createobjectlist and addobjecttolist do while the line is spoken.
    t.CreateObjectList();
    const std::vector<std::string> titles = {"By the quarry", "Below the mill", "Through the birches",
                                             "Over the ridge", "Along the brook", "Past the oak",
                                             "Round the lake", "Under the bridge", "Across the moor"};
    for (const std::string& title : titles) t.AddListEntry(title.c_str(), title.c_str());
    rig.Command(kTalkTopicBase + 2);
    ASSERT_EQ(t.GetConversation()->GetPhase(), CConversation::Phase::ObjectList);
    const std::vector<CListBox*> lists = ShownOf<CListBox>(t);
    ASSERT_EQ(lists.size(), 1u);
    CListBox& list = *lists[0];
    EXPECT_EQ(list.GetCount(), 9);
    EXPECT_TRUE(Inside(list, t.speechView)) << list.x << "," << list.y << " " << list.w << "x" << list.h;
    EXPECT_GE(list.y, SpeechTextBottom(t.speechView));
    // This means the list spans at least two thirds of the speech view's width.
    EXPECT_GE(list.w * 3, t.speechView.w * 2);
    // Nine entries must exceed the visible rows, or no scroll arrows would be needed.
    ASSERT_LT(list.visibleRows, 9);
    std::map<u32, const CWidget*> buttons;
    for (const CBitmapButton* b : ShownOf<CBitmapButton>(t)) buttons[b->commandId] = b;
    for (const CTextButton* b : ShownOf<CTextButton>(t)) buttons[b->commandId] = b;
    // Arrows are 20 by 12 and sit right of the list; Ok and Cancel sit below it, inside the speech
    // view.
    for (u32 arrow : {u32(kTalkListUp), u32(kTalkListDown)}) {
        ASSERT_TRUE(buttons.count(arrow)) << arrow;
        EXPECT_EQ(buttons[arrow]->w, 20);
        EXPECT_EQ(buttons[arrow]->h, 12);
        EXPECT_GE(buttons[arrow]->x, list.x + list.w);
    }
    for (u32 button : {u32(kTalkListAccept), u32(kTalkListCancel)}) {
        ASSERT_TRUE(buttons.count(button)) << button;
        EXPECT_GE(buttons[button]->y, list.y + list.h);
        EXPECT_TRUE(Inside(*buttons[button], t.speechView));
    }

    rig.Command(kTalkListDown);
    // One press of Down scrolls by a full page, so the top row becomes visibleRows; Up returns it
    // to 0.
    EXPECT_EQ(list.topRow, list.visibleRows);
    rig.Command(kTalkListUp);
    EXPECT_EQ(list.topRow, 0);
    rig.Command(kTalkListAccept);  // nothing chosen yet
    EXPECT_EQ(t.GetConversation()->GetPhase(), CConversation::Phase::ObjectList);
    // Selecting index 1 picks "Below the mill"; on Ok that choice is written into the speech, the
    // second line is spoken and the list is removed.
    list.selection = 1;
    rig.Command(kTalkListAccept);
    EXPECT_EQ(t.GetConversation()->GetPhase(), CConversation::Phase::Menu);
    EXPECT_TRUE(ShownOf<CListBox>(t).empty());
    EXPECT_GE(SpeechRowOf(t.speechView, "Below the mill"), 0);
    EXPECT_GE(SpeechRowOf(t.speechView, "Go well."), 0);
}
