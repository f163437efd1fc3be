// test_settings_place.cpp -- the settings file on the system: saved into a folder made for it,
// read back whole, nothing else left beside it; a folder in its place is not a settings file
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "settings/settings_file.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

TEST(SettingsPlace, SavedIntoANewFolderAndReadBackWhole) {
    fs::path dir = makeTempFolder("zarko-settings-place");
    std::string path = (dir / "zarko" / "settings.toml").string();
    SettingsFile none = readSettingsFile(path);
    ASSERT_EQ(none.problems, std::vector<std::string>{});
    Settings changed;
    changed.window = {true, 1280, 960, SCALING_STRETCH};
    std::string error;
    ASSERT_TRUE(saveSettingsFile(none, changed, error)) << error;
    // Rewritten over the old file, the second time.
    changed.window.width = 1600;
    changed.window.height = 1200;
    ASSERT_TRUE(saveSettingsFile(readSettingsFile(path), changed, error)) << error;
    SettingsFile back = readSettingsFile(path);
    EXPECT_EQ(back.problems, std::vector<std::string>{});
    EXPECT_EQ(back.settings, changed);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "zarko"))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"settings.toml"});

    fs::create_directory(dir / "folder.toml");
    SettingsFile folder = readSettingsFile((dir / "folder.toml").string());
    EXPECT_TRUE(folder.notAFile);
    EXPECT_TRUE(folder.keptAsItWas);
    fs::remove_all(dir);
}
