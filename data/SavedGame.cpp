/*
 * Encodes and decodes the records of a saved-game database, and reads a whole saved game into a
 * CSavedGame for checking. The world list (3001) gives each listed world a run of record ids from
 * 3010 on: its 'V' record first, then one per section. The string table (3006) lets section states
 * name item, monster and spell types by index. ReadSavedGame reads in dependency order: the header
 * for the version, then the string table, the world list, and every world and section record.
 * Known sections are checked against copies, so the running game stays untouched. ApplyMapStates
 * later reads the same kept bytes again into the open worlds.
 */
#include "data/SavedGame.h"

#include <cstring>

#include "core/PdbFile.h"
#include "core/Str.h"
#include "core/Stream.h"
#include "data/MapSection.h"
#include "data/SavedState.h"
#include "data/World.h"
#include "data/WorldList.h"

// ---- CSaveStringTable ----

void CSaveStringTable::Reset() {
    // Every table restarts with one empty entry at index 0, so Intern hands out 1 for the first
    // new name and NameAt treats 0 as none.
    for (auto& table : names_) {
        table.clear();
        table.emplace_back();
    }
}

u16 CSaveStringTable::Intern(Table table, const char* name) {
    // Null and empty names share index 0 and are never stored.
    if (!name || !*name) return 0;
    std::vector<std::string>& names = names_[table];
    // A linear scan from 1, so a repeated name gets its first index back and each name is stored
    // once; entry 0 is never matched.
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<u16>(i);
    // Indices must fit a u16: with 65535 entries the next name becomes 65535, and once the table
    // holds 65536 entries every new name gets 0.
    if (names.size() > 0xFFFF) return 0;
    names.emplace_back(name);
    return static_cast<u16>(names.size() - 1);
}

const char* CSaveStringTable::NameAt(Table table, u32 index) const {
    const std::vector<std::string>& names = names_[table];
    return index > 0 && index < names.size() ? names[index].c_str() : nullptr;
}

bool CSaveStringTable::Serialize(CStream& stream) {
    // Writing puts the 'U' tag first; reading refuses a record that does not start with it, before
    // any table is touched.
    if (!stream.MatchByte('U')) return false;
    for (auto& names : names_) {
        u16 count = static_cast<u16>(names.size());
        // Each of the three tables, in enum order, is a 2-aligned u16 count followed by that many
        // strings, entry 0 included.
        stream.Align(2);
        stream.SerializeU16(count);
        if (stream.IsWriting()) {
            for (std::string& name : names) {
                CStr text(name.c_str());
                stream.SerializeStr(text);
            }
            continue;
        }
        // Reading replaces the table whole: a count of 0 leaves only entry 0, and a count of 3
        // reads three strings but keeps just the last two, as indices 1 and 2.
        names.clear();
        names.emplace_back();
        // The loop stops at the first stream error, and that error makes the whole read false at
        // the end.
        for (u32 i = 0; i < count && !stream.HasError(); ++i) {
            CStr text;
            stream.SerializeStr(text);
            // Entry 0 is "none" whatever it holds.
            if (i > 0) names.emplace_back(text.GetText() ? text.GetText() : "");
        }
    }
    return !stream.HasError();
}

