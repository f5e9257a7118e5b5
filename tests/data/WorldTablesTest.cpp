// The texture set, the world record lists, the sky choice and the open-worlds list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FileFinder.h"
#include "core/PdbFile.h"
#include "core/Settings.h"
#include "data/TextureSet.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "data/WorldRecords.h"
#include "tests/data/WorldFixtures.h"
#include "tests/support/TempDir.h"
#include "tools/content/ByteWriter.h"

namespace {

using testing_support::TempDir;

// Tests for the world tables. They build picture tables ('<' records) and second-table records
// ('=' records) byte by byte and check that CTextureSet's look-ups by name and index agree with a
// plain walk of its entries, while tables are added, refused, cut back to a mark, added to and
// released. They also check that CQuestList's id look-up agrees with a walk of its items, and that
// the sky choice follows the hour and the nearest weather level. The fixture-based tests write
// .pdb worlds into a temporary folder and open, list and remember them through CWorldList. A
// CWorldLists built over the shared CTextureSet shows that closing worlds also empties the texture
// set and the resource lists.
CRecordPtr MakeRecord(const std::vector<uint8_t>& bytes) {
    auto* r = new CRecordData;
    r->size = static_cast<u32>(bytes.size());
    // At least one byte is allocated, so an empty record still gets a non-null buffer while its
    // size stays 0.
    r->data = new u8[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty()) std::memcpy(r->data, bytes.data(), bytes.size());
    return CRecordPtr(r);
}

// A '<' record of n pictures named "p0", "p1", ... at records 100 + i.
std::vector<uint8_t> FirstTable(u32 n) {
    ByteWriter w;
    // Layout: the type byte, padding to 2, a 16-bit count, then for each entry a NUL-terminated
    // name, padding to 4, a 32-bit field, padding to 2 and a 16-bit record id.
    w.U8('<');
    w.Align(2);
    w.U16(n);
    for (u32 i = 0; i < n; ++i) {
        w.Text("p" + std::to_string(i));
        w.U8(0);
        w.Align(4);
        w.U32(0xDEADBEEF);
        w.Align(2);
        w.U16(100 + i);
    }
    return w.Take();
}

TEST(TextureSetTest, EntryZeroIsNeverFoundAndTheTableGrowsByAHundred) {
    CTextureSet set;
    // An empty table loads successfully but adds no names.
    ASSERT_TRUE(set.LoadFirstTable(nullptr, MakeRecord(FirstTable(0))));
    EXPECT_EQ(set.FindPicture("p0"), nullptr);
    ASSERT_TRUE(set.LoadFirstTable(nullptr, MakeRecord(FirstTable(99))));
    // Entry 0 is the reserved "no picture" slot: every named picture has an index of 1 or more.
    EXPECT_EQ(set.PictureCount(), 100u);
    // For 100 used slots the capacity is expected at 200, not 100.
    EXPECT_EQ(set.FirstCapacity(), 200u);
    ASSERT_NE(set.FindPicture("p0"), nullptr);
    // The first named picture sits at index 1, because slot 0 is reserved.
    EXPECT_EQ(set.FindPictureIndex("p0"), 1);
    // p98 is the 99th entry, so its record is 100 + 98 = 198.
    EXPECT_EQ(set.FindPicture("p98")->recordId, 198);
    EXPECT_EQ(set.FindPicture(nullptr), nullptr);
    EXPECT_EQ(set.PictureAt(0)->name, nullptr);

    // A count that runs past the record adds nothing.
    std::vector<uint8_t> cut = FirstTable(3);
    // Offset 2 holds the count, so this byte makes it claim far more entries than the three that
    // were written.
    cut[2] = 40;
    EXPECT_FALSE(set.LoadFirstTable(nullptr, MakeRecord(cut)));
    // A refused table leaves no entries behind: the count stays 100.
    EXPECT_EQ(set.PictureCount(), 100u);
}

TEST(TextureSetTest, SecondTableIsSearchedFromIndexZero) {
    // Each '=' entry holds a name, the string "second", a 16-bit value (3) and another 16-bit
    // field (500), each number aligned to 2.
    ByteWriter w;
    w.U8('=');
    w.Align(2);
    w.U16(2);
    for (const char* name : {"tex_a", "tex_b"}) {
        w.Text(name);
        w.U8(0);
        w.Text("second");
        w.U8(0);
        w.Align(2);
        w.U16(3);
        w.Align(2);
        w.U16(500);
    }
    CTextureSet set;
    ASSERT_TRUE(set.LoadSecondTable(nullptr, MakeRecord(w.Take())));
    ASSERT_NE(set.FindSecondByName("tex_a"), nullptr);
    // Unlike the picture table, the second table has no reserved slot, so tex_a is index 0.
    EXPECT_EQ(set.FindSecondIndex("tex_a"), 0);
    EXPECT_EQ(set.FindSecondIndex("tex_b"), 1);
    // A null name also yields 0, so 0 alone cannot tell "not found" from the first entry.
    EXPECT_EQ(set.FindSecondIndex(nullptr), 0);
    EXPECT_EQ(set.IndexOfSecond(set.FindSecondByName("tex_b")), 1);
    // A null entry gives 65535, the largest u16, rather than a valid index.
    EXPECT_EQ(set.IndexOfSecond(nullptr), 65535);
    EXPECT_EQ(set.FindSecondByName("tex_b")->value, 3);
}

// A '<' record of pictures with the given names (records 100 + i), and an '=' record of second-table
// entries with the given names.
std::vector<uint8_t> NamedFirstTable(const std::vector<std::string>& names) {
    // Same layout as FirstTable, but names may repeat, which lets the tests check that the
    // earliest entry wins.
    ByteWriter w;
    w.U8('<');
    w.Align(2);
    w.U16(static_cast<u16>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        w.Text(names[i]);
        w.U8(0);
        w.Align(4);
        w.U32(0xDEADBEEF);
        w.Align(2);
        w.U16(static_cast<u16>(100 + i));
    }
    return w.Take();
}

std::vector<uint8_t> NamedSecondTable(const std::vector<std::string>& names) {
    ByteWriter w;
    w.U8('=');
    w.Align(2);
    w.U16(static_cast<u16>(names.size()));
    for (const std::string& name : names) {
        w.Text(name);
        w.U8(0);
        w.Text("second");
        w.U8(0);
        w.Align(2);
        w.U16(3);
        w.Align(2);
        w.U16(500);
    }
    return w.Take();
}

// Look-ups by name against a walk of the tables in order, while worlds add tables (repeating names
// of earlier ones), a damaged table is refused, a world is taken back to a mark, pictures are added
// one by one and everything is released.
TEST(TextureSetTest, LookUpsByNameAgreeWithAWalkWhileTheTablesChange) {
    CTextureSet set;
    auto walkFirst = [&set](const std::string& name) -> u16 {
        // The walk starts at 1 to skip the reserved slot and returns the lowest matching index, so
        // with duplicates the earliest picture is expected.
        for (u32 i = 1; i < set.PictureCount(); ++i)
            if (set.PictureAt(i)->name && name == set.PictureAt(i)->name) return static_cast<u16>(i);
        return 0;
    };
    auto walkSecond = [&set](const std::string& name) -> CSecondPicture* {
        // The second table is walked from 0; the first match wins here too.
        for (u32 i = 0; i < set.SecondCount(); ++i)
            if (set.SecondAt(i)->name && name == set.SecondAt(i)->name) return set.SecondAt(i);
        return nullptr;
    };
    auto agree = [&](const char* when) {
        // "missing" and the empty name must come back as not found: 0 and nullptr.
        for (const char* name : {"a", "b", "c", "d", "e", "added", "missing", ""}) {
            EXPECT_EQ(set.FindPictureIndex(name), walkFirst(name)) << when << ": " << name;
            EXPECT_EQ(set.FindSecondByName(name), walkSecond(name)) << when << ": " << name;
        }
    };
    agree("empty");
    // "a" appears twice in this table, so its index must be that of its first entry, 1.
    ASSERT_TRUE(set.LoadFirstTable(nullptr, MakeRecord(NamedFirstTable({"a", "b", "a"}))));
    ASSERT_TRUE(set.LoadSecondTable(nullptr, MakeRecord(NamedSecondTable({"b", "c", "b"}))));
    agree("first world");
    // The mark records the tables as they stand after the first world, so TruncateTo can drop
    // everything added later.
    const CTextureSet::Mark mark = set.GetMark();
    // "c" and "b" repeat names from the first world's tables; "b" must still resolve to the first
    // world's entry.
    ASSERT_TRUE(set.LoadFirstTable(nullptr, MakeRecord(NamedFirstTable({"c", "b", "d"}))));
    ASSERT_TRUE(set.LoadSecondTable(nullptr, MakeRecord(NamedSecondTable({"a", "d"}))));
    agree("second world");
    std::vector<uint8_t> cut = NamedFirstTable({"e", "e"});
    cut[2] = 40;
    EXPECT_FALSE(set.LoadFirstTable(nullptr, MakeRecord(cut)));
    agree("damaged table");
    // Cutting back to the mark drops the second world's entries: "d" is no longer found and "a"
    // leaves the second table.
    set.TruncateTo(mark);
    agree("back to the mark");
    ASSERT_TRUE(set.LoadFirstTable(nullptr, MakeRecord(NamedFirstTable({"e", "d"}))));
    ASSERT_TRUE(set.LoadSecondTable(nullptr, MakeRecord(NamedSecondTable({"e"}))));
    agree("third world");
    set.Add("added", std::make_unique<CRecordHolder>());
    // "a" already exists, so the look-up must keep returning the earlier entry, not the one just
    // added.
    set.Add("a", std::make_unique<CRecordHolder>());
    agree("added pictures");
    set.ReleaseAll();
    // After the release every name is expected to be missing, as in the empty state.
    agree("released");
    set.Add("c", std::make_unique<CRecordHolder>());
    agree("added after the release");
}

// A world record list finds the first element of an id, before and after it grows, is cut back to a
// count (a damaged record's elements) or cleared; elements without an id are never found.
TEST(WorldRecordListTest, FindByIdAgreesWithAWalkWhileTheListChanges) {
    CQuestList list;
    // Items are appended straight to the list, so FindById must cope with growth between look-ups.
    auto add = [&list](const char* id) {
        auto q = std::make_unique<CQuest>();
        q->id = id;
        list.items.push_back(std::move(q));
    };
    auto walk = [&list](const std::string& id) -> CQuest* {
        for (const auto& q : list.items)
            if (q->id && id == q->id) return q.get();
        return nullptr;
    };
    auto agree = [&](const char* when) {
        for (const char* id : {"a", "b", "c", "d", "missing", ""})
            EXPECT_EQ(list.FindById(id), walk(id)) << when << ": " << id;
        EXPECT_EQ(list.FindById(nullptr), nullptr) << when;
    };
    agree("empty");
    // This includes a duplicate "a" (the first one must win) and an item with no id.
    for (const char* id : {"a", "b", "a", static_cast<const char*>(nullptr)}) add(id);
    agree("grown");
    add("c");
    add("b");
    agree("grown after a look-up");
    // Only the first two items, "a" and "b", remain; ids found only in later items must now miss.
    list.TruncateTo(2);
    agree("cut back");
    add("d");
    add("c");
    agree("grown after the cut");
    // After Clear nothing is found; ids added afterwards must still be found.
    list.Clear();
    agree("cleared");
    add("d");
    agree("grown after the clear");
}

TEST(TextureSetTest, PicturesLoadOnDemandFourBytesIntoTheirRecords) {
    TempDir dir;
    CFileFinder finder;
    finder.SetFolder(dir.Path());
    fixtures::CopyBuiltWorld(dir.Path(), "VantrelRes");
    CTextureSet textures;
    CWorldLists lists(textures);
    CWorldList worlds(lists, &finder, nullptr);
    // OpenWorldByName returns 1 on success.
    ASSERT_EQ(worlds.OpenWorldByName("VantrelRes"), 1) << worlds.LastError();
    CRecordHolder* floor = textures.FindPicture("bres_floorstone");
    ASSERT_NE(floor, nullptr);
    // Opening a world only registers its pictures; nothing is loaded until EnsureLoaded is called.
    EXPECT_FALSE(floor->IsLoaded());
    EXPECT_EQ(textures.DataAt(floor->tableIndex), nullptr);
    ASSERT_TRUE(textures.EnsureLoaded(floor));
    // The loaded data starts 4 bytes past the start of the picture's record.
    EXPECT_EQ(floor->data, floor->record->data + 4);
    EXPECT_EQ(textures.WidthAt(floor->tableIndex), 256);
    EXPECT_EQ(textures.HeightAt(floor->tableIndex), 128);
    // Unloading clears both the data pointer and the size read back by index.
    textures.UnloadEntry(floor);
    EXPECT_EQ(textures.DataAt(floor->tableIndex), nullptr);
    EXPECT_EQ(textures.WidthAt(floor->tableIndex), 0);

    // Picture sets resolve their names to texture indices; talk profiles load their pictures once.
    const CPictureSet* skies = lists.pictureSets.FindById("bres_skyset");
    ASSERT_NE(skies, nullptr);
    ASSERT_EQ(skies->pictureIndices.size(), 3u);
    EXPECT_EQ(skies->pictureIndices[0], textures.FindPictureIndex("bres_skyday"));
}

TEST(SkyTest, TimeClassesAndTheNearestWeatherLevel) {
    const struct {
        u32 hour;
        u8 timeClass;
    } hours[] = {{0, 2}, {5, 2}, {6, 4}, {7, 4}, {8, 1}, {19, 1}, {20, 4}, {21, 4}, {22, 2}, {23, 2}};
    for (const auto& h : hours) EXPECT_EQ(SkyTimeClassOfHour(h.hour), h.timeClass) << h.hour;

    CSkyList skies;
    auto add = [&skies](const char* id, u8 timeClass, u8 level) {
        auto s = std::make_unique<CSkyRecord>();
        s->id = id;
        s->timeClass = timeClass;
        s->weatherLevel = level;
        skies.items.push_back(std::move(s));
    };
    add("clear", 1, 0);
    add("rain", 1, 4);
    add("rain2", 1, 4);
    add("night", 2, 0);
    EXPECT_STREQ(skies.ChooseSky(12, 0)->id, "clear");
    // Hour 12 is class 1. At level 3, "rain" (distance 1) beats "clear" (distance 3), and "rain"
    // comes before "rain2".
    EXPECT_STREQ(skies.ChooseSky(12, 3)->id, "rain");
    EXPECT_STREQ(skies.ChooseSky(12, 2)->id, "clear");  // equal distances: the first wins
    EXPECT_STREQ(skies.ChooseSky(23, 9)->id, "night");
    // Hour 7 is class 4, and no sky has that class.
    EXPECT_EQ(skies.ChooseSky(7, 0), nullptr);
    // The nearest level, 4, is still 4996 away, so nothing is chosen.
    EXPECT_EQ(skies.ChooseSky(12, 5000), nullptr);  // a distance of 1000 or more is never chosen
}

class WorldListTest : public ::testing::Test {
protected:
    void SetUp() override {
        finder.SetFolder(dir.Path());
        SetDefaultSettings(settings);
        // Remembered worlds are zeroed so that only what a test writes into settings can enable or
        // disable a world.
        std::memset(settings.Worlds, 0, sizeof settings.Worlds);
    }

