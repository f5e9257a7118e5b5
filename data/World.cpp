/*
 * Reads a world database's header record and drives the load of its record kinds, rolling the
 * shared lists back to a mark when loading fails. It also answers look-ups by index, section name,
 * grid position and object name. It decodes the optional map-marks record into the side table and
 * each section's per-cell side rows. Header fields go through one stream routine for both reading
 * and writing.
 */
#include "data/World.h"

#include <algorithm>
#include <cstdio>

#include "core/PdbFile.h"
#include "core/Stream.h"
#include "data/MapObjectRecords.h"
#include "data/RecordHolder.h"
#include "data/TextureSet.h"
#include "data/WorldLists.h"
#include "data/WorldLoader.h"

// For example, "ab" gives 97 ^ (98 << 1) = 97 ^ 196 = 165. A byte of 0x80 or above sign-extends,
// so it sets high bits before the truncation to u16.
u16 ShortNameHash(const char* text) {
    u16 key = 0;
    if (text == nullptr) return 0;
    for (int i = 0; i < 5 && text[i]; ++i)
        key ^= static_cast<u16>(static_cast<int>(static_cast<signed char>(text[i])) << i);
    return key;
}

CWorld::CWorld(CGame* game) : game(game) {}

CWorld::~CWorld() { Release(); }

bool CWorld::SerializeHeader(CStream& stream) {
    stream.SerializeU32(headerWord);
    // Older tools wrote the header without these marker bytes; each is consumed only when present.
    stream.MatchByte(0x9E);
    stream.MatchByte(0x49);
    stream.MatchByte(0x11);
    stream.SerializeU8(version);
    stream.SerializeU8(byteA);
    stream.SerializeU8(byteB);
    stream.SerializeStr(title);
    stream.SerializeStr(shortName);
    stream.SerializeStr(stringC);
    // When reading a header older than version 119 or 122, the missing field takes its default
    // instead of being read.
    if (version >= 119)
        stream.SerializeU8(expansion);
    else if (!stream.IsWriting())
        expansion = 1;
    if (version >= 122)
        stream.SerializeU8(flagByte);
    else if (!stream.IsWriting())
        flagByte = 0;
    stream.SerializeU16(gridWidth);
    stream.SerializeU16(gridHeight);
    stream.SerializeStr(sectionPrefix);
    // The prefix and its key are rebuilt on every pass, including writes. A short name "abc" gives
    // "abc_".
    recordIdPrefix.Assign(shortName.GetText());
    recordIdPrefix.Append("_");
    prefixKey = ShortNameHash(recordIdPrefix.GetText());
    return !stream.HasError();
}

int CWorld::ReadHeader(CPdbFile& db) {
    CRecordData* record = db.ReadRecord(kHeaderRecord);
    if (!record) return 0;
    CStream stream;
    stream.SetGame(game);
    stream.InitForReading(*record);
    const bool ok = SerializeHeader(stream);
    stream.Release();
    // The record is freed whether or not the header parsed.
    FreeDataBlock(record);
    return ok ? 1 : 0;
}

int CWorld::Load(std::unique_ptr<CPdbFile> db, CWorldLists& lists, CWorldLoadError* error) {
    // The world takes the database before any check, so it keeps it even when loading fails.
    database = std::move(db);
    if (!database || !ReadHeader(*database)) {
        if (error) {
            error->record = kHeaderRecord;
            error->kind = "header";
        }
        return 0;
    }
    // The mark is taken after the header is read, so a rollback covers only what the record kinds
    // added.
    const CWorldLists::Mark mark = lists.GetMark();
    CWorldLoadContext context{*this, lists, database.get(), kFirstKindRecord, version};
    if (!LoadWorldKinds(context, error)) {
        // Nothing of a world that failed stays behind in the shared lists: their entries would point
        // at its database, which goes with it.
        lists.RollBack(mark);
        return 0;
    }
    return 1;
}

const CMapObjectRecord* CWorld::MapObjectAt(u32 index) const {
    // The 'C' table entries are stored untyped, so this cast holds only if the loader stores
    // map-object records there.
    return static_cast<const CMapObjectRecord*>(tableC.At(index));
}

const CSecondPicture* CWorld::PictureAt(u32 index) const {
    return static_cast<const CSecondPicture*>(tableF.At(index));
}

