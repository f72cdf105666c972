// Pictures imported as their cut line: pictures written by PIL, traced by the
// shipped tracer, and the traced outline's bounds compared with the ink that PIL
// measures in the same picture.
#include "app/files/machine/CQV_MivoObjectImporterPngCut.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/app/document/Hp2xxPicture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

// What PIL measured of one picture: the non-white box in pixels, right and
// bottom exclusive, and the resolution.
struct PictureInk {
    double left = 0, top = 0, right = 0, bottom = 0;
    double dpi = 72;
};

// Runs the picture script once for the whole suite; the tests share its folder and the ink
// measured for each picture, and only read them.
class PngCutImporterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tracer must be in place before any test imports a picture.
        Mivo_InstallPngCutTracer();
        s_pPictures = new mivora_test::TempDir;
        int status = 0;
        std::istringstream lines(mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                                             "/tests/app/ui/pngcut/make_pictures.py' '" +
                                                             s_pPictures->path + "'",
                                                         &status));
        ASSERT_EQ(status, 0);
        std::string name;
        double w = 0, h = 0;
        PictureInk ink;
        // Each record is a name and seven numbers. The picture's width and height are read only to
        // reach the resolution behind them and are not kept. The loop ends at the first record
        // that cannot be read in full.
        while (lines >> name >> ink.left >> ink.top >> ink.right >> ink.bottom >> w >> h >> ink.dpi)
            s_Ink[name] = ink;
    }
    static void TearDownTestSuite()
    {
        delete s_pPictures;
        s_pPictures = nullptr;
    }
    static CQV_Path Picture(const std::string& name) { return CQV_Path(s_pPictures->File(name)); }

    static mivora_test::TempDir* s_pPictures;
    // Looked up with [], so a name the script did not print gives an all-zero box at 72 dpi rather
    // than an error.
    static std::map<std::string, PictureInk> s_Ink;
};

mivora_test::TempDir* PngCutImporterTest::s_pPictures = nullptr;
std::map<std::string, PictureInk> PngCutImporterTest::s_Ink;

// The object's bounds in the picture's pixels, from the picture's top left.
void ExpectBoundsOnInk(CQV_MivoObject& object, const PictureInk& ink, const char* name)
{
    // Position and size are in inches, so the resolution turns them into pixels: at 96 dpi an edge
    // at 2.5 inches is pixel 240. Each edge may be off by one pixel.
    double x = 0, y = 0, w = 0, h = 0;
    object.GetPosition(&x, &y);
    object.GetSize(&w, &h);
    EXPECT_NEAR(x * ink.dpi, ink.left, 1.0) << name;
    EXPECT_NEAR(y * ink.dpi, ink.top, 1.0) << name;
    EXPECT_NEAR((x + w) * ink.dpi, ink.right, 1.0) << name;
    EXPECT_NEAR((y + h) * ink.dpi, ink.bottom, 1.0) << name;
}

} // namespace

TEST_F(PngCutImporterTest, APictureWithoutInkGivesNothing)
{
    // Counted before the import, since a picture that is opened and then found empty must not
    // leave an entry in the shared image map.
    const size_t pictures = Mivo_GetImageFileMap().size();
    CQV_MivoObjectImporterPngCut importer;
    EXPECT_EQ(importer.ImportFile(Picture("blank.png"), 0), nullptr);
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kEmpty);
    EXPECT_EQ(Mivo_GetImageFileMap().size(), pictures);
    // A second importer, so that the failure it reports can only come from the missing file.
    CQV_MivoObjectImporterPngCut missing;
    EXPECT_EQ(missing.ImportFile(Picture("none.png"), 0), nullptr);
    EXPECT_EQ(missing.GetReport().GetFailure(), QV_ImportFailure::kCannotOpen);
}

TEST_F(PngCutImporterTest, ThePlainCutIsTheTracedGroupFilledBlack)
{
    // Loaded directly just for its name, which the cut line must carry as well.
    CQV_MivoObjectImage plain;
    ASSERT_TRUE(plain.LoadFromFile(Picture("shapes.png"), nullptr));
    CQV_MivoObjectImporterPngCut importer;
    std::unique_ptr<CQV_MivoObject> cut(importer.ImportFile(Picture("shapes.png"), 8));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->m_FillType, 1);
    EXPECT_EQ(cut->m_StrokeType, 1);
    CQV_Color fill, stroke;
    cut->GetFillColor(fill);
    cut->GetStrokeColor(stroke);
    // Only the low 24 bits hold the colour; the mask drops whatever is above them.
    EXPECT_EQ(fill.GetPackedRgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(stroke.GetPackedRgb() & 0xFFFFFF, 0u);
    EXPECT_STREQ(cut->m_Name.GetString(), plain.m_Name.GetString());
    // The trace may put its outlines in the object's own path list or in children, so either is
    // enough.
    EXPECT_GE(cut->m_PathList.GetSubPathCount() + int64_t(cut->m_Children.size()), 1);
}

