#include "tools/content/rules/TownNpcs.h"

#include <utility>

#include "tools/content/WorldScripts.h"

// Named, not anonymous: the tests compile the builder's sources into one unit.
namespace town_npcs {

// Service flag bits of the NPC record.
constexpr int kBuySell = 0x01, kTraining = 0x02, kEnchant = 0x04, kRepair = 0x08, kSleep = 0x20,
              kCards = 0x40;
// "Talk" and four services fill the five places before "Leave".
constexpr int kMenuPlaces = 5;

LineDef Say(const std::string& text, std::vector<std::string> answers = {}) {
    LineDef l;
    l.text = text;
    for (size_t i = 0; i < answers.size() && i < 4; ++i) {
        l.choices[i].present = true;
        l.choices[i].text = answers[i];
    }
    return l;
}

DialogueEntryDef Entry(const std::string& name, const std::string& title, const std::string& prompt,
                       std::vector<LineDef> lines) {
    DialogueEntryDef e;
    e.name = name;
    e.textA = title;
    e.textB = prompt;
    e.lines = std::move(lines);
    return e;
}

NpcDef Person(const std::string& id, const std::string& portrait, const std::string& profile,
              const std::string& welcome, int services) {
    NpcDef n;
    n.id = id;
    n.texts[0] = portrait;
    n.texts[1] = profile;
    n.texts[2] = welcome;
    n.bytes[2] = services;
    n.hasDialogue = true;
    return n;
}

// Condition kinds and the "equals" operator of stored conditions.
constexpr int kKindAnswer = 2, kKindItemCount = 18, kKindGlobal = 39, kKindAggressive = 41,
              kKindHasQuest = 42, kKindQuestSolved = 43, kEquals = 1, kAtLeast = 4;

// The script variables that remember which line of a topic comes next.
constexpr const char* kNewsTurn = "base_tamsin_newsturn";
constexpr const char* kRulesTurn = "base_fenn_rulesturn";

// A stored condition: the value of the kind (for the named thing) equals the word.
ConditionDef Equals(int kind, const std::string& name, int word) {
    ConditionDef c;
    c.name = name;
    c.word = word;
    c.bytes[0] = kind;
    c.bytes[1] = kEquals;
    return c;
}

// The line is spoken after the answer of that number (1 the first answer of the line before).
LineDef Answered(int answer, LineDef line) {
    line.conditionPresent[0] = true;
    line.conditions[0] = Equals(kKindAnswer, "", answer);
    return line;
}

// A topic's lines said one per asking, in turn, and from the first again after the last: the game
// speaks a topic's first line whose conditions pass, so each line passes only while the variable
// holds its place, and moves the variable on as it is said.
std::vector<LineDef> InTurn(const char* variable, std::vector<LineDef> lines) {
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        LineDef& line = lines[static_cast<size_t>(i)];
        line.conditionPresent[0] = true;
        line.conditions[0] = Equals(kKindGlobal, variable, i);
        line.script = content::CompileScriptText("setglobal(\"" + std::string(variable) + "\", " +
                                                 std::to_string((i + 1) % count) + ");\n");
    }
    return lines;
}

}  // namespace town_npcs

using namespace town_npcs;

std::vector<std::string> TownTalkVariables() { return {kNewsTurn, kRulesTurn, kMerchantRumoursTurn}; }

std::vector<LineDef> LinesInTurn(const char* variable, std::vector<LineDef> lines) {
    return InTurn(variable, std::move(lines));
}

ConditionDef QuestHeld(const std::string& questId) { return Equals(kKindHasQuest, questId, 1); }

ConditionDef QuestNotHeld(const std::string& questId) { return Equals(kKindHasQuest, questId, 0); }

// A creature of the maps, by the name of the placement that stands for it, is gone or no longer
// fights (a slain creature leaves its map).
ConditionDef NoLongerFights(const std::string& placement) { return Equals(kKindAggressive, placement, 0); }