CMapSection* CWorld::FindSectionByName(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const auto& section : sections)
        if (section->id && CompareStrings(section->id, name) == 0) return section.get();
    return nullptr;
}

CPlacement* CWorld::FindMapObjectByName(const char* name, CMapSection*& section) const {
    section = nullptr;
    if (name == nullptr) return nullptr;
    for (const auto& s : sections)
        if (const CPlacement* p = s->FindPlacementByName(name)) {
            section = s.get();
            return const_cast<CPlacement*>(p);
        }
    return nullptr;
}

CMapSection* CWorld::FindSectionAt(u32 column, u32 row) const {
    if (sectionPrefix.IsEmpty() || column > 99 || row > 99) return nullptr;
    CStr name;
    // A prefix "sec" with column 3 and row 12 gives "sec0312". Values above 99 would need three
    // digits, so they are refused above.
    name.Format("%s%02u%02u", sectionPrefix.GetText(), column, row);
    return FindSectionByName(name.GetText());
}

bool CWorld::LoadMapMarks(const CRecordData& record) {
    CStream s;
    s.InitForReading(record);
    s.MatchByte(static_cast<u8>(kMapMarksTag));
    // A count is believed only as far as the record has bytes left for what it counts.
    auto fits = [&s](u32 count, u32 bytesEach) {
        // The remaining-byte figure is clamped at 0 when the offset passes the capacity. With 20
        // bytes left, 3 rows of 8 bytes fail because 3 > 20 / 8 = 2.
        return count <= (s.GetCapacity() - std::min(s.GetOffset(), s.GetCapacity())) / bytesEach;
    };
    // Row 0 is all zeros, so the 1-based row numbers in marks line up with table positions.
    std::vector<std::array<u16, 4>> table(1, std::array<u16, 4>{});
    u16 rows = 0;
    s.SerializeU16(rows);
    if (s.HasError() || !fits(rows, 8)) return false;
    for (u32 r = 0; r < rows; ++r) {
        std::array<u16, 4> row{};
        for (u16& picture : row) {
            s.SerializeU16(picture);
            if (picture >= kMapPictureCount) picture = 0;
        }
        table.push_back(row);
    }
    u16 count = 0;
    s.SerializeU16(count);
    if (s.HasError() || count > sections.size()) return false;
    std::vector<std::vector<u16>> marks(sections.size());
    for (u32 i = 0; i < count && !s.HasError(); ++i) {
        // The count check above keeps i inside sections.
        const CMapSection& section = *sections[i];
        u16 n = 0;
        s.SerializeU16(n);
        if (s.HasError() || !fits(n, 4)) return false;
        for (u32 k = 0; k < n; ++k) {
            u8 x = 0, y = 0;
            u16 row = 0;
            s.SerializeU8(x);
            s.SerializeU8(y);
            s.SerializeU16(row);
            if (x >= section.width || y >= section.height || row == 0 || row >= table.size()) continue;
            std::vector<u16>& rowsOfCells = marks[i];
            if (rowsOfCells.empty())
                rowsOfCells.assign(static_cast<size_t>(section.width) * section.height, 0);
            rowsOfCells[static_cast<size_t>(y) * section.width + x] = row;
        }
    }
    // Nothing is stored until the whole record has parsed, so a failure leaves the previous marks
    // in place.
    if (s.HasError()) return false;
    sideTable = std::move(table);
    // Sections past the record's count receive empty vectors, clearing any earlier side rows.
    for (size_t i = 0; i < sections.size(); ++i) sections[i]->sideRows = std::move(marks[i]);
    return true;
}

u16 CWorld::SideOverlay(u16 row, int side) const {
    return row < sideTable.size() && side >= 0 && side < 4 ? sideTable[row][static_cast<size_t>(side)] : 0;
}

void CWorld::Release() {
    currentSection = nullptr;
    // The sections go before the directory buffers that their names point into.
    sections.clear();
    recordBuffers.clear();
    worldMapPicture.reset();
    defaultGround = nullptr;
    defaultGroundPicture = nullptr;
    tableC = tableD = tableE = tableF = CIndexTable{};
    sideTable.clear();
    // The database is closed before the pointer is dropped.
    if (database) database->Close();
    database.reset();
    title.Assign("");
    shortName.Assign("");
    recordIdPrefix.Assign("");
    stringC.Assign("");
    sectionPrefix.Assign("");
}
