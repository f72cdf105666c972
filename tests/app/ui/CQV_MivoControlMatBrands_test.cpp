// The brand mat pictures: each painter's 12 x 12 inch mat at zoom 1 against a committed
// expected picture (ImageMagick's compare, text masked so that fonts cannot make
// machines disagree), and the measured geometry of ticks, numbers, grid, cake circles,
// arrows, origin marks, page colour and the Karto's material shade.
// MIVORA_TEST_SHOTS=<folder> writes every rendered picture there for a look.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "MatTestFixture_p.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "toolkit/graphics/CQV_FontDesc.h"

using mivora_test::MatFixture;

namespace mivo_control_mat_brands_test {

// The view at zoom 1 for a 12 x 12 inch mat: ruler band 36, border band 40, inner band 12.
constexpr long kOutline = 36, kOutlineEnd = 1292;
constexpr long kCut = 88, kCutEnd = 1240;
constexpr long kView = 1340;

// The settings these pictures depend on, fixed for the test and put back afterwards.
struct BrandSettings {
    bool grid, cake, pageColour, margins;
    double distance;
    long subdivisions;
    CQV_MivoCutter* cutter = nullptr;
    CQV_MivoCutterList* list = nullptr;
    BrandSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        grid = s.m_bShowGrid;
        cake = s.m_bShowMatCakeCircles;
        pageColour = s.m_bShowMatPageColour;
        margins = s.m_bShowMatPrintMargins;
        distance = s.m_fUserGridHdistance;
        subdivisions = long(s.m_nUserGridHsubdivisions);
        s.m_bShowGrid = s.m_bShowMatCakeCircles = s.m_bShowMatPageColour = s.m_bShowMatPrintMargins = false;
        list = Mivo_FindCutterList(0);
        if (!list)
            list = Mivo_CreateCutterList(0);
        cutter = list->m_pCurrent;
        list->m_pCurrent = nullptr;
    }
    ~BrandSettings()
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bShowGrid = grid;
        s.m_bShowMatCakeCircles = cake;
        s.m_bShowMatPageColour = pageColour;
        s.m_bShowMatPrintMargins = margins;
        s.m_fUserGridHdistance = distance;
        s.m_nUserGridHsubdivisions = decltype(s.m_nUserGridHsubdivisions)(subdivisions);
        list->m_pCurrent = cutter;
    }
    // The current cutter as the painters see it; the test keeps the object alive.
    void SetCutter(CQV_MivoCutter* c) { list->m_pCurrent = c; }
};

// One mat picture: the document's mat code and units, the mat's size and zoom.
struct MatShot {
    int code = 0;
    int units = 0;
    double zoom = 1.0;
    double width = 12.0, height = 12.0;
    bool vertical = false;
};

uint32_t PixelAt(cairo_surface_t* s, long x, long y)
{
    const uint8_t* row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
    uint32_t v = 0;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    // 0xBBGGRR, as the painters name their colours.
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

int Channel(uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); }

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(Channel(a, i) - Channel(b, i)) > tolerance)
            return false;
    return true;
}

// Renders the mat layer as the mat shows it and returns a copy of it.
cairo_surface_t* RenderMat(MatFixture& f, const MatShot& shot, const char* name)
{
    f.doc->m_MatTypeCode = shot.code;
    f.doc->m_Units = shot.units;
    f.doc->m_Orientation = shot.vertical ? 1 : 0;
    f.doc->SetMatSize(shot.width, shot.height);
    f.doc->UpdateCutArea();
    f.mat->ShowRulers(false, false);
    f.mat->SetZoom(shot.zoom);
    f.mat->SetMaterialSize(shot.vertical ? 2 : 1, shot.width, shot.height);
    f.mat->SetMatSize((shot.vertical ? 2 : 1) | 4, shot.width, shot.height);
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    cairo_surface_t* layer = f.mat->GetMatLayer().GetSurface();
    if (!layer)
        return nullptr;
    cairo_surface_flush(layer);
    const int w = cairo_image_surface_get_width(layer), h = cairo_image_surface_get_height(layer);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        cairo_surface_write_to_png(copy, (std::string(folder) + "/mat_" + name + ".png").c_str());
    return copy;
}

