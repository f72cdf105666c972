/*
 * Builds small picture files in memory and gives tests a scratch folder to put them in. MakeJpeg
 * and MakePng run the real encoders, while the EXIF, ICC and TIFF helpers lay out their bytes by
 * hand, so tests control each field. The marker helpers return payloads meant for
 * TestJpegOptions::markers, which MakeJpeg inserts before the picture data. The resulting bytes
 * can be shortened by BrokenVariants or written to disk by PictureTestDir::Write.
 */
#pragma once
// Scratch folders, file helpers and small JPEG/PNG fixture writers (straight over libjpeg
// and libpng) for the picture-file tests.

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

using QV_Bytes = std::vector<uint8_t>;

// Owns one uniquely named folder and deletes it with its contents on destruction. It cannot be
// copied, since two owners would both remove the same folder.
class PictureTestDir {
public:
    PictureTestDir()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/mivora-pictures-XXXXXX";
        const char* p = mkdtemp(pattern);
        m_Root = p ? p : "";
    }
    ~PictureTestDir()
    {
        // The error code form of remove_all reports failure without throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    PictureTestDir(const PictureTestDir&) = delete;
    PictureTestDir& operator=(const PictureTestDir&) = delete;

    std::string operator/(const std::string& name) const { return m_Root + "/" + name; }

    std::string Write(const std::string& name, const QV_Bytes& bytes) const
    {
        const std::string path = *this / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        return path;
    }

private:
    std::string m_Root;
};

inline std::string PictureFixture(const char* pszName)
{
    return std::string(MIVORA_TEST_DATA) + "/pictures/" + pszName;
}

inline QV_Bytes ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, the same result as an empty file.
    std::ifstream in(path, std::ios::binary);
    return QV_Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Options of the fixture JPEG writer.
struct TestJpegOptions {
    int width = 8;
    int height = 8;
    int components = 3; // 1 grey, 3 RGB, 4 CMYK
    // Must be set before MakeJpeg is called; the rows follow one another without padding.
    const uint8_t* pixels = nullptr; // width x height x components
    int quality = 100;
    int densityUnit = -1; // -1: libjpeg's default header
    int densityX = 0, densityY = 0;
    bool jfif = true;
    bool progressive = false; // several scans, as progressive writers make
    // Each entry is a marker code and its payload. The length field is left out because libjpeg
    // writes it.
    std::vector<std::pair<int, QV_Bytes>> markers; // written right after the header
};

inline QV_Bytes MakeJpeg(const TestJpegOptions& opts)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard error handler ends the process on a fatal error, so MakeJpeg has no failure
    // result.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null buffer of size zero makes libjpeg allocate the output and enlarge it as needed.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = (JDIMENSION)opts.width;
    cinfo.image_height = (JDIMENSION)opts.height;
    cinfo.input_components = opts.components;
    // The input colour space must be known before jpeg_set_defaults, which derives the file's
    // colour space from it. The settings further down come afterwards because the defaults would
    // overwrite them.
    cinfo.in_color_space = opts.components == 1 ? JCS_GRAYSCALE : opts.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, opts.quality, TRUE);
    cinfo.write_JFIF_header = opts.jfif ? TRUE : FALSE;
    if (opts.progressive)
        jpeg_simple_progression(&cinfo);
    // A negative unit keeps the default density. 0 is a valid unit, meaning that X and Y give only
    // an aspect ratio.
    if (opts.densityUnit >= 0) {
        cinfo.density_unit = (UINT8)opts.densityUnit;
        cinfo.X_density = (UINT16)opts.densityX;
        cinfo.Y_density = (UINT16)opts.densityY;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first scanline.
    for (const auto& m : opts.markers)
        jpeg_write_marker(&cinfo, m.first, m.second.data(), (unsigned)m.second.size());
    const size_t stride = (size_t)opts.width * opts.components;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(opts.pixels + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The final buffer address and size are set by jpeg_finish_compress. Destroying the compressor
    // does not release that buffer, so it is copied and then freed here.
    QV_Bytes bytes(out, out + size);
    free(out);
    return bytes;
}

// One APP2 segment of an ICC profile.
inline QV_Bytes IccMarker(int nSequence, int nCount, const QV_Bytes& segment)
{
    // The name and its closing zero fill 12 bytes, followed by the segment's number and the total,
    // one byte each, so neither can exceed 255.
    QV_Bytes m = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, (uint8_t)nSequence, (uint8_t)nCount};
    m.insert(m.end(), segment.begin(), segment.end());
    return m;
}

