// The built world's scripts run on the fixture game: the sign speaks, the lever works the gate, the
// plate warns once, the ring quest goes from asked to solved, and the conversation's condition follows it.
// The same scripts, compiled by the content builder, are found by id in the built base world.
#include "ScriptFixture.h"

#include "core/FileFinder.h"
#include "core/Stream.h"
#include "data/TextureSet.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "script/ConditionEvaluator.h"
#include "tools/content/WorldScripts.h"

using namespace scripttest;

namespace {

// Looks the id up in the content builder's script list and returns its source. An unknown id
// records a non-fatal failure and returns an empty source, so the calling test goes on and fails
// at its own expectations.
const char* Source(const char* id) {
    for (const content::WorldScript& s : content::WorldScripts())
        if (std::string(s.id) == id) return s.source;
    ADD_FAILURE() << "no script " << id;
    return "";
}

// Each script is assembled with the same options that the stored-records test below uses. A
// failure message names the script's id and the assembler's error.
TEST(WorldScripts, EveryScriptAssembles) {
    for (const content::WorldScript& s : content::WorldScripts()) {
        const scriptasm::Result r = scriptasm::Assemble(s.source, scriptasm::Options{true});
        EXPECT_TRUE(r.ok) << s.id << ": " << r.error;
    }
}

// A use event on the sign makes the script log one message, and the run returns 0.
TEST(WorldScripts, SignShowsItsMessage) {
    ScriptRig rig;
    FakeMapObject& sign = rig.world.AddObject("sign1");
    rig.context.SetupEvent(kEventUse, &sign, rig.world.section, nullptr, 3, 4, 0, 2, kRouteGameView);
    EXPECT_EQ(rig.Run(Source("bres_sign_town"), true), 0);
    EXPECT_TRUE(
        rig.Logged("AppendMessage Vantrel Town. The inn is the house on the square, the cellar stairs lie "
                   "north-west. Welcome, Ilsa. 0"));
    // Stepping on it says nothing.
    rig.log.clear();
    // The same script on a step-on event must log nothing, so clearing the log first is what lets
    // the empty check prove it.
    rig.context.SetupEvent(kEventStepOn, &sign, rig.world.section, nullptr, 3, 4, 0, 2, kRouteGameView);
    EXPECT_EQ(rig.Run(Source("bres_sign_town"), true), 0);
    EXPECT_TRUE(rig.log.empty());
}

// A lever and a gate that keep their own on and open states, as the map objects will.
class Switchable : public FakeMapObject {
public:
    using FakeMapObject::FakeMapObject;
    // The base handles the command first, and then the object keeps its own state. Command 112
    // answers with the state as 1 or 0. Commands 113 and 103 set it, and 114 and 104 clear it.
    // Those four also set changed; any other command leaves it to the base. The result is 0 for
    // every command.
    i32 ExecuteCommand(const ScriptPlace& place, i32 command, const ScriptArgs& args, ScriptResult& result,
                       bool& changed) override {
        FakeMapObject::ExecuteCommand(place, command, args, result, changed);
        switch (command) {
        case 112: result = std::make_unique<CScriptValue>(on ? 1 : 0); break;
        case 113:
        case 103:
            on = true;
            changed = true;
            break;
        case 114:
        case 104:
            on = false;
            changed = true;
            break;
        default: break;
        }
        return 0;
    }
    // Starts false, so the first use of the lever turns both objects on and the second turns them
    // off.
    bool on = false;
};

// The casts rely on push order: the lever is at index 0 and the gate at 1.
TEST(WorldScripts, LeverOpensAndClosesTheGate) {
    ScriptRig rig;
    Log& log = rig.log;
    rig.world.objects.push_back(std::make_unique<Switchable>(log, "lever1"));
    rig.world.objects.push_back(std::make_unique<Switchable>(log, "base_chapel_gate"));
    auto& lever = static_cast<Switchable&>(*rig.world.objects[0]);
    auto& gate = static_cast<Switchable&>(*rig.world.objects[1]);
    rig.context.SetupEvent(kEventUse, &lever, rig.world.section, nullptr, 10, 11, 1, 2, kRouteGameView);
    EXPECT_EQ(rig.Run(Source("bres_lever_gate"), true), 0);
    EXPECT_TRUE(lever.on);
    EXPECT_TRUE(gate.on);
    EXPECT_TRUE(rig.Logged("PlaySound bsnd_gate 8"));
    EXPECT_TRUE(rig.Logged("AppendMessage Somewhere a gate grinds open. 0"));
    // The lever's cell and the gate's cell are rebuilt.
    EXPECT_EQ(rig.context.GetStateRecords().size(), 2u);
    // A second run on the same lever reverses the first: both states go back to false and the
    // closing message is logged.
    EXPECT_EQ(rig.Run(Source("bres_lever_gate"), true), 0);
    EXPECT_FALSE(lever.on);
    EXPECT_FALSE(gate.on);
    EXPECT_TRUE(rig.Logged("AppendMessage The gate rattles shut. 0"));
}

// The flag is preset to 0 as a new game would have it. Two step-ons must log the warning exactly
// once and leave the flag at 1.
TEST(WorldScripts, PlateWarnsOnce) {
    ScriptRig rig;
    rig.world.globals["cellar_warned"] = CScriptValue(0);
    FakeMapObject& plate = rig.world.AddObject("plate1");
    rig.context.SetupEvent(kEventStepOn, &plate, rig.world.section, nullptr, 5, 5, -1, 1, kRouteGameView);
    EXPECT_EQ(rig.Run(Source("bres_plate_cellar"), true), 0);
    EXPECT_EQ(rig.Run(Source("bres_plate_cellar"), true), 0);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(),
                         "AppendMessage The floor plate clicks under your feet. Something below stirs. 0"),
              1);
    EXPECT_EQ(rig.world.globals["cellar_warned"].GetNumber(), 1);
}

