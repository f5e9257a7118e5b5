// Runs the real game executable: without its interface database it must say which file is missing
// and fail; it writes its settings through a settings file that is a link; under an X server its
// window must have the start-up layout's title and client size and end with status 0 when a window
// manager asks it to close.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/InterfaceData.h"
#include "tests/app/RealGame.h"
#include "tests/support/TempDir.h"


namespace {

const std::string kExecutable = std::string(VANTREL_BINARY_DIR) + "/vantrel";

// The executable copied into a fresh folder, which is then its program folder.
std::string CopyExecutable(const testing_support::TempDir& dir) {
    std::string copy = dir.File("vantrel");
    std::filesystem::copy_file(kExecutable, copy);
    return copy;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Executable, WithoutTheInterfaceDatabaseItSaysWhichFileIsMissingAndFails) {
    ASSERT_TRUE(std::filesystem::exists(kExecutable));
    testing_support::TempDir dir;
    std::string exe = CopyExecutable(dir);
    std::string command = "cd '" + dir.Path() + "' && XDG_CONFIG_HOME='" + dir.File("config") +
                          "' VANTREL_WINDOW=headless '" + exe + "' 2>'" + dir.File("stderr.txt") + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::string err = ReadFile(dir.File("stderr.txt"));
    EXPECT_NE(err.find("VantrelData"), std::string::npos) << err;
    // With no window to show a message in, the one terminal line is all the user gets: it says where
    // the file was looked for and how to make it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(dir.Path()), std::string::npos) << err;
    EXPECT_NE(err.find("vantrel_content --out"), std::string::npos) << err;
}

// A settings file that is a link (into a folder of dotfiles, say) stays a link: the game writes its
// settings through it, whatever the link's kind, and leaves no temporary file on either side.
TEST(Executable, WritesItsSettingsThroughASymlinkedSettingsFile) {
    ASSERT_TRUE(std::filesystem::exists(kExecutable));
    struct Case {
        const char* what;
        const char* link;    // the link's target as it is written in the link
        const char* target;  // the file that holds the settings, below the test's folder
        bool targetThere;
    } cases[] = {
        {"a relative link", "../../dotfiles/vantrel.txt", "dotfiles/vantrel.txt", true},
        {"an absolute link", "", "dotfiles/vantrel.txt", true},
        {"a link to a file not made yet", "../../dotfiles/vantrel.txt", "dotfiles/vantrel.txt", false},
        {"a link to a link", "../../dotfiles/current", "dotfiles/vantrel.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.File("config/vantrel"));
        std::filesystem::create_directories(dir.File("dotfiles"));
        const std::string link = dir.File("config/vantrel/settings.txt");
        const std::string written = std::string(c.link).empty() ? dir.File(c.target) : std::string(c.link);
        std::filesystem::create_symlink(written, link);
        if (std::string(c.link).find("current") != std::string::npos)
            std::filesystem::create_symlink("vantrel.txt", dir.File("dotfiles/current"));
        if (c.targetThere) std::ofstream(dir.File(c.target)) << "[SOFTWARE\\Vantrel]\nSoundVolume = dword 3\n";

        // Headless, the game starts (and writes its settings, as every start does) and ends at once.
        std::string command = "cd '" + dir.Path() + "' && XDG_CONFIG_HOME='" + dir.File("config") +
                              "' XDG_DATA_HOME='" + dir.File("data") +
                              "' SDL_AUDIODRIVER=dummy VANTREL_WINDOW=headless '" + kExecutable + "' 2>'" +
                              dir.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir.File("stderr.txt"));

        ASSERT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced by a file";
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), written);
        const std::string settings = ReadFile(dir.File(c.target));
        EXPECT_NE(settings.find("StartView"), std::string::npos) << settings;
        EXPECT_NE(settings.find("Key12"), std::string::npos) << settings;
        if (c.targetThere) {
            EXPECT_NE(settings.find("SoundVolume = dword 3"), std::string::npos) << settings;
        }
        for (const char* folder : {"config/vantrel", "dotfiles"})
            for (const auto& entry : std::filesystem::directory_iterator(dir.File(folder)))
                EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

#if VANTREL_HAVE_X11
TEST(Executable, OpensItsWindowUnderXAndClosesWithStatusZero) {
    const char* displayName = std::getenv("DISPLAY");
    if (displayName == nullptr || *displayName == 0) {
        if (std::getenv("VANTREL_REQUIRE_DISPLAY"))
            FAIL() << "VANTREL_REQUIRE_DISPLAY is set but there is no DISPLAY";
        GTEST_SKIP() << "no X display";
    }
    testing_support::TempDir dir;
    std::string exe = CopyExecutable(dir);
    ASSERT_TRUE(app_test::WriteInterfaceData(dir.Path()));

    real_game::GameProcess game;
    ASSERT_TRUE(game.StartExecutable(exe, {displayName, dir.Path(), dir.File("data"), dir.File("config")}));
    // Connected after the fork, so that the game does not inherit the connection.
    real_game::XClient client(displayName);
    ASSERT_TRUE(client.Connected());

    // The process needs real time to start, more on a loaded machine: poll for its window.
    unsigned long window = 0;
    for (int waited = 0; waited < 60000 && window == 0; waited += 50) {
        ASSERT_TRUE(game.Running()) << "the game ended before its window appeared:\n" << game.Output();
        window = client.WindowOfProcess(game.Pid());
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0u) << "no window of the game appeared";

    // The title is set right after creation; give the server a moment to show it.
    std::string title;
    for (int waited = 0; waited < 5000 && title != "Vantrel - 800x600 PPC HPC"; waited += 50) {
        title = client.Title(window);
        if (title != "Vantrel - 800x600 PPC HPC") std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(title, "Vantrel - 800x600 PPC HPC");

    real_game::XClient::Box box;
    ASSERT_TRUE(client.Rectangle(window, box));
    EXPECT_EQ(box.width, 800);
    EXPECT_EQ(box.height, 584);
    // Not resizable: the size hints pin the client area.
    EXPECT_TRUE(client.FixedSize(window));

    // Close it the way a window manager does: a WM_DELETE_WINDOW client message.
    client.Close(window);
    ASSERT_TRUE(game.WaitExit(30000)) << "the game did not end after the close request:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(game.Status()));
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << game.Output();

    // The first run left every setting in the settings file.
    std::string settings = ReadFile(dir.File("config/vantrel/settings.txt"));
    for (const char* name :
         {"StartMode", "Key1", "Key12", "LKey12", "RKey12", "SoundVolume", "MusicVolume", "ViewSize",
          "LViewSize", "RViewSize", "WorldID00", "WorldID19Active", "StartView"})
        EXPECT_NE(settings.find(name), std::string::npos) << name << " missing from:\n" << settings;
}
#endif
