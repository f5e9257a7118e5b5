// Runs the fuzz seed writer on the built worlds: each world gives its scripts and a world_loader seed
// that still loads as the world it came from, only lighter.
#include "core/PdbFile.h"
#include "core/RecordHolder.h"
#include "data/TextureSet.h"
#include "data/World.h"
#include "data/WorldLists.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testing_support::TempDir;

struct Loaded {
    Loaded() : lists(textures) {}
    ~Loaded() { lists.Clear(); }
    CTextureSet textures;
    CWorldLists lists;
    CWorld world;
    int result = 0;
};

void Load(const std::string& path, Loaded& into) {
    auto db = std::make_unique<CPdbFile>();
    ASSERT_EQ(db->OpenPath(path), 1) << path;
    into.result = into.world.Load(std::move(db), into.lists);
}

TEST(FuzzSeedsTool, EachBuiltWorldGivesItsScriptsAndALighterWorldThatLoadsTheSame) {
    TempDir dir;
    const std::string tool = std::string(VANTREL_BINARY_DIR) + "/tools/vantrel_fuzzseeds";
    ASSERT_TRUE(plat::FileExists(tool)) << "build the seed writer first: " << tool;
    const std::string out = dir.File("seeds");
    std::string worlds;
    for (const char* name : {"VantrelBase", "VantrelEmber"})
        worlds += " " + std::string(VANTREL_BINARY_DIR) + "/" + name + ".pdb";
    const std::string log = dir.File("log.txt");
    const int status = std::system((tool + " --out " + out + worlds + " >" + log + " 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(status, 0) << text.str();

    for (const char* script : {"VantrelBase-base_startgame1", "VantrelBase-base_crypt_lever"})
        EXPECT_TRUE(plat::FileExists(out + "/script_engine/" + script)) << script << "\n" << text.str();

    for (const char* name : {"VantrelBase", "VantrelEmber"}) {
        SCOPED_TRACE(name);
        const std::string original = std::string(VANTREL_BINARY_DIR) + "/" + name + ".pdb";
        const std::string seed = out + "/world_loader/" + name + ".pdb";
        ASSERT_TRUE(plat::FileExists(seed));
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

}  // namespace
