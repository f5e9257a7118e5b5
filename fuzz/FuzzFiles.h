// The files of the fuzz targets: one memory folder for the whole run of a target, in which an input
// becomes a file that the game's own file code reads (no write reaches the disk and nothing is synced),
// and the databases that the content builder wrote into the build folder, read from there once.
#pragma once

#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace fuzz_support {

inline plat::MemoryFolder& Folder() {
    static plat::MemoryFolder folder;
    return folder;
}

// The input as the file `name` of the memory folder; its path.
inline std::string InputFile(const char* name, const uint8_t* data, size_t size) {
    Folder().Put(name, data, size);
    return Folder().File(name);
}

// A database of the build folder ("VantrelBase.pdb"). A target that needs one stops at once when the
// build has not written it: every input would be turned away unread.
inline const std::vector<uint8_t>& BuiltDatabase(const std::string& name) {
    static std::map<std::string, std::vector<uint8_t>> read;
    auto found = read.find(name);
    if (found != read.end()) return found->second;
    const std::string path = std::string(VANTREL_BINARY_DIR) + "/" + name;
    auto file = plat::OpenFileForReading(path);
    std::vector<uint8_t> bytes(file ? file->Size() : 0);
    if (!file || bytes.empty() || !file->ReadAt(0, bytes.data(), bytes.size())) {
        std::fprintf(stderr,
                     "fuzz: %s is missing: build the databases first (the vantrel_databases target)\n",
                     path.c_str());
        std::abort();
    }
    return read.emplace(name, std::move(bytes)).first->second;
}

// Puts the named databases of the build folder into the memory folder.
inline void PutBuiltDatabases(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::vector<uint8_t>& bytes = BuiltDatabase(name);
        Folder().Put(name, bytes.data(), bytes.size());
    }
}

}  // namespace fuzz_support
