#include "tests/data/BuiltWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "core/PdbFile.h"
#include "data/MapObjectRecords.h"
#include "tests/data/WorldFixtures.h"

namespace fixtures {

// The worlds are the databases the build wrote beside the game, the very bytes the builder's writers
// give (the pinned hashes hold for both): painting their pictures again took most of every test's time.
bool BuiltWorld::CopyBuilt(const std::string& name) {
    const std::string file = name + ".pdb";
    std::error_code error;
    std::filesystem::copy_file(std::string(VANTREL_BINARY_DIR) + "/" + file, dir.File(file),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) ADD_FAILURE() << "no " << file << " in the build folder: " << error.message();
    return !error;
}

BuiltWorld::BuiltWorld(bool withAdditionalWorld) {
    finder.SetFolder(dir.Path());
    if (!CopyBuilt("VantrelRes") || !CopyBuilt("VantrelBase")) return;
    res = Load("VantrelRes");
    base = Load("VantrelBase");
    if (!base) return;
    refs = RefsOf(*base);
    if (!withAdditionalWorld || !CopyBuilt("VantrelEmber")) return;
    additional = Load("VantrelEmber");
    if (additional) additionalRefs = RefsOf(*additional);
}

CCellRefs BuiltWorld::RefsOf(CWorld& world) {
    return world.MakeCellRefs(
        [this](const CMapObjectRecord* r) {
            for (size_t i = 0; i < lists.mapObjects.Count(); ++i)
                if (lists.mapObjects.At(i) == r) return static_cast<u16>(i);
            return kNoCellIndex;
        },
        [this](const CSecondPicture* p) { return textures.IndexOfSecond(p); });
}

std::unique_ptr<CWorld> BuiltWorld::Load(const std::string& name) {
    auto db = std::make_unique<CPdbFile>(nullptr, &finder);
    if (!db->Open(name.c_str(), "VnTl")) return nullptr;
    auto world = std::make_unique<CWorld>();
    if (!world->Load(std::move(db), lists)) return nullptr;
    lists.AfterLoad();
    return world;
}

}  // namespace fixtures
