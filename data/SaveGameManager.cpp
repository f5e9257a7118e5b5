#include "data/SaveGameManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/PdbFile.h"
#include "core/Stream.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "data/WorldTrial.h"
#include "platform/Files.h"

namespace {

// Composes one record in a growable stream and adds it to the database; false when it did not fit.
template <typename Fn>
bool AddComposed(CPdbFile& db, u16 id, Fn&& write) {
    CStream stream;
    stream.InitForWriting();
    if (!write(stream) || stream.HasError()) return false;
    return db.AddRecord(id, stream.GetBuffer(), stream.GetOffset()) == 1;
}

// Where a player lands in the base world when the saved world is gone, by its expansion number.
struct CFallback {
    const char* section;
    u32 x, y;
};

CFallback FallbackFor(u8 expansion) {
    if (expansion == 1) return {"base_s0403", 14, 19};
    if (expansion == 2) return {"base_s0609", 20, 17};
    return {"base_s0804", 18, 24};
}

// Where a loaded game goes on in these worlds: the saved world's saved section, or, when either is
// gone, the base world's start for the saved expansion (`fellBack` set). Null when neither is there.
CMapSection* FindSavedPlace(const CWorldList& worlds, const CSavedGame& game, CWorld*& world,
                            bool& fellBack) {
    world = worlds.FindWorldByShortName(game.currentWorld.c_str());
    CMapSection* section = world ? world->FindSectionByName(game.currentSection.c_str()) : nullptr;
    fellBack = section == nullptr;
    if (!fellBack) return section;
    world = worlds.FindWorldByShortName("base");
    if (!world) return nullptr;
    section = world->FindSectionByName(FallbackFor(game.expansion).section);
    return section || world->SectionCount() == 0 ? section : world->SectionAt(0);
}

// A hash (64-bit FNV-1a) of the file's size and of its bytes up to a bound: a saved game is a few
// kilobytes, and a huge file put in a slot's place must not stall the screen that lists it.
u64 FileFingerprint(const std::string& path) {
    constexpr u64 kRead = 4u << 20;
    u64 hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](const u8* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    };
    const std::unique_ptr<plat::File> file = plat::OpenFileForReading(path);
    if (!file) return hash;
    const u64 size = file->Size();
    u8 sizeBytes[8];
    for (u32 i = 0; i < 8; ++i) sizeBytes[i] = static_cast<u8>(size >> (8 * i));
    mix(sizeBytes, sizeof sizeBytes);
    std::vector<u8> chunk(64 * 1024);
    for (u64 at = 0; at < std::min(size, kRead);) {
        const size_t n = static_cast<size_t>(std::min<u64>(chunk.size(), std::min(size, kRead) - at));
        if (!file->ReadAt(at, chunk.data(), n)) break;
        mix(chunk.data(), n);
        at += n;
    }
    return hash;
}

}  // namespace

std::string CSaveGameManager::Folder() const { return folder.empty() ? plat::UserDataFolder() : folder; }

std::string CSaveGameManager::SlotPath(u32 slot) const {
    return Folder() + "VantrelSave" + std::to_string(slot);
}

// A failed write says what the system said: a full disk and a folder without rights call for
// different remedies.
std::string CSaveGameManager::WithSystemReason(const std::string& what) {
    const std::string reason = plat::LastFileError();
    return reason.empty() ? what : what + " (" + reason + ")";
}

bool CSaveGameManager::Fail(const std::string& why) {
    lastError_ = why;
    return false;
}

