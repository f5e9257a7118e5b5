/*
 * Opens the game databases and the additional worlds, loads each into its own CWorld, and stores
 * the loaded records in one shared CWorldLists. Every open passes through OpenNamed or
 * OpenFoundWorld and then LoadOpened, which runs the lists' AfterLoad step and makes the new world
 * current. Failures are reported in three places: lastError_ holds the text of the latest failure,
 * openProblem_ holds the first required database that failed, and the skip notes hold one sentence
 * per file, which NoteSkipped records only once. UpdateInstalledWorlds scans the folder and
 * reconciles the found entries with the remembered slots in the settings, and CloseAllWorlds
 * empties the shared lists before it releases any world.
 */
#include "data/WorldList.h"

#include <cstring>
#include <utility>

#include "core/PdbFile.h"
#include "core/Settings.h"
#include "core/Str.h"
#include "data/WorldLists.h"
#include "data/WorldScan.h"
#include "sound/Mixer.h"
#include "sound/SoundManager.h"

CWorldList::CWorldList(CWorldLists& lists, CFileFinder* finder, CGameSettings* settings)
    : lists_(lists), finder_(finder), settings_(settings) {}

// Closing here empties the shared lists before the worlds that they point into are destroyed.
CWorldList::~CWorldList() { CloseAllWorlds(); }

void CWorldList::ClearError() {
    lastError_.clear();
    lastLoadError_ = CWorldLoadError{};
}

int CWorldList::LoadOpened(std::unique_ptr<CPdbFile> db, const std::string& file) {
    auto world = std::make_unique<CWorld>();
    CWorldLoadError error;
    // If the load fails, the world is destroyed when `world` goes out of scope and is never added
    // to the list; lastLoadError_ keeps the record and the kind for LastLoadError.
    if (!world->Load(std::move(db), lists_, &error)) {
        lastLoadError_ = error;
        CStr text;
        text.Format("%s: record %u (%s) is missing or damaged.", file.c_str(), error.record,
                    error.kind.c_str());
        lastError_ = text.GetText();
        return 0;
    }
    // AfterLoad runs after every successful load so that the indices derived from the shared lists
    // include the world just added.
    lists_.AfterLoad();
    // The newest world becomes current, and CheckBaseWorld depends on this right after the base
    // database opens.
    current_ = world.get();
    worlds_.push_back(std::move(world));
    return 1;
}

int CWorldList::OpenWorldByName(const char* name) {
    if (name == nullptr) return 0;
    auto db = std::make_unique<CPdbFile>(nullptr, finder_);
    if (!db->Open(name, "VnTl")) {
        // A file that does not open still sets lastError_, to whatever DescribeOpenFailure
        // reports.
        lastError_ = DescribeOpenFailure(*db, std::string(name) + ".pdb");
        return 0;
    }
    return LoadOpened(std::move(db), std::string(name) + ".pdb");
}

int CWorldList::OpenFoundWorld(const CWorldEntry& entry) {
    auto db = std::make_unique<CPdbFile>(nullptr, finder_);
    if (!OpenWorldEntry(*db, entry)) {
        lastError_ = DescribeOpenFailure(*db, WorldEntryFile(entry));
        return 0;
    }
    return LoadOpened(std::move(db), WorldEntryFile(entry));
}

// Saves lastError_ and restores it on success, so a successful open does not erase an earlier
// failure. On failure, `why` gets the new text, or a generic sentence if the failure left no text.
int CWorldList::OpenNamed(const char* name, std::string& why) {
    const std::string file = std::string(name) + ".pdb";
    const std::string before = lastError_;
    lastError_.clear();
    if (OpenWorldByName(name)) {
        lastError_ = before;
        return 1;
    }
    // A load that failed named its record; a file that did not open did not get that far.
    why = lastError_.empty() ? file + " is missing or cannot be opened." : lastError_;
    if (lastError_.empty()) lastError_ = before;
    return 0;
}

