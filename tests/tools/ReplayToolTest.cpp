// Runs the replay tool on the recorded first steps with moves of its own after them, under the
// settings a log names.
#include "platform/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testing_support::TempDir;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ToolRun {
    int status;
    std::string out;
};

// A folder given keeps the saved games from one replay to the next; `extra` goes on the command line.
ToolRun Replay(const TempDir& dir, const std::string& log, const std::string& folder = {},
               const std::string& extra = {}) {
    const std::string tool = std::string(VANTREL_BINARY_DIR) + "/tools/vantrel_replay";
    EXPECT_TRUE(plat::FileExists(tool)) << "build the replay tool first: " << tool;
    const std::string path = dir.File("log.txt"), out = dir.File("out.txt");
    std::ofstream(path, std::ios::binary) << log;
    const std::string where = folder.empty() ? "" : " --folder " + folder;
    const int status =
        std::system((tool + " --seed 20261211" + where + extra + " " + path + " >" + out + " 2>&1").c_str());
    return {status, ReadWhole(out)};
}

std::string SessionLog(const char* name) {
    return ReadWhole(std::string(VANTREL_SOURCE_DIR) + "/tests/session/" + name);
}

}  // namespace

// The first steps end standing in the inn; a press of S follows. Under the first-run rows S steps
// back; a log played with the back row on the down arrow names that row, and its replay, as the
// game it was played in, takes S for nothing.
TEST(ReplayTool, ALogPlaysUnderTheSettingsItNames) {
    const std::string steps = SessionLog("first-steps.txt");
    ASSERT_NE(steps.find("close"), std::string::npos);
    const std::string back = "1800 key-down 83\n1820 key-up 83\n";
    TempDir dir;

    const ToolRun plain = Replay(dir, steps + back);
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_NE(plain.out.find("map: base_inn"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("cell: 10 11\n"), std::string::npos) << "S stepped back\n" << plain.out;

    // The rows as a recording notes them: the first-run rows but the back row, and the marker of a
    // set saved before.
    std::string moved;
    const unsigned rows[] = {119, 40, 113, 101, 32, 99, 13, 97, 100, 0, 0, 1};
    for (int i = 0; i < 12; ++i)
        moved += "# setting SOFTWARE\\Vantrel Key" + std::to_string(i + 1) + " dword " +
                 std::to_string(rows[i]) + "\n";
    const ToolRun played = Replay(dir, moved + steps + back);
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("map: base_inn"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("cell: 10 11\n"), std::string::npos) << "S stepped back\n" << played.out;

    // A setting line that cannot be read is said, with its line, and nothing is played.
    const ToolRun bad = Replay(dir, "# setting SOFTWARE\\Vantrel Key2 dword forty\n" + steps);
    EXPECT_NE(bad.status, 0) << bad.out;
    EXPECT_NE(bad.out.find("line 1:"), std::string::npos) << bad.out;
    EXPECT_EQ(bad.out.find("events:"), std::string::npos) << bad.out;
}

// A run played with the Ember Caves enabled replays with them: the boatman offers the voyage and the
// player lands in the caves, as in the game the log was recorded in. Without the setting the boatman
// offers only the vale, and the same keys leave the player in the square.
TEST(ReplayTool, AVoyageToTheCavesReplaysInTheCaves) {
    TempDir dir;
    const std::string folder = dir.File("saves");
    const ToolRun steps = Replay(dir, SessionLog("first-steps.txt"), folder);
    ASSERT_EQ(steps.status, 0) << steps.out;

    const std::string voyage = SessionLog("to-the-caves.txt");
    ASSERT_NE(voyage.find("WorldID00 string embr"), std::string::npos);
    const ToolRun there = Replay(dir, voyage, folder);
    ASSERT_EQ(there.status, 0) << there.out;
    EXPECT_NE(there.out.find("map: embr_cave\n"), std::string::npos) << there.out;
    EXPECT_NE(there.out.find("gold: 647\n"), std::string::npos) << "the fare is 50\n" << there.out;

    std::string stayed = voyage;
    stayed.replace(stayed.find("WorldID00Active dword 1"), std::string("WorldID00Active dword 1").size(),
                   "WorldID00Active dword 0");
    const ToolRun home = Replay(dir, stayed, folder);
    ASSERT_EQ(home.status, 0) << home.out;
    EXPECT_NE(home.out.find("map: base_s0202\n"), std::string::npos) << home.out;
    EXPECT_NE(home.out.find("gold: 697\n"), std::string::npos) << home.out;
}

// In the game a held Escape opens the menu once, its repeats doing nothing, while each fresh press
// toggles between the menu and the game; the replay takes the log's lines alike. The recorder writes a
// held key's auto-repeat as key-repeat lines; older logs have key-downs without a key-up between. A
// focus lost and regained while the key is held writes its key-up (the system takes held keys up),
// and the repeats that follow are still no press.
TEST(ReplayTool, AHeldKeysRepeatsReplayAsRepeatsNotPresses) {
    const std::string steps = SessionLog("first-steps.txt");
    struct Case {
        const char* what;
        std::string keys;
        const char* screen;
    };
    const Case cases[] = {
        {"Escape held, three repeats",
         "1900 key-down 27\n2400 key-down 27\n2440 key-down 27\n2480 key-down 27\n2500 key-up 27\n",
         "screen: 9\n"},
        {"Escape pressed twice", "1900 key-down 27\n1950 key-up 27\n2400 key-down 27\n2450 key-up 27\n",
         "screen: 1\n"},
        {"Escape held through a change of focus",
         "1900 key-down 27\n2000 key-up 27\n2000 focus-out\n2300 focus-in\n2400 key-repeat 27\n"
         "2440 key-repeat 27\n2500 key-up 27\n",
         "screen: 9\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ToolRun run = Replay(dir, steps + c.keys, dir.File("saves"));
        ASSERT_EQ(run.status, 0) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("map: base_inn\n"), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.screen), std::string::npos) << c.what << "\n" << run.out;
    }
}

// A log from the window ends with the close the game wrote as it quit; the picture asked for is the
// last frame the player saw before it, as for a log that stops without one. A folder the replay
// cannot make is named, not the database it could not copy there.
TEST(ReplayTool, ALogEndedByItsCloseStillGivesItsLastFrame) {
    const std::string steps = SessionLog("first-steps.txt");
    for (const std::string& end : {std::string(), std::string("2500 close\n")}) {
        TempDir dir;
        const std::string picture = dir.File("last.png");
        const ToolRun run = Replay(dir, steps + end, dir.File("saves"), " --png " + picture);
        EXPECT_EQ(run.status, 0) << (end.empty() ? "no close" : "a close") << "\n" << run.out;
        EXPECT_EQ(ReadWhole(picture).substr(0, 4), "\x89PNG") << (end.empty() ? "no close" : "a close");
    }

    TempDir dir;
    std::ofstream(dir.File("plain-file")) << "not a folder";
    const std::string folder = dir.File("plain-file") + "/saves";
    const ToolRun run = Replay(dir, steps, folder);
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(folder), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("cannot copy"), std::string::npos) << run.out;
}
