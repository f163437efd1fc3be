// png_file_win32.cpp -- PNG chunks over zlib's deflate and crc32, for the build without libpng
//
// Written: 8-bit indexed and 8-bit RGBA, one IDAT, no filtering (as libpng writes an indexed
// picture). Read: 8-bit indexed pictures without interlacing, every row filter undone.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

#include "output/png_file.h"

namespace {
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t COLOUR_INDEXED = 3, COLOUR_RGBA = 6;
// The largest picture read: 256 M pixels.
constexpr uint64_t MAX_READ_PIXELS = uint64_t(1) << 28;

// Most significant byte first, as PNG stores its numbers: 300 (0x0000012C) becomes 00 00 01 2C.
// The cast keeps only the low byte of each shift.
void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// n bytes, read a piece at a time so that a length the file does not hold costs no memory.
bool readBytes(std::FILE* f, uint32_t n, std::vector<uint8_t>& out) {
    out.clear();
    uint8_t piece[65536];
    while (out.size() < n) {
        // The last piece is cut to what is left, so the stream stops exactly at the chunk's CRC:
        // 70000 bytes are read as 65536 and then 4464. With n = 0 nothing is read and out stays
        // empty.
        std::size_t want = std::min<std::size_t>(sizeof piece, n - out.size());
        if (std::fread(piece, 1, want, f) != want) return false;
        out.insert(out.end(), piece, piece + want);
    }
    return true;
}

// The casts come before the shifts because a byte of 0x80 or more, promoted to int, would reach
// the sign bit when shifted by 24.
uint32_t big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t n) {
    putBig32(out, uint32_t(n));
    // start lies after the length, since the CRC covers the type and the data but not the length.
    // type must hold at least four characters.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    putBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The whole file: header, palette (if any), the rows each after a filter byte 0, the end.
std::string writePng(std::FILE* f, const uint8_t* pixels, int width, int height, int bytesPerPixel,
                     uint8_t colourType, const std::vector<uint8_t>& palette) {
    std::size_t row = std::size_t(width) * std::size_t(bytesPerPixel);
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* from = pixels + std::size_t(y) * row;
        raw.insert(raw.end(), from, from + row);
    }
    // The bound covers the worst case, so the output buffer cannot be too small. packedSize goes
    // in as the capacity and comes back as the length used, which is why IDAT takes it and not
    // packed.size().
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return "out of memory";
    std::vector<uint8_t> out(SIGNATURE, SIGNATURE + 8);
    std::vector<uint8_t> header;
    putBig32(header, uint32_t(width));
    putBig32(header, uint32_t(height));
    // Bit depth, colour type, compression, filter method and interlacing. With the two sizes they
    // make the 13 bytes that readIndexedPngFrom expects.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header.data(), header.size());
    if (!palette.empty()) putChunk(out, "PLTE", palette.data(), palette.size());
    putChunk(out, "IDAT", packed.data(), packedSize);
    putChunk(out, "IEND", nullptr, 0);
    // Cleared so that a short write which sets no errno is reported as EIO and not as some earlier
    // error. Bytes still in the stream's buffer can fail later, which WholeFile::finish() detects.
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), f) != out.size())
        return std::strerror(errno ? errno : EIO);
    return {};
}

// Picks whichever of left (a), above (b) and above left (c) is nearest to a + b - c. For 10, 20,
// 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; another
// order would decode wrong pixels.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes each row's filter in place (one byte per pixel); false for an unknown filter.
bool unfilter(std::vector<uint8_t>& raw, std::size_t width, std::size_t height,
              std::vector<uint8_t>& pixels) {
    pixels.assign(width * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        // Each row of raw is one filter byte and then width bytes. Nothing here checks raw's size,
        // so the caller must pass exactly height * (width + 1) bytes.
        uint8_t filter = raw[y * (width + 1)];
        const uint8_t* in = &raw[y * (width + 1) + 1];
        uint8_t* row = &pixels[y * width];
        const uint8_t* up = y > 0 ? row - width : nullptr;
        for (std::size_t x = 0; x < width; ++x) {
            // Neighbours come from pixels, where they are already restored, so rows and columns
            // must be handled in ascending order. Those outside the picture count as 0.
            int a = x > 0 ? row[x - 1] : 0, b = up ? up[x] : 0, c = up && x > 0 ? up[x - 1] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                // The sum is an int and does not wrap at 256: 200 and 101 give 150.
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = paeth(a, b, c);
                break;
            default:
                return false;
            }
            // The cast wraps modulo 256, as the filters require: 250 + 10 gives 4.
            row[x] = uint8_t(in[x] + predicted);
        }
    }
    return true;
}
} // namespace