// An APP1 EXIF block holding XResolution and YResolution (little-endian TIFF layout).
inline QV_Bytes ExifResolution(uint32_t xNum, uint32_t xDen, uint32_t yNum, uint32_t yDen)
{
    // These six bytes precede the TIFF block. All offsets below count from the 'I', 'I' that
    // follows, not from the start of the vector.
    QV_Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](uint16_t v) { b.push_back((uint8_t)v); b.push_back((uint8_t)(v >> 8)); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i))); };
    b.insert(b.end(), {'I', 'I', 42, 0});
    u32(8);              // IFD0 offset
    u16(2);              // two entries
    u16(282); u16(5); u32(1); u32(8 + 2 + 24 + 4);      // XResolution, rational at 38
    u16(283); u16(5); u32(1); u32(8 + 2 + 24 + 4 + 8);  // YResolution, rational at 46
    u32(0);              // no next IFD
    // The directory ends at 8 + 2 + 24 + 4 = 38, so the X fraction must come first and the Y
    // fraction follows 8 bytes later at 46.
    u32(xNum); u32(xDen);
    u32(yNum); u32(yDen);
    return b;
}

// An APP1 EXIF block with an Orientation in IFD 0 and an EXIF folder holding ExifVersion.
inline QV_Bytes ExifOrientation(uint16_t orientation)
{
    QV_Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](uint16_t v) { b.push_back((uint8_t)v); b.push_back((uint8_t)(v >> 8)); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i))); };
    b.insert(b.end(), {'I', 'I', 42, 0});
    u32(8);
    u16(2);
    // A SHORT occupies the first two of the four value bytes, and the extra zero fills the rest,
    // keeping the entry at 12 bytes.
    u16(274); u16(3); u32(1); u16(orientation); u16(0);  // Orientation, SHORT
    // The first directory takes 2 + 2 x 12 + 4 = 30 bytes from offset 8, so the EXIF folder starts
    // at 38.
    u16(34665); u16(4); u32(1); u32(38);                  // EXIF folder at 38
    u32(0);
    u16(1);
    // Four bytes of type 7 fit into the value field, so the text stands in the entry itself
    // instead of behind an offset.
    u16(0x9000); u16(7); u32(4); b.insert(b.end(), {'0', '2', '3', '0'});
    u32(0);
    return b;
}

struct TestPngOptions {
    int width = 2;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    const uint8_t* pixels = nullptr; // 8-bit samples, rows packed
    bool background = false;
    uint8_t bg[3] = {0, 0, 0};
    bool phys = false;
    uint32_t physX = 0, physY = 0;
    int physUnit = PNG_RESOLUTION_METER;
};