TEST_F(PngCutImporterTest, PrintAndCutHoldsThePictureThenItsOutline)
{
    CQV_MivoObjectImporterPngCut importer;
    // The added 0x1000 bit asks for the pair; with 8 alone the importer gives just the cut line.
    std::unique_ptr<CQV_MivoObject> pair(importer.ImportFile(Picture("shapes.png"), 8 | 0x1000));
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->m_Children.size(), 2u);
    CQV_MivoObject* print = pair->m_Children[0];
    CQV_MivoObject* cut = pair->m_Children[1];
    EXPECT_NE(dynamic_cast<CQV_MivoObjectImage*>(print), nullptr);
    EXPECT_STREQ(print->m_Name.GetString(), "Print");
    EXPECT_STREQ(cut->m_Name.GetString(), "Cut");
    // Within the pair the cut line has neither fill nor stroke type set, while the plain cut has 1
    // for both.
    EXPECT_EQ(cut->m_FillType, 0);
    EXPECT_EQ(cut->m_StrokeType, 0);
    double x = 0, y = 0, w = 0, h = 0;
    print->GetPosition(&x, &y);
    print->GetSize(&w, &h);
    EXPECT_NEAR(x, 0.0, 1e-9);
    // The picture is 240 by 160 pixels at 96 per inch, so 2.5 inches wide and about 1.667 high.
    EXPECT_NEAR(w, 240.0 / 96, 1e-6);
    EXPECT_NEAR(h, 160.0 / 96, 1e-6);
    ExpectBoundsOnInk(*cut, s_Ink["shapes.png"], "shapes.png");
}

// The outline lies on the ink of the picture, whatever its resolution, and a
// transparent ground is no ink.
TEST_F(PngCutImporterTest, TheOutlineLiesOnTheInkWithinAPixel)
{
    for (const char* name : {"shapes.png", "shapes192.png", "clear.png"}) {
        CQV_MivoObjectImporterPngCut importer;
        std::unique_ptr<CQV_MivoObject> cut(importer.ImportFile(Picture(name), 8));
        ASSERT_NE(cut, nullptr) << name;
        ExpectBoundsOnInk(*cut, s_Ink[name], name);
    }
}

namespace {

// The picture's ink as cairo reads the PNG file, laid over white: dark where the
// grey level is below the middle.
mivora_test::InkPicture InkOfPng(const std::string& path)
{
    mivora_test::InkPicture ink;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // A file that cairo cannot read leaves the result as constructed; the caller checks the width
    // before using it.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        ink.w = cairo_image_surface_get_width(surface);
        ink.h = cairo_image_surface_get_height(surface);
        // Rows are stepped by the stride, in bytes, because cairo may pad them beyond the width.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        ink.ink.resize(size_t(ink.w) * ink.h);
        for (int y = 0; y < ink.h; ++y)
            for (int x = 0; x < ink.w; ++x) {
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                // Premultiplied: laid over white, a clear ground is white.
                const unsigned clear = 255 - (p >> 24);
                // The weights add up to 1000, so the division brings the grey back to 0 to 255.
                const int grey = ((((p >> 16) & 255) + clear) * 299 + (((p >> 8) & 255) + clear) * 587 +
                                  ((p & 255) + clear) * 114) / 1000;
                ink.ink[size_t(y) * ink.w + x] = grey < 128;
            }
    }
    cairo_surface_destroy(surface);
    return ink;
}

// The cut line filled by cairo at the picture's pixels, from its outlines on the
// page (1/96 inch).
mivora_test::InkPicture InkOfCutLine(const CQV_MivoObject& cut, int w, int h, double dpi)
{
    std::vector<TestOutline> outlines;
    CollectOutlines(cut, outlines);
    // An A8 surface holds one byte of coverage per pixel and starts out clear; the context's
    // default opaque source then writes the coverage itself.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(surface);
    // With the even-odd rule an outline inside another one is a hole, whichever way its points
    // run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const TestOutline& o : outlines) {
        for (size_t i = 0; i < o.points.size(); ++i) {
            // From 1/96 inch to pixels: at 192 dpi a coordinate of 48 becomes pixel 96.
            const double px = o.points[i].first / 96.0 * dpi;
            const double py = o.points[i].second / 96.0 * dpi;
            i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
        }
        cairo_close_path(cr);
    }
    // One fill for all outlines together; filled one by one, an inner outline would be painted
    // over instead of cut out.
    cairo_fill(cr);
    // Cairo asks for a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    mivora_test::InkPicture ink;
    ink.w = w;
    ink.h = h;
    ink.ink.resize(size_t(w) * h);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A pixel counts as ink when the shape covers about half of it or more, 128 out of 255.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            ink.ink[size_t(row) * w + col] = data[row * stride + col] >= 128;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ink;
}

} // namespace

// Drawn back, the cut line covers the picture's ink and nothing more, to a pixel.
TEST_F(PngCutImporterTest, TheCutLineDrawnBackIsThePicturesInk)
{
    for (const char* name : {"shapes.png", "clear.png"}) {
        CQV_MivoObjectImporterPngCut importer;
        std::unique_ptr<CQV_MivoObject> cut(importer.ImportFile(Picture(name), 8));
        ASSERT_NE(cut, nullptr) << name;
        const mivora_test::InkPicture picture = InkOfPng(s_pPictures->File(name));
        ASSERT_GT(picture.w, 0) << name;
        // Drawn at the picture's own size, so that both ink arrays have the same length and match
        // index by index below.
        const mivora_test::InkPicture drawn = InkOfCutLine(*cut, picture.w, picture.h, s_Ink[name].dpi);
        // Checked both ways: the first finds ink the cut line misses, the second finds cut line
        // where there is no ink.
        EXPECT_GE(mivora_test::InkCovered(picture, drawn, 1), 0.999) << name;
        EXPECT_GE(mivora_test::InkCovered(drawn, picture, 1), 0.999) << name;
        // A stricter count, pixel against pixel. With 10000 inked pixels fewer than 500 may
        // differ. With no ink at all the limit is 0 and the test fails, so an empty picture cannot
        // pass.
        size_t differ = 0, inked = 0;
        for (size_t i = 0; i < picture.ink.size(); ++i) {
            differ += picture.ink[i] != drawn.ink[i];
            inked += picture.ink[i];
        }
        EXPECT_LT(double(differ), 0.05 * double(inked)) << name;
    }
}
