// Script globals in the saved game, the sky record look-up by id and the picture sets' id block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FileFinder.h"
#include "core/PdbFile.h"
#include "core/Stream.h"
#include "data/TextureSet.h"
#include "data/WorldRecords.h"
#include "tests/support/TempDir.h"
#include "tools/content/ByteWriter.h"

namespace {

// Builds a list holding one fresh CGlobalVar per name, in the order given; number, text and type
// keep their defaults, so each test sets only the fields it needs.
CGlobalVarList Globals(std::initializer_list<const char*> names) {
    CGlobalVarList list;
    for (const char* name : names) {
        auto var = std::make_unique<CGlobalVar>();
        var->id = name;
        list.items.push_back(std::move(var));
    }
    return list;
}

// Saves into a new writing stream and copies out only the bytes written so far, up to GetOffset,
// not the whole buffer; a failed Save marks the test failed but still returns what was written.
std::vector<u8> Saved(const CGlobalVarList& list) {
    CStream s;
    s.InitForWriting();
    EXPECT_TRUE(list.Save(s));
    return std::vector<u8>(s.GetBuffer(), s.GetBuffer() + s.GetOffset());
}

// The expected bytes are two leading bytes, the word 2 for the two items, then per item its name
// with a zero terminator and a type byte. Type 0 is followed by the number as four little-endian
// bytes (5 gives 05 00 00 00) and type 1 by zero-terminated text, so the first item's text "5" and
// the second item's number are never written.
TEST(GlobalVars, TheSavedFormByteForByte) {
    CGlobalVarList list = Globals({"base_x", "base_t"});
    list.items[0]->number = 5;
    list.items[0]->text = "5";
    list.items[1]->type = 1;
    list.items[1]->text = "hi";
    const std::vector<u8> expected = {0x10, 0x00, 0x02, 0x00, 'b',  'a',  's',  'e', '_',
                                      'x',  0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 'b', 'a',
                                      's',  'e',  '_',  't',  0x00, 0x01, 'h',  'i', 0x00};
    EXPECT_EQ(Saved(list), expected);
}

// The world's list is in another order and lacks one saved name, so this shows that Restore
// matches by name and drops unknown names. Variables the save lacks stay at 0 and "0", and number
// and text are both filled from whichever was saved: 11 gives text "11", and text "-33" gives
// number -33.
TEST(GlobalVars, RestoreSkipsNamesTheWorldLacksAndKeepsTheRest) {
    CGlobalVarList saved = Globals({"base_a", "base_gone", "base_c"});
    saved.items[0]->number = 11;
    saved.items[1]->number = 22;
    saved.items[2]->type = 1;
    saved.items[2]->text = "-33";
    std::vector<u8> bytes = Saved(saved);

    CGlobalVarList world = Globals({"base_c", "base_a", "base_new"});
    CStream s;
    s.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
    ASSERT_TRUE(world.Restore(s));
    EXPECT_EQ(world.FindById("base_a")->number, 11);
    EXPECT_EQ(world.FindById("base_a")->text, "11");
    EXPECT_EQ(world.FindById("base_c")->number, -33);
    EXPECT_EQ(world.FindById("base_c")->text, "-33");
    EXPECT_EQ(world.FindById("base_new")->number, 0);
    EXPECT_EQ(world.FindById("base_new")->text, "0");

    // A record cut short is refused.
    bytes.resize(bytes.size() - 6);
    // The last record is "base_c" with its terminator, a type byte, then "-33" with its
    // terminator, 12 bytes; dropping 6 leaves its name without a terminator.
    CStream cut;
    cut.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
    EXPECT_FALSE(world.Restore(cut));
}

// The variables of a world that is not open are collected as read and written back after the list's
// own, so that the world finds them again; one that the list declares is written once, as it is now.
TEST(GlobalVars, NamesTheWorldLacksAreKeptAndWrittenBack) {
    CGlobalVarList saved = Globals({"base_a", "embr_out", "embr_word"});
    saved.items[0]->number = 11;
    saved.items[1]->number = 1;
    saved.items[2]->type = 1;
    saved.items[2]->text = "lit";
    const std::vector<u8> bytes = Saved(saved);

    CGlobalVarList world = Globals({"base_a"});
    // kept starts with an unrelated entry, so the size check below shows that Restore clears it
    // before collecting embr_out and embr_word.
    std::vector<CSavedGlobal> kept = {{"stale", "9", 9, 0}};
    std::vector<u8> copy = bytes;
    CStream s;
    s.InitForReading(copy.data(), static_cast<u32>(copy.size()));
    ASSERT_TRUE(world.Restore(s, &kept));
    ASSERT_EQ(kept.size(), 2u) << "what was collected before is replaced";
    EXPECT_EQ(world.FindById("base_a")->number, 11);

    CStream out;
    out.InitForWriting();
    // The list writes base_a first and the kept names follow in the order they were read, which is
    // the saved order, so the bytes come out identical.
    ASSERT_TRUE(world.Save(out, &kept));
    std::vector<u8> again(out.GetBuffer(), out.GetBuffer() + out.GetOffset());
    EXPECT_EQ(again, bytes);

    // Read back where the world is open, every value arrives; a kept name the list declares after all
    // is written with the list's value, once.
    CGlobalVarList open = Globals({"embr_word", "base_a", "embr_out"});
    CStream in;
    in.InitForReading(again.data(), static_cast<u32>(again.size()));
    ASSERT_TRUE(open.Restore(in));
    EXPECT_EQ(open.FindById("embr_out")->number, 1);
    EXPECT_EQ(open.FindById("embr_word")->text, "lit");
    open.FindById("embr_out")->number = 7;
    CStream twice;
    twice.InitForWriting();
    // kept still holds embr_out and embr_word from the first restore; both are declared here, so
    // only three records are written, embr_out with its new value 7.
    ASSERT_TRUE(open.Save(twice, &kept));
    std::vector<u8> written(twice.GetBuffer(), twice.GetBuffer() + twice.GetOffset());
    CGlobalVarList check = Globals({"embr_out"});
    std::vector<CSavedGlobal> rest;
    CStream back;
    back.InitForReading(written.data(), static_cast<u32>(written.size()));
    // check declares only embr_out, so rest receives the other two in the order they were written,
    // which is open's own order with embr_out left out.
    ASSERT_TRUE(check.Restore(back, &rest));
    EXPECT_EQ(check.FindById("embr_out")->number, 7);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].name, "embr_word");
    EXPECT_EQ(rest[1].name, "base_a");
}

