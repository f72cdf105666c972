/*
 * Checks JPEG decoding from file and memory, the writers, the colour profile markers and the Exif
 * reader, mostly on streams built in memory by the helpers. A typical test encodes a small
 * picture, changes its markers or header bytes, decodes it and compares pixels within a tolerance,
 * because JPEG is lossy. Profile tests also use libjpeg directly and run Python with PIL as an
 * independent reader and writer. Failure tests check that an image keeps its former contents after
 * a refused load. Tests that need files write them into a PictureTestDir of their own.
 */
#include "toolkit/graphics/CQV_ImageJpg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lcms2.h>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "PictureTestUtil_p.h"
#include "tests/support/IccProfileBytes.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ExifReader.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace {

// A CMYK output profile whose colours are greys: white without ink, darker with any ink.
QV_Bytes GreyCmykProfile()
{
    // Builds a version 2 output profile in memory with one table that leads from ink amounts to
    // Lab, the direction a decoder needs to turn CMYK into screen colours.
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsUInt16Number table[16 * 3];
    // Two grid points for each of four inks make 16 nodes, and each bit of i says whether one ink
    // is full. For i = 5 two bits are set, so L* is 0xFF00 * 2 / 4 = 0x7F80, half lightness. Which
    // ink it is doesn't matter, only how many there are.
    for (int i = 0; i < 16; ++i) {
        const int inks = __builtin_popcount((unsigned)i);
        table[3 * i] = (cmsUInt16Number)(0xFF00 * (4 - inks) / 4); // L* (v2 encoding)
        table[3 * i + 1] = 0x8000;                                 // a* = 0
        table[3 * i + 2] = 0x8000;                                 // b* = 0
    }
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    // The 2 is the number of grid points per ink; it must match the 16 entries of the table, since
    // 2 to the power 4 is 16.
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, table));
    cmsWriteTag(p, cmsSigAToB0Tag, lut);
    // Writing the tag stored a copy of the pipeline in the profile, so this one still has to be
    // freed here.
    cmsPipelineFree(lut);
    return mivora_test::SaveAndCloseProfile(p);
}

// An 8 x 8 CMYK JPEG of one stored sample set, with the given APP2 segments.
QV_Bytes CmykJpeg(const uint8_t stored[4], std::vector<std::pair<int, QV_Bytes>> markers)
{
    // The picture is one flat colour, so compression changes the samples very little and any pixel
    // can be probed.
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = stored[i % 4];
    TestJpegOptions opts;
    opts.components = 4;
    opts.pixels = px.data();
    opts.markers = std::move(markers);
    return MakeJpeg(opts);
}

// Copies the half-open range from..to, so neighbouring pieces that share a bound join without a
// gap or overlap. Nothing is checked: callers must keep from <= to <= b.size().
QV_Bytes Split(const QV_Bytes& b, size_t from, size_t to)
{
    return QV_Bytes(b.begin() + (long)from, b.begin() + (long)to);
}

// Compares the first three bytes of a pixel only; a fourth byte, where there is one, is left to
// the caller. Tests that pass through a profile or a sharp colour edge give a wider tolerance.
void ExpectNear(const uint8_t* p, int r, int g, int b, const std::string& what, int tolerance = 3)
{
    EXPECT_NEAR(p[0], r, tolerance) << what;
    EXPECT_NEAR(p[1], g, tolerance) << what;
    EXPECT_NEAR(p[2], b, tolerance) << what;
}

} // namespace

TEST(CQV_ImageJpg, GreyFileGivesEqualChannels)
{
    PictureTestDir dir;
    std::vector<uint8_t> grey(8 * 8, 90);
    TestJpegOptions opts;
    opts.components = 1;
    opts.pixels = grey.data();
    const QV_Bytes bytes = MakeJpeg(opts);
    CQV_ImageJpg fromFile, fromMemory;
    ASSERT_TRUE(fromFile.LoadFile(CQV_Path(dir.Write("g.jpg", bytes))));
    ASSERT_TRUE(fromMemory.LoadFromMemory(bytes.data(), bytes.size()));
    // Both ways of loading must agree: one grey component is spread over three equal channels, and
    // 72 dpi is reported though the options here set no density.
    for (CQV_ImageJpg* image : {&fromFile, &fromMemory}) {
        EXPECT_EQ(image->GetBitsPerPixel(), 24);
        EXPECT_EQ(image->GetDpiX(), 72u);
        ExpectNear(image->GetPixelPtr(3, 3), 90, 90, 90, "grey");
    }
}

