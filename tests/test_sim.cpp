// test_sim.cpp -- key scripts, and zarko-sim's frame count, state lines and last line
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/key_script.h"

TEST(KeyScript, LinesBecomeTheBytesAKeyboardSends) {
    std::vector<KeyEvent> ev;
    std::string err;
    ASSERT_TRUE(parseKeyScript("# fire and climb\n1 space down\n\n 3 up down  # cursor key\n"
                               "5 up up\n7 0x9c\n",
                               ev, err))
        << err;
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].frame, 1);
    EXPECT_EQ(ev[0].bytes, (std::vector<uint8_t>{0x39}));
    EXPECT_EQ(ev[1].bytes, (std::vector<uint8_t>{0xE0, 0x48}));
    EXPECT_EQ(ev[2].bytes, (std::vector<uint8_t>{0xE0, 0xC8}));
    EXPECT_EQ(ev[3].frame, 7);
    EXPECT_EQ(ev[3].bytes, (std::vector<uint8_t>{0x9C}));
    for (const char* bad : {"0 space down", "x esc down", "4 jump down", "4 esc sideways",
                            "4 0x100", "4 esc down extra"}) {
        std::vector<KeyEvent> none;
        EXPECT_FALSE(parseKeyScript(bad, none, err)) << bad;
        EXPECT_NE(err.find("line 1"), std::string::npos);
    }
}

TEST(Sim, DrawsExactlyTheFramesAskedForAndReportsThem) {
    auto dir = std::filesystem::temp_directory_path() / "zarko-sim-test";
    std::filesystem::create_directories(dir);
    std::string state = (dir / "state.jsonl").string();
    std::string out = (dir / "out.txt").string();
    std::string cmd = std::string(ZARKO_BUILD_DIR "/zarko-sim --frames 25 --data ") +
                      ZARKO_BUILD_DIR "/data --check --state " + state + " > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream lines(state);
    std::string line, last;
    long n = 0;
    while (std::getline(lines, line)) {
        ++n;
        last = line;
    }
    EXPECT_EQ(n, 25);
    EXPECT_EQ(last.rfind("{\"frame\":25,", 0), 0u) << last;
    std::ifstream o(out);
    std::stringstream s;
    s << o.rdbuf();
    EXPECT_NE(s.str().find("sim: 25 frames in "), std::string::npos) << s.str();
    std::filesystem::remove_all(dir);
}