namespace savegame {
namespace {

// A null text reads as the empty string, so the saved game's text fields are never null.
std::string Text(const CStr& text) { return text.GetText() ? text.GetText() : ""; }

}  // namespace

bool IsListedWorld(const CWorld& world) {
    const char* name = world.shortName.GetText();
    // A world with no short name is listed; only the three short names below are left out.
    if (!name) return true;
    return std::strcmp(name, "bres") != 0 && std::strcmp(name, "bmus") != 0 && std::strcmp(name, "bsnd") != 0;
}

// ---- record 3000 ----

bool WriteHeader(CStream& stream, const u16* thumbnail, const char* mapName, const char* dayAndTime) {
    // The three tag bytes that ReadHeader checks, then the save version as one byte and the
    // thumbnail's length in bytes.
    stream.MatchByte(0x02);
    stream.MatchByte(0x03);
    stream.MatchByte(0xFF);
    u8 version = kSaveVersion;
    stream.SerializeU8(version);
    u16 length = kThumbnailBytes;
    stream.SerializeU16(length);
    // With the sizes in SavedGame.h the thumbnail is 80 x 50 = 4000 u16 pixels, 8000 bytes, the
    // length written above; a null thumbnail writes 4000 zeros.
    for (u32 i = 0; i < kThumbnailPixels; ++i) {
        u16 pixel = thumbnail ? thumbnail[i] : 0;
        stream.SerializeU16(pixel);
    }
    CStr name(mapName ? mapName : "");
    CStr when(dayAndTime ? dayAndTime : "");
    stream.SerializeStr(name);
    stream.SerializeStr(when);
    return !stream.HasError();
}

bool ReadHeader(CStream& stream, CSavedGame& game) {
    if (!stream.MatchByte(0x02) || !stream.MatchByte(0x03) || !stream.MatchByte(0xFF)) return false;
    u8 version = 0;
    stream.SerializeU8(version);
    u16 length = 0;
    stream.SerializeU16(length);
    // A length other than 8000 is a thumbnail layout this reader does not know, so the record is
    // refused before its pixels are read.
    if (stream.HasError() || length != kThumbnailBytes) return false;
    // Any version byte is accepted here; it later decides which fields ReadWorldList and
    // ReadWorldStates expect.
    game.version = version;
    game.thumbnail.assign(kThumbnailPixels, 0);
    for (u16& pixel : game.thumbnail) stream.SerializeU16(pixel);
    CStr name, when;
    stream.SerializeStr(name);
    stream.SerializeStr(when);
    game.mapName = Text(name);
    game.dayAndTime = Text(when);
    return !stream.HasError();
}

// ---- record 3001 ----

bool WriteWorldList(CStream& stream, const CWorldList& worlds, std::vector<const CWorld*>& listed,
                    std::vector<u16>& firsts, const std::vector<CSavedWorldState>* kept,
                    std::vector<u16>* keptFirsts) {
    listed.clear();
    firsts.clear();
    // Ids are handed out consecutively from 3010: a world with S sections takes F for its 'V'
    // record and F + 1 .. F + S for its sections. Example: worlds of 4 and 2 sections get F = 3010
    // (sections 3011..3014) and F = 3015 (3016..3017), leaving 3018 as the next free id.
    u32 first = kFirstMapStateRecord;
    for (u32 i = 0; i < worlds.Count(); ++i) {
        const CWorld* world = worlds.At(i);
        // Null or unlisted worlds get neither ids nor an entry.
        if (!world || !IsListedWorld(*world)) continue;
        // The last record of this world (F + S) must still be a record id.
        if (first + world->SectionCount() > 0xFFFF) return false;
        listed.push_back(world);
        firsts.push_back(static_cast<u16>(first));
        first += world->SectionCount() + 1;
    }
    // An open world writes its live state, never the copy kept from the loaded game; a kept world that
    // no longer fits is left out rather than refusing the save of the running game.
    std::vector<const CSavedWorldState*> keptListed;
    // keptFirsts stays parallel to kept, one entry per kept world, so the second pass can pair
    // each nonzero id with the next entry of keptListed.
    if (keptFirsts) keptFirsts->clear();
    for (size_t i = 0; kept && i < kept->size(); ++i) {
        const CSavedWorldState& state = (*kept)[i];
        const bool write =
            !worlds.FindWorldByShortName(state.shortName.c_str()) && first + state.sections.size() <= 0xFFFF;
        if (keptFirsts) keptFirsts->push_back(write ? static_cast<u16>(first) : 0);
        if (!write) continue;
        keptListed.push_back(&state);
        first += static_cast<u32>(state.sections.size()) + 1;
    }
    const CWorld* current = worlds.Current();
    CStr worldName(current ? current->shortName.GetText() : "");
    const CMapSection* section = current ? current->currentSection : nullptr;
    CStr sectionName(section && section->GetName() ? section->GetName() : "");
    // Without a current world the record names none and stores expansion 1.
    u8 expansion = current ? current->expansion : 1;

    u32 count = static_cast<u32>(listed.size() + keptListed.size());
    // Layout: 4-aligned u32 entry count, current world name, current section name, the expansion
    // byte, then per world its short name and a 4-aligned u32 first record id; open worlds first,
    // then the kept ones.
    stream.Align(4);
    stream.SerializeU32(count);
    stream.SerializeStr(worldName);
    stream.SerializeStr(sectionName);
    stream.SerializeU8(expansion);
    auto entry = [&stream](const char* shortName, u32 id) {
        CStr name(shortName ? shortName : "");
        stream.SerializeStr(name);
        stream.Align(4);
        stream.SerializeU32(id);
    };
    for (size_t i = 0; i < listed.size(); ++i) entry(listed[i]->shortName.GetText(), firsts[i]);
    for (size_t i = 0, k = 0; kept && keptFirsts && i < kept->size(); ++i)
        if ((*keptFirsts)[i] != 0) entry(keptListed[k++]->shortName.c_str(), (*keptFirsts)[i]);
    return !stream.HasError();
}

bool ReadWorldList(CStream& stream, CSavedGame& game) {
    u32 count = 0;
    stream.Align(4);
    stream.SerializeU32(count);
    CStr worldName, sectionName;
    stream.SerializeStr(worldName);
    stream.SerializeStr(sectionName);
    game.currentWorld = Text(worldName);
    game.currentSection = Text(sectionName);
    // Saved games of version 120 and older have no expansion byte; they load as expansion 3.
    game.expansion = 3;
    if (game.version > 120) stream.SerializeU8(game.expansion);
    game.worlds.clear();
    // Each entry takes at least 5 bytes: a count past what the record can hold is damage.
    if (stream.HasError() || count > stream.GetCapacity() / 5) return false;
    // Example: a record of 100 bytes accepts at most 20 entries, so a damaged count cannot drive a
    // long loop.
    for (u32 i = 0; i < count && !stream.HasError(); ++i) {
        CSavedWorldState state;
        CStr name;
        stream.SerializeStr(name);
        stream.Align(4);
        stream.SerializeU32(state.firstRecord);
        state.shortName = Text(name);
        // An id below 3010 would land on one of the fixed records 3000..3006 or on 3007..3009; the
        // upper bound keeps it a record id.
        if (state.firstRecord < kFirstMapStateRecord || state.firstRecord > 0xFFFF) return false;
        game.worlds.push_back(std::move(state));
    }
    return !stream.HasError();
}

// ---- map states ----

bool WriteWorldStates(CStream& stream, const CWorld& world, u16 first) {
    // Layout of record F: the 'V' tag, the world's three position words each 4-aligned, a
    // 2-aligned u16 section count, then each section's name and its 2-aligned u16 record id.
    stream.MatchByte('V');
    u32 words[3] = {world.worldX, world.worldY, world.worldZ};
    for (u32& word : words) {
        stream.Align(4);
        stream.SerializeU32(word);
    }
    u16 count = static_cast<u16>(world.SectionCount());
    stream.Align(2);
    stream.SerializeU16(count);
    for (u32 i = 0; i < world.SectionCount(); ++i) {
        const CMapSection* section = world.SectionAt(i);
        CStr name(section && section->GetName() ? section->GetName() : "");
        // Ids follow the numbering of WriteWorldList: section i of a world whose F is 3010 is
        // written as 3011 + i.
        u16 id = static_cast<u16>(first + 1 + i);
        stream.SerializeStr(name);
        stream.Align(2);
        stream.SerializeU16(id);
    }
    return !stream.HasError();
}

bool WriteKeptWorldStates(CStream& stream, const CSavedWorldState& state, u16 first) {
    stream.MatchByte('V');
    // The kept world's words and section names go out as they were read; only the record ids are
    // renumbered, since its F in this save can differ from the one in the loaded game.
    for (u32 word : state.words) {
        stream.Align(4);
        stream.SerializeU32(word);
    }
    u16 count = static_cast<u16>(state.sections.size());
    stream.Align(2);
    stream.SerializeU16(count);
    for (u32 i = 0; i < count; ++i) {
        CStr name(state.sections[i].name.c_str());
        u16 id = static_cast<u16>(first + 1 + i);
        stream.SerializeStr(name);
        stream.Align(2);
        stream.SerializeU16(id);
    }
    return !stream.HasError();
}

bool ReadWorldStates(CStream& stream, u32 version, CSavedWorldState& state) {
    stream.MatchByte('V');
    for (u32 i = 0; i < 3; ++i) {
        // Older versions stored fewer words: none up to 90, only the first two for 91..99, all
        // three above 99. Words not read keep their values, and ApplyMapStates applies the same
        // version limits.
        if ((i < 2 && version > 90) || (i == 2 && version > 99)) {
            stream.Align(4);
            stream.SerializeU32(state.words[i]);
        }
    }
    u16 count = 0;
    stream.Align(2);
    stream.SerializeU16(count);
    state.sections.clear();
    for (u32 i = 0; i < count && !stream.HasError(); ++i) {
        CSavedSectionState section;
        CStr name;
        stream.SerializeStr(name);
        stream.Align(2);
        // Section record ids come from this record rather than from F + 1 + i, so ReadSavedGame
        // fetches whatever ids the file names.
        stream.SerializeU16(section.recordId);
        section.name = Text(name);
        state.sections.push_back(std::move(section));
    }
    return !stream.HasError();
}

bool WriteSectionState(CStream& stream, CMapSection& section, CSaveStringTable& strings) {
    // Writing always uses the current format version and no catalogue; only reading deals with
    // older versions.
    return savestate::SerializeSectionState(stream, section, strings, kSaveVersion, nullptr);
}

bool ReadSectionState(CStream& stream, u32 version, CMapSection& section, CSaveStringTable& strings,
                      const CItemCatalogue* catalogue, const CCreatureCatalogue* creatures) {
    return savestate::SerializeSectionState(stream, section, strings, version, catalogue, creatures);
}

// ---- the whole saved game ----

namespace {

// The database writer follows every record with two zero bytes (and the gap up to the next record's
// place): a record's own bytes end at least two before the size read back. Readers get the record without
// them, so that a record cut short cannot borrow the padding as fields: a one-byte globals record would
// otherwise read as an empty list.
constexpr u32 kRecordTail = 2;

// A record of the database read into a vector, without the writer's closing bytes; false when it is
// missing.
bool FetchRecord(CPdbFile& db, u32 id, std::vector<u8>& bytes) {
    CRecordDataPtr record(db.ReadRecord(id));
    if (!record) return false;
    // Example: a record of size 10 yields 8 bytes; a size of 2 or less yields an empty vector yet
    // still counts as present.
    const u32 size = record->size > kRecordTail ? record->size - kRecordTail : 0;
    bytes.assign(record->data, record->data + size);
    return true;
}

template <typename Fn>
bool ReadRecordWith(CPdbFile& db, u32 id, std::string& why, Fn&& read) {
    std::vector<u8> bytes;
    // A missing record and one that fails to parse give different messages in `why`.
    if (!FetchRecord(db, id, bytes)) {
        why = "record " + std::to_string(id) + " is missing";
        return false;
    }
    CStream stream;
    stream.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
    // The reader's own false and a stream error left behind both count as damage.
    if (!read(stream) || stream.HasError()) {
        why = "record " + std::to_string(id) + " is damaged";
        return false;
    }
    return true;
}

}  // namespace

bool ReadSavedGame(CPdbFile& db, const CSectionLookup& lookup, CSavedGame& game, std::string& why,
                   const CItemCatalogue* catalogue, const CCreatureCatalogue* creatures) {
    // The database is refused before any record is read unless both its type and its creator
    // match.
    if (!db.HasType("VnTS") || !db.HasCreator("VnTS")) {
        why = "not a saved game";
        return false;
    }
    // The header comes first because its version decides how the world list and the state records
    // are read.
    if (!ReadRecordWith(db, kHeaderRecord, why, [&](CStream& s) { return ReadHeader(s, game); }))
        return false;
    // The string table is read before any section state, since section states name item, monster
    // and spell types by its indices.
    if (!ReadRecordWith(db, kStringTableRecord, why, [&](CStream& s) { return game.strings.Serialize(s); }))
        return false;
    if (!ReadRecordWith(db, kWorldListRecord, why, [&](CStream& s) { return ReadWorldList(s, game); }))
        return false;
    for (CSavedWorldState& world : game.worlds) {
        if (!ReadRecordWith(db, world.firstRecord, why,
                            [&](CStream& s) { return ReadWorldStates(s, game.version, world); }))
            return false;
        for (CSavedSectionState& section : world.sections) {
            // A section is known only when a lookup is given and finds a running section of that
            // world and name. Without a lookup every section is unknown, and only the presence of
            // its record is checked.
            const CMapSection* running =
                lookup ? lookup(world.shortName.c_str(), section.name.c_str()) : nullptr;
            section.known = running != nullptr;
            // The raw bytes are kept for known and unknown sections alike, so ApplyMapStates can
            // read them again without the database.
            if (!FetchRecord(db, section.recordId, section.record)) {
                why = "record " + std::to_string(section.recordId) + " is missing";
                return false;
            }
            // The state of a section the running game lacks is skipped, but must be there.
            if (!section.known) continue;
            // Read into a copy shaped like the running section, which stays untouched.
            CMapSection copy(running->world);
            // The copy takes the running section's size, explored-map length, rules and
            // placements. It goes out of scope after this iteration, so only the check's verdict
            // remains.
            copy.width = running->width;
            copy.height = running->height;
            copy.explored.assign(running->explored.size(), 0);
            copy.exploredRowLength = running->exploredRowLength;
            copy.rules = running->rules;
            copy.placements = running->placements;
            CStream stream;
            stream.InitForReading(section.record.data(), static_cast<u32>(section.record.size()));
            if (!ReadSectionState(stream, game.version, copy, game.strings, catalogue, creatures) ||
                stream.HasError()) {
                why = "record " + std::to_string(section.recordId) + " is damaged";
                return false;
            }
        }
    }
    // Records 3002..3005 are only required to exist here; their bytes are kept raw in game.parts
    // for their owners.
    for (u16 id : {kGlobalsRecord, kPlayerRecord, kGameViewRecord, kPanelsRecord}) {
        if (!FetchRecord(db, id, game.parts[id])) {
            why = "record " + std::to_string(id) + " is missing";
            return false;
        }
    }
    return true;
}

void ApplyMapStates(CSavedGame& game, CWorldList& worlds, const CItemCatalogue* catalogue,
                    const CCreatureCatalogue* creatures) {
    for (const CSavedWorldState& state : game.worlds) {
        // Worlds the saved game lists but this run does not open are skipped, as are sections not
        // found by name or marked unknown when the game was read.
        CWorld* world = worlds.FindWorldByShortName(state.shortName.c_str());
        if (!world) continue;
        // The version limits match ReadWorldStates, so words that were never read are not put into
        // the world.
        if (game.version > 90) {
            world->worldX = state.words[0];
            world->worldY = state.words[1];
        }
        if (game.version > 99) world->worldZ = state.words[2];
        for (const CSavedSectionState& saved : state.sections) {
            CMapSection* section = saved.known ? world->FindSectionByName(saved.name.c_str()) : nullptr;
            if (!section) continue;
            std::vector<u8> bytes = saved.record;
            CStream stream;
            stream.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
            // Checked whole when the saved game was read: the same bytes read the same way again.
            ReadSectionState(stream, game.version, *section, game.strings, catalogue, creatures);
        }
    }
}

}  // namespace savegame