TEST(CQV_ImageJpg, WriterRoundTripAt24And32Bits)
{
    PictureTestDir dir;
    // Left half red, right half blue: 16 x 16 so each colour fills whole blocks.
    std::vector<uint8_t> rgb(16 * 16 * 3), rgba(16 * 16 * 4);
    // The fourth byte, 17, goes only into the 32-bit picture. The reader returns 24 bits for both
    // depths, so that byte must neither reach the file nor shift the colours.
    for (int i = 0; i < 16 * 16; ++i) {
        const bool left = (i % 16) < 8;
        const uint8_t c[4] = {(uint8_t)(left ? 200 : 0), 0, (uint8_t)(left ? 0 : 200), 17};
        std::memcpy(&rgb[3 * i], c, 3);
        std::memcpy(&rgba[4 * i], c, 4);
    }
    QV_JPEG_SAVE_OPTIONS options;
    options.nQuality = 100;
    for (int bits : {24, 32}) {
        const std::string path = dir / ("rt" + std::to_string(bits) + ".jpg");
        ASSERT_TRUE(QV_WriteJpegFile(options, 16, 16, bits, bits == 24 ? rgb.data() : rgba.data(), CQV_Path(path)));
        CQV_ImageJpg image;
        ASSERT_TRUE(image.LoadFile(CQV_Path(path)));
        EXPECT_EQ(image.GetBitsPerPixel(), 24);
        // The probes at x = 2 and x = 13 keep away from the edge at x = 8, where lossy coding can
        // mix red and blue.
        ExpectNear(image.GetPixelPtr(2, 5), 200, 0, 0, "left, " + std::to_string(bits) + " bits", 8);
        ExpectNear(image.GetPixelPtr(13, 10), 0, 0, 200, "right, " + std::to_string(bits) + " bits", 8);
    }
    // The writer takes 24 and 32 bits; 8 bits must be refused even though the pointer and path are
    // usable. A missing folder is an ordinary failure and isn't created.
    EXPECT_FALSE(QV_WriteJpegFile(options, 16, 16, 8, rgb.data(), CQV_Path(dir / "grey.jpg")));
    EXPECT_FALSE(QV_WriteJpegFile(options, 16, 16, 24, rgb.data(), CQV_Path(dir / "no/folder/x.jpg")));
}

