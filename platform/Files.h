// File services of the platform layer: the program folder, whole-file handles with positioned reads,
// and the "*.pdb" search. Paths use '/'; the game's own path rule lives in the database layer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The folder of the running executable, with its trailing '/'. Tests may point it elsewhere.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);

class File {
public:
    virtual ~File() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly n bytes at offset; false on a short read or an error (the buffer is then undefined).
    virtual bool ReadAt(uint64_t offset, void* dst, size_t n) = 0;
    // Appends n bytes at the current end; false unless all were written.
    virtual bool Write(const void* src, size_t n) = 0;
    // Pushes written data to the disk; false on an error.
    virtual bool Flush() = 0;
};

// Only regular files are opened; anything else (a FIFO, a device, a folder) counts as missing and is
// never waited for.
std::unique_ptr<File> OpenFileForReading(const std::string& path);
// Creates the file, truncating an existing one; fails on anything but a regular file. A write that
// meets the process's file-size limit fails with "File too large" and does not end the process.
std::unique_ptr<File> CreateFileForWriting(const std::string& path);
bool DeleteFile(const std::string& path);
// Atomically replaces `to` by `from` (both in one folder), and syncs the folder so that the new name
// survives a power cut.
bool RenameFile(const std::string& from, const std::string& to);
// Replaces the whole content of the file at `path` so that, whatever ends the process meanwhile, the
// file holds its old content or the new one, whole: the bytes go to a temporary file beside it, which
// is synced and then renamed over it. Every writing has a temporary file of its own, so two processes
// that write one file at once never mix their bytes (the last rename wins), and holds a lock on it
// while it writes, by which RemoveAbandonedTemporaryFiles tells it from a leftover. A link at `path`
// is written through: the file it leads to is replaced and the link stays, and the new content keeps
// the permissions of the file it replaces. `beforeRename`, when
// given, runs with the path of that file once the new content is on the disk, right before the
// rename; false from it abandons the writing. False on a failure (LastFileError tells why, unless
// `beforeRename` failed); the old file is then as it was and no temporary file is left.
bool ReplaceFileWhole(const std::string& path, const void* data, size_t size,
                      const std::function<bool(const std::string& target)>& beforeRename = {});
// Removes the temporary files of `path` that a writing left behind when its process ended in the
// middle of it; the temporary file of a writing still under way stays.
void RemoveAbandonedTemporaryFiles(const std::string& path);
// The names (without folder) of the temporary files of `path` that are there now, left behind or
// still being written.
std::vector<std::string> TemporaryFilesOf(const std::string& path);
// The file that `path` leads to: links followed (a relative link from its own folder), the last one
// also when what it names is not there yet. A loop of links stops at a bound.
std::string FollowLinks(const std::string& path);
// The folder an environment variable names, without trailing '/'; empty when it is unset or relative
// (a relative base folder is to be ignored, as the base-directory rules say).
std::string EnvironmentFolder(const char* name);
// The user's data folder of the game, with its trailing '/': $XDG_DATA_HOME/vantrel/, else
// ~/.local/share/vantrel/, else the program folder. It may not exist yet. Tests point it elsewhere
// (an empty folder returns to the environment's).
std::string UserDataFolder();
void SetUserDataFolder(const std::string& folder);
// Makes the folder and every folder above it that is missing; true when the folder is there.
bool EnsureFolder(const std::string& folder);
// Whether a regular file is there.
bool FileExists(const std::string& path);
// Why the last creating, writing, syncing, renaming, deleting or folder making of this thread failed, in the
// system's words ("Permission denied", "No space left on device"); empty when none failed since the
// last ClearFileError.
std::string LastFileError();
void ClearFileError();

// Names (without folder) of the files in `folder` whose names end in `extension`, compared without
// regard to case, sorted bytewise so that every run sees the same order.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& extension);

// A folder held in memory, for the tests and fuzz targets that run the game's own file code thousands
// of times a second: while one lives, every file function above serves the paths inside it from memory
// and none of them reaches the disk (nothing is written, synced or left behind). Its files behave as a
// disk's do for what the game does with them: a reader keeps the contents it opened, a file made anew
// replaces the old one only when it is renamed over it, and the folders inside it exist as soon as they
// are asked for.
class MemoryFolder {
public:
    MemoryFolder();
    ~MemoryFolder();
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    // The folder with its trailing '/'; no folder of the disk bears its name.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }
    // Puts a file, replacing one of that name; names are relative to the folder ("a.pdb", "saves/b.pdb").
    void Put(const std::string& name, const void* data, size_t size);
    // The contents of a file; false when there is none.
    bool Get(const std::string& name, std::vector<uint8_t>& out) const;
    // The names of every file, sorted bytewise.
    std::vector<std::string> Names() const;
    void Clear();

    struct Contents;

private:
    std::string path_;
    std::shared_ptr<Contents> contents_;
};

}  // namespace plat
