// The input form of the program_folder fuzz target, shared with the seed writer: a row of files, each
// {u8 name, u32 length (little-endian), bytes}; the name byte picks one of kNames (modulo their count)
// and a length past the end of the input takes the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace program_folder {

// Names as the scan meets them: the game's own databases, additional worlds under a plain name, an
// upper-case extension and a doubled one, the settings file, and the interface database (a database
// of the game's that is no world).
constexpr const char* kNames[] = {"VantrelMusic.pdb", "VantrelSound.pdb", "VantrelRes.pdb", "VantrelBase.pdb",
                                  "VantrelEmber.pdb", "Second.PDB",       "twice.pdb.pdb",  "World.pdb",
                                  "settings.txt",     "VantrelData.pdb"};
constexpr size_t kNameCount = std::size(kNames);

// The index of a name in kNames; kNameCount when it is none of them.
inline size_t NameIndex(const std::string& name) {
    for (size_t i = 0; i < kNameCount; ++i)
        if (name == kNames[i]) return i;
    return kNameCount;
}

inline void Append(std::vector<uint8_t>& input, size_t nameIndex, const std::vector<uint8_t>& bytes) {
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    input.push_back(static_cast<uint8_t>(nameIndex));
    for (int shift = 0; shift < 32; shift += 8) input.push_back(static_cast<uint8_t>(length >> shift));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// Calls `file` with each file of an input: its name and bytes.
inline void ForEachFile(const uint8_t* data, size_t size,
                        const std::function<void(const char*, const uint8_t*, size_t)>& file) {
    size_t at = 0;
    while (at + 5 <= size) {
        const char* name = kNames[data[at] % kNameCount];
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(data[at + 1 + i]) << (8 * i);
        at += 5;
        const size_t n = length < size - at ? length : size - at;
        file(name, data + at, n);
        at += n;
    }
}

}  // namespace program_folder
