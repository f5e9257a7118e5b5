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

ToolRun Replay(const TempDir& dir, const std::string& log) {
    const std::string tool = std::string(VANTREL_BINARY_DIR) + "/tools/vantrel_replay";
    EXPECT_TRUE(plat::FileExists(tool)) << "build the replay tool first: " << tool;
    const std::string path = dir.File("log.txt"), out = dir.File("out.txt");
    std::ofstream(path, std::ios::binary) << log;
    const int status = std::system((tool + " --seed 20261211 " + path + " >" + out + " 2>&1").c_str());
    return {status, ReadWhole(out)};
}

}  // namespace

// The first steps end standing in the inn; a press of S follows. Under the first-run rows S steps
// back; a log played with the back row on the down arrow names that row, and its replay, as the
// game it was played in, takes S for nothing.
TEST(ReplayTool, ALogPlaysUnderTheSettingsItNames) {
    const std::string steps = ReadWhole(std::string(VANTREL_SOURCE_DIR) + "/tests/session/first-steps.txt");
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
