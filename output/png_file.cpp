// png_file.cpp -- indexed PNG output with libpng, its messages returned instead of printed
#include "output/png_file.h"

#include <cerrno>
#include <cstring>
#include <png.h>

#include "host/colour.h"

namespace {
// libpng's error and warning callbacks: keep the first text, print nothing.
void onPngError(png_structp png, png_const_charp message) {
    // The error pointer is the why string that writeIndexedPngTo gave to png_create_write_struct.
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why->empty()) *why = message;
    // libpng does not allow an error callback to return; this jumps back to the setjmp in
    // writeIndexedPngTo.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// A short write names the system's reason, where libpng would only say "Write Error".
void writeBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* f = static_cast<std::FILE*>(png_get_io_ptr(png));
    // Cleared so that a stale errno is not reported; EIO stands in when fwrite sets none.
    errno = 0;
    if (std::fwrite(data, 1, n, f) != n) png_error(png, std::strerror(errno ? errno : EIO));
}

// Flushing is left to the caller, who owns the stream. Bytes may still sit in its buffer when the
// writer reports success, so a late write error shows only at the caller's flush or close.
void flushBytes(png_structp) {}
} // namespace

std::string writeIndexedPngTo(std::FILE* f, const uint8_t* pixels, int width, int height,
                              const std::array<uint8_t, 768>& palette6) {
    std::string why;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Accepts null pointers, so one call covers the failure of either creation.
        png_destroy_write_struct(&png, &info);
        return "out of memory";
    }
    // Any libpng error below lands here with a nonzero value. The jump runs no destructors, so
    // nothing declared after this point may need one; colours is a plain array.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return why.empty() ? "cannot write the picture" : why;
    }
    png_set_write_fn(png, f, writeBytes, flushBytes);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    // Register i takes bytes 3i to 3i + 2, so colour 2 reads bytes 6, 7 and 8. Filling all 256
    // entries gives every possible pixel byte a colour.
    for (int i = 0; i < 256; ++i) {
        colours[i] = {widenComponent(palette6[i * 3u]), widenComponent(palette6[i * 3u + 1]),
                      widenComponent(palette6[i * 3u + 2])};
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    // Rows lie width bytes apart without padding: at width 320, row 2 starts at byte 640.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + std::size_t(y) * std::size_t(width)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

std::string writeRgbaPngTo(std::FILE* f, const uint8_t* rgba, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 asks for no conversion to 8 bits, the second means rows packed without gaps.
    // This call reports failure through its return value and image.message, so no setjmp is
    // needed.
    if (png_image_write_to_stdio(&image, f, 0, rgba, 0, nullptr)) return {};
    std::string why = image.message;
    png_image_free(&image);
    return why.empty() ? "cannot write the picture" : why;
}

// The caller may use out only when the returned text is empty: a failure while reading the pixels
// leaves its buffers resized but its width and height unchanged.
std::string readIndexedPngFrom(std::FILE* f, IndexedPicture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    auto failed = [&] {
        std::string why = image.message;
        png_image_free(&image);
        return why.empty() ? "not a PNG file" : why;
    };
    if (!png_image_begin_read_from_stdio(&image, f)) return failed();
    // libpng would map a true-colour picture onto a palette of its own, and asks for a
    // background to take transparency away: neither is a picture of colour indices.
    if ((image.format & (PNG_FORMAT_FLAG_COLORMAP | PNG_FORMAT_FLAG_ALPHA)) !=
        PNG_FORMAT_FLAG_COLORMAP) {
        // A successful begin leaves libpng state attached to image, which must be freed when the
        // read is not finished.
        png_image_free(&image);
        return "not an indexed PNG without transparency, the only kind this program reads";
    }
    // Set before the sizes are taken, since both macros depend on it: one index byte per pixel and
    // three bytes per colour. A 320 x 200 picture with 16 colours needs 64000 and 48 bytes.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    out.colours.assign(PNG_IMAGE_COLORMAP_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, out.colours.data()))
        return failed();
    out.width = int(image.width);
    out.height = int(image.height);
    return {};
}
