#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testing_support::TempDir;

void WriteText(const std::string& path, const std::string& text) {
    auto file = plat::CreateFileForWriting(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(text.data(), text.size()));
}

TEST(Files, WriteThenReadAtOffsetAndShortReadFails) {
    TempDir dir;
    WriteText(dir.File("a.bin"), "hello world");
    auto file = plat::OpenFileForReading(dir.File("a.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 11u);
    char buf[5] = {};
    ASSERT_TRUE(file->ReadAt(6, buf, 5));
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_FALSE(file->ReadAt(8, buf, 5));
    EXPECT_FALSE(plat::OpenFileForReading(dir.File("missing.bin")));
    EXPECT_FALSE(plat::OpenFileForReading(dir.Path()));
}

TEST(Files, CreateTruncatesAndDeleteRemoves) {
    TempDir dir;
    WriteText(dir.File("a.bin"), "long old contents");
    WriteText(dir.File("a.bin"), "new");
    EXPECT_EQ(plat::OpenFileForReading(dir.File("a.bin"))->Size(), 3u);
    EXPECT_TRUE(plat::DeleteFile(dir.File("a.bin")));
    EXPECT_FALSE(plat::FileExists(dir.File("a.bin")));
    EXPECT_FALSE(plat::DeleteFile(dir.File("a.bin")));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Of the files beside a file, only its own temporary files that no process writes are leftovers: the
// one a writer still holds its lock on stays, as do other files and other files' temporary files.
TEST(Files, OnlyTemporaryFilesNoProcessWritesAreRemoved) {
    TempDir dir;
    const std::string file = dir.File("VantrelSave1.pdb");
    WriteText(file, "the saved game");
    const char* leftovers[] = {"VantrelSave1.pdb.tmp", "VantrelSave1.pdb.a1B2c3D4.tmp"};
    const char* others[] = {"VantrelSave1.pdb.old", "VantrelSave10.pdb.a1B2c3D4.tmp", "VantrelSave1.pdb..tmp",
                            "notes.tmp", "VantrelSave1.pdb.x y.tmp", "VantrelSave1.pdb.tmp.tmp"};
    for (const char* name : leftovers) WriteText(dir.File(name), "half");
    for (const char* name : others) WriteText(dir.File(name), "other");
    // A writing under way: its writer holds the lock.
    const std::string writing = dir.File("VantrelSave1.pdb.Wr1t1ng0.tmp");
    WriteText(writing, "half");
    const int held = open(writing.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(plat::TemporaryFilesOf(file).size(), 3u);
    plat::RemoveAbandonedTemporaryFiles(file);
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(writing));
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
    std::filesystem::create_symlink("real/target", dir.File("direct"));
    std::filesystem::create_symlink("direct", dir.File("chained"));
    std::filesystem::create_symlink(dir.File("real/later"), dir.File("dangling"));
    std::filesystem::create_symlink("loop", dir.File("loop"));
    for (const char* link : {"direct", "chained"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(plat::ReplaceFileWhole(dir.File(link), link, std::string(link).size()));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link)));
        EXPECT_EQ(ReadText(dir.File("real/target")), link);
    }
    ASSERT_TRUE(plat::ReplaceFileWhole(dir.File("dangling"), "later", 5));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling")));
    EXPECT_EQ(ReadText(dir.File("real/later")), "later");
    // A loop of links leads nowhere to write.
    EXPECT_FALSE(plat::ReplaceFileWhole(dir.File("loop"), "x", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("loop")));
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("real")))
        EXPECT_EQ(entry.path().extension(), "") << entry.path();
}

TEST(Files, FindFilesMatchesExtensionWithoutCaseAndSorts) {
    TempDir dir;
    for (const char* name : {"b.pdb", "A.PDB", "c.Pdb", "d.txt", ".pdb", "epdb"})
        WriteText(dir.File(name), "x");
    EXPECT_EQ(plat::FindFiles(dir.Path(), ".pdb"), (std::vector<std::string>{"A.PDB", "b.pdb", "c.Pdb"}));
    EXPECT_TRUE(plat::FindFiles(dir.File("nowhere/"), ".pdb").empty());
}

TEST(Files, ProgramFolderEndsWithSlash) {
    std::string folder = plat::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

TEST(Clock, ManualClockMovesOnlyWhenToldAndWraps) {
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    clock.SetTick(0xFFFFFFF0u);
    plat::Sleep(0x20);
    EXPECT_EQ(plat::TickCount(), 0x10u);
    EXPECT_EQ(clock.TotalSlept(), 0x20u);
    EXPECT_EQ(clock.SleepCount(), 1u);
}

}  // namespace

TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v, s.set = true;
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

    testing_support::TempDir dir;
    EXPECT_TRUE(plat::EnsureFolder(dir.File("a/b/c")));
    EXPECT_TRUE(plat::EnsureFolder(dir.File("a/b/c/")));
    {
        auto file = plat::CreateFileForWriting(dir.File("plain"));
        ASSERT_TRUE(file);
    }
    EXPECT_FALSE(plat::EnsureFolder(dir.File("plain")));
    EXPECT_FALSE(plat::EnsureFolder(dir.File("plain/below")));
}
