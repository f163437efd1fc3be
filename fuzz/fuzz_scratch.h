// fuzz_scratch.h -- a private scratch folder for the fuzz targets whose loaders read real files
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Made once per fuzzing process (each -jobs worker has its own) and entered, so the loaders see
// bare names as the game does; removed again when the process exits.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zarko-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data()) || chdir(tmpl.c_str()) != 0) std::abort();
        static std::string keep = tmpl;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(keep, ignored);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

// Replaces the file's contents with the fuzzer's bytes.
inline void writeScratchFile(const char* name, const uint8_t* data, std::size_t size) {
    scratchFolder();
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) std::abort();
}