// A player whose quests and items the script changes, so the quest can run from start to end.
class QuestPlayer : public FakePlayer {
public:
    using FakePlayer::FakePlayer;
    // A quest is recorded with state 0 when added. HasQuest only checks that the id is present.
    void AddQuest(const char* id) override { quests[id] = 0; }
    // Stores the state and returns the same name for any id.
    const char* SetQuestState(const char* id, i32 state) override {
        quests[id] = state;
        return "Lost Ring";
    }
    bool HasQuest(const char* id) const override { return quests.count(id) != 0; }
    // Only "bres_ring" is counted, from the rings field; every other item counts as 0.
    i32 CountItems(const char* id) const override { return std::string(id) == "bres_ring" ? rings : 0; }
    // Subtracts n from the carried rings.
    void RemoveItems(const char* id, i32 n) override { rings -= n; }
    std::map<std::string, i32> quests;
    i32 rings = 0;
};

class QuestWorld : public FakeWorld {
public:
    // GetPlayer hands the scripts this world's quester, so the script's quest and item calls land
    // in its map and counters.
    explicit QuestWorld(Log& log) : FakeWorld(log), quester(log) {}
    IScriptPlayer* GetPlayer() override { return &quester; }
    QuestPlayer quester;
};

// Engine tables come first, then the context is attached to the engine and given the world; the
// built-world fixture repeats this order.
TEST(WorldScripts, RingQuestAndItsConversationCondition) {
    Log log;
    QuestWorld world(log);
    CScriptEngine engine;
    CScriptContext context;
    engine.InitTables(nullptr);
    context.Attach(nullptr, &engine);
    context.SetWorld(&world);
    FakeNpc master;
    context.SetupTalkEvent(&master);

    ByteWriter record;
    record.U8(7);  // the topic's presence byte puts the condition at an odd offset
    content::WriteCondition(record, content::kRingQuestId, 1, 42, 1);
    std::vector<u8> bytes = record.Data();
    CStream stream;
    stream.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
    u8 presence = 0;
    // The presence byte is read first, so the condition is deserialized from the odd offset the
    // writer left it at.
    stream.SerializeU8(presence);
    CConditionRef topic;
    SerializeConditionRef(stream, topic);
    ASSERT_FALSE(stream.HasError());
    // With no quest taken, the condition is false.
    EXPECT_FALSE(EvaluateCondition(context, &topic, &master));

    // Asking hands over the quest, and asking again reminds where to look; the line spoken while the
    // ring is carried takes it back, ends the quest and pays.
    const scriptasm::Result ask = scriptasm::Assemble(Source("base_talk_merchant_ring"));
    const scriptasm::Result back = scriptasm::Assemble(Source("base_talk_merchant_ringback"));
    ASSERT_TRUE(ask.ok) << ask.error;
    ASSERT_TRUE(back.ok) << back.error;
    // Loads the assembled bytes into the engine and returns the engine's run result; each call
    // reloads, so the same script can be run again.
    auto run = [&](const scriptasm::Result& script) {
        EXPECT_EQ(engine.LoadScript(script.bytes.data(), static_cast<u32>(script.bytes.size())), 0);
        return engine.Run();
    };
    // The first ask adds the quest, and the condition turns true.
    EXPECT_EQ(run(ask), 0);
    EXPECT_EQ(world.quester.quests.count(content::kRingQuestId), 1u);
    EXPECT_TRUE(EvaluateCondition(context, &topic, &master));
    // Asking again logs the reminder as the last line.
    EXPECT_EQ(run(ask), 0);
    EXPECT_EQ(log.back(), "AddTalkText It must lie in the grass by the well, east of the town. 2");
    // With one ring carried, the return line sets the quest's state to 1, removes the ring and
    // pays.
    world.quester.rings = 1;
    EXPECT_EQ(run(back), 0);
    EXPECT_EQ(world.quester.quests[content::kRingQuestId], 1);
    EXPECT_EQ(world.quester.rings, 0);
    EXPECT_EQ(world.quester.gold, 350u);
    EXPECT_NE(std::find(log.begin(), log.end(), "AddTalkText The Lost Ring quest has been solved. 2"), log.end());
}