// The text of labels and numbers, painted over in both pictures before they are compared.
void MaskText(cairo_surface_t* s)
{
    static const long kMasks[][4] = {
        {40, 62, 1290, 76},     {40, 1253, 1290, 1266},  {50, 80, 76, 1250},     {1252, 80, 1278, 1250},
        {38, 33, 470, 61},      {860, 33, 1292, 61},     {38, 1266, 470, 1296},  {860, 1266, 1292, 1296},
    };
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 1);
    for (const auto& m : kMasks)
        cairo_rectangle(cr, double(m[0]), double(m[1]), double(m[2] - m[0]), double(m[3] - m[1]));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
}

std::string TempPng(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("mivora_brand_" + std::to_string(::getpid()) + "_" + name + ".png"))
        .string();
}

// ImageMagick's count of pixels that differ by more than 2 %, or -1 when it cannot run.
double CompareWithImageMagick(cairo_surface_t* shown, const std::string& expectedPath, const std::string& name)
{
    cairo_surface_t* expected = cairo_image_surface_create_from_png(expectedPath.c_str());
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(expected);
        return -1;
    }
    cairo_surface_t* a = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(shown),
                                                    cairo_image_surface_get_height(shown));
    cairo_t* cr = cairo_create(a);
    cairo_set_source_surface(cr, shown, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    MaskText(a);
    MaskText(expected);
    const std::string pa = TempPng(name + "_shown"), pb = TempPng(name + "_expected");
    cairo_surface_write_to_png(a, pa.c_str());
    cairo_surface_write_to_png(expected, pb.c_str());
    cairo_surface_destroy(a);
    cairo_surface_destroy(expected);
    const std::string command = "compare -metric AE -fuzz 2% '" + pa + "' '" + pb + "' null: 2>&1";
    double count = -1;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256] = {};
        if (std::fgets(buffer, sizeof(buffer), p))
            count = std::strtod(buffer, nullptr);
        ::pclose(p);
    }
    std::filesystem::remove(pa);
    std::filesystem::remove(pb);
    return count;
}

std::string ExpectedPath(const std::string& name) { return std::string(MIVORA_TEST_DATA) + "/mats/" + name + ".png"; }

struct PainterCase {
    const char* name;
    int code;
    int cutter;  // 0 none; 1, 2, 3 the Silhouette SD, CAMEO, Portrait; 4 CAMEO 3; 5 Curio
    const char* expected = nullptr;  // the picture of another case, when it must look the same
};

const PainterCase kPainters[] = {
    {"default", 0, 0},          {"black_cat", 4, 0},         {"brother", 5, 0},
    {"craftrobo", 9, 0},        {"wendo", 10, 0},            {"foison", 13, 0},
    {"gazelle", 14, 0},         {"gcc_icraft", 19, 0},       {"koala", 29, 0},
    {"mydigidi", 33, 0},        {"pazzles", 34, 0},          {"silhouette", 49, 0},
    {"silhouette_sd", 49, 1},   {"silhouette_cameo", 49, 2}, {"silhouette_portrait", 49, 3},
    {"silhouette_cameo3", 51, 4}, {"silhouette_curio", 50, 5}, {"dovrel_karto", 52, 0},
    {"dovrel_karto2", 53, 0},   {"silver_bullet", 54, 0},    {"uscutter", 58, 0},
    {"generic_graphtec", 16, 0},
    // The codes that share a picture: the Cricut and the master vinyl cutter show the
    // plain mat, and so does a code no painter knows.
    {"cricut", 8, 0, "default"},   {"master_vinyl", 31, 0, "default"}, {"unknown_code", 99, 0, "default"},
};

class BrandPicture : public ::testing::TestWithParam<PainterCase> {};

