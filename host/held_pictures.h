// held_pictures.h -- the file side of a screenshot: its pictures written whole into held
// temporaries in one folder (platform/held_temporary.h), then given names that were free
//
// held_pictures.cpp holds the POSIX form, held_pictures_win32.cpp the Windows one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/screenshot.h"

class HeldPictures {
  public:
    static constexpr int COUNT = 2;

    HeldPictures() = default;
    // Removes the pictures that have no name yet.
    ~HeldPictures();
    HeldPictures(const HeldPictures&) = delete;
    HeldPictures& operator=(const HeldPictures&) = delete;

    // The folder the pictures go into (empty: the current one); "" or why it cannot be.
    std::string openFolder(const std::string& folder);
    // Picture which (0 or 1) written whole for name: "" or why not.
    std::string write(int which, const std::string& name, const uint8_t* pixels, int width,
                      int height, const std::array<uint8_t, 768>& palette6,
                      IndexedPngWriter writer);
    // Gives picture which its name unless something is there: 0, or the errno (EEXIST for a
    // name taken).
    int place(int which, const std::string& name);
    // Takes a placed picture's name back, so the pair can go on together.
    void unplace(int which, const std::string& name);
    // Every picture is placed: nothing is removed at the end.
    void keepNames();

  private:
    int folder_ = -1;
    std::string folderPath_; // absolute (Windows)
    std::string temps_[COUNT];
    int locks_[COUNT] = {-1, -1};
};
