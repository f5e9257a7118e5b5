// Arbitrary bytes as the settings file: load them, save what was understood, and load that again.
// Nothing may crash or leak, and what a save writes must read back to the same values. The file lies
// in a memory folder: the store's own reading, writing and renaming run, without a sync per input.
#include "platform/SettingsStore.h"
#include "fuzz/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Contents(const char* name) {
    std::vector<uint8_t> bytes;
    if (!fuzz_support::Folder().Get(name, bytes)) std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::InputFile("settings.txt", data, size);
    plat::FileSettingsStore loaded(path);
    uint32_t word = 0;
    std::string text;
    loaded.ReadDword("SOFTWARE\\Vantrel", "Key1", word);
    loaded.ReadString("SOFTWARE\\Vantrel", "WorldID00", text);
    if (!loaded.Save()) std::abort();
    const std::vector<uint8_t> saved = Contents("settings.txt");

    // What a save wrote reads back to the same values, which save to the same text.
    plat::FileSettingsStore reread(path);
    if (reread.ValueCount() != loaded.ValueCount() || !reread.Save() || Contents("settings.txt") != saved)
        std::abort();
    return 0;
}