// The fixture game whose scripts are the built base world's script records.
class BuiltWorld : public QuestWorld {
public:
    // Keeps a reference to the built script list, so the list must outlive this world.
    BuiltWorld(Log& log, const CScriptList& scripts) : QuestWorld(log), scripts_(scripts) {}
    // Answers with the stored record's code and length, or false when no record has the id.
    bool FindScriptCode(const char* id, const u8*& code, u32& size) override {
        const CScript* script = scripts_.FindById(id);
        if (script == nullptr) return false;
        code = script->code;
        size = script->codeLength;
        return true;
    }

private:
    const CScriptList& scripts_;
};

class BuiltWorldScripts : public ::testing::Test {
protected:
    // The finder's folder is set before the databases open. The open must return 1, or the setup
    // fails with the list's last error.
    void SetUp() override {
        finder.SetFolder(VANTREL_BINARY_DIR);
        ASSERT_EQ(worlds.OpenGameDatabases(), 1) << worlds.LastError();
        // The world's globals start as the number 0, as a new game makes them.
        for (const auto& global : lists.globals.items) world.globals[global->id] = CScriptValue(0);
        // Same order as in the ring test: tables, attach, then world.
        engine.InitTables(nullptr);
        context.Attach(nullptr, &engine);
        context.SetWorld(&world);
    }

    CFileFinder finder;
    CTextureSet textures;
    CWorldLists lists{textures};
    CWorldList worlds{lists, &finder, nullptr};
    Log log;
    // Members are built in declaration order, so lists exists before world binds to lists.scripts
    // and before worlds is handed lists.
    BuiltWorld world{log, lists.scripts};
    CScriptEngine engine;
    CScriptContext context;
};

