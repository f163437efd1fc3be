// test_runtime.cpp -- checked tables, rounding, the error line, the file table
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "runtime/numbers.h"
#include "runtime/table.h"

// Pins down how checked tables, float-to-integer conversion and numbered files treat edge values
// and misuse. Failures arrive as a RuntimeError, in places compared by code and message too. The
// file test depends on its order, since each step leaves state under file number 1 for the next.
TEST(Table, IndexOutsideTheDeclaredRangeNamesTableAndIndex) {
    Table<int, 1, 3> t("shipIndex");
    t[1] = 5;
    EXPECT_EQ(t[1], 5);
    try {
        t[4];
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 9);
        EXPECT_STREQ(e.what(), "shipIndex(4): Subscript out of range (9)");
    }
    EXPECT_THROW(t[0], RuntimeError);
    // Both bounds belong to the range, so (512, 10) is accepted; the throws below each put one
    // index out by one.
    Table2<int16_t, 0, 512, 0, 10> map("levelMap");
    map(512, 10) = 1;
    EXPECT_THROW(map(513, 0), RuntimeError);
    EXPECT_THROW(map(0, -1), RuntimeError);
    DynTable<int16_t> bank("tileBank");
    EXPECT_THROW(bank.resize(1, 0), RuntimeError); // an empty range cannot be sized
    bank.resize(1, 2);
    EXPECT_EQ(bank[2], 0);
    EXPECT_THROW(bank[3], RuntimeError);
}

TEST(Numbers, RoundingIsToNearestWithTiesToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 where rounding half up would give 3, and 319.5
    // gives 320.
    struct Case {
        float v;
        int32_t r;
    } cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},     {15.5f, 16},
                 {-0.5f, 0}, {-1.5f, -2}, {318.5f, 318}, {319.5f, 320}};
    for (auto c : cases) EXPECT_EQ(roundToInt32(c.v), c.r) << c.v;
    EXPECT_THROW(roundToInt16(40000.0f), RuntimeError);
    EXPECT_EQ(truncToInt16(-1.8f), -1);
}

TEST(Files, OpenCreatesMissingFileNeverTruncatesAndRefusesASecondOpen) {
    auto dir = std::filesystem::temp_directory_path() / "zarko-files-test";
    std::filesystem::create_directories(dir);
    std::string name = (dir / "a.bin").string();
    std::filesystem::remove(name);
    openFile(1, name);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(fileLength(1), 0);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    writeFileBytes(1, 0, bytes, 4);
    closeFile(1);
    openFile(1, name);
    EXPECT_EQ(fileLength(1), 4); // not truncated
    EXPECT_EQ(freeFileNumber(), 2);
    try {
        openFile(1, name);
        FAIL();
    } catch (const RuntimeError& e) { EXPECT_EQ(e.code, 55); }
    uint8_t back[8] = {};
    // From offset 2 only the bytes 3 and 4 remain, so asking for 8 returns 2 instead of failing.
    EXPECT_EQ(readFileBytes(1, 2, back, 8), 2u);
    EXPECT_EQ(back[0], 3);
    // Frees number 1, so that the next open fails for its missing folder and not for a number in
    // use.
    closeAllFiles();
    try {
        openFile(1, (dir / "no-such-dir" / "x.Pal").string());
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 76);
        EXPECT_NE(std::string(e.what()).find("x.Pal"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}