TEST_P(BrandPicture, MatchesTheExpectedPicture)
{
    const PainterCase& c = GetParam();
    BrandSettings settings;
    CQV_MivoCutter_Silhouette silhouette;
    CQV_MivoCutter_SilhouetteCameo3 cameo3;
    CQV_MivoCutter_SilhouetteCurio curio;
    if (c.cutter >= 1 && c.cutter <= 3) {
        silhouette.m_ModelIndex = c.cutter - 1;
        settings.SetCutter(&silhouette);
    } else if (c.cutter == 4) {
        settings.SetCutter(&cameo3);
    } else if (c.cutter == 5) {
        settings.SetCutter(&curio);
    }
    MatFixture f(kView, kView);
    MatShot shot;
    shot.code = c.code;
    cairo_surface_t* shown = RenderMat(f, shot, c.name);
    ASSERT_NE(shown, nullptr);
    const double differing = CompareWithImageMagick(shown, ExpectedPath(c.expected ? c.expected : c.name), c.name);
    cairo_surface_destroy(shown);
    ASSERT_GE(differing, 0) << "no expected picture or no ImageMagick compare for " << c.name;
    EXPECT_LE(differing, 20) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Painters, BrandPicture, ::testing::ValuesIn(kPainters),
                         [](const ::testing::TestParamInfo<PainterCase>& i) { return std::string(i.param.name); });

// The comparison notices a wrong painter: the Brother mat against the Black Cat picture.
TEST(BrandPictureCheck, AnotherPainterIsNoticed)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    MatShot shot;
    shot.code = 5;
    cairo_surface_t* shown = RenderMat(f, shot, "brother_as_black_cat");
    ASSERT_NE(shown, nullptr);
    const double differing = CompareWithImageMagick(shown, ExpectedPath("black_cat"), "noticed");
    cairo_surface_destroy(shown);
    EXPECT_GT(differing, 100000);
}

// Without a current document the mat layer is plain dark grey.
TEST(BrandPictureCheck, NoDocumentIsPlainDarkGrey)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    CQV_MivoDataList* list = f.workspace.GetDataList();
    list->m_pCurrentDocument = nullptr;
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    cairo_surface_t* layer = f.mat->GetMatLayer().GetSurface();
    ASSERT_NE(layer, nullptr);
    cairo_surface_flush(layer);
    for (const long at : {10L, 400L, 1000L})
        EXPECT_EQ(PixelAt(layer, at, at), 0x1E1E1Eu);
    list->m_pCurrentDocument = f.doc;
}

// The columns (or rows) along a line whose pixel is exactly the colour.
std::set<long> RunOf(cairo_surface_t* s, bool alongX, long at, long from, long to, uint32_t colour)
{
    std::set<long> found;
    for (long i = from; i < to; ++i)
        if (PixelAt(s, alongX ? i : at, alongX ? at : i) == colour)
            found.insert(i);
    return found;
}

std::set<long> Every(double start, double step, double end)
{
    std::set<long> out;
    for (long k = 1; start + double(k) * step < end; ++k)
        out.insert(long(std::floor(start + double(k) * step)));
    return out;
}

// Ticks: a quarter inch apart (24 pixels at zoom 1) on all four sides of the cut area.
TEST(BrandGeometry, InchTicksEveryQuarterInchOnEachSide)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    MatShot shot;
    shot.code = 5;  // black ticks on the Brother mat
    cairo_surface_t* s = RenderMat(f, shot, "ticks_inch");
    ASSERT_NE(s, nullptr);
    const std::set<long> expected = Every(double(kCut), 24.0, double(kCutEnd));
    EXPECT_EQ(expected.size(), 47u);
    // Top ticks from 1 pixel below the border band, bottom ones from 2 below the cut area.
    EXPECT_EQ(RunOf(s, true, 80, kCut, kCutEnd, 0x000000), expected);
    EXPECT_EQ(RunOf(s, true, kCutEnd + 5, kCut, kCutEnd, 0x000000), expected);
    EXPECT_EQ(RunOf(s, false, 80, kCut, kCutEnd, 0x000000), expected);
    EXPECT_EQ(RunOf(s, false, kCutEnd + 5, kCut, kCutEnd, 0x000000), expected);
    cairo_surface_destroy(s);
}

struct TickCase {
    const char* name;
    double zoom;
    double size;  // inches, square mat
    size_t perCentimetre;
};

