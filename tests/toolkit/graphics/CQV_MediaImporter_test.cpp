/*
 * Feeds picture files to the importers and checks the pixels, resolution and failure state that
 * come out. The files are made by test helpers, by the program's own writers, by libtiff or by a
 * Python script, or are stored fixtures. Load must succeed before a picture can be asked for;
 * GetImage and CopyPixels then deliver a region or the whole, and DetachImage gives the picture
 * away. A failed Load must leave no pixels behind, even in an importer that held a good picture
 * before. Importers are reused between files in several tests, so state left over from an earlier
 * file would show.
 */
#include "toolkit/graphics/CQV_MediaImporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <tiffio.h>

#include "PictureTestUtil_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/CQV_ImageTiff.h"

namespace {

// Makes a flat grey JPEG, whose value 120 survives lossy coding closely enough to be checked with
// a small tolerance. The density unit follows JFIF: 0 means aspect ratio only, 1 dots per inch, 2
// dots per centimetre. The options point into the local pixel vector, which is fine because
// MakeJpeg returns finished bytes before the vector goes away. Extra markers are pairs of marker
// code and content, used here for EXIF.
QV_Bytes PlainJpeg(int width, int height, int densityUnit, int density, bool jfif = true,
                   std::vector<std::pair<int, QV_Bytes>> markers = {})
{
    std::vector<uint8_t> rgb((size_t)width * height * 3, 120);
    TestJpegOptions opts;
    opts.width = width;
    opts.height = height;
    opts.pixels = rgb.data();
    opts.quality = 50;
    opts.densityUnit = densityUnit;
    opts.densityX = opts.densityY = density;
    opts.jfif = jfif;
    opts.markers = std::move(markers);
    return MakeJpeg(opts);
}

// Sets what GetResolution says (its return value and two outputs) beside the resolution carried by
// the picture from GetImage, so that a difference between the two paths shows.
struct Resolution {
    bool reported;
    long x, y;
    unsigned long imageX, imageY;
};

Resolution ResolutionOf(CQV_MediaImporter& importer)
{
    // The outputs start at -1, so an importer that leaves them unwritten cannot be mistaken for
    // one that reports the default 72.
    Resolution r{false, -1, -1, 0, 0};
    r.reported = importer.GetResolution(&r.x, &r.y);
    CQV_Image image;
    // This must be EXPECT and not ASSERT: a GoogleTest ASSERT returns without a value, which does
    // not compile in a function that returns a Resolution.
    EXPECT_TRUE(importer.GetImage(0, &image, nullptr, 24));
    r.imageX = image.GetDpiX();
    r.imageY = image.GetDpiY();
    return r;
}

} // namespace

TEST(CQV_MediaImporter, JpegResolution)
{
    PictureTestDir dir;
    struct Case {
        const char* name;
        QV_Bytes file;
        Resolution expected;
    };
    // Without a usable density the call returns false yet still writes 72. EXIF 7200/100 is also
    // 72, so there only the flag tells a stated resolution from the default. In the EXIF 300/1
    // case the JFIF header holds just an aspect ratio, so EXIF decides. For the centimetre file,
    // 118 * 2.54 = 299.72, rounded to 300.
    const std::vector<Case> cases = {
        {"JFIF 150 dpi", PlainJpeg(16, 16, 1, 150), {true, 150, 150, 150, 150}},
        {"wide picture is 300 dpi whatever the file says", PlainJpeg(2400, 8, 1, 72), {true, 300, 300, 300, 300}},
        {"no density, no EXIF", PlainJpeg(16, 16, -1, 0, false), {false, 72, 72, 72, 72}},
        {"JFIF aspect ratio only", PlainJpeg(16, 16, 0, 1), {false, 72, 72, 72, 72}},
        {"EXIF 7200/100", PlainJpeg(16, 16, -1, 0, false, {{JPEG_APP0 + 1, ExifResolution(7200, 100, 7200, 100)}}),
         {true, 72, 72, 72, 72}},
        {"EXIF 300/1", PlainJpeg(16, 16, 0, 1, true, {{JPEG_APP0 + 1, ExifResolution(300, 1, 300, 1)}}),
         {true, 300, 300, 300, 300}},
        // Fault pinned: dots per centimetre were taken as dots per inch.
        {"JFIF 118 dots per cm", ReadBytes(PictureFixture("dpcm.jpg")), {true, 300, 300, 300, 300}},
    };
    for (const Case& c : cases) {
        CQV_MediaImporterJpg importer;
        ASSERT_TRUE(importer.Load(CQV_Path(dir.Write("r.jpg", c.file)))) << c.name;
        const Resolution r = ResolutionOf(importer);
        EXPECT_EQ(r.reported, c.expected.reported) << c.name;
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_EQ(r.imageX, c.expected.imageX) << c.name;
        EXPECT_EQ(r.imageY, c.expected.imageY) << c.name;
    }
}

