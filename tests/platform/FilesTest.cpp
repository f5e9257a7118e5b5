// The file functions of the platform, on the disk and in a memory folder: the same calls give the same
// results in both, and what happens in memory never reaches the disk.
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// A folder of either kind, by its path.
class Folder {
public:
    // Exactly one pointer is set: true gives a folder held in memory, false a temporary folder on
    // disk, so each test body runs unchanged against both.
    explicit Folder(bool inMemory) {
        if (inMemory)
            memory_ = std::make_unique<plat::MemoryFolder>();
        else
            disk_ = std::make_unique<TempDir>();
    }
    const std::string& Path() const { return memory_ ? memory_->Path() : disk_->Path(); }
    // Appends the name with no separator of its own, so the result is inside the folder only when
    // Path() ends in one; the name may carry subfolders, as "saves/deep/f.pdb".
    std::string File(const std::string& name) const { return Path() + name; }

private:
    std::unique_ptr<plat::MemoryFolder> memory_;
    std::unique_ptr<TempDir> disk_;
};

std::string ReadAll(const std::string& path) {
    auto file = plat::OpenFileForReading(path);
    if (!file) return "<none>";
    std::string text(file->Size(), '\0');
    if (!text.empty() && !file->ReadAt(0, text.data(), text.size())) return "<unreadable>";
    return text;
}

// True only when create, write and flush all succeed; each step runs only if the one before it
// did.
bool WriteAll(const std::string& path, const std::string& text) {
    auto file = plat::CreateFileForWriting(path);
    return file && file->Write(text.data(), text.size()) && file->Flush();
}

// The parameter picks the folder kind: false on disk, true in memory, named OnDisk and InMemory by
// the instantiation below.
class FolderKinds : public testing::TestWithParam<bool> {};