std::string writeIndexedPngTo(std::FILE* f, const uint8_t* pixels, int width, int height,
                              const std::array<uint8_t, 768>& palette6) {
    std::vector<uint8_t> colours(768);
    // The top two bits are repeated at the bottom so that the range is filled: 63 becomes 255, 32
    // becomes 130 and 0 stays 0.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = uint8_t((palette6[i] << 2) | (palette6[i] >> 4));
    return writePng(f, pixels, width, height, 1, COLOUR_INDEXED, colours);
}

std::string writeRgbaPngTo(std::FILE* f, const uint8_t* rgba, int width, int height) {
    return writePng(f, rgba, width, height, 4, COLOUR_RGBA, {});
}

std::string readIndexedPngFrom(std::FILE* f, IndexedPicture& out) {
    uint8_t signature[8];
    if (std::fread(signature, 1, 8, f) != 8 || std::memcmp(signature, SIGNATURE, 8) != 0)
        return "not a PNG file";
    // A width of 0 also means that no IHDR has been accepted yet, since IHDR refuses zero sizes.
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> colours, packed;
    for (bool ended = false; !ended;) {
        uint8_t head[8];
        if (std::fread(head, 1, 8, f) != 8) return "the file ends inside the picture";
        uint32_t n = big32(head);
        if (n > 0x7FFFFFFF) return "a chunk is longer than PNG allows";
        std::string type(reinterpret_cast<const char*>(head + 4), 4);
        std::vector<uint8_t> data;
        uint8_t crc[4];
        if (!readBytes(f, n, data) || std::fread(crc, 1, 4, f) != 4)
            return "the file ends inside the picture";
        // crc32 with no bytes at all would start over: zlib reads a null buffer so.
        uLong sum = crc32(0, head + 4, 4);
        if (n > 0) sum = crc32(sum, data.data(), uInt(n));
        if (sum != big32(crc)) return type + " chunk: its CRC does not match";
        if (type == "IHDR") {
            if (n != 13) return "IHDR chunk: not 13 bytes";
            width = big32(&data[0]);
            height = big32(&data[4]);
            if (data[8] != 8 || data[9] != COLOUR_INDEXED || data[12] != 0)
                return "not an 8-bit indexed PNG without interlacing, the only kind this build "
                       "reads";
            // Multiplied in 64 bits, because 65536 x 65536 would wrap to 0 in 32 and pass. The
            // limit also bounds the buffers allocated after the loop.
            if (width == 0 || height == 0 || uint64_t(width) * height > MAX_READ_PIXELS)
                return std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, more than this build reads";
        } else if (type == "PLTE") {
            if (n % 3 != 0 || n > 768) return "PLTE chunk: not 1 to 256 colours";
            colours = data;
        } else if (type == "IDAT") {
            // One deflate stream may be split over several IDAT chunks, so they are joined in file
            // order and unpacked together.
            packed.insert(packed.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            // Bit 0x20 is clear in a capital first letter, which marks a chunk the picture cannot
            // be read without. One such as tEXt has it set and is skipped.
            return type + " chunk: unknown and marked critical";
        }
        if (width == 0) return "the first chunk is not IHDR";
    }
    if (colours.empty()) return "no PLTE chunk";
    std::vector<uint8_t> raw((std::size_t(width) + 1) * height);
    // The capacity going in, the unpacked length coming out. Longer data makes uncompress fail and
    // shorter data fails the comparison, so unfilter gets exactly the size it indexes.
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return "the picture's data is damaged";
    // Pixels go straight into out, so a failure from here on can leave them changed while width,
    // height and colours keep their old values.
    if (!unfilter(raw, width, height, out.pixels)) return "a row has an unknown filter";
    for (uint8_t index : out.pixels)
        if (std::size_t(index) * 3 >= colours.size())
            return "a pixel's colour index is past the palette";
    // Both fit an int: neither is 0 and their product is at most 2^28.
    out.width = int(width);
    out.height = int(height);
    out.colours = std::move(colours);
    return {};
}