TEST(CQV_MediaImporter, JpegPixelsAndDetach)
{
    CQV_MediaImporterJpg importer;
    ASSERT_TRUE(importer.Load(CQV_Path(PictureFixture("cmyk_adobe.jpg"))));
    EXPECT_EQ(importer.m_nBitsPerPixel, 24);
    CQV_Image image;
    // Asking for 32 bits adds an alpha byte of 255 but does not set the alpha flag, because the
    // file itself has no transparency.
    ASSERT_TRUE(importer.GetImage(0, &image, nullptr, 32));
    EXPECT_FALSE(image.HasAlpha());
    const uint8_t* p = image.GetPixelPtr(5, 5);
    // The CMYK file has to come out as RGB cyan, about (0, 255, 255). The tolerance of 3 allows
    // for JPEG loss.
    EXPECT_NEAR(p[0], 0, 3);
    EXPECT_NEAR(p[1], 255, 3);
    EXPECT_NEAR(p[2], 255, 3);
    EXPECT_EQ(p[3], 255);
    CQV_Image detached;
    // The 32-bit request above has no effect on this result: the detached picture still has 24
    // bits. Once it is given away, a second detach fails.
    ASSERT_TRUE(importer.DetachImage(&detached));
    EXPECT_EQ(detached.GetWidth(), 16u);
    EXPECT_EQ(detached.GetBitsPerPixel(), 24);
    EXPECT_FALSE(importer.DetachImage(&detached));
    EXPECT_TRUE(importer.CanImport(CQV_Path(PictureFixture("dpcm.jpg"))));
    EXPECT_FALSE(importer.CanImport(CQV_Path(PictureFixture("small.gif"))));
}

TEST(CQV_MediaImporter, PngKeyColourAlphaAndDensity)
{
    PictureTestDir dir;
    // RGB with a bKGD of (10, 20, 30): that pixel becomes transparent.
    const uint8_t rgb[6] = {10, 20, 30, 200, 100, 50};
    TestPngOptions keyed;
    keyed.pixels = rgb;
    // The background colour equals the first pixel exactly, so that pixel gets alpha 0 and the
    // other 255. The importer has to hold 32 bits to express this, although the file is plain RGB.
    keyed.background = true;
    keyed.bg[0] = 10;
    keyed.bg[1] = 20;
    keyed.bg[2] = 30;
    keyed.phys = true;
    keyed.physX = keyed.physY = 2835;
    CQV_MediaImporterPng importer;
    ASSERT_TRUE(importer.Load(CQV_Path(dir.Write("k.png", MakePng(keyed)))));
    EXPECT_EQ(importer.m_nBitsPerPixel, 32);
    CQV_Image image;
    ASSERT_TRUE(importer.GetImage(0, &image, nullptr, 32));
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetPixels()[3], 0);
    EXPECT_EQ(image.GetPixels()[7], 255);
    EXPECT_EQ(image.GetDpiX(), 72u); // 2835 per metre = 72.509 per inch, truncated
    long x = 0, y = 0;
    EXPECT_TRUE(importer.GetResolution(&x, &y));
    EXPECT_EQ(x, 72);

    // RGBA: alpha 0 shows white.
    const uint8_t rgba[8] = {1, 2, 3, 0, 4, 5, 6, 128};
    TestPngOptions alpha;
    alpha.colorType = PNG_COLOR_TYPE_RGBA;
    alpha.pixels = rgba;
    alpha.phys = true;
    alpha.physX = 11811; // 300 dpi
    alpha.physY = 11811;
    ASSERT_TRUE(importer.Load(CQV_Path(dir.Write("a.png", MakePng(alpha)))));
    CQV_Image withAlpha;
    ASSERT_TRUE(importer.GetImage(0, &withAlpha, nullptr, 32));
    // Only the fully transparent pixel loses its colour to white, and its alpha stays 0. The
    // half-transparent one keeps 4, 5, 6 unchanged, so the colours are not multiplied by alpha.
    const uint8_t white[8] = {255, 255, 255, 0, 4, 5, 6, 128};
    EXPECT_EQ(QV_Bytes(withAlpha.GetPixels(), withAlpha.GetPixels() + 8), QV_Bytes(white, white + 8));
    // 11811 * 0.0254 = 299.9994 dots per inch. Adding a half before cutting gives 300; cutting
    // alone would give 299.
    EXPECT_EQ(withAlpha.GetDpiX(), 300u);

    // Plain RGB without bKGD stays 24-bit.
    TestPngOptions plain;
    plain.pixels = rgb;
    ASSERT_TRUE(importer.Load(CQV_Path(dir.Write("p.png", MakePng(plain)))));
    // The same colour bytes as in the first file give 24 bits here, since it is the bKGD chunk
    // that brings in the alpha channel.
    EXPECT_EQ(importer.m_nBitsPerPixel, 24);
    EXPECT_TRUE(importer.CanImport(CQV_Path(dir / "p.png")));
    EXPECT_FALSE(importer.CanImport(CQV_Path(PictureFixture("small.gif"))));
}