// Millimetres: 5 ticks per centimetre below zoom 2, 10 from zoom 2.
TEST(BrandGeometry, MetricTicksByZoom)
{
    const TickCase cases[] = {{"zoom 1", 1.0, 12.0, 5}, {"zoom 1.5", 1.5, 6.0, 5}, {"zoom 2", 2.0, 4.0, 10}};
    for (const TickCase& c : cases) {
        BrandSettings settings;
        MatFixture f(long(c.size * 96 * c.zoom) + 300, long(c.size * 96 * c.zoom) + 300);
        MatShot shot;
        shot.code = 17;
        shot.units = 1;
        shot.zoom = c.zoom;
        shot.width = shot.height = c.size;
        cairo_surface_t* s = RenderMat(f, shot, "ticks_mm");
        ASSERT_NE(s, nullptr) << c.name;
        const long B = long(40 * c.zoom), I = long(12 * c.zoom);
        const double cut = double(36 + B + I), P = 96 * c.zoom, u = P / 2.54;
        const std::set<long> expected = Every(cut, u / double(c.perCentimetre), cut + c.size * P);
        const long row = 36 + B + 1 + 2;
        EXPECT_EQ(RunOf(s, true, row, long(cut), long(cut + c.size * P), 0x1E1E1E), expected) << c.name;
        cairo_surface_destroy(s);
    }
}

// Whether the box holds exactly the text as the mat writes it, centred, baseline at the bottom.
bool BoxShows(cairo_surface_t* s, const CQV_Rect<long>& box, const char* text, uint32_t colour, uint32_t ground,
              long size)
{
    CQV_MivoGfxContext ref;
    if (!ref.Create(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), QV_GFX_KIND_ARGB32))
        return false;
    ref.Clear(ground);
    if (text) {
        CQV_FontDesc font;
        font.SetFaceName("sans-serif");
        font.SetSize(size);
        ref.SetFont(font);
        ref.SetColor(colour);
        ref.DrawTextInRect(text, box, 1);
    }
    cairo_surface_flush(ref.GetSurface());
    for (long y = box.bottom - size - 2; y < box.bottom + 2; ++y)
        for (long x = box.left; x < box.right; ++x)
            if (PixelAt(s, x, y) != PixelAt(ref.GetSurface(), x, y))
                return false;
    return true;
}

struct NumberCase {
    const char* name;
    int units;
    const char* format;
    int step;
    long count;
};

// The numbers along the mat: 1 to 11 on every side of a 12-inch mat, and 10, 20, 30 ...
// a centimetre apart in millimetres; none at the mat's far edges.
TEST(BrandGeometry, NumbersAlongEachSide)
{
    const NumberCase cases[] = {{"inches", 0, "%d", 1, 11}, {"millimetres", 1, "%d", 10, 30}};
    for (const NumberCase& c : cases) {
        BrandSettings settings;
        MatFixture f(kView, kView);
        MatShot shot;
        shot.code = 17;  // the generic mat without a feed arrow over the left numbers
        shot.units = c.units;
        cairo_surface_t* s = RenderMat(f, shot, c.name);
        ASSERT_NE(s, nullptr);
        const double u = c.units == 0 ? 96.0 : 96.0 / 2.54;
        constexpr uint32_t ink = 0x000000, ground = 0x646464;
        const long sideTop = kOutline + 40, sideBottom = kOutlineEnd - 40, innerLeft = sideTop, innerRight = sideBottom;
        for (long k = 1; k <= c.count + 1; ++k) {
            char text[16];
            std::snprintf(text, sizeof(text), c.format, int(k * c.step));
            const char* want = k <= c.count ? text : nullptr;
            const double start = double(kCut) + (double(k) - 0.5) * u;
            const CQV_Rect<long> top(long(start), sideTop - 12, long(start + u), sideTop - 2);
            const long bt = sideBottom - 26;
            const CQV_Rect<long> bottom(long(start), bt, long(start + u), bt + 37);
            if (start + u < kOutlineEnd) {
                EXPECT_TRUE(BoxShows(s, top, want, ink, ground, 10)) << c.name << " top " << k;
                EXPECT_TRUE(BoxShows(s, bottom, want, ink, ground, 10)) << c.name << " bottom " << k;
            }
            const long y = long(double(kCut) + double(k) * u - 5);
            if (y + 12 < kOutlineEnd) {
                EXPECT_TRUE(BoxShows(s, CQV_Rect<long>(innerLeft - 1 - 20, y, innerLeft - 1, y + 10), want, ink,
                                     ground, 10))
                    << c.name << " left " << k;
                EXPECT_TRUE(BoxShows(s, CQV_Rect<long>(innerRight + 1, y, innerRight + 21, y + 10), want, ink,
                                     ground, 10))
                    << c.name << " right " << k;
            }
        }
        cairo_surface_destroy(s);
    }
}