int CSaveGameManager::Save(u32 slot) {
    ++savesRequested;
    ++totalSavesRequested;
    lastSlot = slot;
    lastError_.clear();
    if (!worlds || !parts) return Fail("no game to save"), 0;
    // A game whose worlds were closed and did not open again is no game: written, it would replace a
    // saved game by one without a world to play in.
    if (!parts->GameInProgress()) return Fail("no game in progress"), 0;
    const CWorld* current = worlds->Current();
    if (!current) return Fail("no current world"), 0;

    const std::string name = "VantrelSave" + std::to_string(slot);
    CPdbFile db(owner, finder);
    db.InitSavedGameHeader(name.c_str());

    std::vector<u16> thumbnail(savegame::kThumbnailPixels, 0);
    parts->MakeThumbnail(thumbnail.data());
    const CMapSection* section = current->currentSection;
    const std::string when = parts->DayAndTimeText();
    bool ok = AddComposed(db, savegame::kHeaderRecord, [&](CStream& s) {
        return savegame::WriteHeader(
            s, thumbnail.data(), section && section->displayName ? section->displayName : "", when.c_str());
    });
    std::vector<const CWorld*> listed;
    std::vector<u16> firsts, keptFirsts;
    ok = ok && AddComposed(db, savegame::kWorldListRecord, [&](CStream& s) {
             return savegame::WriteWorldList(s, *worlds, listed, firsts, &keptWorlds_, &keptFirsts);
         });
    // The kept worlds' records name things by their index in the loaded game's table: this save's table
    // begins with those names in their order, and the names interned below come after them.
    strings.Reset();
    if (!keptWorlds_.empty()) strings = keptStrings_;
    for (size_t w = 0; ok && w < listed.size(); ++w) {
        const CWorld& world = *listed[w];
        ok = AddComposed(db, firsts[w],
                         [&](CStream& s) { return savegame::WriteWorldStates(s, world, firsts[w]); });
        for (u32 i = 0; ok && i < world.SectionCount(); ++i)
            ok = AddComposed(db, static_cast<u16>(firsts[w] + 1 + i), [&](CStream& s) {
                return savegame::WriteSectionState(s, *world.SectionAt(i), strings);
            });
    }
    // Their section records go back byte for byte: they were read whole with the loaded game, and are
    // checked against their world when a run that opens it loads them.
    for (size_t w = 0; ok && w < keptWorlds_.size() && w < keptFirsts.size(); ++w) {
        const CSavedWorldState& kept = keptWorlds_[w];
        const u16 first = keptFirsts[w];
        if (first == 0) continue;
        ok = AddComposed(db, first,
                         [&](CStream& s) { return savegame::WriteKeptWorldStates(s, kept, first); });
        for (size_t i = 0; ok && i < kept.sections.size(); ++i) {
            const std::vector<u8>& record = kept.sections[i].record;
            ok = db.AddRecord(static_cast<u16>(first + 1 + i), record.data(),
                              static_cast<u32>(record.size())) == 1;
        }
    }
    for (u16 id : {savegame::kGlobalsRecord, savegame::kPlayerRecord, savegame::kGameViewRecord,
                   savegame::kPanelsRecord})
        ok = ok && AddComposed(db, id, [&](CStream& s) { return parts->WritePart(id, s, strings); });
    ok =
        ok && AddComposed(db, savegame::kStringTableRecord, [&](CStream& s) { return strings.Serialize(s); });
    if (!ok) {
        db.Release();
        return Fail("a record of the saved game is too large"), 0;
    }
    plat::ClearFileError();
    if (!plat::EnsureFolder(Folder())) {
        db.Release();
        return Fail(WithSystemReason("the saved games' folder cannot be made")), 0;
    }
    const int written = db.Save(SlotPath(slot).c_str());
    db.Release();
    if (!written) return Fail(WithSystemReason("the saved game could not be written")), 0;
    return 1;
}

std::unique_ptr<CSavedGameInfo> CSaveGameManager::List(u32 slot) {
    if (slot >= kSlotCount) return nullptr;
    const std::string file = SlotPath(slot) + ".pdb";
    // A save is written to a temporary file that is renamed over the slot's only when it is complete:
    // one whose writer is gone was cut off, and the slot's own file is whole. Another copy of the game
    // on this folder may be writing one right now; that one stays.
    plat::RemoveAbandonedTemporaryFiles(file);
    if (!plat::FileExists(file)) return nullptr;
    auto info = std::make_unique<CSavedGameInfo>();
    info->slot = slot;
    info->damaged = true;
    info->fingerprint = FileFingerprint(file);
    CPdbFile db(owner, finder);
    if (!db.Open(SlotPath(slot).c_str(), "VnTS") || !db.HasType("VnTS")) return info;
    CRecordDataPtr record(db.ReadRecord(savegame::kHeaderRecord));
    db.Close();
    if (!record) return info;
    CSavedGame game;
    CStream stream;
    stream.InitForReading(*record);
    if (!savegame::ReadHeader(stream, game)) return info;
    info->damaged = false;
    info->version = game.version;
    info->slot = slot;
    info->mapName = std::move(game.mapName);
    info->dayAndTime = std::move(game.dayAndTime);
    info->thumbnail = std::move(game.thumbnail);
    return info;
}