ConditionDef ItemCarried(const std::string& itemId) {
    ConditionDef c = Equals(kKindItemCount, itemId, 1);
    c.bytes[1] = kAtLeast;
    return c;
}

ConditionDef QuestNotSolved(const std::string& questId) { return Equals(kKindQuestSolved, questId, 0); }

ConditionDef QuestSolved(const std::string& questId) { return Equals(kKindQuestSolved, questId, 1); }

namespace town_npcs {

// Tamsin's errand: asked, she sends the player to the wolves' den; until it is done she says where it
// is, and once its wolves are gone she ends it. Its lines after the question follow the answer.
DialogueEntryDef WolvesTopic() {
    LineDef ask = Say("Would you? Their den is up on the stony rise, north-east of the town, by the old "
                      "watch house. Will you clear it?",
                      {"I will clear the den.", "Not today."});
    ask.conditionPresent[0] = true;
    ask.conditions[0] = QuestNotHeld(content::kWolvesQuestId);
    LineDef taken = Answered(1, Say("May the road be kind to you. Come back when it is done."));
    taken.script = content::CompileWorldScript("base_talk_tamsin_wolves");
    // Whether she asked first or not: a den found cleared is thanked for at once.
    LineDef cleared =
        Say("The howling has stopped. You cleared the den! Take this, and the thanks of "
            "every shepherd in the vale.");
    for (int i = 0; i < 3; ++i) {
        cleared.conditionPresent[i + 1] = true;
        cleared.conditions[i + 1] = NoLongerFights(content::kDenWolves[i]);
    }
    cleared.script = content::CompileWorldScript("base_talk_tamsin_denclear");
    LineDef waiting = Say("They are still up there, on the stony rise by the old watch house. Three of "
                          "them, at the least.");
    waiting.conditionPresent[0] = true;
    waiting.conditions[0] = QuestHeld(content::kWolvesQuestId);
    DialogueEntryDef topic = Entry(
        "base_npc_shepherd_wolves", "The wolves", "Can I help with the wolves?",
        {cleared, ask, taken, Answered(2, Say("Another day, then. Keep to the roads after dusk.")), waiting});
    topic.hasCondition = true;
    topic.condition = QuestNotSolved(content::kWolvesQuestId);
    return topic;
}

// Tamsin's news: the wolves while they come down, the flocks once her errand is done. One of the two
// topics shows at a time; they share the turn of their lines.
DialogueEntryDef NewsTopic(bool denCleared) {
    DialogueEntryDef topic = Entry(
        denCleared ? "base_npc_shepherd_news_after" : "base_npc_shepherd_news", "News", "What is the news?",
        InTurn(kNewsTurn, denCleared ? std::vector<LineDef>{Say("The flocks are back up on the rise. Not a "
                                                                "howl since you went up there."),
                                                            Say("The miller says the marsh fog comes early "
                                                                "this year.")}
                                     : std::vector<LineDef>{Say("Wolves came down from the ridge again."),
                                                            Say("Three nights running now.")}));
    topic.hasCondition = true;
    topic.condition =
        denCleared ? QuestSolved(content::kWolvesQuestId) : QuestNotSolved(content::kWolvesQuestId);
    return topic;
}

}  // namespace town_npcs