TEST_P(FolderKinds, ReadWriteDeleteAndRenameAsTheDiskDoes) {
    Folder dir(GetParam());
    ASSERT_TRUE(WriteAll(dir.File("a.bin"), "hello world"));
    auto file = plat::OpenFileForReading(dir.File("a.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 11u);
    char five[5] = {};
    ASSERT_TRUE(file->ReadAt(6, five, 5));
    EXPECT_EQ(std::string(five, 5), "world");
    // Bytes 8 to 12 are asked of an 11-byte file: a read reaching past the end fails instead of
    // returning the three bytes there are.
    EXPECT_FALSE(file->ReadAt(8, five, 5));
    // Offset plus length passes the top of a 64-bit count: ~0ull - 2 + 5 wraps to 2, and the read
    // must still fail.
    EXPECT_FALSE(file->ReadAt(~0ull - 2, five, 5));
    EXPECT_FALSE(plat::OpenFileForReading(dir.File("missing.bin")));
    EXPECT_FALSE(plat::OpenFileForReading(dir.Path()));

    // A new file replaces the old only when renamed over it; a reader keeps what it opened.
    ASSERT_TRUE(WriteAll(dir.File("a.bin.tmp"), "new"));
    EXPECT_EQ(ReadAll(dir.File("a.bin")), "hello world");
    ASSERT_TRUE(plat::RenameFile(dir.File("a.bin.tmp"), dir.File("a.bin")));
    EXPECT_EQ(ReadAll(dir.File("a.bin")), "new");
    EXPECT_FALSE(plat::FileExists(dir.File("a.bin.tmp")));
    ASSERT_TRUE(file->ReadAt(0, five, 5));
    EXPECT_EQ(std::string(five, 5), "hello");

    // Cleared first so the text checked next can only come from this rename; the memory folder
    // must give the same text the disk gives for a missing source.
    plat::ClearFileError();
    EXPECT_FALSE(plat::RenameFile(dir.File("gone"), dir.File("a.bin")));
    EXPECT_EQ(plat::LastFileError(), "No such file or directory");
    EXPECT_EQ(ReadAll(dir.File("a.bin")), "new");

    // Writing nothing over an existing file leaves it at size 0, not at its old length.
    ASSERT_TRUE(WriteAll(dir.File("a.bin"), ""));
    EXPECT_EQ(plat::OpenFileForReading(dir.File("a.bin"))->Size(), 0u);
    EXPECT_TRUE(plat::DeleteFile(dir.File("a.bin")));
    EXPECT_FALSE(plat::FileExists(dir.File("a.bin")));
    EXPECT_FALSE(plat::DeleteFile(dir.File("a.bin")));
}

// Reads straight from the disk with the standard library, bypassing the platform calls; a missing
// file gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Of the files beside a file, only its own temporary files that no process writes are leftovers: the
// one a writer still holds its lock on stays, as do other files and other files' temporary files.
TEST(Files, OnlyTemporaryFilesNoProcessWritesAreRemoved) {
    TempDir dir;
    const std::string file = dir.File("VantrelSave1.pdb");
    ASSERT_TRUE(WriteAll(file, "the saved game"));
    const char* leftovers[] = {"VantrelSave1.pdb.tmp", "VantrelSave1.pdb.a1B2c3D4.tmp"};
    // Names that must stay: a .old file, another save's temporary file whose name only starts with
    // this one's, a .tmp of no save, and names with an empty middle part, a blank in it, or .tmp
    // twice.
    const char* others[] = {"VantrelSave1.pdb.old", "VantrelSave10.pdb.a1B2c3D4.tmp", "VantrelSave1.pdb..tmp",
                            "notes.tmp", "VantrelSave1.pdb.x y.tmp", "VantrelSave1.pdb.tmp.tmp"};
    for (const char* name : leftovers) ASSERT_TRUE(WriteAll(dir.File(name), "half"));
    for (const char* name : others) ASSERT_TRUE(WriteAll(dir.File(name), "other"));
    // A writing under way: its writer holds the lock.
    const std::string writing = dir.File("VantrelSave1.pdb.Wr1t1ng0.tmp");
    ASSERT_TRUE(WriteAll(writing, "half"));
    // An exclusive, non-blocking flock through a second descriptor must succeed at once; it holds
    // the lock as a writer at work would.
    const int held = open(writing.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    // Three found: both leftovers and the locked file, since listing does not look at locks; only
    // removal does.
    EXPECT_EQ(plat::TemporaryFilesOf(file).size(), 3u);
    plat::RemoveAbandonedTemporaryFiles(file);
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(writing));
    // Closing the descriptor drops the lock, so the second pass takes the file it spared before.
    close(held);
    plat::RemoveAbandonedTemporaryFiles(file);
    EXPECT_FALSE(std::filesystem::exists(writing));
    EXPECT_EQ(ReadText(file), "the saved game");
}

// A link is written through, whether it leads to a file, to another link or to a file not made yet,
// and its own temporary files go beside the file it leads to.
TEST(Files, ReplaceFileWholeWritesThroughLinks) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("real"));
    // "direct" leads by a relative path to real/target, not made yet; "chained" leads to "direct",
    // "dangling" by an absolute path to a file never made, and "loop" to itself.
    std::filesystem::create_symlink("real/target", dir.File("direct"));
    std::filesystem::create_symlink("direct", dir.File("chained"));
    std::filesystem::create_symlink(dir.File("real/later"), dir.File("dangling"));
    std::filesystem::create_symlink("loop", dir.File("loop"));
    for (const char* link : {"direct", "chained"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(plat::ReplaceFileWhole(dir.File(link), link, std::string(link).size()));
        // The write goes to where the link leads; the link itself is not replaced by a file.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link)));
        EXPECT_EQ(ReadText(dir.File("real/target")), link);
    }
    ASSERT_TRUE(plat::ReplaceFileWhole(dir.File("dangling"), "later", 5));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling")));
    EXPECT_EQ(ReadText(dir.File("real/later")), "later");
    // A loop of links leads nowhere to write.
    EXPECT_FALSE(plat::ReplaceFileWhole(dir.File("loop"), "x", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("loop")));
    // No file with an extension, such as a .tmp, is left beside the targets; target and later have
    // none.
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("real")))
        EXPECT_EQ(entry.path().extension(), "") << entry.path();
}