// Regression: a TIFF cut short in its strips imported as a picture with black rows.
TEST(CQV_MediaImporter, TiffCutShortInItsStripsFails)
{
    PictureTestDir dir;
    const QV_Bytes whole = MakeStripsFirstTiff(8, 16, 2, 200);
    CQV_MediaImporterTiff importer;
    // The complete file has to load, or the failure of the shortened one would prove nothing about
    // the missing 64 bytes.
    EXPECT_TRUE(importer.Load(CQV_Path(dir.Write("whole.tiff", whole))));
    CQV_MediaImporterTiff cutImporter;
    EXPECT_FALSE(cutImporter.Load(CQV_Path(dir.Write("cut.tiff", QV_Bytes(whole.begin(), whole.end() - 64)))));
}

TEST(CQV_MediaImporter, TiffResolutionUnits)
{
    PictureTestDir dir;
    const uint8_t rgb[3] = {1, 2, 3};
    const std::string inch = dir / "inch.tiff";
    ASSERT_TRUE(QV_WriteTiffFile(1, 1, 24, 300, rgb, CQV_Path(inch)));
    CQV_MediaImporterTiff importer;
    ASSERT_TRUE(importer.Load(CQV_Path(inch)));
    // The file was written with 24 bits, but the TIFF importer holds its pixels at 32.
    EXPECT_EQ(importer.m_nBitsPerPixel, 32);
    long x = 0, y = 0;
    EXPECT_TRUE(importer.GetResolution(&x, &y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300);
    CQV_Image image;
    ASSERT_TRUE(importer.GetImage(0, &image, nullptr, 24));
    EXPECT_EQ(image.GetPixels()[2], 3);
    EXPECT_EQ(image.GetDpiX(), 300u); // the picture takes the file's resolution

    const std::string cm = dir / "cm.tiff";
    // QV_WriteTiffFile takes one resolution figure, which reads back as dots per inch, so a file
    // measured in centimetres is written through libtiff directly.
    TIFF* tif = TIFFOpen(cm.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 1);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    // TIFFSetField takes variable arguments, so the compiler does not convert them: the resolution
    // must be passed as a floating-point value, and a plain 100 would be misread.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 100.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 100.0f);
    uint8_t row[3] = {1, 2, 3};
    TIFFWriteScanline(tif, row, 0, 0);
    // Closing writes the TIFF directory, so the file is complete only after this call and must not
    // be loaded earlier.
    TIFFClose(tif);
    ASSERT_TRUE(importer.Load(CQV_Path(cm)));
    // Pixels per centimetre were taken as no resolution (72 dpi): 100 a centimetre is 254 dpi.
    x = y = -1;
    EXPECT_TRUE(importer.GetResolution(&x, &y));
    // 100 pixels per centimetre * 2.54 = 254 per inch.
    EXPECT_EQ(x, 254);
    EXPECT_EQ(y, 254);
    EXPECT_TRUE(importer.CanImport(CQV_Path(cm)));
}

TEST(CQV_MediaImporter, BmpAndGifImporters)
{
    PictureTestDir dir;
    const uint8_t rgb[4 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::string bmp = dir / "p.bmp";
    // BMP pads each row to a multiple of four bytes, so these 6-byte rows take 8 in the file. The
    // comparison below shows that writing and reading give back the tightly packed rows in the
    // same order.
    ASSERT_TRUE(QV_WriteBmpFile(2, 2, 24, rgb, CQV_Path(bmp)));
    CQV_MediaImporterBmp bmpImporter;
    ASSERT_TRUE(bmpImporter.Load(CQV_Path(bmp)));
    CQV_Image image;
    ASSERT_TRUE(bmpImporter.GetImage(0, &image, nullptr, 24));
    EXPECT_EQ(QV_Bytes(image.GetPixels(), image.GetPixels() + 12), QV_Bytes(rgb, rgb + 12));
    // Every file is claimed; a non-BMP then fails to load.
    const std::string tif = dir / "p.tif";
    ASSERT_TRUE(QV_WriteTiffFile(2, 2, 24, 72, rgb, CQV_Path(tif)));
    EXPECT_TRUE(bmpImporter.CanImport(CQV_Path(tif)));
    EXPECT_FALSE(bmpImporter.Load(CQV_Path(tif)));
    // The importer held the BMP's pixels before this failed load, so the null pointer shows that
    // the old picture was dropped.
    EXPECT_EQ(bmpImporter.m_pPixels, nullptr);

    CQV_MediaImporterGif gifImporter;
    EXPECT_TRUE(gifImporter.CanImport(CQV_Path(PictureFixture("small.gif"))));
    EXPECT_FALSE(gifImporter.CanImport(CQV_Path(bmp)));
    ASSERT_TRUE(gifImporter.Load(CQV_Path(PictureFixture("small.gif"))));
    long w = 0, h = 0;
    gifImporter.GetSize(&w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    QV_MEDIA_INFO info;
    ASSERT_TRUE(gifImporter.GetInfo(&info));
    EXPECT_STREQ(info.szFormat, "GIF");
    EXPECT_EQ(info.nBitsPerPixel, 24);
    EXPECT_TRUE(gifImporter.IsOpaque());
    // CreateInstance returns a new importer that the caller owns. It takes over no file from the
    // one it was called on: GetInfo fails, and time 5000 maps to frame 0.
    std::unique_ptr<CQV_MediaImporter> fresh(gifImporter.CreateInstance());
    EXPECT_FALSE(fresh->GetInfo(&info));
    EXPECT_EQ(fresh->GetDuration(), 0u);
    EXPECT_EQ(fresh->GetPosition(), 0u);
    EXPECT_EQ(fresh->TimeToFrame(5000), 0);
}

// Fault pinned: a whole picture at 32 bits was converted into a second full-size buffer.
// The importer now hands its own buffer over (widened in place); the pixels must be the
// same as a converted copy, and the importer must still answer every later request.
TEST(CQV_MediaImporter, WholePictureTakesTheBufferAndTheImporterStillAnswers)
{
    PictureTestDir dir;
    const int w = 7, h = 5;
    std::vector<uint8_t> rgb(w * h * 3), rgba(w * h * 4);
    // Neighbouring bytes differ by 37 modulo 256, so a pixel or channel moved during widening in
    // place changes the comparison.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(i * 37 + 11);
    // Every fourth byte is alpha, running from 255 - 3 = 252 down to 255 - 139 = 116. None is 0,
    // so the rule that turns transparent pixels white does not touch this picture.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 - i : i * 53 + 7);
    TestPngOptions plain;
    plain.width = w;
    plain.height = h;
    plain.pixels = rgb.data();
    // The copy takes over width and height, so only the colour type and the pixels need to be set.
    TestPngOptions alpha = plain;
    alpha.colorType = PNG_COLOR_TYPE_RGBA;
    alpha.pixels = rgba.data();
    TestJpegOptions jpeg;
    jpeg.width = w;
    jpeg.height = h;
    jpeg.pixels = rgb.data();
    struct Case {
        const char* name;
        std::unique_ptr<CQV_MediaImporter> importer;
        std::string file;
        long depth;
    };
    Case cases[] = {
        {"plain PNG at 32 bits", std::make_unique<CQV_MediaImporterPng>(), dir.Write("p.png", MakePng(plain)), 32},
        {"plain PNG at 24 bits", std::make_unique<CQV_MediaImporterPng>(), dir.Write("q.png", MakePng(plain)), 24},
        {"PNG with alpha at 32 bits", std::make_unique<CQV_MediaImporterPng>(), dir.Write("a.png", MakePng(alpha)), 32},
        {"JPEG at 32 bits", std::make_unique<CQV_MediaImporterJpg>(), dir.Write("j.jpg", MakeJpeg(jpeg)), 32},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MediaImporter& importer = *c.importer;
        ASSERT_TRUE(importer.Load(CQV_Path(c.file)));
        // A converted copy first: a region one pixel short of the whole picture, and the
        // whole picture's last column on its own.
        const CQV_Rect<long> most{0, 0, w - 1, h}, lastColumn{w - 1, 0, w, h};
        CQV_Image left, right, whole, again;
        ASSERT_TRUE(importer.GetImage(0, &left, &most, c.depth));
        ASSERT_TRUE(importer.GetImage(0, &right, &lastColumn, c.depth));
        // This must come after the two region requests: it may take the importer's own buffer, and
        // the regions are the converted copies it is measured against.
        ASSERT_TRUE(importer.GetImage(0, &whole, nullptr, c.depth));
        ASSERT_EQ(whole.GetBitsPerPixel(), c.depth);
        // At 24 bits three bytes are compared for each pixel and at 32 bits four, so alpha is
        // checked where it exists.
        const size_t bytes = static_cast<size_t>(c.depth / 8);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The left region holds columns 0 to 5. Column 6 is the only column of the right
                // region, hence x = 0 there.
                const uint8_t* expected = x < w - 1 ? left.GetPixelPtr(x, y) : right.GetPixelPtr(0, y);
                EXPECT_EQ(QV_Bytes(whole.GetPixelPtr(x, y), whole.GetPixelPtr(x, y) + bytes),
                          QV_Bytes(expected, expected + bytes))
                    << x << "," << y;
            }
        }
        // The importer decodes again when asked after the hand-over.
        QV_MEDIA_INFO info;
        EXPECT_TRUE(importer.GetInfo(&info));
        EXPECT_EQ(info.nWidth, w);
        // The second whole picture must equal the first byte for byte, so giving the buffer away
        // may not change what a later request gets.
        ASSERT_TRUE(importer.GetImage(0, &again, nullptr, c.depth));
        EXPECT_EQ(QV_Bytes(again.GetPixels(), again.GetPixels() + w * h * bytes),
                  QV_Bytes(whole.GetPixels(), whole.GetPixels() + w * h * bytes));
    }
}

TEST(CQV_MediaImporter, Regions)
{
    CQV_MediaImporterJpg importer;
    PictureTestDir dir;
    ASSERT_TRUE(importer.Load(CQV_Path(dir.Write("r.jpg", PlainJpeg(40, 30, 1, 96)))));
    CQV_Image image;
    // Right and bottom are exclusive: 30 - 10 = 20 columns and 25 - 20 = 5 rows.
    const CQV_Rect<long> rc{10, 20, 30, 25};
    ASSERT_TRUE(importer.GetImage(0, &image, &rc, 32));
    EXPECT_EQ(image.GetWidth(), 20u);
    EXPECT_EQ(image.GetHeight(), 5u);
    std::vector<uint8_t> buffer(20 * 5 * 3, 0);
    // CopyPixels reports success as 0, unlike the calls around it, which return true. The buffer
    // has exactly 20 * 5 * 3 = 300 bytes, so rows must be written without padding.
    EXPECT_EQ(importer.CopyPixels(0, buffer.data(), &rc, 24), 0);
    EXPECT_NEAR(buffer[0], 120, 3);
    // A rectangle reaching outside the picture is refused.
    const CQV_Rect<long> outside{30, 20, 50, 25};
    EXPECT_FALSE(importer.GetImage(0, &image, &outside, 24));
    EXPECT_FALSE(importer.GetImage(0, &image, nullptr, 16));
}

TEST(CQV_MediaImporter, BrokenFilesFailEveryImporter)
{
    PictureTestDir dir;
    std::vector<uint8_t> rgb(32 * 32 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (uint8_t)(i * 13);
    const std::string bmp = dir / "g.bmp", tiff = dir / "g.tiff";
    ASSERT_TRUE(QV_WriteBmpFile(32, 32, 24, rgb.data(), CQV_Path(bmp)));
    ASSERT_TRUE(QV_WriteTiffFile(32, 32, 24, 72, rgb.data(), CQV_Path(tiff)));
    TestJpegOptions jpeg;
    jpeg.width = jpeg.height = 32;
    jpeg.pixels = rgb.data();
    TestPngOptions png;
    png.width = png.height = 32;
    png.pixels = rgb.data();
    struct Case {
        const char* name;
        std::unique_ptr<CQV_MediaImporter> importer;
        QV_Bytes good;
    };
    // Each importer is paired with its own format and called directly, so the file names used
    // below need no extension.
    Case cases[] = {
        {"BMP", std::make_unique<CQV_MediaImporterBmp>(), ReadBytes(bmp)},
        {"GIF", std::make_unique<CQV_MediaImporterGif>(), ReadBytes(PictureFixture("noise.gif"))},
        {"JPEG", std::make_unique<CQV_MediaImporterJpg>(), MakeJpeg(jpeg)},
        {"PNG", std::make_unique<CQV_MediaImporterPng>(), MakePng(png)},
        {"TIFF", std::make_unique<CQV_MediaImporterTiff>(), ReadBytes(tiff)},
    };
    for (Case& c : cases) {
        // The good file is loaded first, so the importer holds a real picture when the broken ones
        // arrive. Pixels that outlived a failed load would then be seen by the pointer check or by
        // GetImage.
        ASSERT_TRUE(c.importer->Load(CQV_Path(dir.Write("good", c.good)))) << c.name;
        // Each variant is a pair: a description for the failure message and the damaged bytes.
        for (const auto& v : BrokenVariants(c.good)) {
            EXPECT_FALSE(c.importer->Load(CQV_Path(dir.Write("bad", v.second)))) << c.name << ", " << v.first;
            EXPECT_EQ(c.importer->m_pPixels, nullptr) << c.name << ", " << v.first;
            CQV_Image image;
            EXPECT_FALSE(c.importer->GetImage(0, &image, nullptr, 24)) << c.name;
        }
        EXPECT_FALSE(c.importer->Load(CQV_Path(dir / "missing"))) << c.name;
    }
}

// Every picture reader names why it refuses a file, as the BMP reader does: files PIL
// wrote, cut short or of a variant no reader here takes (a hierarchical JPEG, a TIFF
// compression libtiff does not know), a checksum broken. PIL refuses each as well.
TEST(CQV_MediaImporter, EveryReaderNamesWhyItRefusesAFile)
{
    PictureTestDir dir;
    const std::string script = std::string(MivoraTestPath("tests/toolkit/graphics")) + "/picture_failures.py";
    // The script gets the test directory as its argument and prints one line per file: the name
    // and 1 if PIL refused it. The quotes keep paths with spaces in one piece. popen succeeds even
    // if Python cannot be started, so that failure shows only in the exit status from pclose.
    std::FILE* pipe = popen(("/usr/bin/python3 '" + script + "' '" + (dir / ".") + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, int> refusedByPil;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        char name[128];
        int refused = 0;
        // The width 127 leaves room for the terminating null in the 128-byte name. A line without
        // both a name and a number is skipped.
        if (std::sscanf(line, "%127s %d", name, &refused) == 2)
            refusedByPil[name] = refused;
    }
    // pclose waits for the script to end, so its files are complete before any is loaded. The
    // output has been read to its end by then, so the script cannot hang on a full pipe.
    ASSERT_EQ(pclose(pipe), 0) << "picture_failures.py (python3-pil)";
    struct Case {
        const char* file;
        const char* reason;  // words the failure text holds
    };
    const Case cases[] = {
        {"cut.png", "cut short"},
        {"checksum.png", "checksum"},
        {"cut.jpg", "cut short"},
        {"hierarchical.jpg", "kind of JPEG this program does not read"},
        {"cut.tif", "cut short"},
        {"unknown_compression.tif", "TIFF compression 40000"},
        {"cut.gif", "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The entry is checked first because the lookup below would otherwise add a missing name
        // with the value 0 and blame PIL for a file that the script did not report.
        ASSERT_EQ(refusedByPil.count(c.file), 1u);
        EXPECT_EQ(refusedByPil[c.file], 1) << "PIL reads it";
        const CQV_Path path((dir / c.file).c_str());
        // The reader is looked up from the file itself, so a damaged file must still be recognised
        // as its format; otherwise there would be no importer to name the reason.
        std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(path);
        ASSERT_NE(importer, nullptr) << "no reader takes it";
        EXPECT_FALSE(importer->Load(path));
        // The reason only has to occur somewhere in the text, so the wording around it may change.
        // On failure the whole text is printed.
        EXPECT_NE(importer->GetFailureText().find(c.reason), std::string::npos) << importer->GetFailureText();
    }
}
