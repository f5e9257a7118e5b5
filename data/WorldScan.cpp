#include "data/WorldScan.h"

#include "core/FileFinder.h"
#include "core/PdbFile.h"
#include "core/WorldEntry.h"
#include "data/World.h"

std::string DescribeOpenFailure(const CPdbFile& db, const std::string& file) {
    using Failure = CPdbFile::OpenFailure;
    const std::string record = std::to_string(db.FailedRecord());
    switch (db.LastOpenFailure()) {
    case Failure::kCutInRecordList: return file + " is damaged: the file ends inside its record list.";
    case Failure::kRecordPastEnd:
        return file + " is damaged: record " + record + " lies past the end of the file.";
    case Failure::kRecordMisplaced:
        return file + " is damaged: its record list is broken at record " + record + ".";
    case Failure::kOtherCreator: {
        std::string creator(db.Header().creator, sizeof db.Header().creator);
        for (char& c : creator)
            if (c < 0x20 || c > 0x7E) c = '?';
        return file + " is not one of the game's databases (its creator is \"" + creator +
               "\", not \"VnTl\").";
    }
    case Failure::kNone:
    case Failure::kNoFile: break;
    }
    return {};
}

namespace {

using SkipNote = std::function<void(const std::string& file, const std::string& why)>;

// The game's own four world databases carry these short names; they are not additional worlds.
bool IsGameDatabase(const CStr& shortName) {
    static const char* const kOwn[] = {"base", "bres", "bmus", "bsnd"};
    for (const char* own : kOwn)
        if (shortName.Equals(own)) return true;
    return false;
}

// found is the name the search yielded, fileName the same without ".pdb".
void ScanOne(CPdbFile& db, CWorld& world, CWorldEntryArray& list, const CStr& found, const CStr& fileName,
             const SkipNote& skipped) {
    // A file too short for a header keeps the last one's: the header is cleared so that it names none.
    CPdbFile::InitHeader(db.Header(), false, false);
    // The found name is opened as it stands: Open would append ".pdb" to "x.PDB".
    const bool opened = db.OpenPath(BuildProgramPath(found.GetText(), db.GetFinder())) != 0;
    if (!db.HasCreator("VnTl") || !db.HasType("VnTW")) return;
    // An additional world that is there but damaged is left out of the list; the player, who put it
    // in the folder, hears why.
    if (!opened) {
        if (skipped) skipped(found.GetText(), DescribeOpenFailure(db, found.GetText()));
        return;
    }
    if (!world.ReadHeader(db)) {
        if (skipped)
            skipped(found.GetText(), std::string(found.GetText()) + ": record " +
                                         std::to_string(CWorld::kHeaderRecord) +
                                         " (header) is missing or damaged.");
        return;
    }
    if (IsGameDatabase(world.shortName)) return;
    const u32 date = db.Header().modificationDate;
    for (u32 i = 0; i < list.GetCount(); ++i) {
        CWorldEntry& entry = list[i];
        if (!entry.shortName.EqualsStr(world.shortName)) continue;
        if (entry.modificationDate < date) {
            entry.fileName.Assign(fileName.GetText());
            entry.foundName.Assign(found.GetText());
            entry.title.Assign(world.title.GetText());
            entry.modificationDate = date;
            entry.flagByte = world.flagByte;
            entry.expansion = world.expansion;
        }
        // One entry per short name: the rest of the game finds worlds by it, so an older or equal
        // copy is not listed a second time.
        return;
    }
    CWorldEntry entry;
    entry.fileName.Assign(fileName.GetText());
    entry.foundName.Assign(found.GetText());
    entry.title.Assign(world.title.GetText());
    entry.shortName.Assign(world.shortName.GetText());
    entry.modificationDate = date;
    entry.enabled = 1;
    entry.flagByte = world.flagByte;
    entry.expansion = world.expansion;
    AppendWorldEntry(list, entry);
}

}  // namespace

void ScanWorldDatabases(CPdbFile& db, CWorldEntryArray& list, const SkipNote& skipped) {
    ResetWorldEntries(list);
    CFileFinder ownFinder(db.GetGame());
    CFileFinder& finder = db.GetFinder() ? *db.GetFinder() : ownFinder;
    CWorld world(db.GetGame());
    CStr name;
    if (!finder.FindFirst(name)) return;
    while (!name.IsEmpty()) {
        CStr fileName;
        fileName.Assign(name.GetText());
        fileName.Replace(".pdb", "");
        if (!fileName.IsEmpty()) ScanOne(db, world, list, name, fileName, skipped);
        db.Close();
        finder.FindNext(name);
    }
    world.Release();
}