    // The type, creator and date parameters let tests write foreign files, files that are not
    // worlds, and older copies of the same short name.
    void AddWorld(const std::string& file, const std::string& shortName, u8 expansion = 1, u32 date = 1000,
                  const char* type = "VnTW", const char* creator = "VnTl") {
        world::Content c = fixtures::SmallWorld(file, shortName);
        c.title = "Land of " + shortName;
        c.expansion = expansion;
        c.type = type;
        std::vector<world::Record> records = fixtures::Build(c);
        CPdbFile db(nullptr, &finder);
        db.InitSavedGameHeader(file.c_str());
        // The type and creator are written over the saved-game header after InitSavedGameHeader,
        // so they can differ from its defaults.
        std::memcpy(db.Header().type, type, 4);
        std::memcpy(db.Header().creator, creator, 4);
        db.Header().modificationDate = date;
        for (const world::Record& r : records)
            db.AddRecord(r.id, r.data.data(), static_cast<u32>(r.data.size()));
        ASSERT_EQ(db.Save(file.c_str()), 1);
    }

    TempDir dir;
    CFileFinder finder;
    CGameSettings settings{};
    CTextureSet textures;
    CWorldLists lists{textures};
};

TEST_F(WorldListTest, TheGameDatabasesOpenInOrderAndLookUpsUseFourCharacters) {
    for (const char* name : {"VantrelMusic", "VantrelSound", "VantrelRes", "VantrelBase"})
        fixtures::CopyBuiltWorld(dir.Path(), name);
    CWorldList worlds(lists, &finder, &settings);
    int steps = 0;
    // The progress callback runs once per database, giving four steps for four databases.
    EXPECT_EQ(worlds.OpenGameDatabases([&steps] { ++steps; }), 1);
    EXPECT_EQ(steps, 4);
    ASSERT_EQ(worlds.Count(), 4u);
    EXPECT_STREQ(worlds.At(0)->shortName.GetText(), "bmus");
    EXPECT_STREQ(worlds.At(3)->shortName.GetText(), "base");
    // The databases open in a fixed order (music, sound, resources, base), so the base world comes
    // last and becomes current.
    EXPECT_EQ(worlds.Current(), worlds.At(3));
    // Short names compare on four characters: "basex" matches "base", but the three-character
    // "bas" does not.
    EXPECT_EQ(worlds.FindWorldByShortName("basex"), worlds.At(3));
    EXPECT_EQ(worlds.FindWorldByShortName("bas"), nullptr);
    EXPECT_EQ(worlds.FindWorldByShortName(nullptr), nullptr);
    EXPECT_NE(worlds.FindSectionInAllWorlds("base_cellar"), nullptr);
    EXPECT_EQ(lists.resources.Songs().size(), 7u);
    EXPECT_NE(lists.resources.FindResourceByName("bsnd_click"), nullptr);
    worlds.CloseAllWorlds();
    EXPECT_EQ(worlds.Count(), 0u);
    // Closing the worlds also empties the shared texture set and the song list that they filled.
    EXPECT_EQ(textures.PictureCount(), 0u);
    EXPECT_EQ(lists.resources.Songs().size(), 0u);
}

TEST_F(WorldListTest, WithoutTheBaseWorldOpeningFailsAndACutBaseNamesFileAndRecord) {
    fixtures::Write(dir.Path(), fixtures::MusicWorld());
    CWorldList worlds(lists, &finder, &settings);
    // Only the music world exists. Opening fails, but the opened world stays listed, and a missing
    // base leaves no error text.
    EXPECT_EQ(worlds.OpenGameDatabases(), 0);
    EXPECT_EQ(worlds.Count(), 1u);
    EXPECT_TRUE(worlds.LastError().empty());

    world::Content base = fixtures::BaseWorld();
    std::vector<world::Record> records = fixtures::Build(base);
    // The base world's records are rebuilt without the record holding "base_wallstone", so that
    // loading the base world fails.
    const world::Record* objects = fixtures::FindRecordWith(records, 0x19, "base_wallstone");
    ASSERT_NE(objects, nullptr);
    const u16 objectsId = objects->id;
    fixtures::RemoveRecord(records, objectsId);
    fixtures::Write(dir.Path(), base, records);
    // Closing first makes the second attempt start with no worlds open.
    worlds.CloseAllWorlds();
    EXPECT_EQ(worlds.OpenGameDatabases(), 0);
    // A base world that fails to load is not kept in the list.
    EXPECT_EQ(worlds.FindWorldByShortName("base"), nullptr);
    EXPECT_EQ(worlds.LastError(), "VantrelBase.pdb: record " + std::to_string(objectsId) +
                                      " (map objects) is missing or damaged.");
}

TEST_F(WorldListTest, InstalledWorldsAreFoundSkippedAndRemembered) {
    AddWorld("Isles", "isle", 2);
    // Same short name but an older date (500 against 1000), so only "Isles" is listed.
    AddWorld("IslesOld", "isle", 2, 500);
    AddWorld("Foreign", "frgn", 1, 1000, "VnTW", "XXXX");
    AddWorld("NotAWorld", "note", 1, 1000, "data");
    AddWorld("Peaks", "peak", 3);
    // Of the six files, only "isle" and "peak" are listed: the copy with another creator, the file
    // whose type is "data", and the world named "base" are all left out.
    AddWorld("Base2", "base", 1);
    // "peak" is remembered as inactive in slot 0, so it is listed but disabled, and "isle" is
    // remembered in the next free slot, 1.
    std::strcpy(settings.Worlds[0].Name, "peak");
    settings.Worlds[0].Active = 0;
    CWorldList worlds(lists, &finder, &settings);
    worlds.UpdateInstalledWorlds();
    CWorldEntryArray& list = worlds.Installed();
    ASSERT_EQ(list.GetCount(), 2u);
    for (u32 i = 0; i < list.GetCount(); ++i) {
        if (list[i].shortName.Equals("isle")) {
            EXPECT_STREQ(list[i].fileName.GetText(), "Isles");
            EXPECT_EQ(list[i].enabled, 1);
        } else {
            EXPECT_STREQ(list[i].shortName.GetText(), "peak");
            EXPECT_EQ(list[i].enabled, 0);
        }
    }
    EXPECT_STREQ(settings.Worlds[1].Name, "isle");
    EXPECT_EQ(settings.Worlds[1].Active, 1);

    std::vector<std::pair<std::string, std::string>> offered;
    // The number picks the expansion: 2 offers "isle", whose id gets the "_STARTGAME" suffix.
    worlds.AddWorldStartEntries(
        2, [&offered](const char* label, const char* id) { offered.emplace_back(label, id); });
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].first, "Land of isle (100\t)");
    EXPECT_EQ(offered[0].second, "isle_STARTGAME");
    offered.clear();
    worlds.AddWorldStartEntries(
        3, [&offered](const char* label, const char* id) { offered.emplace_back(label, id); });
    EXPECT_TRUE(offered.empty());  // the disabled world is not offered

    // Only enabled installed worlds are opened, so "peak" stays closed.
    worlds.OpenInstalledWorlds();
    ASSERT_EQ(worlds.Count(), 1u);
    EXPECT_STREQ(worlds.At(0)->shortName.GetText(), "isle");
    worlds.RemoveInstalledWorldEntry("isle");
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(WorldListTest, ATwentyFirstWorldIsListedButNotRemembered) {
    for (int i = 0; i < 21; ++i) {
        char name[5];
        // The five-byte buffer holds four characters plus the NUL, giving the short names w000 to
        // w020.
        std::snprintf(name, sizeof name, "w%03d", i);
        AddWorld(std::string("World") + name, name);
    }
    CWorldList worlds(lists, &finder, &settings);
    worlds.UpdateInstalledWorlds();
    ASSERT_EQ(worlds.Installed().GetCount(), 21u);
    int remembered = 0;
    for (const CWorldSetting& s : settings.Worlds) remembered += s.Name[0] != 0;
    // Only 20 slots are remembered, so the 21st world fills none, yet it is still listed and
    // enabled.
    EXPECT_EQ(remembered, 20);
    for (u32 i = 0; i < 21; ++i) EXPECT_EQ(worlds.Installed()[i].enabled, 1);
}

}  // namespace