// The sky record names its picture by id; that picture is the only one added to the set and comes
// back as index 1, along with the record's three values.
TEST(Sky, PrepareSkyPictureByIdGivesItsValuesAndPicture) {
    CTextureSet textures;
    auto picture = std::make_unique<CRecordHolder>();
    textures.Add("bres_skyday", std::move(picture));
    CSkyList skies;
    auto sky = std::make_unique<CSkyRecord>();
    sky->id = "bres_sky1";
    sky->picture = "bres_skyday";
    sky->value = 3;
    sky->word = 400;
    sky->last = 9;
    skies.items.push_back(std::move(sky));
    u8 value = 0, last = 0;
    u16 word = 0, index = 0;
    ASSERT_TRUE(skies.PrepareSkyPicture(textures, "bres_sky1", value, word, last, index));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(word, 400);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(index, 1);
    // An id that no sky record has returns false; the outputs are not checked after that.
    EXPECT_FALSE(skies.PrepareSkyPicture(textures, "bres_none", value, word, last, index));
}

}  // namespace

namespace {

// A picture-set record written field by field: one set "s1" with one picture, then the id-reference
// block naming `target` with the ids "x" and "y".
std::vector<u8> PictureSetRecord(const char* target, u8 version) {
    ByteWriter w;
    w.U8(0x30);
    // Words in the record start at even offsets, so padding goes before each 16-bit count.
    w.Align(2);
    w.U16(1);
    w.U8(0x31);
    w.Text("s1");
    w.U8(0);
    w.U8(1);
    if (version <= 108) w.U8(0);  // a dropped text, empty
    w.Align(2);
    w.U16(1);
    w.Text("bres_p");
    w.U8(0);
    w.Align(2);
    w.U16(0);
    // From version 42 on the record carries the id-reference block: one target set name followed
    // by its list of ids. At 41 the record ends after the picture list.
    if (version > 41) {
        w.Align(2);
        w.U16(1);
        w.Text(target);
        w.U8(0);
        w.Align(2);
        w.U16(2);
        w.Text("x");
        w.U8(0);
        w.Text("y");
        w.U8(0);
    }
    return w.Take();
}

TEST(PictureSets, TheIdReferenceBlockAddsIdsAndAnUnknownIdFailsTheRecord) {
    testing_support::TempDir dir;
    CFileFinder finder;
    finder.SetFolder(dir.Path());
    struct Case {
        const char* target;
        u8 version;
        bool loads;
        size_t ids;
    } cases[] = {{"s1", 122, true, 2}, {"s1", 100, true, 2}, {"s1", 41, true, 0}, {"nobody", 122, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << int(c.version));
        const std::vector<u8> record = PictureSetRecord(c.target, c.version);
        // The record is written as a saved-game database into the temporary folder and opened
        // again by name, so Load reads it from a real database file.
        CPdbFile writer(nullptr, &finder);
        writer.InitSavedGameHeader("Sets");
        writer.AddRecord(4000, record.data(), static_cast<u32>(record.size()));
        ASSERT_EQ(writer.Save("Sets"), 1);
        CPdbFile db(nullptr, &finder);
        ASSERT_EQ(db.Open("Sets", "VnTS"), 1);
        CPictureSetList sets;
        u16 key = 4000;
        // On success Load moves key past the record it read; on failure key stays at 4000 and no
        // set is kept.
        EXPECT_EQ(sets.Load(&db, key, c.version), c.loads);
        EXPECT_EQ(key, c.loads ? 4001 : 4000);
        if (!c.loads) {
            EXPECT_EQ(sets.Count(), 0u);
            continue;
        }
        const CPictureSet* set = sets.FindById("s1");
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->pictures.size(), 1u);
        EXPECT_STREQ(set->pictures[0], "bres_p");
        EXPECT_EQ(set->idList.size(), c.ids);
    }
}

}  // namespace
