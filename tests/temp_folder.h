// temp_folder.h -- a new, empty folder of a test's own under the system's temporary folder
#pragma once

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

// PREFIX-XXXXXXXX, never a folder that was there already (create_directory makes it or fails).
inline std::filesystem::path makeTempFolder(const std::string& prefix) {
    static std::mt19937 rng{std::random_device{}()};
    for (;;) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%08x", unsigned(rng()));
        std::filesystem::path folder = std::filesystem::temp_directory_path() / (prefix + suffix);
        if (std::filesystem::create_directory(folder)) return folder;
    }
}
