// Prints a database's header and record list, and one record in hex when asked; for a world database
// also its header record 3999 and where each record kind lies, read by the game's world loader.
// Maintainers use it on content databases and saved games:
//   vantrel_pdbdump FILE.pdb [--record KEY]
#include "core/PdbFile.h"
#include "data/TextureSet.h"
#include "data/World.h"
#include "data/WorldLists.h"
#include "data/WorldLoader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies at most max characters and stops early at a NUL, so a fixed-width field with no
// terminator, such as the four-byte type and creator, stays bounded; each unprintable byte becomes
// '?'.
std::string Printable(const char* text, size_t max) {
    std::string out;
    for (size_t i = 0; i < max && text[i]; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return out;
}

// The record table comes from the directory entries alone, in index order; no record is read, so a
// listed entry need not hold readable data.
void PrintHeader(const CPdbFile& db, const char* path) {
    const CPdbHeader& h = db.Header();
    std::printf("file: %s\n", path);
    std::printf("name: %s\n", Printable(h.name, sizeof h.name).c_str());
    std::printf("type: %s  creator: %s\n", Printable(h.type, 4).c_str(), Printable(h.creator, 4).c_str());
    std::printf("attributes: 0x%04X  version: %u\n", h.attributes, h.version);
    std::printf("created: %u  modified: %u  backed up: %u  (seconds since 1904)\n", h.creationDate,
                h.modificationDate, h.lastBackupDate);
    std::printf("modification number: %u  app info: %u  sort info: %u  unique-id seed: %u\n",
                h.modificationNumber, h.appInfoId, h.sortInfoId, h.uniqueIdSeed);
    std::printf("records: %u\n", db.GetRecordCount());
    std::printf("%6s %6s %10s %10s\n", "index", "key", "offset", "size");
    for (u32 i = 0; i < db.GetRecordCount(); ++i) {
        const CPdbRecordEntry& e = db.GetEntry(i);
        std::printf("%6u %6u %10u %10u\n", i, e.key, e.offset, e.size);
    }
}

// Prints sixteen bytes a row with the row's start offset; a short last row is padded with three
// blanks a byte so the text column lines up. For 20 bytes the second row shows 4 bytes and 12
// blanks; a 0-byte record prints only the heading.
void PrintHex(const CRecordData& record, u32 key) {
    std::printf("record %u: %u bytes\n", key, record.size);
    for (u32 row = 0; row < record.size; row += 16) {
        std::printf("%08X ", row);
        std::string text;
        for (u32 i = row; i < row + 16; ++i) {
            if (i < record.size) {
                const u8 b = record.data[i];
                std::printf(" %02X", b);
                text += std::isprint(b) ? static_cast<char>(b) : '.';
            } else {
                std::printf("   ");
            }
        }
        std::printf("  |%s|\n", text.c_str());
    }
}

// The world's header and its kinds, from record 4000 on, as the loader reads them.
void PrintWorld(const char* path) {
    // A second database is opened on the same path because the world takes ownership of it below,
    // while main keeps its own; any failure here prints nothing more.
    auto db = std::make_unique<CPdbFile>();
    if (!db->OpenPath(path)) return;
    CWorld world;
    if (!world.ReadHeader(*db)) return;
    std::printf(
        "world header (record 3999): version %u, title \"%s\", short name \"%s\", expansion %u, byte G %u, "
        "grid %u x %u, section prefix \"%s\"\n",
        world.version, world.title.GetText(), world.shortName.GetText(), world.expansion, world.flagByte,
        world.gridWidth, world.gridHeight, world.sectionPrefix.GetText());
    CTextureSet textures;
    CWorldLists lists(textures);
    // The world owns its database, as when the game opens it: the sections read their own records
    // (cells, objects, monsters, bags) through it.
    world.database = std::move(db);
    // Loading starts at the world's first kind record and at its version; context.key is read
    // again after loading for the map marks' record.
    CWorldLoadContext context{world, lists, world.database.get(), CWorld::kFirstKindRecord, world.version};
    const auto kinds = WorldKinds();
    size_t shown = 0;
    // Prints a "not read" row for every kind before order that the trace skipped, so the listing
    // numbers kinds without gaps: with shown 2 and order 5, kinds 3 and 4 are printed, then the
    // trace sets shown to 5.
    auto skipTo = [&shown, &kinds](size_t order) {
        for (; shown + 1 < order; ++shown)
            std::printf("  kind %2zu  tag 0x%02X  %-20s not read at this version\n", shown + 1,
                        kinds[shown].tag, kinds[shown].name);
    };
    context.trace = [&](const CWorldKind& kind, u16 first, u16 end) {
        // The kind's position in kinds, counted from 1.
        const size_t order = static_cast<size_t>(&kind - kinds.data()) + 1;
        skipTo(order);
        shown = order;
        // end is one past the last record: first 4000 and end 4003 print "records 4000..3002" as
        // 4000..4002, end 4001 prints the single record, and end equal to first prints none.
        if (end > first + 1)
            std::printf("  kind %2zu  tag 0x%02X  %-20s records %u..%u\n", order, kind.tag, kind.name, first,
                        end - 1);
        else if (end == first + 1)
            std::printf("  kind %2zu  tag 0x%02X  %-20s record %u\n", order, kind.tag, kind.name, first);
        else
            std::printf("  kind %2zu  tag 0x%02X  %-20s no records\n", order, kind.tag, kind.name);
    };
    CWorldLoadError error;
    if (!LoadWorldKinds(context, &error))
        std::printf("  the world does not load: record %u (%s) is missing or damaged\n", error.record,
                    error.kind.c_str());
    else
        std::printf("  %zu kinds, %u sections\n", kinds.size(), world.SectionCount());
    // Map marks are shown only after a full load with a side table; the record printed is one
    // before context.key, and the row count excludes one entry.
    if (!error.IsSet() && !world.sideTable.empty())
        std::printf("  map marks   tag 0x%02X  record %u, %zu side-table rows\n", CWorld::kMapMarksTag,
                    context.key - 1u, world.sideTable.size() - 1);
    // Empties the lists built while loading before they and the texture set go out of scope.
    lists.Clear();
}

// Exit status 2 marks bad usage, as a bad record key does.
int Usage() {
    std::fprintf(stderr, "usage: vantrel_pdbdump FILE.pdb [--record KEY]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    // -1 means no record was asked for; a given key must be 0..65535.
    long key = -1;
    for (int i = 1; i < argc; ++i) {
        // A flag given as the last argument has no value and so ends in Usage; a second path does
        // too.
        if ((!std::strcmp(argv[i], "--record") || !std::strcmp(argv[i], "-r")) && i + 1 < argc) {
            char* end = nullptr;
            // Base 0 takes decimal, 0x hex or leading-zero octal, so "0xFA0" is 4000; trailing
            // text such as "12abc" is rejected because end must reach the string's end.
            key = std::strtol(argv[++i], &end, 0);
            if (!end || *end || key < 0 || key > 0xFFFF) {
                std::fprintf(stderr, "vantrel_pdbdump: bad record key '%s' (0..65535)\n", argv[i]);
                return 2;
            }
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path) return Usage();

    CPdbFile db;
    if (!db.OpenPath(path)) {
        std::fprintf(stderr,
                     "vantrel_pdbdump: cannot read '%s': missing, or not a well-formed database "
                     "(short header or record list, record offsets out of order or outside the file)\n",
                     path);
        return 1;
    }
    PrintHeader(db, path);
    // The header record is read only as a test and freed at once; when it is present the file is
    // dumped again as a world.
    if (CRecordData* header = db.ReadRecord(CWorld::kHeaderRecord)) {
        FreeDataBlock(header);
        PrintWorld(path);
    }
    // The record dump comes after the header and any world output, so a missing key exits with 1
    // after those are printed.
    if (key >= 0) {
        CRecordData* record = db.ReadRecord(static_cast<u32>(key));
        if (!record) {
            std::fprintf(stderr, "vantrel_pdbdump: no record with key %ld\n", key);
            return 1;
        }
        PrintHex(*record, static_cast<u32>(key));
        FreeDataBlock(record);
    }
    return 0;
}
