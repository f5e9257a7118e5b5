#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <strings.h>

namespace plat {
namespace {

// By default the system ends a process whose write passes the file-size limit (ulimit -f). The game
// would lose the running game with it; ignored, the write fails with EFBIG, which the caller reports
// as any other failed write, keeping the old file. Every way a file is made for writing calls this.
void IgnoreFileSizeSignal() {
    static const bool limitSignalIgnored = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)limitSignalIgnored;
}

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return "./";
    path.resize(static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The error number of the last failed write-side call of this thread (0: none).
thread_local int t_lastFileError = 0;

bool Failed() {
    t_lastFileError = errno;
    return false;
}

class PosixFile final : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { close(fd_); }

    uint64_t Size() const override {
        struct stat st;
        return fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }

    bool ReadAt(uint64_t offset, void* dst, size_t n) override {
        auto* out = static_cast<char*>(dst);
        while (n > 0) {
            ssize_t got = pread(fd_, out, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += static_cast<uint64_t>(got);
            n -= static_cast<size_t>(got);
        }
        return true;
    }

    bool Write(const void* src, size_t n) override {
        auto* in = static_cast<const char*>(src);
        while (n > 0) {
            ssize_t put = write(fd_, in, n);
            if (put < 0 && errno == EINTR) continue;
            if (put == 0) errno = ENOSPC;
            if (put <= 0) return Failed();
            in += put;
            n -= static_cast<size_t>(put);
        }
        return true;
    }

    bool Flush() override { return fsync(fd_) == 0 || Failed(); }

private:
    int fd_;
};

bool EndsWithNoCase(const std::string& name, const std::string& ext) {
    return name.size() >= ext.size() &&
           strncasecmp(name.c_str() + name.size() - ext.size(), ext.c_str(), ext.size()) == 0;
}

}  // namespace

// ---- memory folders ----

using Bytes = std::vector<uint8_t>;

struct MemoryFolder::Contents {
    mutable std::mutex lock;
    // By the name relative to the folder. A file made anew gets a new block, so that a reader keeps
    // the contents it opened, as a disk's reader keeps the file that a rename replaced.
    std::map<std::string, std::shared_ptr<Bytes>> files;
};

namespace {

struct Mount {
    std::string path;  // with its trailing '/'
    std::shared_ptr<MemoryFolder::Contents> contents;
};

std::mutex g_mountLock;
std::vector<Mount> g_mounts;
// Whether any folder is mounted: the disk's own calls then skip the look-up and its lock.
std::atomic<bool> g_anyMount{false};

// The memory folder that holds `path` and the path's name inside it ("" for the folder itself);
// null when the path is the disk's.
std::shared_ptr<MemoryFolder::Contents> FolderHolding(const std::string& path, std::string& name) {
    if (!g_anyMount.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard<std::mutex> guard(g_mountLock);
    for (const Mount& m : g_mounts) {
        if (path.compare(0, m.path.size(), m.path) == 0) {
            name = path.substr(m.path.size());
            return m.contents;
        }
        if (path.size() + 1 == m.path.size() && m.path.compare(0, path.size(), path) == 0) {
            name.clear();
            return m.contents;
        }
    }
    return nullptr;
}

bool FailWith(int error) {
    t_lastFileError = error;
    return false;
}

class MemoryFile final : public File {
public:
    explicit MemoryFile(std::shared_ptr<Bytes> bytes) : bytes_(std::move(bytes)) {}

    uint64_t Size() const override { return bytes_->size(); }

    bool ReadAt(uint64_t offset, void* dst, size_t n) override {
        if (offset > bytes_->size() || n > bytes_->size() - offset) return false;
        if (n) std::memcpy(dst, bytes_->data() + offset, n);
        return true;
    }

    bool Write(const void* src, size_t n) override {
        const auto* in = static_cast<const uint8_t*>(src);
        bytes_->insert(bytes_->end(), in, in + n);
        return true;
    }

    bool Flush() override { return true; }

private:
    std::shared_ptr<Bytes> bytes_;
};

std::unique_ptr<File> OpenInMemory(MemoryFolder::Contents& folder, const std::string& name) {
    std::lock_guard<std::mutex> guard(folder.lock);
    const auto it = folder.files.find(name);
    if (it == folder.files.end()) return nullptr;
    return std::make_unique<MemoryFile>(it->second);
}

std::unique_ptr<File> CreateInMemory(MemoryFolder::Contents& folder, const std::string& name) {
    if (name.empty() || name.back() == '/') return FailWith(EISDIR), nullptr;
    std::lock_guard<std::mutex> guard(folder.lock);
    auto bytes = std::make_shared<Bytes>();
    folder.files[name] = bytes;
    return std::make_unique<MemoryFile>(std::move(bytes));
}

// The file `name` with new content, whole; true (a memory folder has nothing that could fail).
bool ReplaceInMemory(MemoryFolder::Contents& folder, const std::string& name, const void* data, size_t size) {
    const auto* in = static_cast<const uint8_t*>(data);
    auto bytes = std::make_shared<Bytes>(in, in + size);
    std::lock_guard<std::mutex> guard(folder.lock);
    folder.files[name] = std::move(bytes);
    return true;
}

bool DeleteInMemory(MemoryFolder::Contents& folder, const std::string& name) {
    std::lock_guard<std::mutex> guard(folder.lock);
    return folder.files.erase(name) != 0 || FailWith(ENOENT);
}

bool RenameInMemory(MemoryFolder::Contents& folder, const std::string& from, const std::string& to) {
    std::lock_guard<std::mutex> guard(folder.lock);
    const auto it = folder.files.find(from);
    if (it == folder.files.end()) return FailWith(ENOENT);
    std::shared_ptr<Bytes> bytes = it->second;
    folder.files.erase(it);
    folder.files[to] = std::move(bytes);
    return true;
}

// Folders exist as soon as they are asked for, except where a file stands on the way.
bool EnsureInMemory(const MemoryFolder::Contents& folder, const std::string& name) {
    std::lock_guard<std::mutex> guard(folder.lock);
    size_t slash = 0;
    do {
        slash = name.find('/', slash + 1);
        if (folder.files.count(name.substr(0, slash)) != 0) return FailWith(ENOTDIR);
    } while (slash != std::string::npos);
    return true;
}

bool ExistsInMemory(const MemoryFolder::Contents& folder, const std::string& name) {
    std::lock_guard<std::mutex> guard(folder.lock);
    return folder.files.count(name) != 0;
}

// `prefix` is the folder inside the memory folder ("" for the folder itself). Without its trailing '/'
// it finds nothing, as on the disk, where the names found are tried as the folder's name + file name.
std::vector<std::string> FindInMemory(const MemoryFolder::Contents& folder, const std::string& prefix,
                                      const std::string& extension) {
    std::vector<std::string> names;
    if (!prefix.empty() && prefix.back() != '/') return names;
    std::lock_guard<std::mutex> guard(folder.lock);
    for (const auto& entry : folder.files) {
        const std::string& path = entry.first;
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string name = path.substr(prefix.size());
        if (name.find('/') == std::string::npos && name.size() > extension.size() &&
            EndsWithNoCase(name, extension))
            names.push_back(name);
    }
    return names;  // the map's order is bytewise
}

}  // namespace

MemoryFolder::MemoryFolder() : contents_(std::make_shared<Contents>()) {
    static std::atomic<unsigned> next{0};
    path_ = "/vantrel-memory-folder/" + std::to_string(++next) + "/";
    std::lock_guard<std::mutex> guard(g_mountLock);
    g_mounts.push_back({path_, contents_});
    g_anyMount.store(true, std::memory_order_release);
}

MemoryFolder::~MemoryFolder() {
    std::lock_guard<std::mutex> guard(g_mountLock);
    g_mounts.erase(std::remove_if(g_mounts.begin(), g_mounts.end(),
                                  [this](const Mount& m) { return m.contents == contents_; }),
                   g_mounts.end());
    g_anyMount.store(!g_mounts.empty(), std::memory_order_release);
}

void MemoryFolder::Put(const std::string& name, const void* data, size_t size) {
    ReplaceInMemory(*contents_, name, data, size);
}

bool MemoryFolder::Get(const std::string& name, std::vector<uint8_t>& out) const {
    std::lock_guard<std::mutex> guard(contents_->lock);
    const auto it = contents_->files.find(name);
    if (it == contents_->files.end()) return false;
    out = *it->second;
    return true;
}

std::vector<std::string> MemoryFolder::Names() const {
    std::vector<std::string> names;
    std::lock_guard<std::mutex> guard(contents_->lock);
    for (const auto& entry : contents_->files) names.push_back(entry.first);
    return names;
}

void MemoryFolder::Clear() {
    std::lock_guard<std::mutex> guard(contents_->lock);
    contents_->files.clear();
}

const std::string& ProgramFolder() {
    std::string& folder = FolderOverride();
    if (folder.empty()) folder = ExecutableFolder();
    return folder;
}

void SetProgramFolder(const std::string& folder) {
    FolderOverride() = folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

namespace {

// Opens without blocking and keeps only regular files: opening a FIFO waits for its other end,
// which would hold the game's only thread with a black window. The flag is dropped afterwards.
int OpenRegular(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, flags & O_ACCMODE) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::unique_ptr<File> OpenFileForReading(const std::string& path) {
    std::string name;
    if (auto memory = FolderHolding(path, name)) return OpenInMemory(*memory, name);
    int fd = OpenRegular(path, O_RDONLY);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
}

std::unique_ptr<File> CreateFileForWriting(const std::string& path) {
    std::string name;
    if (auto memory = FolderHolding(path, name)) return CreateInMemory(*memory, name);
    IgnoreFileSizeSignal();
    int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return Failed(), nullptr;
    return std::make_unique<PosixFile>(fd);
}

bool DeleteFile(const std::string& path) {
    std::string name;
    if (auto memory = FolderHolding(path, name)) return DeleteInMemory(*memory, name);
    return unlink(path.c_str()) == 0 || Failed();
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::string fromName, toName;
    const auto memory = FolderHolding(from, fromName);
    const auto memoryTo = FolderHolding(to, toName);
    if (memory || memoryTo)
        return memory == memoryTo ? RenameInMemory(*memory, fromName, toName) : FailWith(EXDEV);
    if (rename(from.c_str(), to.c_str()) != 0) return Failed();
    // The new name is only lasting once the folder that holds it is on the disk too.
    size_t slash = to.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

namespace {

// Where a path's name starts: after its last '/'.
size_t NameStart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// A temporary file of the file named `name` is named `name` + "." + a mark of 8 letters or digits +
// ".tmp"; `name` + ".tmp" alone is the one name older versions used for all of them.
constexpr size_t kMarkLength = 8;

bool IsTemporaryName(const std::string& entry, const std::string& name) {
    if (entry.size() < name.size() + 4 || entry.compare(0, name.size(), name) != 0) return false;
    const std::string rest = entry.substr(name.size());
    if (rest == ".tmp") return true;
    if (rest.size() != kMarkLength + 5 || rest[0] != '.' || rest.compare(rest.size() - 4, 4, ".tmp") != 0)
        return false;
    for (size_t i = 1; i + 4 < rest.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return false;
    return true;
}

std::string NewMark() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 draw{std::random_device{}()};
    std::string mark;
    for (size_t i = 0; i < kMarkLength; ++i) mark += kChars[draw() % (sizeof kChars - 1)];
    return mark;
}

// A temporary file for writing `target`, made anew, locked and still in the folder, or -1. A
// process tidying the folder may take a fresh file for a leftover between its making and its lock;
// such a file is given up for another. On a file system without locks the file goes unlocked: no
// tidying then takes it (nor any leftover) for abandoned.
int MakeTemporaryFile(const std::string& target, std::string& temp) {
    IgnoreFileSizeSignal();
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = target + "." + NewMark() + ".tmp";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Failed(), -1;
        }
        struct stat st;
        const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!taken && fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        close(fd);
    }
    errno = EEXIST;
    return Failed(), -1;
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(4096, '\0');
        const ssize_t n = readlink(current.c_str(), target.data(), target.size() - 1);
        if (n <= 0) break;
        target.resize(static_cast<size_t>(n));
        current = target[0] == '/' ? target : current.substr(0, NameStart(current)) + target;
    }
    return current;
}

std::vector<std::string> TemporaryFilesOf(const std::string& path) {
    const std::string target = FollowLinks(path);
    const size_t start = NameStart(target);
    const std::string folder = start == 0 ? std::string("./") : target.substr(0, start);
    const std::string name = target.substr(start);
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir))
        if (IsTemporaryName(entry->d_name, name)) names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveAbandonedTemporaryFiles(const std::string& path) {
    const std::string target = FollowLinks(path);
    const std::string folder = target.substr(0, NameStart(target));
    for (const std::string& name : TemporaryFilesOf(target)) {
        const std::string temp = folder + name;
        // Its writer holds its lock until the rename; a lock that can be had has no writer left.
        const int fd = open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlink(temp.c_str());
        close(fd);
    }
}

bool ReplaceFileWhole(const std::string& path, const void* data, size_t size,
                      const std::function<bool(const std::string& target)>& beforeRename) {
    std::string name;
    if (auto memory = FolderHolding(path, name))
        return (!beforeRename || beforeRename(path)) && ReplaceInMemory(*memory, name, data, size);
    const std::string target = FollowLinks(path);
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        errno = ELOOP;  // links that lead round in a loop
        return Failed();
    }
    RemoveAbandonedTemporaryFiles(target);
    std::string temp;
    const int fd = MakeTemporaryFile(target, temp);
    if (fd < 0) return false;
    // The new content takes the old file's permissions: a file its owner made private stays so.
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
    PosixFile file(fd);
    bool written = file.Write(data, size) && file.Flush();
    if (written && beforeRename) written = beforeRename(target);
    // The rename comes while the lock is held, so that nobody takes the file for a leftover before.
    if (!written || !RenameFile(temp, target)) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    std::string path = value && value[0] == '/' ? value : "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

static std::string& UserFolderOverride() {
    static std::string folder;
    return folder;
}

void SetUserDataFolder(const std::string& folder) { UserFolderOverride() = folder; }

std::string UserDataFolder() {
    if (!UserFolderOverride().empty()) return UserFolderOverride();
    std::string data = EnvironmentFolder("XDG_DATA_HOME");
    if (!data.empty()) return data + "/vantrel/";
    std::string home = EnvironmentFolder("HOME");
    if (!home.empty()) return home + "/.local/share/vantrel/";
    return ProgramFolder();
}

bool EnsureFolder(const std::string& folder) {
    std::string name;
    if (auto memory = FolderHolding(folder, name)) return EnsureInMemory(*memory, name);
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return Failed();
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Failed();
    if (!S_ISDIR(st.st_mode)) return errno = ENOTDIR, Failed();
    return true;
}

std::string LastFileError() { return t_lastFileError ? std::strerror(t_lastFileError) : std::string(); }

void ClearFileError() { t_lastFileError = 0; }

bool FileExists(const std::string& path) {
    std::string name;
    if (auto memory = FolderHolding(path, name)) return ExistsInMemory(*memory, name);
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& extension) {
    std::string name;
    if (auto memory = FolderHolding(folder, name)) return FindInMemory(*memory, name, extension);
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > extension.size() && EndsWithNoCase(name, extension)) {
            std::string path = (folder.empty() ? std::string("./") : folder) + name;
            struct stat st;
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace plat