void AddTownNpcs(std::vector<NpcDef>& npcs) {
    // The talker: no services and no profile, so the talk screen opens at once with "Goodbye".
    NpcDef talker = Person("Tamsin", "bres_npc_tamsin", "", "", 0);
    talker.dialogue.greetings = {
        Entry("base_npc_shepherd_hello", "Greeting", "", {Say("Oh! A traveller. Good.")})};
    talker.dialogue.topics = {
        NewsTopic(false),
        NewsTopic(true),
        WolvesTopic(),
    };
    npcs.push_back(talker);

    // The innkeeper: a profile and the Sleep service (the inn).
    NpcDef inn = Person("Maren", "bres_npc_maren", "base_talk_inn",
                        "Welcome to the Drowsy Heron! A bed, a meal, a fire.", kSleep | kCards);
    inn.bytes[1] = 6;  // price level: the rent is five times it
    // An inn keeps open at night: her doors let the player in at any hour, as she does in person.
    inn.hours = 3;
    inn.maxBet = 50;
    inn.dialogue.greetings = {
        Entry("base_npc_innkeeper_hello", "Greeting", "", {Say("Come in, out of the wind.")})};
    // Her quest: the knocking below the cellar. The line hands it over; the crypt's shrine ends it.
    LineDef knocking = Say("Every night something knocks below my cellar, deeper than any cellar goes. "
                           "There is a ladder down in its side chamber. Would you go and see?");
    knocking.script = content::CompileWorldScript("base_talk_maren_cellar");
    // Once the player has said he will go, she does not ask again.
    LineDef going =
        Say("It knocked again last night. The ladder is in the cellar's side chamber. Mind "
            "yourself down there.");
    going.conditionPresent[0] = true;
    going.conditions[0] = QuestHeld(content::kCellarQuestId);
    DialogueEntryDef knockingTopic =
        Entry("base_npc_innkeeper_knocking", "The knocking", "You look tired.", {going, knocking});
    knockingTopic.hasCondition = true;
    knockingTopic.condition = QuestNotSolved(content::kCellarQuestId);
    // The bell rung, she can sleep again and says so; she may be asked the same evening, so she does
    // not claim a night slept through already.
    DialogueEntryDef quietTopic = Entry("base_npc_innkeeper_quiet", "The knocking", "Is it quiet now?",
                                        {Say("Not a knock since you went down. I can sleep the whole night "
                                             "through again, the first time this month. Thank you.")});
    quietTopic.hasCondition = true;
    quietTopic.condition = QuestSolved(content::kCellarQuestId);
    inn.dialogue.topics = {Entry("base_npc_innkeeper_rooms", "Rooms", "Do you have a room?",
                                 {Say("Clean beds and a hot supper. Ask for Sleep when you are tired.")}),
                           knockingTopic, quietTopic};
    npcs.push_back(inn);

    // The trainer: his profile's menu, over his practice yard, greets with his welcome and offers the
    // lessons; his talk is for talk.
    NpcDef trainer =
        Person("Aldo", "bres_npc_aldo", "base_talk_trainer", "Guard up, feet apart. A lesson?", kTraining);
    trainer.trainerSkill = 1;
    trainer.bytes[4] = 40;  // trains up to 40
    trainer.dialogue.greetings = {
        Entry("base_npc_trainer_hello", "Greeting", "", {Say("Feet apart. Again.")})};
    npcs.push_back(trainer);

    // The smith: repairs and trades.
    NpcDef smith = Person("Corwen", "bres_npc_corwen", "base_talk_smith",
                          "The forge is hot. What needs mending?", kRepair | kBuySell);
    smith.bytes[1] = 12;
    // He sells the blades, maces, helms and mail that his bag holds (laid in by the town's map); the
    // level and classes say what he buys.
    smith.merchantLevel = 3;
    smith.classMask = 0x0003;
    smith.maxPayment = 800;
    smith.dialogue.greetings = {Entry("base_npc_smith_hello", "Greeting", "", {Say("Mind the sparks.")})};
    // The end of the elder's errand: offered while the player carries it and until it is done.
    LineDef letter = Say("You have something for me?");
    letter.conditionPresent[0] = true;
    letter.conditions[0] = QuestHeld(content::kElderQuestId);
    letter.script = content::CompileWorldScript("base_talk_smith_letter");
    DialogueEntryDef letterTopic = Entry("base_npc_smith_letter", "The elder's letter", "", {letter});
    letterTopic.hasCondition = true;
    letterTopic.condition = QuestNotSolved(content::kElderQuestId);
    smith.dialogue.topics = {letterTopic};
    npcs.push_back(smith);

    // The enchanter.
    NpcDef enchanter = Person("Ysolde", "bres_npc_ysolde", "base_talk_enchanter",
                              "Things hum when they hold power. Do yours?", kEnchant);
    // Her enchant level: she fills up to three times it in storage, all of the ash wand's 90.
    enchanter.bytes[3] = 30;
    enchanter.dialogue.greetings = {Entry("base_npc_enchanter_hello", "Greeting", "", {Say("Hm? Yes?")})};
    npcs.push_back(enchanter);

    // The card player: his profile's menu, his table by the inn's fire, offers "Cards". Bets up to 200.
    NpcDef gambler = Person("Fenn", "bres_npc_fenn", "base_talk_cardplayer",
                            "A hand of cards? I play for up to 200.", kCards);
    gambler.maxBet = 200;
    // He sits in the inn's room, which keeps open at night: he deals at any hour the inn does.
    gambler.hours = 3;
    gambler.dialogue.greetings = {Entry("base_npc_cardplayer_hello", "Greeting", "",
                                        {Say("Sit, sit. The cards are warm and so is the ale. A hand?")})};
    gambler.dialogue.topics = {
        Entry("base_npc_cardplayer_rules", "The game", "How is the game played?",
              InTurn(kRulesTurn,
                     {Say("We each draw a deck: warrior, sorcerer or necromancer. Five cards in hand, forty hit "
                          "points each."),
                      Say("Tap a card to read it, tap it again to lay it down. Whoever falls to nothing loses; "
                          "the winner takes twice the stake.")})),
    };
    npcs.push_back(gambler);

    // The elder, in his garden by the north road: no services and no profile, so the talk screen opens
    // at once. His errand takes a letter to the smith.
    NpcDef elder = Person("Bram", "bres_npc_bram", "", "", 0);
    elder.dialogue.greetings = {
        Entry("base_npc_elder_hello", "Greeting", "", {Say("Ah, a new face on the old road. Welcome to the vale.")})};
    LineDef errand = Say("My legs are not what they were. Would you carry a letter down to the smith for me?");
    errand.script = content::CompileWorldScript("base_talk_elder_errand");
    // Once the player carries his errand, he asks after it instead of asking again; a player who comes
    // back without the letter is given another copy by his script, and is not asked after it.
    LineDef carried = Say("Have you been down to the forge yet? Corwen will be wanting that letter.");
    carried.conditionPresent[0] = true;
    carried.conditions[0] = QuestHeld(content::kElderQuestId);
    carried.conditionPresent[1] = true;
    carried.conditions[1] = ItemCarried(content::kElderLetterId);
    carried.script = errand.script;
    LineDef lost = Say("You come back without my letter? The road is long, I know.");
    lost.conditionPresent[0] = true;
    lost.conditions[0] = QuestHeld(content::kElderQuestId);
    lost.script = errand.script;
    DialogueEntryDef errandTopic =
        Entry("base_npc_elder_errand", "An errand", "Can I help you?", {carried, lost, errand});
    errandTopic.hasCondition = true;
    errandTopic.condition = QuestNotSolved(content::kElderQuestId);
    elder.dialogue.topics = {errandTopic,
                             Entry("base_npc_elder_vale", "The vale", "Tell me about the vale.",
                                   {Say("Woods to the north-west, the stony rise to the north-east with the "
                                        "old watch house on it, the marsh and the mill to the south.")})};
    npcs.push_back(elder);
}

std::vector<std::string> NpcServiceWarnings(const std::vector<NpcDef>& npcs) {
    std::vector<std::string> warnings;
    for (const NpcDef& n : npcs) {
        int buttons = 1;  // "Talk"
        for (int flag : {kBuySell, kTraining, kRepair, kEnchant, kSleep, kCards})
            buttons += (n.bytes[2] & flag) ? 1 : 0;
        if (buttons > kMenuPlaces)
            warnings.push_back("NPC " + n.id + " offers " + std::to_string(buttons - 1) +
                               " services; the services menu shows only the first " +
                               std::to_string(kMenuPlaces - 1));
    }
    return warnings;
}
