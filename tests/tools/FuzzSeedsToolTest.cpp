// Runs the fuzz seed writer on the built worlds: each world gives its scripts and a world_loader seed
// that still loads as the world it came from, only lighter; together they make a program folder in which
// a new game opens.
#include "core/FileFinder.h"
#include "core/PdbFile.h"
#include "core/RecordHolder.h"
#include "data/TextureSet.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "platform/Files.h"
#include "fuzz/ProgramFolderInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// The lists take the textures in their constructor, so textures must be declared first; the lists
// are cleared in the destructor body, before any member is destroyed.
struct Loaded {
    Loaded() : lists(textures) {}
    ~Loaded() { lists.Clear(); }
    CTextureSet textures;
    CWorldLists lists;
    CWorld world;
    // The world's Load result, where the test expects 1 for success.
    int result = 0;
};

// Returns an empty string on success, otherwise the tool's combined output with its exit status,
// so an ASSERT_EQ against "" prints the log; a missing tool gives a message instead of a run.
std::string RunTool(const std::string& out, std::initializer_list<const char*> names) {
    const std::string tool = std::string(VANTREL_BINARY_DIR) + "/tools/vantrel_fuzzseeds";
    if (!plat::FileExists(tool)) return "build the seed writer first: " + tool;
    std::string worlds;
    for (const char* name : names) worlds += " " + std::string(VANTREL_BINARY_DIR) + "/" + name + ".pdb";
    const std::string log = out + ".log";
    // Output goes to `out` plus ".log", and a nonzero status includes a failure of the shell
    // itself.
    const int status = std::system((tool + " --out " + out + worlds + " >" + log + " 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return status == 0 ? std::string() : text.str() + " (status " + std::to_string(status) + ")";
}

void Load(const std::string& path, Loaded& into) {
    auto db = std::make_unique<CPdbFile>();
    // A failed ASSERT here returns only from Load, which leaves result at 0, so the caller's check
    // of result fails as well.
    ASSERT_EQ(db->OpenPath(path), 1) << path;
    into.result = into.world.Load(std::move(db), into.lists);
}

TEST(FuzzSeedsTool, EachBuiltWorldGivesItsScriptsAndALighterWorldThatLoadsTheSame) {
    TempDir dir;
    const std::string out = dir.File("seeds");
    ASSERT_EQ(RunTool(out, {"VantrelBase", "VantrelEmber"}), "");

    for (const char* script : {"VantrelBase-base_startgame1", "VantrelBase-base_crypt_lever"})
        EXPECT_TRUE(plat::FileExists(out + "/script_engine/" + script)) << script;

    for (const char* name : {"VantrelBase", "VantrelEmber"}) {
        SCOPED_TRACE(name);
        const std::string original = std::string(VANTREL_BINARY_DIR) + "/" + name + ".pdb";
        const std::string seed = out + "/world_loader/" + name + ".pdb";
        ASSERT_TRUE(plat::FileExists(seed));
        // The seed must be strictly smaller than the built world.
        EXPECT_LT(std::filesystem::file_size(seed), std::filesystem::file_size(original));
        Loaded built, seeded;
        Load(original, built);
        Load(seed, seeded);
        ASSERT_EQ(built.result, 1);
        ASSERT_EQ(seeded.result, 1) << "the seed loads as a world";
        EXPECT_EQ(seeded.world.SectionCount(), built.world.SectionCount());
        EXPECT_EQ(seeded.lists.scripts.Count(), built.lists.scripts.Count());
        ASSERT_EQ(seeded.textures.PictureCount(), built.textures.PictureCount());
        // Every picture is still one the game can read.
        for (u32 i = 1; i < seeded.textures.PictureCount(); ++i) {
            CRecordHolder* picture = seeded.textures.PictureAt(i);
            ASSERT_TRUE(seeded.textures.EnsureLoaded(picture)) << i;
            EXPECT_NE(picture->Picture(), nullptr) << i;
            seeded.textures.UnloadEntry(picture);
        }
    }
}

TEST(FuzzSeedsTool, TheThinnedWorldsMakeAProgramFolderWhereANewGameOpens) {
    TempDir dir;
    const std::string out = dir.File("seeds");
    ASSERT_EQ(RunTool(out, {"VantrelBase", "VantrelEmber", "VantrelRes"}), "");
    EXPECT_TRUE(plat::FileExists(out + "/new_game/VantrelBase.pdb"));
    // Three worlds go in, but only the base world's file may appear in new_game.
    EXPECT_FALSE(plat::FileExists(out + "/new_game/VantrelEmber.pdb")) << "only the base world starts a game";

    std::ifstream in(out + "/program_folder/thinned-worlds", std::ios::binary);
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    plat::MemoryFolder folder;
    std::vector<std::string> names;
    // Each packed file is put into the in-memory folder, and its name is recorded so that the
    // order can be checked.
    program_folder::ForEachFile(input.data(), input.size(),
                                [&](const char* name, const uint8_t* bytes, size_t n) {
                                    folder.Put(name, bytes, n);
                                    names.push_back(name);
                                });
    EXPECT_EQ(names, (std::vector<std::string>{"VantrelBase.pdb", "VantrelEmber.pdb", "VantrelRes.pdb"}));

    // As start-up and a new game treat the program folder: the additional world is found and opened
    // after the game's own, whose base world passes its checks.
    CTextureSet textures;
    CWorldLists lists(textures);
    CFileFinder finder;
    finder.SetFolder(folder.Path());
    CWorldList worlds(lists, &finder, nullptr);
    worlds.UpdateInstalledWorlds();
    // Exactly one installed world is expected from this folder.
    ASSERT_EQ(worlds.Installed().GetCount(), 1u);
    // On failure, OpenProblem gives the reason printed with the assertion.
    ASSERT_EQ(worlds.OpenGameDatabases(), 1) << worlds.OpenProblem();
    worlds.OpenInstalledWorlds();
    EXPECT_NE(worlds.FindWorldByShortName("base"), nullptr);
    EXPECT_NE(worlds.FindWorldByShortName("embr"), nullptr);
    // The worlds are closed before the lists and textures they were opened with are destroyed at
    // the end of the scope.
    worlds.CloseAllWorlds();
}

}  // namespace