// Reads current_, so it is only meaningful right after the base database has opened and become
// current; OpenGameDatabases only calls it then.
bool CWorldList::CheckBaseWorld(std::string& why) const {
    const std::string file = std::string(kBaseDatabase) + ".pdb";
    const CWorld* base = current_;
    // Every look-up of the game finds the base world by this name: a damaged one hides the world.
    if (base == nullptr || !base->shortName.Equals("base")) {
        why = file + ": record " + std::to_string(CWorld::kHeaderRecord) +
              " (header) is damaged: the world is named \"" + (base ? base->shortName.GetText() : "") +
              "\", not \"base\".";
        return false;
    }
    CMapSection* section = nullptr;
    if (base->FindMapObjectByName(kStartPlace, section) != nullptr) return true;
    // The start belongs in the first section's placements: that is the record to name.
    if (base->SectionCount() == 0)
        why = file + ": the section directory is damaged: it holds no map section.";
    else
        why = file + ": record " + std::to_string(base->SectionAt(0)->baseRecord + 3u) +
              " (map objects) is damaged: it holds no start place \"" + kStartPlace + "\".";
    return false;
}

// skippedFiles_ is never emptied, even though TakeSkipNotes empties skipNotes_, so each file is
// noted at most once for the life of the list.
void CWorldList::NoteSkipped(const std::string& file, const std::string& why) {
    for (const std::string& seen : skippedFiles_)
        if (seen == file) return;
    skippedFiles_.push_back(file);
    skipNotes_.push_back(why);
}

std::vector<std::string> CWorldList::TakeSkipNotes() { return std::exchange(skipNotes_, {}); }

int CWorldList::OpenGameDatabases(const std::function<void()>& advance) {
    // All music and samples are stopped before any database is opened again.
    if (CSoundManager* sound = lists_.resources.GetSoundManager()) {
        sound->ReleaseMusic();
        if (Mixer* mixer = sound->GetMixer()) {
            mixer->StopAllMusic();
            mixer->StopAllSamples();
        }
    }
    // Cleared first so that a run with no failures returns with an empty OpenProblem.
    openProblem_.clear();
    // All four databases are attempted even after one fails, and `advance` runs four times;
    // openProblem_ keeps only the first failure.
    for (const char* name : {kMusicDatabase, kSoundDatabase, kResourceDatabase, kBaseDatabase}) {
        // The pictures and the world are the game: without them it could only show a black view.
        // Music and sounds are not; the game goes on quietly without them.
        if (name == kMusicDatabase || name == kSoundDatabase) {
            OpenOptionalDatabase(name);
        } else if (std::string why; !OpenNamed(name, why) || (name == kBaseDatabase && !CheckBaseWorld(why))) {
            if (openProblem_.empty()) openProblem_ = why;
        }
        if (advance) advance();
    }
    return openProblem_.empty() ? 1 : 0;
}

int CWorldList::OpenOptionalDatabase(const char* name) {
    std::string why;
    if (OpenNamed(name, why)) return 1;
    NoteSkipped(std::string(name) + ".pdb", why + " The game goes on without it.");
    return 0;
}

// Disabled entries are skipped. Each attempt clears lastError_ so the note carries that entry's
// own text; after a success, the earlier text is restored.
void CWorldList::OpenInstalledWorlds() {
    for (u32 i = 0; i < installed_.GetCount(); ++i) {
        if (!installed_[i].enabled) continue;
        const std::string before = lastError_;
        lastError_.clear();
        if (!OpenFoundWorld(installed_[i])) {
            const std::string file = WorldEntryFile(installed_[i]);
            NoteSkipped(file, (lastError_.empty() ? file + " is missing or cannot be opened." : lastError_) +
                                  " The game goes on without this additional world.");
        }
        if (lastError_.empty()) lastError_ = before;
    }
}

