// The builder's world writers (compiled into this test executable by BuilderSources.cpp) behind the
// loader tests' fixtures.
#include "tests/data/WorldFixtures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/content/world/AdditionalWorld.h"
#include "tools/content/world/GameWorlds.h"
#include "tools/content/world/Music.h"

#include <gtest/gtest.h>

namespace fixtures {

world::Content BaseWorld() { return world::BaseWorld(); }
world::Content ResourceWorld() { return world::ResourceWorld(); }
world::Content SoundWorld() { return world::SoundWorld(); }
world::Content MusicWorld() { return world::MusicWorld(); }
world::Content AdditionalWorld() { return world::AdditionalWorld(); }

// Copies "<dbName>.pdb" from the build folder, joining folder and file with no separator, so the
// folder must end in one. An existing copy is overwritten. A failure is reported without stopping
// the test, so the later load of that world fails too.
void CopyBuiltWorld(const std::string& folder, const std::string& dbName) {
    const std::string file = dbName + ".pdb";
    std::error_code error;
    std::filesystem::copy_file(std::string(VANTREL_BINARY_DIR) + "/" + file, folder + file,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) ADD_FAILURE() << "no " << file << " in the build folder: " << error.message();
}

// Only the database and short names change, so the world can sit beside the base world in one
// folder.
world::Content SmallWorld(const std::string& dbName, const std::string& shortName) {
    world::Content c = world::BaseWorld();
    c.dbName = dbName;
    c.shortName = shortName;
    c.type = "VnTW";
    return c;
}

std::vector<world::Record> Build(const world::Content& c, uint8_t version) {
    return world::BuildWorld(c, version);
}

void Write(const std::string& folder, const world::Content& c, const std::vector<world::Record>& records) {
    // ASSERT_TRUE here returns from this helper only, not from the calling test.
    ASSERT_TRUE(world::WriteWorldDatabase(c, records, folder + c.dbName + ".pdb"));
}

void Write(const std::string& folder, const world::Content& c, uint8_t version) {
    Write(folder, c, Build(c, version));
}

// The pointer is valid only until the vector grows or loses elements.
world::Record* FindRecord(std::vector<world::Record>& records, uint16_t id) {
    for (world::Record& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

// Removes every record with the id; an absent id leaves the vector unchanged.
void RemoveRecord(std::vector<world::Record>& records, uint16_t id) {
    records.erase(
        std::remove_if(records.begin(), records.end(), [id](const world::Record& r) { return r.id == id; }),
        records.end());
}

world::Record* FindRecordWith(std::vector<world::Record>& records, uint8_t tag, const std::string& text) {
    for (world::Record& r : records) {
        // Empty records are skipped before the first byte is read as the tag.
        if (r.data.empty() || r.data[0] != tag) continue;
        // The text may match anywhere, even across the tag byte. An empty text matches the first
        // record with the tag.
        if (std::search(r.data.begin(), r.data.end(), text.begin(), text.end()) != r.data.end()) return &r;
    }
    return nullptr;
}

std::vector<uint8_t> ModuleFile(const world::Song& song, const world::Bank& bank) {
    return world::ModuleFile(song, bank);
}

}  // namespace fixtures
