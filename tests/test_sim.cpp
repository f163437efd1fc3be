// test_sim.cpp -- zarko-sim's frame count, state lines and last line
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// Runs the built zarko-sim through the shell as a user would, then checks the two files it leaves:
// one state line for each frame asked for, and the summary on its standard output. A non-zero exit
// stops the test before either file is read.
TEST(Sim, DrawsExactlyTheFramesAskedForAndReportsThem) {
    auto dir = std::filesystem::temp_directory_path() / "zarko-sim-test";
    std::filesystem::create_directories(dir);
    std::string state = (dir / "state.jsonl").string();
    std::string out = (dir / "out.txt").string();
    std::string cmd =
        std::string(ZARKO_RUN_PREFIX ZARKO_BUILD_DIR "/zarko-sim --frames 25 --data ") +
        ZARKO_BUILD_DIR "/data --check --state " + state + " > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string line, last;
    long n = 0;
    for (std::ifstream lines(state); std::getline(lines, line);) {
        ++n;
        last = line;
    }
    EXPECT_EQ(n, 25);
    // Searching back from position 0 matches only at the start of the line, and the comma keeps a
    // frame such as 250 from passing as 25.
    EXPECT_EQ(last.rfind("{\"frame\":25,", 0), 0u) << last;
    std::stringstream s;
    s << std::ifstream(out).rdbuf(); // closed before the folder goes, which Windows needs
    EXPECT_NE(s.str().find("sim: 25 frames in "), std::string::npos) << s.str();
    std::filesystem::remove_all(dir);
}
