// Arbitrary bytes as the program folder: a row of files (fuzz/ProgramFolderInput.h) put into a memory
// folder under the names of the game's databases, of additional worlds and of the settings file. Then
// what start-up does with the folder (the settings read, the scan for additional worlds with the
// remembered ones reconciled and saved, the music opened by name) and what a new game does (the four
// game databases opened by name, the base world's own checks, the enabled additional worlds opened),
// and the look-ups over what opened. Nothing may crash, leak or read outside a buffer.
#include "core/FileFinder.h"
#include "core/Settings.h"
#include "data/TextureSet.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "platform/SettingsStore.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/ProgramFolderInput.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr const char* kSettingsFile = "settings.txt";

volatile u32 g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::MemoryFolder& folder = fuzz_support::Folder();
    folder.Clear();
    program_folder::ForEachFile(data, size, [&folder](const char* name, const uint8_t* bytes, size_t n) {
        folder.Put(name, bytes, n);
    });
    CFileFinder finder;
    finder.SetFolder(folder.Path());

    // Start-up: the settings, saved at once; the scan; the remembered worlds saved when they changed.
    plat::FileSettingsStore store(folder.File(kSettingsFile));
    CGameSettings settings;
    SetDefaultSettings(settings);
    LoadSettings(settings, 15, store);
    SaveSettings(settings, store);
    CTextureSet textures;
    CWorldLists lists(textures);
    CWorldList worlds(lists, &finder, &settings);
    CWorldSetting remembered[CGameSettings::kWorldCount];
    std::memcpy(remembered, settings.Worlds, sizeof remembered);
    worlds.UpdateInstalledWorlds();
    if (std::memcmp(remembered, settings.Worlds, sizeof remembered) != 0) SaveSettings(settings, store);
    worlds.OpenOptionalDatabase(CWorldList::kMusicDatabase);
    worlds.ClearError();
    worlds.TakeSkipNotes();

    // A new game: every world closed, the game's databases and the enabled additional worlds opened.
    worlds.CloseAllWorlds();
    if (worlds.OpenGameDatabases()) {
        worlds.OpenInstalledWorlds();
        for (u32 n = 1; n <= 3; ++n)
            worlds.AddWorldStartEntries(n,
                                        [](const char* label, const char* id) { g_sink = label[0] ^ id[0]; });
        CMapSection* section = nullptr;
        if (CWorld* base = worlds.FindWorldByShortName("base"))
            g_sink = base->FindMapObjectByName(CWorldList::kStartPlace, section) != nullptr;
        for (u32 i = 0; i < worlds.Count(); ++i)
            for (u32 s = 0; s < worlds.At(i)->SectionCount(); ++s)
                g_sink = worlds.FindSectionInAllWorlds(worlds.At(i)->SectionAt(s)->GetName()) != nullptr;
    } else if (worlds.OpenProblem().empty()) {
        __builtin_trap();  // a failed opening always says why
    }
    worlds.TakeSkipNotes();
    worlds.CloseAllWorlds();
    return 0;
}