// Every script must be stored under its id with value 5, and its code must match the assembler's
// output byte for byte.
TEST_F(BuiltWorldScripts, EveryScriptIsStoredAsTheAssemblerCompilesIt) {
    for (const content::WorldScript& s : content::WorldScripts()) {
        const CScript* stored = lists.scripts.FindById(s.id);
        ASSERT_NE(stored, nullptr) << s.id;
        EXPECT_EQ(stored->value, 5);
        const scriptasm::Result r = scriptasm::Assemble(s.source, scriptasm::Options{true});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(std::vector<u8>(stored->code, stored->code + stored->codeLength), r.bytes) << s.id;
    }
    // An unknown id runs nothing and returns -1; a found script returns 1 in the tests below.
    EXPECT_EQ(context.RunScriptById("bres_no_such_script"), -1);
}

TEST_F(BuiltWorldScripts, SignLeverAndPlateRunFromTheWorld) {
    // The sign is the first object, which puts the lever at index 1 and the gate at 2.
    FakeMapObject& sign = world.AddObject("sign1");
    context.SetupEvent(kEventUse, &sign, world.section, nullptr, 3, 4, 0, 2, kRouteGameView);
    EXPECT_EQ(context.RunScriptById("bres_sign_town"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "AppendMessage Vantrel Town. The inn is the house on the square, the cellar "
                        "stairs lie north-west. Welcome, Ilsa. 0"),
              log.end());

    world.objects.push_back(std::make_unique<Switchable>(log, "lever1"));
    world.objects.push_back(std::make_unique<Switchable>(log, "base_chapel_gate"));
    auto& lever = static_cast<Switchable&>(*world.objects[1]);
    auto& gate = static_cast<Switchable&>(*world.objects[2]);
    context.SetupEvent(kEventUse, &lever, world.section, nullptr, 10, 11, 1, 2, kRouteGameView);
    EXPECT_EQ(context.RunScriptById("bres_lever_gate"), 1);
    EXPECT_TRUE(lever.on);
    EXPECT_TRUE(gate.on);
    EXPECT_EQ(context.RunScriptById("bres_lever_gate"), 1);
    EXPECT_FALSE(gate.on);
    EXPECT_EQ(log.back(), "AppendMessage The gate rattles shut. 0");

    // The plate's flag is one of the world's globals.
    ASSERT_EQ(world.globals.count("cellar_warned"), 1u);
    // The plate is added after the lever and gate, so their indexes stay valid.
    FakeMapObject& plate = world.AddObject("plate1");
    context.SetupEvent(kEventStepOn, &plate, world.section, nullptr, 5, 5, -1, 1, kRouteGameView);
    EXPECT_EQ(context.RunScriptById("bres_plate_cellar"), 1);
    EXPECT_EQ(context.RunScriptById("bres_plate_cellar"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "AppendMessage The floor plate clicks under your feet. Something below stirs. 0"),
              1);
    EXPECT_EQ(world.globals["cellar_warned"].GetNumber(), 1);
}

// The quest record must exist in the built lists before its scripts are run from the world.
TEST_F(BuiltWorldScripts, RingQuestRunsFromTheWorldAndItsQuestRecordExists) {
    ASSERT_NE(lists.quests.FindById(content::kRingQuestId), nullptr);
    FakeNpc master;
    context.SetupTalkEvent(&master);
    EXPECT_EQ(context.RunScriptById("base_talk_merchant_ring"), 1);
    EXPECT_EQ(world.quester.quests.count(content::kRingQuestId), 1u);
    world.quester.rings = 1;
    EXPECT_EQ(context.RunScriptById("base_talk_merchant_ringback"), 1);
    EXPECT_EQ(world.quester.quests[content::kRingQuestId], 1);
    EXPECT_EQ(world.quester.rings, 0);
    EXPECT_EQ(world.quester.gold, 350u);
}

}  // namespace