inline void PngAppend(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the vector passed to png_set_write_fn. libpng calls this repeatedly, so
    // each piece is added at the end.
    QV_Bytes* out = static_cast<QV_Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory output has nothing to flush, but supplying a function keeps libpng from using its own.
inline void PngFlush(png_structp) {}

inline QV_Bytes MakePng(const TestPngOptions& opts)
{
    QV_Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The structures are then freed and an empty
    // vector tells the caller that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QV_Bytes();
    }
    png_set_write_fn(png, &out, PngAppend, PngFlush);
    png_set_IHDR(png, info, (png_uint_32)opts.width, (png_uint_32)opts.height, 8, opts.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (opts.background) {
        png_color_16 bg{};
        bg.red = opts.bg[0];
        bg.green = opts.bg[1];
        bg.blue = opts.bg[2];
        png_set_bKGD(png, info, &bg);
    }
    if (opts.phys)
        png_set_pHYs(png, info, opts.physX, opts.physY, opts.physUnit);
    png_write_info(png, info);
    // Colour types other than RGB and RGBA are read as one byte per pixel. For RGB of width 2, row
    // 1 therefore starts at byte 6.
    const int channels = opts.colorType == PNG_COLOR_TYPE_RGBA ? 4 : opts.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    for (int y = 0; y < opts.height; ++y)
        png_write_row(png, const_cast<png_bytep>(opts.pixels + (size_t)y * opts.width * channels));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Corrupt variants of a valid file: cut at several points, and with bytes overwritten.
inline std::vector<std::pair<std::string, QV_Bytes>> BrokenVariants(const QV_Bytes& good)
{
    std::vector<std::pair<std::string, QV_Bytes>> v;
    // For files under three bytes the last subtraction wraps to a huge number, which the size
    // check below discards. Small files can repeat a cut: 12 bytes give 3 twice.
    for (size_t cut : {size_t(0), size_t(3), good.size() / 4, good.size() / 2, good.size() - 3}) {
        if (cut < good.size())
            v.push_back({"cut at " + std::to_string(cut), QV_Bytes(good.begin(), good.begin() + (long)cut)});
    }
    return v;
}

// An uncompressed 8-bit grey TIFF laid out as many writers do it: the directory
// first, then the strip tables, then `rowsPerStrip`-row strips of pixel `value`.
inline QV_Bytes MakeStripsFirstTiff(uint32_t width, uint32_t height, uint32_t rowsPerStrip, uint8_t value)
{
    // Rounded up so that a shorter last strip counts. Width 4, height 5 and 2 rows per strip give
    // 3 strips, tables at 8 + 2 + 108 + 4 = 122 and pixels at 122 + 24 = 146.
    const uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const uint16_t entries = 9;
    const uint32_t ifd = 8, tables = ifd + 2 + 12 * entries + 4;
    const uint32_t data = tables + 8 * strips;
    QV_Bytes b;
    auto put16 = [&b](uint32_t v) { b.insert(b.end(), {(uint8_t)v, (uint8_t)(v >> 8)}); };
    auto put32 = [&b](uint32_t v) { b.insert(b.end(), {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)}); };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put16(tag);
        put16(type);
        put32(count);
        // A single SHORT sits in the first two value bytes with zeros after it; other values fill
        // all four.
        if (type == 3 && count == 1) {
            put16(value);
            put16(0);
        } else {
            put32(value);
        }
    };
    b.insert(b.end(), {'I', 'I', 42, 0});
    put32(ifd);
    put16(entries);
    entry(256, 4, 1, width);                            // width
    entry(257, 4, 1, height);                           // length
    entry(258, 3, 1, 8);                                // bits per sample
    entry(259, 3, 1, 1);                                // no compression
    entry(262, 3, 1, 1);                                // black is zero
    // One offset fits into the entry itself, while several need a table, so the value then points
    // to that table.
    entry(273, 4, strips, strips == 1 ? data : tables); // strip offsets
    entry(277, 3, 1, 1);                                // samples per pixel
    entry(278, 4, 1, rowsPerStrip);
    entry(279, 4, strips, strips == 1 ? width * rowsPerStrip : tables + 4 * strips); // byte counts
    put32(0);
    for (uint32_t s = 0; s < strips; ++s)
        put32(data + s * width * rowsPerStrip);
    // The last strip holds only the remaining rows: with height 5 and 2 rows per strip the counts
    // at width 4 are 8, 8 and 4.
    for (uint32_t s = 0; s < strips; ++s)
        put32(width * std::min(rowsPerStrip, height - s * rowsPerStrip));
    // Header and tables already end exactly at data, so growing the vector appends just the
    // pixels, each set to value.
    b.resize(data + (size_t)width * height, value);
    return b;
}