void CWorldList::UpdateInstalledWorlds() {
    {
        // The database object lives only inside this block, so it is destroyed before
        // reconciliation begins.
        CPdbFile db(nullptr, finder_);
        ScanWorldDatabases(db, installed_, [this](const std::string& file, const std::string& why) {
            NoteSkipped(file, why + " The game goes on without this additional world.");
        });
    }
    // With no settings, only the scan runs, and every entry keeps the enabled flag the scan gave
    // it.
    if (settings_ == nullptr) return;
    CWorldSetting* remembered = settings_->Worlds;
    const u32 slots = CGameSettings::kWorldCount;
    for (u32 i = 0; i < installed_.GetCount(); ++i) {
        const CStr& name = installed_[i].shortName;
        bool known = false;
        for (u32 s = 0; s < slots && !known; ++s) known = RemembersWorld(remembered[s], name);
        if (known) continue;
        // A name that is not yet remembered takes the first free slot: up to 4 characters,
        // zero-padded, with Active set to 1 plus kNameless when the name is empty. When no slot is
        // free, the world stays unremembered.
        for (u32 s = 0; s < slots; ++s) {
            if (!remembered[s].IsFree()) continue;
            std::memset(remembered[s].Name, 0, sizeof remembered[s].Name);
            std::strncpy(remembered[s].Name, name.GetText(), 4);
            remembered[s].Active = static_cast<u8>(1 | (name.IsEmpty() ? CWorldSetting::kNameless : 0));
            break;
        }
    }
    // For each used slot, only the first installed entry it matches takes that slot's enabled
    // flag.
    for (u32 s = 0; s < slots; ++s) {
        if (remembered[s].IsFree()) continue;
        for (u32 i = 0; i < installed_.GetCount(); ++i) {
            if (RemembersWorld(remembered[s], installed_[i].shortName)) {
                installed_[i].enabled = remembered[s].Enabled();
                break;
            }
        }
    }
}

// Only the first 4 characters are compared, and any longer short name never matches: "abcde" never
// matches a slot holding "abcd". An empty name matches a used slot whose Name is empty.
bool RemembersWorld(const CWorldSetting& slot, const CStr& shortName) {
    if (slot.IsFree()) return false;
    // An empty short name has its own marked slot; it is not a free one.
    if (shortName.IsEmpty()) return slot.Name[0] == 0;
    return std::strncmp(slot.Name, shortName.GetText(), 4) == 0 && shortName.GetLength() <= 4;
}

void CWorldList::RemoveInstalledWorldEntry(const char* shortName) {
    if (shortName == nullptr) return;
    for (u32 i = 0; i < installed_.GetCount(); ++i) {
        if (installed_[i].shortName.Equals(shortName)) {
            RemoveWorldEntryAt(installed_, i);
            return;
        }
    }
}

void CWorldList::AddWorldStartEntries(u32 n, const std::function<void(const char*, const char*)>& add) const {
    // n = 1 gives a price of 50, n = 2 gives 100, and every other value, including 0 and 4, gives
    // 200.
    const u32 price = n == 1 ? 50 : n == 2 ? 100 : 200;
    for (u32 i = 0; i < installed_.GetCount(); ++i) {
        const CWorldEntry& e = installed_[i];
        if (!e.enabled || e.expansion != n) continue;
        CStr id, label;
        id.Format("%s_STARTGAME", e.shortName.GetText());
        label.Format("%s (%lu\t)", e.title.GetText(), static_cast<unsigned long>(price));
        add(label.GetText(), id.GetText());
    }
}

CWorld* CWorldList::FindWorldByShortName(const char* name) const {
    if (name == nullptr) return nullptr;
    // Longer names are cut to 4 characters, so "basement" finds the world named "base".
    char cut[5] = {};
    for (int i = 0; i < 4 && name[i] != 0; ++i) cut[i] = name[i];
    for (const auto& w : worlds_)
        if (w->shortName.Equals(cut)) return w.get();
    return nullptr;
}

// Searches worlds in the order they were opened and returns the first section with that name.
CMapSection* CWorldList::FindSectionInAllWorlds(const char* name) const {
    for (const auto& w : worlds_)
        if (CMapSection* s = w->FindSectionByName(name)) return s;
    return nullptr;
}

void CWorldList::CloseAllWorlds() {
    // The lists point into the worlds' records and databases: they go first.
    lists_.Clear();
    // Cleared before the worlds go, so Current never points at a released world.
    current_ = nullptr;
    while (!worlds_.empty()) {
        // Each world is released while it is still owned and only then erased, starting with the
        // first one opened.
        worlds_.front()->Release();
        worlds_.erase(worlds_.begin());
    }
}