// Maren's quest: her line hands it over once, the crypt's shrine refuses to be rung without it, ends it
// with its reward once, and is silent after; the crypt's lever works the shrine's gate.
TEST_F(BuiltWorldScripts, CryptQuestStartsInTownAndEndsAtTheShrine) {
    // The quest and the rested flag must both exist in the built world before the shrine is rung.
    const char* quest = "base_q_cellar";
    ASSERT_NE(lists.quests.FindById(quest), nullptr);
    ASSERT_EQ(world.globals.count("base_crypt_rested"), 1u);
    FakeMapObject& shrine = world.AddObject("base_crypt_shrine");
    // Each ring sets up a fresh use event on the shrine and runs its script. It returns the first
    // line logged by that run, or an empty string when nothing was logged.
    auto ring = [&]() {
        context.SetupEvent(kEventUse, &shrine, world.section, nullptr, 17, 3, 0, 2, kRouteGameView);
        const size_t before = log.size();
        EXPECT_EQ(context.RunScriptById("base_crypt_shrine"), 1);
        // The bell's words are the first thing it says; the quest's end and reward follow them.
        return log.size() > before ? log[before] : std::string();
    };
    // Without the quest, the shrine refuses and no quest is added.
    EXPECT_EQ(ring(), "AppendMessage An old bell hangs over the shrine. You have no cause to ring it. 0");
    EXPECT_EQ(world.quester.quests.count(quest), 0u);

    FakeNpc maren;
    context.SetupTalkEvent(&maren);
    // Maren's line adds the quest at state 0, and a second run keeps a single entry for it.
    EXPECT_EQ(context.RunScriptById("base_talk_maren_cellar"), 1);
    ASSERT_EQ(world.quester.quests.count(quest), 1u);
    EXPECT_EQ(world.quester.quests[quest], 0);
    EXPECT_EQ(context.RunScriptById("base_talk_maren_cellar"), 1);  // asked again: still the one quest
    EXPECT_EQ(world.quester.quests[quest], 0);

    // Gold is read before ringing, so the reward is checked as a difference: the first ring with
    // the quest solves it, adds 150 and sets the rested flag to 1.
    const u32 gold = world.quester.gold;
    EXPECT_EQ(ring(),
              "AppendMessage You ring the old bell. Its note rolls through the crypt and the knocking "
              "stops. 0");
    EXPECT_EQ(world.quester.quests[quest], 1);
    EXPECT_EQ(world.quester.gold, gold + 150);
    EXPECT_EQ(world.globals["base_crypt_rested"].GetNumber(), 1);
    // A third ring only reports silence, and the gold stays at the earlier total.
    EXPECT_EQ(ring(), "AppendMessage The shrine is silent. The keepers sleep. 0");
    EXPECT_EQ(world.quester.gold, gold + 150);

    world.objects.push_back(std::make_unique<Switchable>(log, "base_crypt_lever"));
    world.objects.push_back(std::make_unique<Switchable>(log, "base_crypt_gate"));
    // The lever and gate are appended last, so they are found from the end of the list rather than
    // by fixed indexes.
    auto& lever = static_cast<Switchable&>(*world.objects[world.objects.size() - 2]);
    auto& gate = static_cast<Switchable&>(*world.objects.back());
    context.SetupEvent(kEventUse, &lever, world.section, nullptr, 12, 7, 0, 2, kRouteGameView);
    // Two uses of the crypt lever open and then close the gate.
    EXPECT_EQ(context.RunScriptById("base_crypt_lever"), 1);
    EXPECT_TRUE(gate.on);
    EXPECT_EQ(context.RunScriptById("base_crypt_lever"), 1);
    EXPECT_FALSE(gate.on);
}
