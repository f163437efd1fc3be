// fuzz_scratch.h -- a private scratch folder for the fuzz targets whose loaders read real files
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Made once per fuzzing process (each -jobs worker has its own) and removed when it exits. The
// working folder stays where it was: libFuzzer reads its corpus and writes its finds there.
inline const std::string& scratchFolder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zarko-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        // Its own copy, never freed: exit handlers run after the statics are gone.
        static const std::string* removeAtExit = new std::string(tmpl);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*removeAtExit, ignored);
        });
        return tmpl;
    }();
    return dir;
}

// Replaces the file's contents with the fuzzer's bytes; returns its full name.
inline std::string writeScratchFile(const char* name, const uint8_t* data, std::size_t size) {
    std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) std::abort();
    return path;
}