int CSaveGameManager::Load(u32 slot, CProgressDialog*) {
    ++loadsRequested;
    lastSlot = slot;
    lastError_.clear();
    if (!worlds || !parts) return Fail("no game to load into"), 0;

    // The worlds the saved game will run on are opened beside the running game's first: a file removed
    // or damaged since start-up refuses the load here, with the running game still whole. The saved
    // sections are checked against these worlds, which are the files the game opens again below.
    CWorldTrial trial(*worlds);
    if (!trial.Open()) return Fail(WithProblem("the worlds could not be opened", trial.Problem())), 0;

    // Everything is read and checked before the running game is touched.
    CSavedGame game;
    {
        CPdbFile db(owner, finder);
        if (!db.Open(SlotPath(slot).c_str(), "VnTS")) return Fail("the saved game cannot be opened"), 0;
        std::string why;
        CWorldList& open = trial.Worlds();
        auto lookup = [&open](const char* world, const char* name) -> const CMapSection* {
            CWorld* w = open.FindWorldByShortName(world);
            return w ? w->FindSectionByName(name) : nullptr;
        };
        if (!savegame::ReadSavedGame(db, lookup, game, why, &open.Lists().items, &open.Lists().creatures))
            return Fail("the saved game is damaged: " + why), 0;
    }
    // Where the game goes on is found before anything goes.
    CWorld* current = nullptr;
    bool fellBack = false;
    if (!FindSavedPlace(trial.Worlds(), game, current, fellBack))
        return Fail("the saved place and the base world's start are both gone"), 0;
    for (auto& [id, bytes] : game.parts) {
        CStream stream;
        stream.InitForReading(bytes.data(), static_cast<u32>(bytes.size()));
        if (!parts->ReadPart(id, stream, game.strings, game.version) || stream.HasError()) {
            parts->DiscardParts();
            return Fail("the saved game is damaged: record " + std::to_string(id) + " is damaged"), 0;
        }
    }

    // From here on the running game is gone. Should the files fail between the trial and now, the game
    // is left with no game in progress: the teardown said so, and nothing is saved from it.
    if (!parts->ResetForLoad()) {
        parts->DiscardParts();
        return Fail(WorldsProblem("the worlds could not be opened again")), 0;
    }
    CMapSection* section = FindSavedPlace(*worlds, game, current, fellBack);
    if (!section) {
        parts->DiscardParts();
        return Fail("the saved place and the base world's start are both gone"), 0;
    }
    savegame::ApplyMapStates(game, *worlds, &worlds->Lists().items, &worlds->Lists().creatures);
    strings = game.strings;
    // The saved worlds that this run does not open are kept to be written back. Their records are
    // kept as they were read, so only a saved game in the format that saves write now keeps them.
    keptWorlds_.clear();
    if (game.version == savegame::kSaveVersion)
        for (CSavedWorldState& state : game.worlds) {
            const bool listedBefore =
                std::any_of(keptWorlds_.begin(), keptWorlds_.end(),
                            [&state](const auto& w) { return w.shortName == state.shortName; });
            if (!listedBefore && !worlds->FindWorldByShortName(state.shortName.c_str()))
                keptWorlds_.push_back(std::move(state));
        }
    keptStrings_ = keptWorlds_.empty() ? CSaveStringTable() : game.strings;
    parts->CommitParts();
    if (fellBack) {
        const CFallback fallback = FallbackFor(game.expansion);
        parts->PlacePlayer(fallback.x, fallback.y);
    }
    worlds->SetCurrent(current);
    current->currentSection = section;
    parts->EnterSavedPlace(*current, *section);
    return 1;
}

void CSaveGameManager::ForgetKeptWorlds() {
    keptWorlds_.clear();
    keptStrings_.Reset();
}

std::string CSaveGameManager::WorldsProblem(const char* what) const {
    return WithProblem(what, worlds ? worlds->OpenProblem() : std::string());
}

std::string CSaveGameManager::WithProblem(const char* what, std::string why) {
    if (why.empty()) return what;
    // The sentence of the world list ends the message that the screens finish with their own stop.
    if (why.back() == '.') why.pop_back();
    return std::string(what) + ": " + why;
}

int CSaveGameManager::Delete(u32 slot) {
    lastError_.clear();
    plat::ClearFileError();
    if (plat::DeleteFile(SlotPath(slot) + ".pdb")) return 1;
    const std::string reason = plat::LastFileError();
    return Fail(reason.empty() ? "the file is still there" : reason), 0;
}

int CSaveGameManager::DeleteDatabase(const char* name) {
    if (!name) return 0;
    return plat::DeleteFile(Folder() + name + ".pdb") ? 1 : 0;
}