struct GridCase {
    const char* name;
    double zoom;
    long subdivisions;
};

// The grid: major lines every 96 x zoom pixels, with 4 subdivisions three minor lines
// between each pair, with none only the major lines.
TEST(BrandGeometry, GridLinesByDistanceAndSubdivisions)
{
    const GridCase cases[] = {{"zoom 1, 4", 1.0, 4}, {"zoom 0.5, 4", 0.5, 4}, {"zoom 1, 0", 1.0, 0}};
    for (const GridCase& c : cases) {
        BrandSettings settings;
        CQV_MivoAppSettings& app = Mivo_GetAppSettings();
        app.m_bShowGrid = true;
        app.m_fUserGridHdistance = 1.0;
        app.m_nUserGridHsubdivisions = decltype(app.m_nUserGridHsubdivisions)(c.subdivisions);
        MatFixture f(kView, kView);
        MatShot shot;
        shot.zoom = c.zoom;
        cairo_surface_t* s = RenderMat(f, shot, "grid");
        ASSERT_NE(s, nullptr);
        const double P = 96 * c.zoom;
        const long cut = 36 + long(40 * c.zoom) + long(12 * c.zoom), end = cut + long(12 * P);
        std::set<long> major, minor;
        for (long k = 1; k < 12; ++k)
            major.insert(cut + long(k * P));
        if (c.subdivisions > 0)
            for (long k = 1; k < 12 * c.subdivisions; ++k)
                if (k % c.subdivisions != 0)
                    minor.insert(cut + long(std::floor(double(k) * P / double(c.subdivisions))));
        const long row = cut + long(P / 8) + 1, column = row;
        EXPECT_EQ(RunOf(s, true, row, cut + 2, end - 2, 0xC5A272), major) << c.name;
        EXPECT_EQ(RunOf(s, true, row, cut + 2, end - 2, 0xEADAC3), minor) << c.name;
        EXPECT_EQ(RunOf(s, false, column, cut + 2, end - 2, 0xC5A272), major) << c.name;
        EXPECT_EQ(RunOf(s, false, column, cut + 2, end - 2, 0xEADAC3), minor) << c.name;
        cairo_surface_destroy(s);
    }
}

// A grid spacing far below a pixel (a mistyped distance) paints no lines over the cut
// area instead of millions of them; the frame of major lines along its edges stays.
TEST(BrandGeometry, GridFinerThanAPixelIsLeftOut)
{
    BrandSettings settings;
    CQV_MivoAppSettings& app = Mivo_GetAppSettings();
    app.m_bShowGrid = true;
    app.m_fUserGridHdistance = 1e-9;
    app.m_nUserGridHsubdivisions = 1000000;
    MatFixture f(kView, kView);
    cairo_surface_t* s = RenderMat(f, MatShot{}, "grid_too_fine");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(RunOf(s, true, 600, kCut + 2, kCutEnd - 2, 0xFFFFFF).size() == size_t(kCutEnd - kCut - 4));
    EXPECT_EQ(PixelAt(s, kCut, 600), 0xC5A272u);
    cairo_surface_destroy(s);
}

