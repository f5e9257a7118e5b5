// Arbitrary bytes as a saved-game database: read and check the whole saved game as a load does before
// it touches the running game, then read the game's own records (the globals, the player, the game
// view, the panels) as the load's checks do. The saved game is read twice: as a load reads it, against
// the base world and the additional world that the build writes (their sections answer the section names
// they hold, their catalogues the item types, monster types and spells of the string table, and their
// rule tables the player); then with every section name resolving to a full-size section of a world with
// two monster types and no catalogues, so that explored maps, creatures, bags and effect holders are
// read whatever the names. Nothing may crash, leak or read outside a buffer.
#include "core/FileFinder.h"
#include "core/PdbFile.h"
#include "core/Stream.h"
#include "data/CreatureCatalogue.h"
#include "data/MapSection.h"
#include "data/SavedGame.h"
#include "data/TextureSet.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "data/WorldRecords.h"
#include "screens/panels/PanelScreen.h"
#include "world/GameViewState.h"
#include "world/Player.h"
#include "fuzz/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Place {
    Place() {
        rat.SetName("rat");
        rat.values[3] = 20;
        guard.SetName("guard");
        guard.kind = 4;
        world.tableE.names = {nullptr, "rat", "guard"};
        world.tableE.entries = {nullptr, &rat, &guard};
        section.world = &world;
        section.exploredRowLength = 5;
        section.explored.assign(35 * 5, 0);
        CPlacement door;
        door.id = 1;
        section.placements.push_back(door);
    }
    CMonsterType rat, guard;
    CWorld world;
    CMapSection section;
};

// The base world and the additional world of the build, opened once as a new game opens them.
struct LiveWorlds {
    LiveWorlds() {
        fuzz_support::PutBuiltDatabases({"VantrelBase.pdb", "VantrelEmber.pdb"});
        finder.SetFolder(fuzz_support::Folder().Path());
        if (!worlds.OpenWorldByName("VantrelBase") || !worlds.OpenWorldByName("VantrelEmber")) {
            std::fprintf(stderr, "fuzz: the built worlds do not open: %s\n", worlds.LastError().c_str());
            std::abort();
        }
        lists.BindRuleContext(rules);
    }
    const CMapSection* Find(const char* world, const char* section) const {
        const CWorld* w = worlds.FindWorldByShortName(world);
        return w ? w->FindSectionByName(section) : nullptr;
    }
    CTextureSet textures;
    CWorldLists lists{textures};
    CFileFinder finder;
    CWorldList worlds{lists, &finder, nullptr};
    CRuleContext rules;
};

const LiveWorlds& Live() {
    static const LiveWorlds live;
    return live;
}

// One of the game's own records read as the load's checks read it; its bytes stay untouched.
void ReadPart(CPdbFile& db, u16 id, u32 version, CSaveStringTable& strings) {
    CRecordDataPtr record(db.ReadRecord(id));
    if (!record) return;
    std::vector<u8> bytes(record->data, record->data + record->size);
    CStream stream;
    stream.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
    if (id == savegame::kGlobalsRecord) {
        // The variables no open world declares are kept as read and written back by the next save.
        CGlobalVarList globals;
        std::vector<CSavedGlobal> kept;
        if (globals.Restore(stream, &kept)) {
            CStream out;
            out.InitForWriting();
            globals.Save(out, &kept);
        }
    } else if (id == savegame::kPlayerRecord) {
        CPlayer player;
        player.SetWorld(&Live().rules);
        player.SerializeSaved(stream, strings, version);
        player.ForgetWorld();
    } else if (id == savegame::kGameViewRecord) {
        CGameViewState view;
        view.Serialize(stream, static_cast<u8>(version > 255 ? 255 : version));
    } else {
        CPanelState panels;
        SerializePanelState(stream, panels);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LiveWorlds& live = Live();
    CPdbFile db;
    if (!db.OpenPath(fuzz_support::InputFile("input.pdb", data, size))) return 0;
    // As a load reads it: against the open worlds and their catalogues.
    CSavedGame game;
    std::string why;
    savegame::ReadSavedGame(
        db, [&live](const char* world, const char* section) { return live.Find(world, section); }, game, why,
        &live.lists.items, &live.lists.creatures);
    // And with every name standing for a section and no catalogue, so that every section state is read.
    static Place place;
    CSavedGame anywhere;
    savegame::ReadSavedGame(
        db, [](const char*, const char*) -> const CMapSection* { return &place.section; }, anywhere, why);
    for (u32 i = 0; i < 3; ++i)
        for (u32 index = 0; index < 4; ++index)
            game.strings.NameAt(static_cast<CSaveStringTable::Table>(i), index);
    for (u16 id : {savegame::kGlobalsRecord, savegame::kPlayerRecord, savegame::kGameViewRecord})
        ReadPart(db, id, game.version, game.strings);
    return 0;
}
