/*
 * Builds a world database as a list of numbered records and writes it out as a PDB file.
 * BuildWorld calls the writers in a fixed order, and that order sets the id of each record added
 * through the Builder's running counter. Pictures, sections and the header are instead placed at
 * fixed ids with Put. Many writers read the Builder's data version to choose which fields to emit,
 * and the rule writers emit the base rules when BuildWorld has attached them, or empty lists
 * otherwise. BuildWorld then sorts the records, rejects any id used twice, and WriteWorldDatabase
 * stores the result.
 */
#include "tools/content/world/WorldWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "core/PdbFile.h"

namespace world {

namespace {

// A record that opens with its tag and a 2-aligned u16 count, the shape of every list kind.
ByteWriter ListHead(uint8_t tag, size_t count) {
    // The tag sits at offset 0, so the 2-aligned count gets one pad byte and starts at offset 2.
    ByteWriter w;
    w.U8(tag);
    A2U16(w, static_cast<uint32_t>(count));
    return w;
}

// An empty list is only its tag and a zero count, which is the form a reader expects when a kind
// has no entries.
void EmptyList(Builder& b, uint8_t tag) { b.Append(ListHead(tag, 0).Take()); }

void Texts(ByteWriter& w, const std::vector<std::string>& texts) {
    // The count comes first, then each string; an empty vector writes just the zero count.
    A2U16(w, static_cast<uint32_t>(texts.size()));
    for (const std::string& t : texts) Str(w, t);
}

// The id-reference block after lists of records with id lists; the builder adds nothing through it.
void IdReferenceBlock(ByteWriter& w, uint8_t version) {
    // Versions up to 41 have no such block; later ones expect its count, which is always 0 here.
    if (version > 41) A2U16(w, 0);
}

std::vector<uint8_t> WithPrefix(const std::vector<uint8_t>& picture) {
    // The record prefix is four zero bytes; the picture follows it.
    std::vector<uint8_t> out(picture.size() + 4, 0);
    // The output starts as picture.size() + 4 zeros and the picture is copied in at offset 4, so
    // an empty picture gives just the four-byte prefix.
    std::copy(picture.begin(), picture.end(), out.begin() + 4);
    return out;
}

// The module header field by field as the game's stream moves it: each u16 on an even offset of the
// record (a pad byte before it when the text before left it odd), its stored bytes unchanged.
void ModuleHeader(ByteWriter& w, const std::vector<uint8_t>& h) {
    // 1084 = 20 head bytes + 31 entries of 30 bytes + 134 tail bytes, and the fixed offsets below
    // depend on exactly that layout.
    if (h.size() != 1084) throw std::logic_error("module header must be 1,084 bytes");
    // Alignment follows the writer's own position, not the header's. For example, if a bank name
    // leaves the writer at offset 7, the first word lands at 50 after a pad byte at 49. Every
    // later field stays even, so at most one pad byte is added.
    auto word = [&](size_t at) {
        w.Align(2);
        w.U8(h[at]);
        w.U8(h[at + 1]);
    };
    // For entry i at s = 20 + 30 * i: 22 bytes are copied as they are, then words sit at s + 22, s
    // + 26 and s + 28, with 2 plain bytes at s + 24.
    w.Bytes(h.data(), 20);
    for (size_t i = 0; i < 31; ++i) {
        const size_t s = 20 + 30 * i;
        w.Bytes(h.data() + s, 22);
        word(s + 22);
        w.Bytes(h.data() + s + 24, 2);
        word(s + 26);
        word(s + 28);
    }
    // 950 = 20 + 31 * 30 is where the tail starts.
    w.Bytes(h.data() + 950, 134);
}

}  // namespace

std::vector<uint8_t> HeaderRecord(const Content& c, uint8_t version) {
    ByteWriter w;
    w.U32(c.headerWord);
    // Three fixed marker bytes come before the version byte, but only for content that asks for
    // them.
    if (c.markers) {
        w.U8(0x9E);
        w.U8(0x49);
        w.U8(0x11);
    }
    w.U8(version);
    w.U8(c.byteA);
    w.U8(c.byteB);
    Str(w, c.title);
    Str(w, c.shortName);
    Str(w, c.stringC);
    // The expansion byte exists only from version 119 and byteG only from 122. A reader at an
    // older version would take these bytes as the grid words.
    if (version >= 119) w.U8(c.expansion);
    if (version >= 122) w.U8(c.byteG);
    A2U16(w, c.gridWidth);
    A2U16(w, c.gridHeight);
    Str(w, c.sectionPrefix);
    return w.Take();
}

void WriteTextures(Builder& b, const Content& c) {
    // Each picture gets its own record at kFirstPictureRecord onward, and second pictures continue
    // the same counter. With 3 pictures, the first second picture goes to kFirstPictureRecord + 3.
    // The two list records themselves take running ids.
    uint16_t id = kFirstPictureRecord;
    ByteWriter first = ListHead('<', c.pictures.size());
    for (const Picture& p : c.pictures) {
        Str(first, p.name);
        // The name is followed by a 4-aligned zero word, then the picture's record id.
        first.Align(4);
        first.U32(0);
        A2U16(first, id);
        b.Put(id++, WithPrefix(p.data));
    }
    b.Append(first.Take());
    ByteWriter second = ListHead('=', c.seconds.size());
    for (const SecondPicture& p : c.seconds) {
        Str(second, p.name);
        Str(second, p.secondName);
        A2U16(second, p.value);
        A2U16(second, id);
        b.Put(id++, WithPrefix(p.data));
    }
    b.Append(second.Take());
}

void WriteWorldMap(Builder& b, const Content& c) {
    // Without a section prefix there is no world map. The counter still skips the two ids the 'L'
    // list and the map picture would take, so every later record keeps the same id either way.
    if (c.sectionPrefix.empty()) {
        // The two ids are used up without records.
        b.next = static_cast<uint16_t>(b.next + 2);
        return;
    }
    ByteWriter w;
    // An empty 'L' list, followed by the map picture with its four-byte prefix as the next record.
    w.U8('L');
    A2U16(w, 0);
    b.Append(w.Take());
    b.Append(WithPrefix(c.worldMap));
}

// The rule kinds: the base world's rule records from their own writers, or empty lists.
namespace {

// A kind stored as one record: the prebuilt one, or an empty list under the given tag.
void RuleOrEmpty(Builder& b, const RuleRecord* record, uint8_t tag) {
    if (record)
        b.Append(*record);
    else
        EmptyList(b, tag);
}

// A kind stored as several records. A null pointer gives one empty list, but a present and empty
// vector appends nothing.
void RulesOrEmpty(Builder& b, const RuleRecords* records, uint8_t tag) {
    if (records == nullptr) {
        EmptyList(b, tag);
        return;
    }
    for (const RuleRecord& r : *records) b.Append(r);
}

}  // namespace

void WriteAbilities(Builder& b, const Content&) {
    RuleOrEmpty(b, b.rules ? &b.rules->abilities : nullptr, 0x0A);
}
void WriteRecipes(Builder& b, const Content&) { RuleOrEmpty(b, b.rules ? &b.rules->recipes : nullptr, 0x0E); }
void WriteDiseases(Builder& b, const Content&) {
    RuleOrEmpty(b, b.rules ? &b.rules->diseases : nullptr, 0x0C);
}
// With rules, every prebuilt item record is added. Without them, four empty lists are added in the
// order 0x16, 0x38, 0x12, 0x14.
void WriteItems(Builder& b, const Content&) {
    if (b.rules) {
        for (const RuleRecord& r : b.rules->items) b.Append(r);
        return;
    }
    for (uint8_t tag : {0x16, 0x38, 0x12, 0x14}) EmptyList(b, tag);
}
void WriteCreatures(Builder& b, const Content&) {
    if (b.rules) {
        b.Append(b.rules->creatureKinds);
        b.Append(b.rules->monsterTypes);
        return;
    }
    // The empty creature-kind list still carries the id-reference block that its version expects,
    // followed by an empty 0x1E list.
    ByteWriter kinds = ListHead(0x1C, 0);
    IdReferenceBlock(kinds, b.version);
    b.Append(kinds.Take());
    EmptyList(b, 0x1E);
}
void WriteDialogue(Builder& b, const Content&) {
    if (b.rules) {
        b.Append(b.rules->dialogue);
        return;
    }
    // Dialogue holds a second count for greetings after the list's own count, so the empty form
    // has two zero words.
    ByteWriter w = ListHead(0x24, 0);
    A2U16(w, 0);  // greetings
    b.Append(w.Take());
}
void WritePortraits(Builder& b, const Content&) {
    RuleOrEmpty(b, b.rules ? &b.rules->portraits : nullptr, 0x25);
}
void WriteNpcs(Builder& b, const Content&) { RulesOrEmpty(b, b.rules ? &b.rules->npcs : nullptr, 0x2B); }
void WriteSpells(Builder& b, const Content&) { RulesOrEmpty(b, b.rules ? &b.rules->spells : nullptr, 0x03); }
// A present flag of 0 keeps the built-in tables.
void WriteRaces(Builder& b, const Content&) { RuleOrEmpty(b, b.rules ? &b.rules->races : nullptr, 'N'); }
void WriteSkills(Builder& b, const Content&) { RuleOrEmpty(b, b.rules ? &b.rules->skills : nullptr, 'P'); }
void WriteAttributes(Builder& b, const Content&) {
    RuleOrEmpty(b, b.rules ? &b.rules->attributes : nullptr, 'R');
}

void WriteGlobals(Builder& b, const Content& c) {
    ByteWriter w = ListHead(0x10, c.globals.size());
    for (const std::string& name : c.globals) {
        w.U8(0x11);
        Str(w, name);
        if (b.version < 68) {
            // Older worlds stored a value (a number here), which a new game does not use.
            w.U8(0);
            w.Align(4);
            w.U32(7);
        }
    }
    b.Append(w.Take());
}

// Each object writes its type code twice and every param. The later fields depend on the version:
// at version 100, text3, sound1, cellViewBits and viewFlags are written, but not sound2 or sound3.
void WriteMapObjects(Builder& b, const Content& c) {
    const uint8_t v = b.version;
    ByteWriter w = ListHead(0x19, c.mapObjects.size());
    for (const MapObject& o : c.mapObjects) {
        w.U8(o.typeCode);
        Str(w, o.id);
        Str(w, o.text1);
        w.U8(o.typeCode);
        Str(w, o.text2);
        for (uint16_t p : o.params) A2U16(w, p);
        if (v > 7) Str(w, o.text3);
        if (v > 9) Str(w, o.sound1);
        if (v > 105) Str(w, o.sound2);
        if (v > 107) Str(w, o.sound3);
        if (v > 58) w.U8(o.cellViewBits);
        if (v >= 11) A2U16(w, o.viewFlags);
        Texts(w, o.frames);
        Texts(w, o.refs);
    }
    IdReferenceBlock(w, v);
    b.Append(w.Take());
}

void WriteIndexTables(Builder& b, const Content& c) {
    // Four separate records in the order C, D, E, F. BuildWorld places them after the map objects
    // above version 71, or near the end at 71 and below.
    const std::vector<std::string>* tables[] = {&c.tableC, &c.tableD, &c.tableE, &c.tableF};
    const uint8_t tags[] = {'C', 'D', 'E', 'F'};
    for (int i = 0; i < 4; ++i) {
        ByteWriter w = ListHead(tags[i], tables[i]->size());
        for (const std::string& name : *tables[i]) Str(w, name);
        b.Append(w.Take());
    }
}

void WriteMonsterTable(Builder& b, const Content& c) {
    // Above version 71 the 'E' table is written once more as its own record, after the creatures.
    ByteWriter w = ListHead('E', c.tableE.size());
    for (const std::string& name : c.tableE) Str(w, name);
    b.Append(w.Take());
}

void WriteQuests(Builder& b, const Content& c) {
    ByteWriter w = ListHead(0x08, c.quests.size());
    for (const Quest& q : c.quests) {
        w.U8(0x09);
        Str(w, q.id);
        Str(w, q.title);
        Str(w, q.description);
    }
    b.Append(w.Take());
}

void WritePageSequences(Builder& b, const Content& c) {
    // Page ids share the list head's count. The sequences carry their own count, which follows the
    // ids.
    ByteWriter w = ListHead(0x35, c.pageIds.size());
    for (const std::string& id : c.pageIds) Str(w, id);
    A2U16(w, static_cast<uint32_t>(c.pageSequences.size()));
    for (const PageSequence& s : c.pageSequences) {
        w.U8(0x36);
        Str(w, s.id);
        Str(w, s.text);
        if (b.version > 112) Str(w, s.text2);
        A2U16(w, static_cast<uint32_t>(s.pages.size()));
        for (const Page& p : s.pages) {
            w.U8(0x37);
            Str(w, p.text1);
            Str(w, p.text2);
            if (b.version > 101) Str(w, p.text3);
        }
    }
    b.Append(w.Take());
}

// The fields depend on the version: the picture appears above 38, the word and value above 31, and
// the last byte above 75.
void WriteSkies(Builder& b, const Content& c) {
    ByteWriter w = ListHead(0x42, c.skies.size());
    for (const Sky& s : c.skies) {
        w.U8(0x41);
        Str(w, s.id);
        if (b.version > 38) Str(w, s.picture);
        w.U8(s.timeClass);
        w.U8(s.weatherLevel);
        if (b.version > 31) {
            A2U16(w, s.word);
            w.U8(s.value);
        }
        if (b.version > 75) w.U8(s.last);
    }
    b.Append(w.Take());
}

void WriteScripts(Builder& b, const Content& c) {
    // The head record holds only the count. Each script then becomes a record of its own, with its
    // code length stored as a word.
    b.Append(ListHead(0x27, c.scripts.size()).Take());
    for (const Script& s : c.scripts) {
        ByteWriter w;
        w.U8(0x28);
        Str(w, s.id);
        if (b.version > 51) w.U8(s.value);
        A2U16(w, static_cast<uint32_t>(s.code.size()));
        w.Bytes(s.code.data(), s.code.size());
        b.Append(w.Take());
    }
}

void WriteResources(Builder& b, const Content& c) {
    // One record of three counts comes first. Readers then take, in this order: for each bank a
    // header record and its samples, for each song a name record, a module header record and its
    // patterns, and for each sound one record.
    ByteWriter head;
    head.U8(0x2C);
    A2U16(head, static_cast<uint32_t>(c.banks.size()));
    A2U16(head, static_cast<uint32_t>(c.songs.size()));
    A2U16(head, static_cast<uint32_t>(c.sounds.size()));
    b.Append(head.Take());
    for (const Bank& bank : c.banks) {
        ByteWriter w;
        Str(w, bank.name);
        ModuleHeader(w, bank.header);
        A2U16(w, static_cast<uint32_t>(bank.samples.size()));
        if (b.version > 65) {
            A2U16(w, 0);
            A2U16(w, 0);
        }
        b.Append(w.Take());
        for (const std::vector<uint8_t>& sample : bank.samples) {
            // Samples past 32,000 words go into two records: the first 64,000 bytes, then the rest.
            if (sample.size() > 64000) {
                b.Append(std::vector<uint8_t>(sample.begin(), sample.begin() + 64000));
                b.Append(std::vector<uint8_t>(sample.begin() + 64000, sample.end()));
            } else {
                b.Append(sample);
            }
        }
    }
    for (const Song& song : c.songs) {
        ByteWriter w;
        Str(w, song.name);
        Str(w, song.bank);
        A2U16(w, static_cast<uint32_t>(song.patterns.size()));
        A2U16(w, 0);
        A2U16(w, 0);
        b.Append(w.Take());
        ByteWriter header;
        ModuleHeader(header, song.header);
        b.Append(header.Take());
        for (const std::vector<uint8_t>& pattern : song.patterns) b.Append(pattern);
    }
    for (const Sound& s : c.sounds) {
        ByteWriter w;
        Str(w, s.name);
        A2U16(w, s.s1);
        A2U16(w, s.s2);
        w.U8(s.s3);
        w.U8(s.s4);
        w.U8(s.s5);
        // Above version 109, the wave data starts on a 4-aligned offset.
        if (b.version > 109) w.Align(4);
        w.Bytes(s.wav.data(), s.wav.size());
        b.Append(w.Take());
    }
}

void WritePictureSets(Builder& b, const Content& c) {
    ByteWriter w = ListHead(0x30, c.pictureSets.size());
    for (const PictureSet& s : c.pictureSets) {
        w.U8(0x31);
        Str(w, s.id);
        w.U8(s.value);
        // Versions 26 through 108 expect an empty string here.
        if (b.version >= 26 && b.version <= 108) Str(w, "");
        Texts(w, s.pictures);
        Texts(w, s.ids);
    }
    IdReferenceBlock(w, b.version);
    b.Append(w.Take());
}

void WriteTalkProfiles(Builder& b, const Content& c) {
    ByteWriter w = ListHead(0x3B, c.talkProfiles.size());
    for (const TalkProfile& p : c.talkProfiles) {
        w.U8(0x3A);
        Str(w, p.id);
        // The profile text exists only from version 112.
        if (b.version >= 112) Str(w, p.text);
        A2U16(w, static_cast<uint32_t>(p.pictures.size()));
        for (const TalkProfile::Entry& e : p.pictures) {
            Str(w, e.picture);
            for (uint16_t v : e.values) A2U16(w, v);
        }
    }
    b.Append(w.Take());
}

// Each section owns five consecutive ids, starting at kFirstSectionRecord. The third section
// (index 2) owns kFirstSectionRecord + 10 to + 14, and its entry stores that base. The directory
// itself is appended after the section records have been put.
void WriteSectionDirectory(Builder& b, const Content& c) {
    const uint8_t v = b.version;
    ByteWriter w;
    w.U8(1);
    A2U16(w, c.defaultGround);
    A2U16(w, c.defaultGroundPicture);
    w.U8(static_cast<uint32_t>(c.sections.size()));
    uint16_t base = kFirstSectionRecord;
    for (const Section& s : c.sections) {
        A2U16(w, base);
        w.U8('G');
        Str(w, s.displayName);
        Str(w, s.id);
        A2U16(w, s.flags);
        if (v >= 117) {
            A2U16(w, s.lightAColour);
            w.U8(s.lightALevel);
        }
        A2U16(w, s.lightBColour);
        w.U8(s.lightBLevel);
        if (v >= 117) {
            A2U16(w, s.colourC);
            A2U16(w, s.colourD);
        }
        if (v >= 118) w.U8(s.byteE);
        for (uint8_t x : s.bytes) w.U8(x);
        if (v > 12)
            for (uint16_t i : s.indices) A2U16(w, i);
        // recordsAt, when set, builds the records for this version and takes the place of the
        // stored records.
        const std::vector<std::vector<uint8_t>> records = s.recordsAt ? s.recordsAt(v) : s.records;
        // Only the first five records are placed, and an empty one leaves its id unused.
        for (size_t k = 0; k < records.size() && k < 5; ++k)
            if (!records[k].empty()) b.Put(static_cast<uint16_t>(base + k), records[k]);
        base = static_cast<uint16_t>(base + 5);
    }
    b.Append(w.Take());
}

void WriteMapMarks(Builder& b, const Content& c) {
    // Each section contributes its side marks, in section order. When no section has any, no
    // record is written and no id is taken.
    std::vector<std::vector<SideMark>> marks;
    bool any = false;
    for (const Section& s : c.sections) {
        marks.push_back(s.marksAt ? s.marksAt(c) : std::vector<SideMark>{});
        any = any || !marks.back().empty();
    }
    if (!any) return;
    // One row for each distinct arrangement of side pictures, in the order they are first met.
    std::vector<std::array<uint16_t, 4>> rows;
    std::vector<std::vector<uint16_t>> rowOfMark(marks.size());
    for (size_t i = 0; i < marks.size(); ++i)
        for (const SideMark& m : marks[i]) {
            // Rows are numbered from 1 in the order they are first met. For example, marks with
            // pictures {5,0,0,0}, {0,7,0,0} and {5,0,0,0} refer to rows 1, 2 and 1.
            const std::array<uint16_t, 4> row{m.pictures[0], m.pictures[1], m.pictures[2], m.pictures[3]};
            auto it = std::find(rows.begin(), rows.end(), row);
            if (it == rows.end()) it = rows.insert(rows.end(), row);
            rowOfMark[i].push_back(static_cast<uint16_t>(it - rows.begin() + 1));
        }
    ByteWriter w;
    w.U8('M');
    A2U16(w, static_cast<uint32_t>(rows.size()));
    for (const auto& row : rows)
        for (uint16_t picture : row) A2U16(w, picture);
    // The count is one entry per section, including sections with no marks, so entries line up
    // with the directory's order.
    A2U16(w, static_cast<uint32_t>(marks.size()));
    for (size_t i = 0; i < marks.size(); ++i) {
        A2U16(w, static_cast<uint32_t>(marks[i].size()));
        for (size_t k = 0; k < marks[i].size(); ++k) {
            w.U8(marks[i][k].x);
            w.U8(marks[i][k].y);
            A2U16(w, rowOfMark[i][k]);
        }
    }
    // The record is limited to a 16-bit size.
    if (w.Size() > 65535) throw std::logic_error(c.dbName + ": the map marks outgrow their record");
    b.Append(w.Take());
}

std::vector<Record> BuildWorld(const Content& c, uint8_t version) {
    Builder b(version);
    // rules lives in this frame, so b.rules stays valid through every writer call below.
    BaseRuleRecords rules;
    if (c.baseRules) {
        rules = BuildBaseRuleRecords(version);
        b.rules = &rules;
    }
    // The header goes to the fixed id 3999, outside the running sequence.
    b.Put(3999, HeaderRecord(c, version));
    WriteTextures(b, c);
    WriteWorldMap(b, c);
    WriteAbilities(b, c);
    WriteRecipes(b, c);
    WriteDiseases(b, c);
    WriteGlobals(b, c);
    WriteItems(b, c);
    WriteMapObjects(b, c);
    if (version > 71) WriteIndexTables(b, c);
    WriteCreatures(b, c);
    if (version > 71) WriteMonsterTable(b, c);
    WriteDialogue(b, c);
    WritePortraits(b, c);
    WriteNpcs(b, c);
    WriteQuests(b, c);
    WritePageSequences(b, c);
    WriteSkies(b, c);
    WriteScripts(b, c);
    WriteResources(b, c);
    WritePictureSets(b, c);
    WriteSpells(b, c);
    WriteTalkProfiles(b, c);
    WriteRaces(b, c);
    WriteSkills(b, c);
    WriteAttributes(b, c);
    if (version <= 71) WriteIndexTables(b, c);
    WriteSectionDirectory(b, c);
    WriteMapMarks(b, c);
    // Running ids must stay below kFirstPictureRecord. Otherwise they would overlap the picture
    // records that were put there.
    if (b.next > kFirstPictureRecord)
        throw std::logic_error(c.dbName + ": the record kinds run into the pictures");
    // Put and Append add records in any id order, so records are sorted before the duplicate check
    // and the return.
    std::sort(b.records.begin(), b.records.end(),
              [](const Record& x, const Record& y) { return x.id < y.id; });
    // Once sorted, a repeated id can only sit next to its twin.
    for (size_t i = 1; i < b.records.size(); ++i)
        if (b.records[i].id == b.records[i - 1].id)
            throw std::logic_error(c.dbName + ": record " + std::to_string(b.records[i].id) +
                                   " written twice");
    return b.records;
}

bool WriteWorldDatabase(const Content& c, const std::vector<Record>& records, const std::string& path) {
    CPdbFile db;
    CPdbHeader& h = db.Header();
    // The name is zeroed first, then at most 31 bytes of dbName are copied in.
    std::memset(h.name, 0, sizeof h.name);
    std::memcpy(h.name, c.dbName.data(), std::min<size_t>(c.dbName.size(), 31));
    // The type is padded with spaces, so a type of "ab" is stored as "ab" followed by two spaces.
    std::memset(h.type, ' ', 4);
    std::memcpy(h.type, c.type.data(), std::min<size_t>(c.type.size(), 4));
    std::memcpy(h.creator, "VnTl", 4);
    h.creationDate = h.modificationDate = kBuiltDate1904;
    // Stops and returns false at the first record the file refuses. Otherwise success means Save
    // returned 1.
    for (const Record& r : records)
        if (!db.AddRecord(r.id, r.data.data(), static_cast<u32>(r.data.size()))) return false;
    return db.Save(path.c_str()) == 1;
}

}  // namespace world