// The cake circles on a 12 x 24 inch mat: whole inches 1 to 6, half inches 1.5 to 5.5.
TEST(BrandGeometry, CakeCirclesOnATallMat)
{
    BrandSettings settings;
    Mivo_GetAppSettings().m_bShowMatCakeCircles = true;
    MatFixture f(700, 1300);
    MatShot shot;
    shot.zoom = 0.5;
    shot.width = 12;
    shot.height = 24;
    cairo_surface_t* s = RenderMat(f, shot, "cake");
    ASSERT_NE(s, nullptr);
    const long top = 36 + 20 + 6, bottom = top + 24 * 48;
    const double cy = (double(top) + double(bottom)) / 2;
    const long x = (top + top + 12 * 48) / 2 + 3;  // just off the centre column
    // Runs of tinted pixels down the column, with the darkest red channel of each.
    std::vector<std::pair<double, int>> runs;
    long start = -1;
    int darkest = 255;
    for (long y = top + 2; y < bottom - 2; ++y) {
        const uint32_t p = PixelAt(s, x, y);
        if (p != 0xFFFFFF) {
            if (start < 0)
                start = y, darkest = 255;
            darkest = std::min(darkest, Channel(p, 0));
        } else if (start >= 0) {
            runs.emplace_back((double(start) + double(y)) / 2 - cy, darkest);
            start = -1;
        }
    }
    std::vector<double> whole, half;
    for (const auto& [offset, red] : runs)
        (red < 210 ? whole : half).push_back(std::fabs(offset) / 48.0);
    std::multiset<long> wholeInches, halfInches;
    for (double r : whole)
        wholeInches.insert(std::lround(r));
    for (double r : half)
        halfInches.insert(std::lround(r * 2));
    EXPECT_EQ(wholeInches, (std::multiset<long>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
    EXPECT_EQ(halfInches, (std::multiset<long>{3, 3, 5, 5, 7, 7, 9, 9, 11, 11}));
    cairo_surface_destroy(s);
}

// The feed arrow's middle in the left band and in the top band.
constexpr long kLeftArrowX = 52, kLeftArrowY = 664, kTopArrowX = 664, kTopArrowY = 54;

TEST(BrandGeometry, GccMatHasNoFeedArrow)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    MatShot shot;
    shot.code = 16;
    cairo_surface_t* with = RenderMat(f, shot, "generic_arrow");
    shot.code = 17;
    cairo_surface_t* without = RenderMat(f, shot, "gcc_no_arrow");
    ASSERT_TRUE(with && without);
    EXPECT_EQ(PixelAt(with, kLeftArrowX, kLeftArrowY), 0x1E1E1Eu);
    EXPECT_EQ(PixelAt(without, kLeftArrowX, kLeftArrowY), 0x646464u);
    cairo_surface_destroy(with);
    cairo_surface_destroy(without);
}

// Without a cutter the generic mat marks corner 3 (top right when horizontal); the GCC
// laser mat always corner 0 (bottom left).
TEST(BrandGeometry, GccLaserOriginInCornerZero)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    MatShot shot;
    shot.code = 15;
    cairo_surface_t* generic = RenderMat(f, shot, "generic_origin");
    shot.code = 18;
    cairo_surface_t* laser = RenderMat(f, shot, "gcc_laser_origin");
    ASSERT_TRUE(generic && laser);
    const long inTopRight[2] = {kCutEnd - 4, kCut + 4}, inBottomLeft[2] = {kCut + 4, kCutEnd - 4};
    EXPECT_EQ(PixelAt(generic, inTopRight[0], inTopRight[1]), 0x000000u);
    EXPECT_EQ(PixelAt(generic, inBottomLeft[0], inBottomLeft[1]), 0xFBF6F3u);
    EXPECT_EQ(PixelAt(laser, inTopRight[0], inTopRight[1]), 0xFBF6F3u);
    EXPECT_EQ(PixelAt(laser, inBottomLeft[0], inBottomLeft[1]), 0x000000u);
    cairo_surface_destroy(generic);
    cairo_surface_destroy(laser);
}