// The new content keeps the permissions of the file it replaces, also through a link: a file its owner
// made private stays private however often the game rewrites it. A file made anew gets the usual ones.
TEST(Files, ReplaceFileWholeKeepsTheReplacedFilesPermissions) {
    TempDir dir;
    std::filesystem::create_symlink("private", dir.File("link"));
    // A fixed umask makes a new file's mode predictable: 0666 less 022 gives the 0644 checked at
    // the end; the old mask is kept to put back.
    const mode_t mask = umask(022);
    // Each mode is checked written directly and through "link"; 0444 leaves the owner no write
    // right on the file itself.
    for (const mode_t mode : {0600, 0640, 0444, 0755}) {
        for (const char* name : {"private", "link"}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(mode));
            std::ofstream(dir.File("private")) << "old";
            ASSERT_EQ(chmod(dir.File("private").c_str(), mode), 0);
            ASSERT_TRUE(plat::ReplaceFileWhole(dir.File(name), "new", 3));
            EXPECT_EQ(ReadText(dir.File("private")), "new");
            struct stat st {};
            ASSERT_EQ(stat(dir.File("private").c_str(), &st), 0);
            // Masking with 07777 drops the file-type bits and keeps the permission, set-id and
            // sticky bits.
            EXPECT_EQ(st.st_mode & 07777, mode);
            ASSERT_EQ(chmod(dir.File("private").c_str(), 0644), 0);
            std::filesystem::remove(dir.File("private"));
        }
    }
    ASSERT_TRUE(plat::ReplaceFileWhole(dir.File("fresh"), "new", 3));
    // Restored only after the fresh file is made, since that file's mode depends on it.
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(dir.File("fresh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_P(FolderKinds, FindsFilesAndMakesFoldersAsTheDiskDoes) {
    Folder dir(GetParam());
    for (const char* name : {"b.pdb", "A.PDB", "c.Pdb", "d.txt", ".pdb", "epdb"})
        ASSERT_TRUE(WriteAll(dir.File(name), "x"));
    ASSERT_TRUE(plat::EnsureFolder(dir.File("saves/deep")));
    ASSERT_TRUE(WriteAll(dir.File("saves/deep/f.pdb"), "x"));
    // Matches the extension in any case and lists bare names of this one folder in the order
    // shown; ".pdb" with nothing before the dot and "epdb" with no dot do not match.
    EXPECT_EQ(plat::FindFiles(dir.Path(), ".pdb"), (std::vector<std::string>{"A.PDB", "b.pdb", "c.Pdb"}));
    EXPECT_EQ(plat::FindFiles(dir.File("saves/deep/"), ".pdb"), std::vector<std::string>{"f.pdb"});
    EXPECT_TRUE(plat::FindFiles(dir.File("nowhere/"), ".pdb").empty());
    EXPECT_TRUE(plat::FileExists(dir.File("saves/deep/f.pdb")));
    EXPECT_FALSE(plat::FileExists(dir.File("saves/deep")));
    EXPECT_TRUE(plat::EnsureFolder(dir.File("saves/deep/")));
    // No folder where a file is.
    EXPECT_FALSE(plat::EnsureFolder(dir.File("d.txt")));
    EXPECT_FALSE(plat::EnsureFolder(dir.File("d.txt/below")));
}

// The path lies in two folders that do not exist yet, so the save must make them; the first store
// is destroyed at the end of its block before the second reads the file back.
TEST_P(FolderKinds, SettingsSaveAndReadBack) {
    Folder dir(GetParam());
    const std::string path = dir.File("config/vantrel/settings.txt");
    {
        plat::FileSettingsStore store(path);
        store.WriteDword("SOFTWARE\\Vantrel", "SoundVolume", 7);
        store.WriteString("SOFTWARE\\Vantrel", "WorldID00", "embr");
        ASSERT_TRUE(store.Save());
    }
    plat::FileSettingsStore again(path);
    uint32_t volume = 0;
    std::string world;
    EXPECT_TRUE(again.ReadDword("SOFTWARE\\Vantrel", "SoundVolume", volume));
    EXPECT_TRUE(again.ReadString("SOFTWARE\\Vantrel", "WorldID00", world));
    EXPECT_EQ(volume, 7u);
    EXPECT_EQ(world, "embr");
    EXPECT_FALSE(plat::FileExists(path + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Files, FolderKinds, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "InMemory" : "OnDisk";
                         });

TEST(MemoryFolder, NothingReachesTheDiskAndTheFolderGoesWithIt) {
    std::string path;
    {
        plat::MemoryFolder folder;
        path = folder.Path();
        ASSERT_TRUE(WriteAll(folder.File("sub/a.pdb"), "abc"));
        ASSERT_TRUE(plat::EnsureFolder(folder.File("other")));
        plat::FileSettingsStore store(folder.File("settings.txt"));
        store.WriteDword("K", "V", 1);
        ASSERT_TRUE(store.Save());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(folder.Get("sub/a.pdb", bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
        // Only files are listed, by their paths inside the folder, not the folder made by
        // EnsureFolder.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"settings.txt", "sub/a.pdb"}));
        struct stat st;
        // The memory folder's path exists nowhere on disk.
        EXPECT_NE(stat(path.c_str(), &st), 0);
        EXPECT_NE(stat("/vantrel-memory-folder", &st), 0);
        folder.Clear();
        EXPECT_FALSE(plat::FileExists(folder.File("sub/a.pdb")));
    }
    // Once the folder is gone its paths are the disk's again, where nothing of the kind exists.
    EXPECT_FALSE(plat::FileExists(path + "sub/a.pdb"));
    // With the folder gone the write goes to the disk, where the path's folder does not exist, and
    // fails.
    EXPECT_FALSE(WriteAll(path + "a.pdb", "abc"));
}

TEST(MemoryFolder, TwoFoldersKeepTheirOwnFilesAndARenameStaysInOne) {
    plat::MemoryFolder first, second;
    ASSERT_NE(first.Path(), second.Path());
    first.Put("a.pdb", "one", 3);
    second.Put("a.pdb", "two", 3);
    EXPECT_EQ(ReadAll(first.File("a.pdb")), "one");
    EXPECT_EQ(ReadAll(second.File("a.pdb")), "two");
    plat::ClearFileError();
    // A rename from one memory folder into another fails, sets an error text and leaves both sides
    // as they were.
    EXPECT_FALSE(plat::RenameFile(first.File("a.pdb"), second.File("b.pdb")));
    EXPECT_FALSE(plat::LastFileError().empty());
    EXPECT_TRUE(plat::FileExists(first.File("a.pdb")));
    EXPECT_FALSE(plat::FileExists(second.File("b.pdb")));
}

TEST(Files, ProgramFolderEndsWithSlash) {
    std::string folder = plat::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

TEST(Clock, ManualClockMovesOnlyWhenToldAndWraps) {
    plat::ManualClock clock;
    // The manual clock serves plat::Sleep and plat::TickCount while the scope lives.
    plat::ScopedClock scope(clock);
    clock.SetTick(0xFFFFFFF0u);
    plat::Sleep(0x20);
    // 0xFFFFFFF0 plus the 0x20 slept is 0x100000010, which in 32 bits wraps to 0x10.
    EXPECT_EQ(plat::TickCount(), 0x10u);
    EXPECT_EQ(clock.TotalSlept(), 0x20u);
    EXPECT_EQ(clock.SleepCount(), 1u);
}

}  // namespace

TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
    // The environment is process-wide, so both variables are saved first and put back at the end;
    // set tells an unset variable from an empty one.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v, s.set = true;
    // The last case's expected path is computed when the table is built, before the loop changes
    // the environment.
    struct Case {
        const char* data;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/", "/home/u", "/data/vantrel/"},
        {"relative/data", "/home/u", "/home/u/.local/share/vantrel/"},
        {nullptr, "/home/u/", "/home/u/.local/share/vantrel/"},
        {nullptr, nullptr, plat::ProgramFolder()},
    };
    // An absolute XDG_DATA_HOME gets vantrel/ appended; a relative one is passed over for HOME's
    // .local/share; a HOME ending in a slash gives no double slash; with neither set, the
    // program's folder is used.
    for (const Case& c : cases) {
        if (c.data)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(plat::UserDataFolder(), c.expected) << (c.data ? c.data : "-");
    }
    plat::SetUserDataFolder("/elsewhere/");
    EXPECT_EQ(plat::UserDataFolder(), "/elsewhere/");
    plat::SetUserDataFolder("");
    for (Saved& s : saved)
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
}