TEST(CQV_ImageJpg, WritersRecoverFromLibraryErrors)
{
    // Fault pinned: a libjpeg error inside a writer ended the whole process.
    PictureTestDir dir;
    // The encoder's limit is 65500 pixels a side, so 70000 x 1 makes the library raise its fatal
    // error while needing only about 210 KB of pixels.
    CQV_Image tooWide;
    ASSERT_TRUE(tooWide.Create(70000, 1, 24)); // beyond libjpeg's largest dimension
    QV_JPEG_SAVE_OPTIONS options;
    const std::string path = dir / "wide.jpg";
    EXPECT_FALSE(QV_SaveImageJpg(options, tooWide, CQV_Path(path)));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path())); // no temporary left
    // Starts at 99 so that the 0 expected below can only come from the encoder, which must reset
    // the length when it fails.
    size_t length = 99;
    EXPECT_EQ(QV_EncodeImageJpg(tooWide, 80, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(CQV_ImageJpg, WriterDensity)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(8 * 8 * 3, 128);
    struct Case {
        const char* name;
        long dpi;
        int unit, density;
    };
    // In JFIF unit 0 means that the densities give only an aspect ratio, here 1:1, and unit 1
    // means dots per inch. So 72 dpi leaves the library's defaults in the header, while 300 is
    // written out.
    for (const Case& c : {Case{"72 keeps the defaults", 72, 0, 1}, Case{"300 is stored", 300, 1, 300}}) {
        QV_JPEG_SAVE_OPTIONS options;
        options.nDpiX = options.nDpiY = c.dpi;
        const std::string path = dir / "d.jpg";
        ASSERT_TRUE(QV_WriteJpegFile(options, 8, 8, 24, rgb.data(), CQV_Path(path)));
        const QV_Bytes b = ReadBytes(path);
        // JFIF APP0: unit at byte 13, X density at 14..15, Y density at 16..17.
        ASSERT_EQ(std::memcmp(b.data() + 6, "JFIF", 4), 0);
        EXPECT_EQ(b[13], c.unit) << c.name;
        // The density is stored high byte first: 300 is the bytes 1 and 44, and 1 << 8 | 44 gives
        // 300 again.
        EXPECT_EQ(b[14] << 8 | b[15], c.density) << c.name;
        EXPECT_EQ(b[16] << 8 | b[17], c.density) << c.name;
    }
}

TEST(CQV_ImageJpg, MemoryEncoderGrowsItsBuffer)
{
    CQV_Image image;
    ASSERT_TRUE(image.Create(200, 200, 24));
    // Noise hardly compresses, so the 120000 bytes of pixels give a stream long enough to outgrow
    // the first buffer. The fixed seed keeps the bytes the same from run to run.
    srand(7);
    for (uint64_t i = 0; i < image.GetByteLength(); ++i)
        image.GetPixels()[i] = (uint8_t)rand();
    size_t length = 0;
    uint8_t* bytes = QV_EncodeImageJpg(image, 80, &length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_GT(length, 16384u); // more than one step of the growing destination
    CQV_ImageJpg decoded;
    EXPECT_TRUE(decoded.LoadFromMemory(bytes, length));
    EXPECT_EQ(decoded.GetWidth(), 200u);
    // The encoder hands over an array that the caller must free with delete[].
    delete[] bytes;

    CQV_Image rgba;
    rgba.Create(4, 4, 32);
    // The memory encoder refuses 32 bits, unlike the file writer. The length still holds the size
    // of the earlier stream here, so the 0 below shows that it was reset.
    EXPECT_EQ(QV_EncodeImageJpg(rgba, 80, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(CQV_ImageJpg, AdobeCmykWithoutProfileUsesTheFormula)
{
    // libjpeg stores the samples as given; the Adobe marker says they are inverted.
    const uint8_t stored[4] = {0, 255, 255, 255};
    // Inverted, 0 means full ink and 255 none, so these samples are pure cyan: red 0, green 255,
    // blue 255. No segments are given, so there is no profile to apply.
    const QV_Bytes bytes = CmykJpeg(stored, {});
    CQV_ImageJpg image;
    ASSERT_TRUE(image.LoadFromMemory(bytes.data(), bytes.size()));
    // CMYK comes out as 32 bits, with the fourth byte set to 255, where grey and RGB files give
    // 24.
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    ExpectNear(image.GetPixelPtr(4, 4), 0, 255, 255, "cyan");
    EXPECT_EQ(image.GetPixelPtr(4, 4)[3], 255);

    CQV_ImageJpg fixture;
    ASSERT_TRUE(fixture.LoadFile(CQV_Path(PictureFixture("cmyk_adobe.jpg"))));
    ExpectNear(fixture.GetPixelPtr(3, 3), 0, 255, 255, "fixture cyan");
}

TEST(CQV_ImageJpg, EmbeddedCmykProfileIsApplied)
{
    const QV_Bytes profile = GreyCmykProfile();
    // An odd size leaves the extra byte in the second piece, because that piece runs to
    // profile.size().
    const size_t half = profile.size() / 2;
    const uint8_t noInk[4] = {255, 255, 255, 255}; // inverted: no ink at all
    const uint8_t cyan[4] = {0, 255, 255, 255};    // full cyan ink only
    // Segments arrive in the order 2, 1.
    const std::vector<std::pair<int, QV_Bytes>> markers = {
        {JPEG_APP0 + 2, IccMarker(2, 2, Split(profile, half, profile.size()))},
        {JPEG_APP0 + 2, IccMarker(1, 2, Split(profile, 0, half))}};
    // Both pictures carry the same profile and differ only in ink, so a difference between them
    // comes from the conversion.
    CQV_ImageJpg white, grey;
    const QV_Bytes whiteBytes = CmykJpeg(noInk, markers), greyBytes = CmykJpeg(cyan, markers);
    ASSERT_TRUE(white.LoadFromMemory(whiteBytes.data(), whiteBytes.size()));
    ASSERT_TRUE(grey.LoadFromMemory(greyBytes.data(), greyBytes.size()));
    ExpectNear(white.GetPixelPtr(1, 1), 255, 255, 255, "no ink", 6);
    const uint8_t* g = grey.GetPixelPtr(1, 1);
    // Through the profile cyan ink is a grey, not the formula's cyan.
    EXPECT_NEAR(g[0], g[1], 6);
    // Equal channels alone would also fit white, so the last check asks for a darker value. One
    // ink of four gives L* = 75 in the profile's table, clearly below 240, whereas the formula
    // would leave green at 255.
    EXPECT_NEAR(g[1], g[2], 6);
    EXPECT_LT(g[1], 240);
}

TEST(CQV_ImageJpg, IccSegmentsAreJoinedOrRefused)
{
    // Seven bytes are enough to test the joining but are no real profile. The colour conversion
    // can't use them, which is why even the readable cases end in the formula's cyan below.
    const QV_Bytes profile = {1, 2, 3, 4, 5, 6, 7};
    const QV_Bytes a = Split(profile, 0, 3), b = Split(profile, 3, 7);
    struct Case {
        const char* name;
        std::vector<std::pair<int, QV_Bytes>> markers;
        bool readable;
    };
    const int app2 = JPEG_APP0 + 2;
    const Case cases[] = {
        {"order 2, 1", {{app2, IccMarker(2, 2, b)}, {app2, IccMarker(1, 2, a)}}, true},
        {"one segment", {{app2, IccMarker(1, 1, profile)}}, true},
        {"sequence 1 twice", {{app2, IccMarker(1, 2, a)}, {app2, IccMarker(1, 2, b)}}, false},
        {"counts 2 and 3", {{app2, IccMarker(1, 2, a)}, {app2, IccMarker(2, 3, b)}}, false},
        {"segment missing", {{app2, IccMarker(1, 2, a)}}, false},
        {"sequence 0", {{app2, IccMarker(0, 1, a)}}, false},
        {"empty profile", {{app2, IccMarker(1, 1, {})}}, false},
        {"no marker", {}, false},
    };
    const uint8_t stored[4] = {0, 255, 255, 255};
    for (const Case& c : cases) {
        const QV_Bytes file = CmykJpeg(stored, c.markers);
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        // The standard error handler ends the process on a fatal error, so this direct use of the
        // library suits only files whose header is sound. The damage in these cases is confined to
        // the contents of APP2 segments.
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        // Must come after the decompressor is created and before the header is read: the library
        // drops APP2 segments while reading unless it was told to keep them.
        QV_SetupReadIccProfile(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
        jpeg_read_header(&cinfo, TRUE);
        uint8_t* out = nullptr;
        // A refused profile must set the length to 0, and starting from 99 makes a missing
        // assignment visible.
        unsigned int length = 99;
        EXPECT_EQ(QV_ReadIccProfile(&cinfo, &out, &length), c.readable) << c.name;
        if (c.readable)
            EXPECT_EQ(QV_Bytes(out, out + length), profile) << c.name;
        else
            EXPECT_EQ(length, 0u) << c.name;
        // The joined profile is a malloc block owned by the caller. In the refused cases out is
        // expected to be null, which free accepts.
        free(out);
        jpeg_destroy_decompress(&cinfo);
        // The picture decodes either way (an unusable profile falls back to the formula).
        CQV_ImageJpg image;
        ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size())) << c.name;
        ExpectNear(image.GetPixelPtr(0, 0), 0, 255, 255, c.name);
    }
}

// Runs python3 with PIL on a script; its standard output, or "" when it failed.
static std::string RunPil(const std::string& script, const std::string& arg)
{
    // The script is wrapped in single quotes for the shell, so scripts passed in must not contain
    // any; they use double quotes throughout. Error output is merged into the result, so a Python
    // warning would also show up in the text compared.
    const std::string cmd = "/usr/bin/python3 -c '" + script + "' '" + arg + "' 2>&1";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return "";
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    // The text counts only when the exit status is 0. A script that succeeds must therefore print
    // something, or the caller takes it for a failure.
    return pclose(pipe) == 0 ? out : "";
}

// Profiles written into APP2 markers come back equal in PIL, one marker per 65519 bytes.
TEST(CQV_ImageJpg, IccProfileMarkersAreReadByPil)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(8 * 8 * 3, 90);
    struct Case {
        unsigned length;
        int markers;
    };
    // A segment holds at most 65533 bytes after its length field, and 14 of them are the ICC
    // header, which leaves 65519. The lengths sit at the borders: 65519 still fits one marker,
    // 65520 needs two, and 131039 is 2 * 65519 + 1 and needs three.
    for (const Case& c : {Case{0, 0}, Case{100, 1}, Case{65519, 1}, Case{65520, 2}, Case{131039, 3}}) {
        SCOPED_TRACE(c.length);
        QV_Bytes profile(c.length);
        // The i / 251 term shifts the repeating pattern as it goes on, so pieces that are swapped
        // or lost change the digest.
        for (unsigned i = 0; i < c.length; ++i)
            profile[i] = (uint8_t)(i * 7 + i / 251);
        QV_JPEG_SAVE_OPTIONS options;
        options.pIccProfile = profile.data();
        options.nIccLength = c.length;
        const std::string path = dir / "icc.jpg";
        ASSERT_TRUE(QV_WriteJpegFile(options, 8, 8, 24, rgb.data(), CQV_Path(path)));
        // Markers as PIL's parser sees them, and the profile it joins (hex digest of bytes).
        const std::string out = RunPil(
            "import sys,hashlib;from PIL import Image;im=Image.open(sys.argv[1]);"
            "a=[m for m in im.applist if m[0]==\"APP2\" and m[1][:12]==b\"ICC_PROFILE\\0\"];"
            "p=im.info.get(\"icc_profile\") or b\"\";"
            "print(len(a),len(p),hashlib.sha256(p).hexdigest(),\",\".join(\"%d/%d\"%(m[1][12],m[1][13]) for m in a))",
            path);
        ASSERT_FALSE(out.empty()) << "python3-pil";
        std::string numbering;
        // Builds the list that PIL should report; for three markers it is "1/3,2/3,3/3". Numbering
        // starts at 1, and with no profile the text stays empty.
        for (int seq = 1; seq <= c.markers; ++seq)
            numbering += (seq > 1 ? "," : "") + std::to_string(seq) + "/" + std::to_string(c.markers);
        const std::string digest = RunPil("import sys,hashlib;print(hashlib.sha256(open(sys.argv[1],\"rb\").read()).hexdigest())",
                                          dir.Write("profile.bin", profile));
        // The digest is cut to its 64 hex digits to drop the newline printed after it. For length
        // 0 both sides hash no bytes, and the line ends in a space because the numbering is empty.
        EXPECT_EQ(out, std::to_string(c.markers) + " " + std::to_string(c.length) + " " + digest.substr(0, 64) + " " +
                           numbering + "\n");
    }
    // A profile needing 256 markers is refused and the picture is written without it.
    QV_Bytes huge((size_t)kQV_MaxIccMarkers * 65519 + 1, 1);
    // A profile too large to store isn't an error for the writer: the call returns true, and the
    // small file size shows that none of the profile was written.
    QV_JPEG_SAVE_OPTIONS options;
    options.pIccProfile = huge.data();
    options.nIccLength = (unsigned)huge.size();
    const std::string path = dir / "huge.jpg";
    ASSERT_TRUE(QV_WriteJpegFile(options, 8, 8, 24, rgb.data(), CQV_Path(path)));
    EXPECT_LT(ReadBytes(path).size(), 10000u);
}

// A profile PIL embedded is read back by the decoder's marker reader.
TEST(CQV_ImageJpg, IccProfileWrittenByPilIsRead)
{
    PictureTestDir dir;
    // The script prints 1 once it has saved the file, because RunPil's empty string stands for
    // failure.
    const std::string path = dir / "pil.jpg";
    // 70000 bytes: PIL splits it over two markers.
    ASSERT_FALSE(RunPil("import sys;from PIL import Image;p=bytes((i*13+5)%256 for i in range(70000));"
                        "Image.new(\"RGB\",(8,8),(10,20,30)).save(sys.argv[1],icc_profile=p);print(1)",
                        path)
                     .empty())
        << "python3-pil";
    const QV_Bytes file = ReadBytes(path);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    QV_SetupReadIccProfile(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
    jpeg_read_header(&cinfo, TRUE);
    int markers = 0;
    // The list holds only segments the library was asked to keep, and the ICC test picks the
    // profile pieces from among them; each match adds 1.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        markers += QV_IsIccMarker(m);
    EXPECT_EQ(markers, 2);
    uint8_t* out = nullptr;
    unsigned int length = 0;
    ASSERT_TRUE(QV_ReadIccProfile(&cinfo, &out, &length));
    // Stops the test on a wrong length, so the loop below compares the whole profile and nothing
    // else.
    ASSERT_EQ(length, 70000u);
    for (unsigned i = 0; i < length; ++i)
        ASSERT_EQ(out[i], (uint8_t)((i * 13 + 5) % 256)) << i;
    free(out);
    jpeg_destroy_decompress(&cinfo);
}

TEST(CQV_ImageJpg, IccMarkerTest)
{
    // The ICC header is 14 bytes: the name with its closing zero takes 12, then come the sequence
    // number and the count. The first case has no profile data after it and still counts as an ICC
    // marker.
    QV_Bytes good(14, 0), noZero(14, 0), shortData(13, 0);
    // Copied with an explicit length because the text holds a zero byte in the middle, where a
    // string function would stop.
    std::memcpy(good.data(), "ICC_PROFILE\0\1\1", 14);
    std::memcpy(noZero.data(), "ICC_PROFILEX\1\1", 14);
    std::memcpy(shortData.data(), "ICC_PROFILE\0\1", 13);
    struct Case {
        const char* name;
        int code;
        QV_Bytes* data;
        bool expected;
    } cases[] = {
        {"APP2 header only", JPEG_APP0 + 2, &good, true},
        {"no zero byte", JPEG_APP0 + 2, &noZero, false},
        {"13 bytes saved", JPEG_APP0 + 2, &shortData, false},
        {"APP1", JPEG_APP0 + 1, &good, false},
    };
    for (const Case& c : cases) {
        jpeg_marker_struct m{};
        m.marker = (UINT8)c.code;
        m.data = c.data->data();
        // The saved length and the original length are kept equal, as for a segment the library
        // kept whole. In the 13-byte case the count is what is absent, so the header is
        // incomplete.
        m.data_length = m.original_length = (unsigned)c.data->size();
        EXPECT_EQ(QV_IsIccMarker(&m), c.expected) << c.name;
    }
    EXPECT_FALSE(QV_IsIccMarker(nullptr));
}

TEST(CQV_ImageJpg, FindJpegStream)
{
    // The end marker at index 1 comes before any start and must be ignored. The stream runs from
    // index 4 through the end marker at 8 and 9, so the length is 10 - 4 = 6 and the trailing 0x22
    // is left out.
    const uint8_t bytes[] = {0x00, 0xFF, 0xD9, 0x11, 0xFF, 0xD8, 0xAA, 0xBB, 0xFF, 0xD9, 0x22};
    size_t length = 0;
    EXPECT_EQ(QV_FindJpegStream(bytes, sizeof bytes, &length), bytes + 4);
    EXPECT_EQ(length, 6u);
    // A second start before the end replaces the first: the stream begins at index 3 and has 8 - 3
    // = 5 bytes.
    const uint8_t twoStarts[] = {0xFF, 0xD8, 1, 0xFF, 0xD8, 2, 0xFF, 0xD9};
    EXPECT_EQ(QV_FindJpegStream(twoStarts, sizeof twoStarts, &length), twoStarts + 3);
    EXPECT_EQ(length, 5u);
    // A start without an end gives no stream at all.
    const uint8_t none[] = {0xFF, 0xD8, 1, 2};
    EXPECT_EQ(QV_FindJpegStream(none, sizeof none, &length), nullptr);
}

TEST(CQV_ImageJpg, BrokenStreamsFailCleanly)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(64 * 64 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (uint8_t)(i * 7);
    TestJpegOptions opts;
    opts.width = opts.height = 64;
    opts.pixels = rgb.data();
    opts.quality = 90;
    const QV_Bytes good = MakeJpeg(opts);
    auto cases = BrokenVariants(good);
    QV_Bytes garbage = good;
    // The first two bytes stay, so the data still begins like a JPEG and the failure comes from
    // the segments after them.
    for (size_t i = 2; i < 40; ++i)
        garbage[i] = 0x5A; // header destroyed
    cases.push_back({"corrupt header", garbage});
    cases.push_back({"not a JPEG", QV_Bytes(100, 0x42)});
    // The grey and CMYK rows are converted one by one, apart from the RGB ones.
    const uint8_t ink[4] = {10, 20, 30, 40};
    for (auto& c : BrokenVariants(CmykJpeg(ink, {})))
        cases.push_back({"CMYK " + c.first, c.second});
    // A header declaring 30000 rows over the data of 64, without its end marker.
    QV_Bytes tall(good.begin(), good.end() - 2);
    // Looks for the frame header: after FF C0 come two length bytes and the precision, then the
    // height at i + 5 and i + 6, high byte first. 30000 becomes 0x75 and 0x30. The loop bound
    // keeps the bytes being patched inside the buffer.
    for (size_t i = 0; i + 8 < tall.size(); ++i) {
        if (tall[i] == 0xFF && tall[i + 1] == 0xC0) {
            tall[i + 5] = 30000 >> 8;
            tall[i + 6] = 30000 & 0xFF;
            break;
        }
    }
    cases.push_back({"declared far taller than its data", tall});
    for (const auto& c : cases) {
        // Fault pinned: a cut-short memory stream was handed again from its first byte.
        CQV_ImageJpg image;
        // Gives the image something to lose: the width must still be 1 after both the memory load
        // and the file load have failed.
        image.Create(1, 1, 24);
        EXPECT_FALSE(image.LoadFromMemory(c.second.data(), c.second.size())) << c.first;
        EXPECT_FALSE(image.LoadFile(CQV_Path(dir.Write("bad.jpg", c.second)))) << c.first;
        EXPECT_EQ(image.GetWidth(), 1u) << c.first;
    }
    CQV_ImageJpg image;
    EXPECT_FALSE(image.LoadFromMemory(nullptr, 10));
    EXPECT_FALSE(image.LoadFromMemory(good.data(), 0));
    // Loaded once more so that the error code checked next belongs to this damaged header.
    EXPECT_FALSE(image.LoadFromMemory(garbage.data(), garbage.size()));
    EXPECT_NE(image.GetLastError(), 0);
    EXPECT_FALSE(image.LoadFile(CQV_Path(dir / "missing.jpg")));
}

namespace jpeg_decode_budget {

// The header's size of a JPEG written by libjpeg, changed in place.
QV_Bytes Resized(QV_Bytes bytes, unsigned width, unsigned height)
{
    // Changes only the frame header, of a baseline file (C0) or a progressive one (C2), and leaves
    // the compressed data as it was. Height comes first: 60545 is stored as 0xEC, 0x81, and a
    // width of 2131 as 0x08, 0x53. The parameter is a copy, so the caller's bytes don't change.
    for (size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            break;
        }
    }
    return bytes;
}

// Returns the highest resident memory the process has reached so far, which Linux reports in
// kilobytes. The value never falls, so the difference between two calls tells how far the peak
// rose in between.
long PeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace jpeg_decode_budget

// A few hundred bytes of a file of several scans can declare a picture whose
// coefficient buffer libjpeg zeroes whole as it starts: such a picture is refused by
// what it would allocate, in words, before anything is allocated; a picture of one
// scan, and several scans of a size within the budget, are not refused for it.
TEST(CQV_ImageJpg, PictureTooLargeInMemoryIsRefusedBeforeDecoding)
{
    using namespace jpeg_decode_budget;
    PictureTestDir dir;
    const struct {
        const char* name;
        int components;
        bool progressive;
        unsigned width, height;
        bool refused;
    } cases[] = {
        {"CMYK in several scans, 2131 x 60545", 4, true, 2131, 60545, true},
        {"RGB in several scans, 16384 x 16384", 3, true, 16384, 16384, true},
        {"CMYK in one scan, 1024 x 1024", 4, false, 1024, 1024, false},
        {"RGB in several scans, 1024 x 1024", 3, true, 1024, 1024, false},
    };
    // With several scans the coefficients of the whole picture are held at 2 bytes each: 2131 x
    // 60545 x 4 components is about 1.03 billion bytes. The pixels encoded here are only 8 x 8,
    // and the size is claimed afterwards in the header.
    for (const auto& c : cases) {
        std::vector<uint8_t> px(8 * 8 * size_t(c.components), 90);
        TestJpegOptions opts;
        opts.components = c.components;
        opts.pixels = px.data();
        opts.progressive = c.progressive;
        const QV_Bytes bytes = Resized(MakeJpeg(opts), c.width, c.height);
        // Taken after the small file is built, so the encoder's own memory isn't counted against
        // the load.
        const long before = PeakKilobytes();
        CQV_MediaImporterJpg importer;
        const bool loaded = importer.Load(CQV_Path(dir.Write("big.jpg", bytes)));
        const std::string& failure = importer.GetFailureText();
        CQV_ImageJpg image;
        if (c.refused) {
            EXPECT_FALSE(loaded) << c.name;
            EXPECT_NE(failure.find("too large to open"), std::string::npos) << c.name << ": " << failure;
            EXPECT_NE(failure.find("smaller size"), std::string::npos) << c.name << ": what to do is told";
            // Nothing of the gigabyte was touched.
            EXPECT_LT(PeakKilobytes() - before, 128 * 1024) << c.name;
            // The memory path has to apply the same limit as the importer, which reads from a
            // file.
            EXPECT_FALSE(image.LoadFromMemory(bytes.data(), bytes.size())) << c.name;
        } else {
            // The data of 8 x 8 pixels ends early: libjpeg fills the rest, whatever the
            // reader makes of that, the size was not what stopped it.
            EXPECT_EQ(failure.find("too large"), std::string::npos) << c.name << ": " << failure;
        }
    }
}

// Segments the decoder passes over are skipped in the file, across its read buffer, and
// one whose length points past the end ends the stream as from memory.
TEST(CQV_ImageJpg, FileSkipsSegmentsLikeMemory)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(16 * 16 * 3);
    // A varied pattern makes pixels differ from one another, so reading on from a wrong position
    // would show in the comparison.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (uint8_t)(i * 5);
    TestJpegOptions opts;
    opts.width = opts.height = 16;
    opts.pixels = rgb.data();
    // Unsaved application segments larger than the file source's 4 KiB buffer.
    opts.markers = {{JPEG_APP0 + 9, QV_Bytes(20000, 0x11)}, {JPEG_APP0 + 10, QV_Bytes(5000, 0x22)}};
    const QV_Bytes big = MakeJpeg(opts);
    CQV_ImageJpg fromMemory, fromFile;
    ASSERT_TRUE(fromMemory.LoadFromMemory(big.data(), big.size()));
    ASSERT_TRUE(fromFile.LoadFile(CQV_Path(dir.Write("skips.jpg", big))));
    ASSERT_EQ(fromFile.GetWidth(), 16u);
    // The byte counts must match before memcmp uses one of them for both buffers. The comparison
    // itself is exact, without tolerance, because the same stream is decoded twice.
    ASSERT_EQ(fromFile.GetByteLength(), fromMemory.GetByteLength());
    EXPECT_EQ(0, std::memcmp(fromFile.GetPixels(), fromMemory.GetPixels(), fromFile.GetByteLength()));

    struct Case {
        const char* name;
        QV_Bytes bytes;
    };
    // The first case ends right after a marker, before its length. The second claims 0xFF00 =
    // 65280 bytes with 3 left. The third stops after 9000 bytes, while the first added segment
    // alone holds 20000.
    const Case cut[] = {
        {"a segment's length cut off", {0xFF, 0xD8, 0xFF, 0xEE}},
        {"a segment running past the end", {0xFF, 0xD8, 0xFF, 0xE9, 0xFF, 0x00, 1, 2, 3}},
        {"the big file cut inside its first segment", Split(big, 0, 9000)},
        {"empty", {}},
    };
    for (const Case& c : cut) {
        CQV_ImageJpg image;
        EXPECT_FALSE(image.LoadFile(CQV_Path(dir.Write("cut.jpg", c.bytes)))) << c.name;
        EXPECT_NE(image.GetLastError(), 0) << c.name;
        // The importer opens the file just written for this case and must refuse it as well.
        CQV_MediaImporterJpg importer;
        EXPECT_FALSE(importer.Load(CQV_Path(dir / "cut.jpg"))) << c.name;
    }
}

TEST(CQV_ImageJpg, MemoryDecodesRunSideBySide)
{
    // Fault pinned: the memory decoder kept its input in one process-wide slot, so two
    // decodes at once read each other's bytes.
    std::vector<uint8_t> dark(8 * 8, 20), light(16 * 16, 230);
    TestJpegOptions a, b;
    a.components = b.components = 1;
    a.pixels = dark.data();
    b.width = b.height = 16;
    b.pixels = light.data();
    const QV_Bytes darkJpeg = MakeJpeg(a), lightJpeg = MakeJpeg(b);
    // Results are counted instead of asserted inside the threads. Each thread has its own counter,
    // which is read only after the join, so no lock is needed. Width and grey level both differ
    // between the two pictures, so input taken from the other thread would be noticed.
    auto worker = [](const QV_Bytes* bytes, unsigned long width, int level, int* failures) {
        // Many rounds make it likely that the two decodes overlap; a single one could finish
        // before the other thread starts.
        for (int i = 0; i < 200; ++i) {
            CQV_ImageJpg image;
            if (!image.LoadFromMemory(bytes->data(), bytes->size()) || image.GetWidth() != width ||
                std::abs(image.GetPixels()[0] - level) > 3)
                ++*failures;
        }
    };
    int darkFailures = 0, lightFailures = 0;
    std::thread t1(worker, &darkJpeg, 8ul, 20, &darkFailures);
    std::thread t2(worker, &lightJpeg, 16ul, 230, &lightFailures);
    t1.join();
    t2.join();
    EXPECT_EQ(darkFailures, 0);
    EXPECT_EQ(lightFailures, 0);
}

TEST(CQV_ImageJpg, QualityIsClamped)
{
    CQV_ImageJpg image;
    // The quality starts at 80, and values outside 0..100 are moved to the nearer end instead of
    // being rejected: -5 becomes 0 and 101 becomes 100.
    EXPECT_EQ(image.GetQuality(), 80);
    image.SetQuality(-5);
    EXPECT_EQ(image.GetQuality(), 0);
    image.SetQuality(101);
    EXPECT_EQ(image.GetQuality(), 100);
}

TEST(CQV_ExifReader, Resolution)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(8 * 8 * 3, 50);
    struct Case {
        const char* name;
        uint32_t num, den;
        double expected;
    };
    // Both axes get the same fraction. 7200/100 must be divided out to 72, 1/3 must give 0 and not
    // a fraction, and a zero denominator must give 0 without a division.
    const Case cases[] = {{"300/1", 300, 1, 300}, {"7200/100", 7200, 100, 72}, {"1/3", 1, 3, 0}, {"zero denominator", 5, 0, 0}};
    for (const Case& c : cases) {
        TestJpegOptions opts;
        opts.pixels = rgb.data();
        opts.markers = {{JPEG_APP0 + 1, ExifResolution(c.num, c.den, c.num, c.den)}};
        CQV_ExifReader reader;
        ASSERT_TRUE(reader.Open(CQV_Path(dir.Write("e.jpg", MakeJpeg(opts))))) << c.name;
        // Starting from -1 tells a stored 0 apart from a value that was never written, since
        // GetResolution returns true even in the cases that expect 0.
        double x = -1, y = -1;
        EXPECT_TRUE(reader.GetResolution(&x, &y)) << c.name;
        EXPECT_EQ(x, c.expected) << c.name;
        EXPECT_EQ(y, c.expected) << c.name;
        reader.Close();
        // After Close the reader must not answer from the file it held before.
        EXPECT_FALSE(reader.GetResolution(&x, &y));
    }
    TestJpegOptions plain;
    plain.pixels = rgb.data();
    CQV_ExifReader reader;
    // A JPEG without an Exif segment fails to open just as a missing file does. The orientation of
    // this same file is then read as 0, meaning none.
    EXPECT_FALSE(reader.Open(CQV_Path(dir.Write("plain.jpg", MakeJpeg(plain)))));
    EXPECT_FALSE(reader.Open(CQV_Path(dir / "missing.jpg")));
    EXPECT_EQ(reader.ReadOrientation(CQV_Path(dir / "plain.jpg")), 0);
}

TEST(CQV_ExifReader, Orientation)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(8 * 8 * 3, 50);
    struct Case {
        const char* name;
        uint16_t stored;
        int expected;
    };
    // Exif defines orientations 1 to 8, so a stored 9 is reported as 0, the same answer as for a
    // file without one.
    for (const Case& c : {Case{"rotated", 6, 6}, Case{"plain", 1, 1}, Case{"out of range", 9, 0}}) {
        TestJpegOptions opts;
        opts.pixels = rgb.data();
        opts.markers = {{JPEG_APP0 + 1, ExifOrientation(c.stored)}};
        const CQV_Path path(dir.Write("o.jpg", MakeJpeg(opts)));
        CQV_ExifReader reader;
        // ReadOrientation and DumpToConsole take the path themselves and need no Open first. The
        // dump succeeds even for the value out of range, because the Exif data is still readable.
        EXPECT_EQ(reader.ReadOrientation(path), c.expected) << c.name;
        EXPECT_TRUE(reader.DumpToConsole(path)) << c.name;
    }
    CQV_ExifReader reader;
    EXPECT_EQ(reader.ReadOrientation(CQV_Path(dir / "missing.jpg")), 0);
    EXPECT_FALSE(reader.DumpToConsole(CQV_Path(dir / "missing.jpg")));
}