TEST(BrandGeometry, VerticalDocumentPutsTheArrowInTheTopBand)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    MatShot shot;
    cairo_surface_t* horizontal = RenderMat(f, shot, "default_horizontal");
    shot.vertical = true;
    cairo_surface_t* vertical = RenderMat(f, shot, "default_vertical");
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(PixelAt(horizontal, kLeftArrowX, kLeftArrowY), 0xC5A272u);
    EXPECT_EQ(PixelAt(horizontal, kTopArrowX, kTopArrowY), 0xEADAC3u);
    EXPECT_EQ(PixelAt(vertical, kLeftArrowX, kLeftArrowY), 0xEADAC3u);
    EXPECT_EQ(PixelAt(vertical, kTopArrowX, kTopArrowY), 0xC5A272u);
    // The tip points up: the band is tinted nearer the base, plain mat above the tip.
    EXPECT_EQ(PixelAt(vertical, kTopArrowX, 42), 0xEADAC3u);
    cairo_surface_destroy(horizontal);
    cairo_surface_destroy(vertical);
}

TEST(BrandGeometry, PageColourFillsTheCutArea)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    f.page->SetColor(CQV_Color(0x3377CCu));
    MatShot shot;
    cairo_surface_t* off = RenderMat(f, shot, "page_colour_off");
    Mivo_GetAppSettings().m_bShowMatPageColour = true;
    cairo_surface_t* on = RenderMat(f, shot, "page_colour_on");
    ASSERT_TRUE(off && on);
    EXPECT_EQ(PixelAt(off, 600, 600), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(on, 600, 600), 0x3377CCu);
    EXPECT_EQ(PixelAt(on, kCut + 1, kCut + 1), 0x3377CCu);
    EXPECT_EQ(PixelAt(on, kCut - 6, 600), 0xEADAC3u);  // the inner band keeps the mat's colour
    cairo_surface_destroy(off);
    cairo_surface_destroy(on);
}

// A 10 x 11 inch material on the 12 x 12 Karto mat: the strip 2 inches wide on the right
// and 1 inch high on top are shaded, and a black frame stands on the bottom left.
TEST(BrandGeometry, KartoShadesTheUncoveredMat)
{
    BrandSettings settings;
    MatFixture f(kView, kView);
    MatShot shot;
    shot.code = 52;
    cairo_surface_t* full = RenderMat(f, shot, "karto_full");
    f.mat->SetMaterialSize(1 | 4, 10.0, 11.0);
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    cairo_surface_t* layer = f.mat->GetMatLayer().GetSurface();
    ASSERT_TRUE(full && layer);
    cairo_surface_flush(layer);
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        cairo_surface_write_to_png(layer, (std::string(folder) + "/mat_karto_shade.png").c_str());
    constexpr uint32_t cut = 0xF1F5F2;
    // Half of the grey 0x666666 over the cut area's colour.
    const uint32_t shaded = 0xABADAC;
    const long P = 96;
    EXPECT_EQ(PixelAt(full, kCut + 5 * P, kCut + P / 2), cut);
    EXPECT_TRUE(Near(PixelAt(layer, kCut + 5 * P, kCut + P / 2), shaded, 2));      // top strip
    EXPECT_TRUE(Near(PixelAt(layer, kCutEnd - P, kCut + 6 * P), shaded, 2));       // right strip
    EXPECT_TRUE(Near(PixelAt(layer, kCutEnd - P, kCut + P / 2), shaded, 2));       // their corner, once
    EXPECT_EQ(PixelAt(layer, kCut + 5 * P, kCut + 6 * P), cut);                    // on the material
    EXPECT_EQ(PixelAt(layer, kCut, kCut + 6 * P), 0x000000u);                      // frame, left
    EXPECT_EQ(PixelAt(layer, kCut + 10 * P - 1, kCut + 6 * P), 0x000000u);         // frame, right
    EXPECT_EQ(PixelAt(layer, kCut + 5 * P, kCut + P), 0x000000u);                  // frame, top
    EXPECT_EQ(PixelAt(layer, kCut + 10 * P + 5, kCut + 6 * P), PixelAt(layer, kCutEnd - P, kCut + 6 * P));
    cairo_surface_destroy(full);
}

} // namespace mivo_control_mat_brands_test
