#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "app/files/postscript/CQV_PostscriptVM_Path.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

// Named so that the helpers of the test files of this folder never meet.
namespace ps_importer_test {
namespace {

constexpr double kScale = 96.0 / 72.0;

std::string Fixture(const std::string& name)
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/eps/" + name;
}

std::unique_ptr<CQV_MivoObject> Import(const std::string& path, CQV_MivoObjectImporterPs* pImporter = nullptr)
{
    CQV_MivoObjectImporterPs local;
    CQV_MivoObjectImporterPs& importer = pImporter ? *pImporter : local;
    return std::unique_ptr<CQV_MivoObject>(importer.ImportFile(CQV_Path(path.c_str()), 0));
}

std::string WriteFile(const mivora_test::TempDir& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir.path + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Eps(const std::string& body)
{
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 200\n%%EndComments\n" + body + "\n%%EOF\n";
}

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

// The ink extents that Ghostscript's bbox device measures.
bool GhostscriptInk(const std::string& path, Box& out)
{
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + path + "' 2>&1";
    std::FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return false;
    char line[256];
    bool bFound = false;
    while (std::fgets(line, sizeof line, pPipe)) {
        if (std::sscanf(line, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &out.llx, &out.lly, &out.urx, &out.ury) == 4)
            bFound = true;
    }
    return pclose(pPipe) == 0 && bFound;
}

// The file's own integer bounding box, which frames Ghostscript's EPS rendering.
bool FileBoundingBox(const std::string& path, Box& out)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (std::sscanf(line.c_str(), "%%%%BoundingBox: %lf %lf %lf %lf", &out.llx, &out.lly, &out.urx, &out.ury) == 4)
            return true;
    }
    return false;
}

void Extents(CQV_MivoObject* pGroup, double& left, double& right, double& top, double& bottom)
{
    pGroup->GetExtents(&left, &right, &top, &bottom);
}

// Renders the imported fills back into PostScript page pixels at 72 dpi, framed by
// the file's bounding box; pInk gives the page position of the drawing's left edge.
std::vector<uint8_t> RenderImported(CQV_MivoObject* pGroup, const Box& frame, double fInkLeft, int& width, int& height)
{
    width = static_cast<int>(frame.urx - frame.llx);
    height = static_cast<int>(frame.ury - frame.lly);
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(pSurface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    double left, right, top, bottom;
    Extents(pGroup, left, right, top, bottom);
    auto toPage = [&](const CQV_MivoPoint* p, double& x, double& y) {
        x = p->x / kScale + fInkLeft - frame.llx;
        y = frame.ury - (top + bottom - p->y) / kScale;
    };
    for (CQV_MivoObject* pShape : pGroup->m_Children) {
        int32_t nFill = 0;
        pShape->GetFillType(nFill);
        if (nFill != 1)
            continue;
        for (CQV_MivoSubPath* pSub : pShape->m_PathList.SubPaths()) {
            const auto& pts = pSub->m_Points;
            double x, y, x2, y2, x3, y3;
            for (size_t i = 0; i < pts.size();) {
                if (i == 0 || !pts[i]->IsControlPoint()) {
                    toPage(pts[i], x, y);
                    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
                    ++i;
                } else if (i + 2 < pts.size()) {
                    toPage(pts[i], x, y);
                    toPage(pts[i + 1], x2, y2);
                    toPage(pts[i + 2], x3, y3);
                    cairo_curve_to(cr, x, y, x2, y2, x3, y3);
                    i += 3;
                } else {
                    break;
                }
            }
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    cairo_surface_flush(pSurface);
    std::vector<uint8_t> ink(static_cast<size_t>(width) * height);
    const unsigned char* pData = cairo_image_surface_get_data(pSurface);
    const int stride = cairo_image_surface_get_stride(pSurface);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            ink[static_cast<size_t>(row) * width + col] = pData[row * stride + col] > 127;
    cairo_destroy(cr);
    cairo_surface_destroy(pSurface);
    return ink;
}

// Ghostscript's rendering of the file at 72 dpi, as ink (non-white) pixels.
bool RenderGhostscript(const std::string& path, const mivora_test::TempDir& dir, int width, int height,
                       std::vector<uint8_t>& ink)
{
    const std::string png = dir.path + "/gs.png";
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pnggray -r72 -dEPSCrop "
                                "-dGraphicsAlphaBits=1 -sOutputFile='" +
                                png + "' '" + path + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    cairo_surface_t* pSurface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(pSurface) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(pSurface) != width ||
        cairo_image_surface_get_height(pSurface) != height) {
        cairo_surface_destroy(pSurface);
        return false;
    }
    const unsigned char* pData = cairo_image_surface_get_data(pSurface);
    const int stride = cairo_image_surface_get_stride(pSurface);
    ink.assign(static_cast<size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            uint32_t pixel;
            std::memcpy(&pixel, pData + row * stride + col * 4, 4);
            ink[static_cast<size_t>(row) * width + col] = (pixel & 0xFF) < 250;
        }
    }
    cairo_surface_destroy(pSurface);
    return true;
}

// Files written by hand and by cairo from SVG: the imported drawing has the size of
// the ink Ghostscript measures, and renders the same pixels as Ghostscript.
void ExpectLikeGhostscript(const char* file, size_t nShapes)
{
    const std::string path = Fixture(file);
    std::unique_ptr<CQV_MivoObject> group = Import(path);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_Children.size(), nShapes);
    Box ink, frame;
    ASSERT_TRUE(GhostscriptInk(path, ink));
    ASSERT_TRUE(FileBoundingBox(path, frame));
    double left, right, top, bottom;
    Extents(group.get(), left, right, top, bottom);
    EXPECT_NEAR(left, 0.0, 1e-6);
    EXPECT_NEAR((right - left) / kScale, ink.urx - ink.llx, 0.5);
    EXPECT_NEAR((bottom - top) / kScale, ink.ury - ink.lly, 0.5);

    int width = 0, height = 0;
    const std::vector<uint8_t> ours = RenderImported(group.get(), frame, ink.llx, width, height);
    mivora_test::TempDir dir;
    std::vector<uint8_t> theirs;
    ASSERT_TRUE(RenderGhostscript(path, dir, width, height, theirs));
    // A pixel differs when no pixel of Ghostscript's within one pixel agrees:
    // edges may round either way, a misplaced shape may not.
    size_t nInk = 0, nDiffer = 0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const size_t i = static_cast<size_t>(row) * width + col;
            nInk += theirs[i];
            bool bAgrees = false;
            for (int dy = -1; dy <= 1 && !bAgrees; ++dy)
                for (int dx = -1; dx <= 1 && !bAgrees; ++dx) {
                    const int r = row + dy, k = col + dx;
                    // Beyond the page edge lies blank paper.
                    const uint8_t nTheirs = r >= 0 && r < height && k >= 0 && k < width
                                                ? theirs[static_cast<size_t>(r) * width + k]
                                                : 0;
                    bAgrees = nTheirs == ours[i];
                }
            nDiffer += !bAgrees;
        }
    }
    ASSERT_GT(nInk, 100u);
    EXPECT_LT(static_cast<double>(nDiffer), 0.005 * static_cast<double>(nInk)) << nDiffer << " of " << nInk;
}

} // namespace

TEST(CQV_MivoObjectImporterPs, HandWrittenSquareMatchesGhostscript)
{
    ExpectLikeGhostscript("hand_square.eps", 1);
}

TEST(CQV_MivoObjectImporterPs, HandWrittenTransformsMatchGhostscript)
{
    ExpectLikeGhostscript("hand_transforms.eps", 4);
}

TEST(CQV_MivoObjectImporterPs, CairoShapesMatchGhostscript)
{
    ExpectLikeGhostscript("cairo_shapes.eps", 4);
}

TEST(CQV_MivoObjectImporterPs, CairoCurvesMatchGhostscript)
{
    ExpectLikeGhostscript("cairo_curves.eps", 3);
}

TEST(CQV_MivoObjectImporterPs, SquareBecomesOneShape)
{
    std::unique_ptr<CQV_MivoObject> group = Import(Fixture("hand_square.eps"));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->m_Children.size(), 1u);
    CQV_MivoObject* pShape = group->m_Children[0];
    double left, right, top, bottom;
    pShape->GetExtents(&left, &right, &top, &bottom);
    EXPECT_NEAR(left, 0.0, 1e-9);
    EXPECT_NEAR(right - left, 40.0 * kScale, 1e-9);
    EXPECT_NEAR(bottom - top, 40.0 * kScale, 1e-9);
    int32_t nFill = 0, nStroke = 0;
    pShape->GetFillType(nFill);
    pShape->GetStrokeType(nStroke);
    EXPECT_EQ(nFill, 1);
    EXPECT_EQ(nStroke, 0);
    CQV_Color color;
    pShape->GetFillColor(color);
    EXPECT_EQ(color.GetPackedRgb() & 0xFFFFFF, CQV_Color(0xFF007FFFu).GetPackedRgb() & 0xFFFFFF);
}

TEST(CQV_MivoObjectImporterPs, ColourPacking)
{
    struct Case {
        const char* name;
        double r, g, b;
        uint32_t packed;
    };
    const Case cases[] = {
        {"half green truncates", 1.0, 0.5, 0.0, 0xFF007FFFu},
        {"above one clamps", 1.5, 0.0, 0.0, 0xFF0000FFu},
        {"below zero clamps", -0.2, 0.0, 1.0, 0xFFFF0000u},
        {"not a number is zero", std::nan(""), 0.0, 0.0, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoObjectImporterPs importer;
        importer.SetColor(c.r, c.g, c.b);
        EXPECT_EQ(importer.m_nColor, c.packed);
    }
}

TEST(CQV_MivoObjectImporterPs, IllustratorCompoundPathsAndColours)
{
    std::unique_ptr<CQV_MivoObject> group = Import(Fixture("ai_compound.ai"));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->m_Children.size(), 3u);
    EXPECT_EQ(group->m_Children[0]->GetSubPathCount(), 2);
    EXPECT_EQ(group->m_Children[1]->GetSubPathCount(), 1);
    CQV_Color color;
    group->m_Children[0]->GetFillColor(color);
    EXPECT_EQ(color.GetPackedRgb() & 0xFFFFFF, CQV_Color(0xFFCCCCCCu).GetPackedRgb() & 0xFFFFFF);
    double left, right, top, bottom;
    group->GetExtents(&left, &right, &top, &bottom);
    EXPECT_NEAR((right - left) / kScale, 180.0, 1e-6);
    EXPECT_NEAR((bottom - top) / kScale, 110.0, 1e-6);
}

TEST(CQV_MivoObjectImporterPs, CompoundOfThreeMembersIsOneShape)
{
    mivora_test::TempDir dir;
    const std::string body = "*u 0 0 m 10 0 l 10 10 l f 20 0 m 30 0 l 30 10 l f 40 0 m 50 0 l 50 10 l f *U "
                             "60 0 m 70 0 l 70 10 l f 80 0 m 90 0 l 90 10 l f";
    std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "c.eps", Eps(body)));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->m_Children.size(), 3u);
    EXPECT_EQ(group->m_Children[0]->GetSubPathCount(), 3);
}

TEST(CQV_MivoObjectImporterPs, SubPathsCloseWhereTheirEndsMeet)
{
    struct Case {
        const char* name;
        const char* body;
        bool bClosed;
        int64_t nPoints;
    };
    const Case cases[] = {
        {"square back to its start", "0 0 moveto 10 0 lineto 10 10 lineto 0 10 lineto 0 0 lineto fill", true, 5},
        {"open polyline", "0 0 moveto 100 0 lineto 100 100 lineto stroke", false, 3},
        {"polyline with closepath", "0 0 moveto 100 0 lineto 100 100 lineto closepath stroke", true, 4},
        {"curve cut short", "", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> group;
        if (*c.body) {
            mivora_test::TempDir dir;
            group = Import(WriteFile(dir, "p.eps", Eps(c.body)));
        } else {
            // One control point and an end point only: the segment and what follows go.
            CQV_MivoObjectImporterPs importer;
            group.reset(new CQV_MivoObjectGroup);
            importer.m_pGroup = group.get();
            CQV_PostscriptVM_Path path;
            path.MoveTo(0, 0);
            path.LineTo(10, 0);
            path.m_OpenSubPath->m_Points.push_back({20, 5, true});
            path.m_OpenSubPath->m_Points.push_back({30, 0, false});
            importer.StrokePath(&path);
            EXPECT_EQ(path.GetSubPathCount(), 0);
        }
        ASSERT_TRUE(group);
        ASSERT_EQ(group->m_Children.size(), 1u);
        CQV_MivoSubPath* pSub = group->m_Children[0]->m_PathList.GetSubPath(0);
        ASSERT_TRUE(pSub);
        EXPECT_EQ(pSub->IsClosed(), c.bClosed);
        EXPECT_EQ(static_cast<int64_t>(pSub->m_Points.size()), c.nPoints);
    }
}

// A stroke comes in with the width, caps, joins and dashes it was painted with,
// lengths in document units (4/3 per point) through the matrix's scale (strokes
// came in as hairlines, and the design shrank by their half-widths).
TEST(CQV_MivoObjectImporterPs, StrokesKeepTheirLineParameters)
{
    struct Case {
        const char* name;
        const char* body;
        double fWidth;
        int32_t nCap, nJoin;
        std::vector<double> dashes;
        double fPhase;
    };
    const double k = 96.0 / 72.0;
    const Case cases[] = {
        {"default", "0 0 moveto 10 0 lineto stroke", 1 * k, 0, 0, {}, 0},
        {"3 points, round caps, dashed", "3 setlinewidth 1 setlinecap [9 6] 3 setdash 0 0 moveto 90 0 lineto stroke",
         3 * k, 1, 0, {9 * k, 6 * k}, 3 * k},
        {"square caps, round joins", "2 setlinecap 1 setlinejoin 0 0 moveto 10 0 lineto 10 10 lineto stroke", 1 * k, 2,
         1, {}, 0},
        {"scaled matrix", "2 2 scale 1.5 setlinewidth [4 2 1] 0 setdash 0 0 moveto 10 0 lineto stroke", 3 * k, 0, 0,
         {8 * k, 4 * k, 2 * k, 8 * k, 4 * k, 2 * k}, 0},
        // The thinnest line a device draws: a shape's own default width (a width of 0
        // is no width a shape takes).
        {"thinnest line", "0 setlinewidth 0 0 moveto 10 0 lineto stroke", 1, 0, 0, {}, 0},
        {"restored by grestore", "gsave 5 setlinewidth [1 1] 0 setdash grestore 0 0 moveto 10 0 lineto stroke", 1 * k,
         0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "s.eps", Eps(c.body)));
        ASSERT_TRUE(group);
        ASSERT_EQ(group->m_Children.size(), 1u);
        CQV_MivoObject* pShape = group->m_Children[0];
        double fWidth = -1;
        int32_t nCap = -1, nJoin = -1;
        pShape->GetStrokeWidth(fWidth);
        pShape->GetStrokeCap(nCap);
        pShape->GetStrokeJoin(nJoin);
        EXPECT_NEAR(fWidth, c.fWidth, 1e-9);
        EXPECT_EQ(nCap, c.nCap);
        EXPECT_EQ(nJoin, c.nJoin);
        const CQV_MivoStroke* pStyle = pShape->GetLineStyle();
        const int64_t nCount = pStyle ? pStyle->m_Count : 0;
        ASSERT_EQ(nCount, static_cast<int64_t>(c.dashes.size()));
        for (size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_NEAR(pStyle->m_Lengths[i], c.dashes[i], 1e-9) << "length " << i;
        if (pStyle)
            EXPECT_NEAR(pStyle->m_Phase, c.fPhase, 1e-9);
    }
}

// What is painted comes in as it shows inside the clips around it (clips were not
// applied: a rectclip over a page-sized fill brought the whole page in).
TEST(CQV_MivoObjectImporterPs, ClipsCutWhatIsPainted)
{
    struct Case {
        const char* name;
        const char* body;
        size_t nShapes;
        double fWidth, fHeight;  // points, of the group
        bool bClosed;            // the first shape's first sub-path
    };
    const Case cases[] = {
        {"rectclip over a larger fill", "10 10 50 30 rectclip 0 0 200 200 rectfill", 1, 50, 30, true},
        {"outside the clip", "gsave 0 0 10 10 rectclip 100 100 20 20 rectfill grestore 0 0 5 5 rectfill", 1, 5, 5,
         true},
        {"inside the clip", "0 0 100 100 rectclip 10 10 20 20 rectfill", 1, 20, 20, true},
        {"initclip", "0 0 10 10 rectclip initclip 0 0 40 20 rectfill", 1, 40, 20, true},
        {"grestore ends the clip", "gsave 0 0 10 10 rectclip grestore 0 0 40 20 rectfill", 1, 40, 20, true},
        {"clip then fill", "0 0 moveto 30 0 lineto 0 30 lineto closepath clip fill", 1, 30, 30, true},
        {"round clip", "newpath 50 50 20 0 360 arc clip newpath 0 0 200 200 rectfill", 1, 40, 40, true},
        {"eoclip keeps the hole out", "newpath 0 0 moveto 40 0 lineto 40 40 lineto 0 40 lineto closepath "
                                      "10 10 moveto 30 10 lineto 30 30 lineto 10 30 lineto closepath eoclip newpath "
                                      "20 0 20 40 rectfill",
         1, 20, 40, true},
        {"a stroke as what shows of it", "0 0 20 20 rectclip newpath -10 10 moveto 30 10 lineto stroke", 1, 20, 0,
         false},
        {"nothing shows", "0 0 10 10 rectclip 50 50 10 10 rectfill 0 0 5 5 rectfill", 1, 5, 5, true},
        // clippath once emptied the path: "clippath fill" painted nothing.
        {"clippath fill paints the clip", "10 10 80 60 rectclip clippath fill", 1, 80, 60, true},
        {"clippath inside two clips", "0 0 50 50 rectclip newpath 25 25 40 0 360 arc clip clippath fill", 1, 50, 50,
         true},
        {"clippath without a clip paints nothing", "clippath fill 0 0 5 5 rectfill", 1, 5, 5, true},
    };
    const double k = 96.0 / 72.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "c.eps", Eps(c.body)));
        ASSERT_TRUE(group);
        ASSERT_EQ(group->m_Children.size(), c.nShapes);
        const CQV_Rect<double>& b = group->m_Bounds;
        EXPECT_NEAR(b.right - b.left, c.fWidth * k, 0.05);
        EXPECT_NEAR(b.bottom - b.top, c.fHeight * k, 0.05);
        CQV_MivoSubPath* pSub = group->m_Children[0]->m_PathList.GetSubPath(0);
        ASSERT_TRUE(pSub);
        EXPECT_EQ(pSub->IsClosed(), c.bClosed);
    }
}

// The starred fills of the page code that PDF writers put in PostScript ("f*", "B*",
// "b*") are even-odd fills: a ring keeps its hole when both circles turn the same
// way, as Ghostscript draws it; the plain ones fill by the non-zero rule.
TEST(CQV_MivoObjectImporterPs, StarredPageFillsAreEvenOdd)
{
    const std::string ring = "100 100 50 0 360 arc closepath 100 100 25 0 360 arc closepath ";
    struct Case {
        const char* name;
        std::string body;
        size_t nSubPaths;  // of the filled shape
    };
    // A page as eps2write writes it: the page code runs among the page operators.
    auto page = [](const std::string& body) {
        return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: (eps2write)\n%%BoundingBox: 0 0 200 200\n%%EndComments\n"
               "%%BeginProlog\n%%EndProlog\n%%Page: 1 1\n" + body + "\n%%Trailer\n%%EOF\n";
    };
    const Case cases[] = {
        {"f*", page(ring + "f*"), 2},
        {"B*", page(ring + "B*"), 2},
        {"b*", page(ring + "b*"), 2},
        {"f", page(ring + "f"), 1},
        {"eofill", Eps(ring + "eofill"), 2},
        {"fill", Eps(ring + "fill"), 1},
        {"f* as eps2write defines it", Eps("/f*/eofill load def " + ring + "f*"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "r.eps", c.body));
        ASSERT_TRUE(group);
        ASSERT_FALSE(group->m_Children.empty());
        int32_t nFill = 0;
        group->m_Children[0]->GetFillType(nFill);
        EXPECT_EQ(nFill, 1);
        EXPECT_EQ(size_t(group->m_Children[0]->m_PathList.GetSubPathCount()), c.nSubPaths);
    }
}

TEST(CQV_MivoObjectImporterPs, FailuresAndPartialImports)
{
    mivora_test::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        int nShapes; // -1: no result
    };
    const Case cases[] = {
        {"fails after two painted paths",
         Eps("0 0 m 10 0 l 10 10 l f 20 0 m 30 0 l 30 10 l f /x 1 add 40 0 m 50 0 l 50 10 l f"), 2},
        {"fails before painting", Eps("/x 1 add 0 0 moveto 10 10 lineto stroke"), -1},
        {"paints nothing", Eps("1 2 add pop"), 0},
        {"pdf file named ai", "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n", -1},
        {"empty file", "", -1},
        {"a path painted by fill and stroke gives one shape", Eps("0 0 moveto 5 5 lineto fill stroke"), 1},
        // Regression: arcs added nothing, so every circle vanished.
        {"an arc paints its circle", Eps("50 50 20 0 360 arc fill"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "f.ai", c.text));
        if (c.nShapes < 0) {
            EXPECT_FALSE(group);
            continue;
        }
        ASSERT_TRUE(group);
        EXPECT_EQ(static_cast<int>(group->m_Children.size()), c.nShapes);
    }
    EXPECT_FALSE(Import(dir.path + "/missing.eps"));
}

// Regression: the header scan dropped the first token of code, or every token up
// to the first name, when no "%%EndComments" came first: the file imported as nothing.
TEST(CQV_MivoObjectImporterPs, FilesWithoutEndOfComments)
{
    mivora_test::TempDir dir;
    const std::string square = " 0 0 moveto 10 0 lineto 10 10 lineto 0 10 lineto closepath fill\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a number first", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n10 0 translate" + square + "%%EOF\n"},
        {"an array first", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n[1 0 0 1 0 0] concat" + square + "%%EOF\n"},
        {"a procedure first", "%!PS-Adobe-3.0\n{ fill } pop" + square + "%%EOF\n"},
        {"code on the line after the header", "%!PS-Adobe-2.0\n0 0 moveto 10 0 lineto 10 10 lineto fill\n"},
        {"a prolog before the comments end",
         "%!PS-Adobe-3.0\n%%BeginProlog\n/sq {" + square + "} def\n%%EndProlog\nsq\n%%EOF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "h.eps", c.text));
        ASSERT_TRUE(group);
        EXPECT_EQ(group->m_Children.size(), 1u);
    }
}

// Regression: a program that loops until its time budget ran out came in
// half-drawn, as a success.
TEST(CQV_MivoObjectImporterPs, ProgramStoppedByItsBudgetIsReported)
{
    mivora_test::TempDir dir;
    const std::string path = WriteFile(dir, "loop.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto fill { 1 pop } loop"));
    for (bool bByTime : {true, false}) {
        SCOPED_TRACE(bByTime ? "time" : "operations");
        CQV_MivoObjectImporterPs importer;
        if (bByTime)
            importer.m_Limits.maxTime = std::chrono::milliseconds(200);
        else
            importer.m_Limits.nMaxOperations = 20'000;
        EXPECT_FALSE(Import(path, &importer));
        EXPECT_EQ(importer.m_nStopCode, QV_PSVM_ERROR_TIMEOUT);
        EXPECT_TRUE(importer.WasStoppedByLimit());
    }
    CQV_MivoObjectImporterPs whole;
    EXPECT_TRUE(Import(WriteFile(dir, "ends.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto fill")), &whole));
    EXPECT_EQ(whole.m_nStopCode, 0);
}

// Text and pictures are not imported; the import says how many it left out,
// and the rest of the drawing still comes in.
TEST(CQV_MivoObjectImporterPs, CountsWhatItLeavesOut)
{
    mivora_test::TempDir dir;
    const std::string body = "/Helvetica findfont 12 scalefont setfont 0 0 moveto (Hello) show (World) show () show\n"
                             "2 1 8 [1 0 0 1 0 0] currentfile image\n\x01\x02\n"
                             "0 0 moveto 10 0 lineto 10 10 lineto fill";
    CQV_MivoObjectImporterPs importer;
    std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "t.eps", Eps(body)), &importer);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_Children.size(), 1u);
    EXPECT_EQ(importer.m_nTextsLeftOut, 2);
    EXPECT_EQ(importer.m_nPicturesLeftOut, 1);
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kGradients), 0);

    // Smooth shadings are not drawn, and the user is told: shfill, and sh on a page
    // that eps2write wrote.
    const std::string shading = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
                                "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
    CQV_MivoObjectImporterPs shaded;
    group = Import(WriteFile(dir, "s.eps", Eps(shading + " shfill 0 0 5 5 rectfill")), &shaded);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_Children.size(), 1u);
    EXPECT_EQ(shaded.m_nGradientsLeftOut, 1);
    EXPECT_EQ(shaded.GetReport().GetOmitted(QV_ImportOmission::kGradients), 1);
    CQV_MivoObjectImporterPs page;
    group = Import(WriteFile(dir, "p.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: (eps2write)\n%%BoundingBox: 0 0 200 200\n"
                                          "%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\n/Sh1 sh "
                                          "/Sh1 sh 0 0 5 5 re f\n%%Trailer\n%%EOF\n"),
                   &page);
    ASSERT_TRUE(group);
    EXPECT_EQ(page.GetReport().GetOmitted(QV_ImportOmission::kGradients), 2);
}

// Regression: a filled outline that did not end on its start came in open.
TEST(CQV_MivoObjectImporterPs, FillsAreClosed)
{
    mivora_test::TempDir dir;
    std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "f.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto fill")));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->m_Children.size(), 1u);
    CQV_MivoSubPath* pSub = group->m_Children[0]->m_PathList.GetSubPath(0);
    ASSERT_TRUE(pSub);
    EXPECT_TRUE(pSub->IsClosed());
    EXPECT_EQ(pSub->m_Points.size(), 4u);
}

TEST(CQV_MivoObjectImporterPs, CancelBeforeTheRunEndsIt)
{
    mivora_test::TempDir dir;
    CQV_MivoObjectImporterPs importer;
    importer.RequestCancel();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CQV_MivoObject> group = Import(WriteFile(dir, "loop.eps", Eps("{ 1 pop } loop")), &importer);
    EXPECT_FALSE(group);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The import runs on a worker and the user cancels it from elsewhere: what was
// painted before the cancel is kept. A program that never ends would otherwise
// hold the worker until its time budget ran out.
TEST(CQV_MivoObjectImporterPs, CancelFromAnotherThreadKeepsWhatWasPainted)
{
    mivora_test::TempDir dir;
    const std::string path = WriteFile(dir, "spin.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto fill { 1 pop } loop"));
    CQV_MivoObjectImporterPs importer;
    std::unique_ptr<CQV_MivoObject> group;
    std::thread worker([&] { group = Import(path, &importer); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    importer.RequestCancel();
    worker.join();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_Children.size(), 1u);
}

// Truncated and bit-flipped copies of a fixture import or fail without a crash or
// a leak.
void ImportDamagedCopies(const char* name)
{
    mivora_test::TempDir dir;
    std::mt19937 random(30);
    const std::string text = ReadFile(Fixture(name));
    ASSERT_FALSE(text.empty());
    for (size_t nCut = 0; nCut < text.size(); nCut += text.size() / 23 + 1)
        Import(WriteFile(dir, "cut.eps", text.substr(0, nCut)));
    for (int i = 0; i < 40; ++i) {
        std::string flipped = text;
        for (int j = 0; j < 4; ++j)
            flipped[random() % flipped.size()] ^= static_cast<char>(1u << (random() % 8));
        Import(WriteFile(dir, "flip.eps", flipped));
    }
}

TEST(CQV_MivoObjectImporterPs, DamagedHandWrittenFileFailsCleanly)
{
    ImportDamagedCopies("hand_transforms.eps");
}

TEST(CQV_MivoObjectImporterPs, DamagedCairoFileFailsCleanly)
{
    ImportDamagedCopies("cairo_shapes.eps");
}

TEST(CQV_MivoObjectImporterPs, DamagedIllustratorFileFailsCleanly)
{
    ImportDamagedCopies("ai_compound.ai");
}

// Damaged copies of files that carry their data through filters: decoders and
// readers meet truncated and bit-flipped data.
TEST(CQV_MivoObjectImporterPs, DamagedFilteredFilesFailCleanly)
{
    for (const char* name : {"corpus/gs_eps2write_compressed.eps", "corpus/cairo_eps_picture.eps",
                             "corpus/hand_inline_picture.eps"}) {
        SCOPED_TRACE(name);
        ImportDamagedCopies(name);
    }
}

} // namespace ps_importer_test

// Forms in the prolog of a ghostscript-written page were counted as pictures and not
// drawn. A form is drawn under its matrix, one inside another too; a form that draws
// itself or names a form that is not there draws once and does not loop.
TEST(PsImporterEmbeddedForms, FormsDrawByNameAndSelfDrawingStops)
{
    const std::string eps =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 200\n%%Creator: GPL Ghostscript 10000 (eps2write)\n"
        "%%EndComments\n%%BeginProlog\n/reader { 1 2 add } def\n"
        "%%BeginResource: file (PDF XObject obj_7)\n7 0 obj\n<</Inner 8 0 R /Self 9 0 R>>\nendobj\n%%EndResource\n"
        "%%BeginResource: file (PDF XObject obj_8)\n8 0 obj\n<</Type/XObject/Subtype/Form/BBox[0 0 10 10]"
        "/Matrix[2 0 0 2 100 100]/Length 12>>stream\n0 0 5 5 re f\nendstream\nendobj\n%%EndResource\n"
        "%%BeginResource: file (PDF XObject obj_9)\n9 0 obj\n<</Type/XObject/Subtype/Form/BBox[0 0 10 10]"
        "/Resources<</XObject 7 0 R>>/Length 30>>stream\n0 0 10 10 re f /Self Do /Inner Do\nendstream\nendobj\n"
        "%%EndResource\n%%EndProlog\n%%Page: 1 1\n"
        "4 0 obj\n<</Type/Page/MediaBox [0 0 200 200]/Resources<</XObject 7 0 R>>/Contents 5 0 R>>\nendobj\n"
        "5 0 obj\n<</Length 40>>stream\n/Self Do /Missing Do 1 0 0 1 10 0 cm /Inner Do\nendstream\nendobj\n"
        "%%PageTrailer\n%%EOF\n";
    mivora_test::TempDir dir;
    const std::string path = dir.Write("forms.eps", eps);
    CQV_MivoObjectImporterPs importer;
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(CQV_Path(path.c_str()), 0));
    ASSERT_TRUE(group);
    // The self-drawing form: its square and the inner form once (it stops at itself);
    // the inner form on its own, moved by the page's matrix. The missing one is a
    // picture left out.
    EXPECT_EQ(importer.m_nPicturesLeftOut, 1);
    ASSERT_EQ(group->m_Children.size(), 3u);
    std::vector<double> widths;
    for (CQV_MivoObject* o : group->m_Children) {
        o->m_PathList.RecomputeBounds();
        const CQV_Rect<double>& r = o->m_PathList.m_CurveBounds;
        widths.push_back(std::round((r.right - r.left) * 72.0 / 96.0));
    }
    EXPECT_EQ(widths, (std::vector<double>{10, 10, 10}));
}

namespace ps_importer_test {
namespace {

// Share of pixels whose colour differs clearly between our drawing of the import and
// Ghostscript's rendering of the file, both at 96 dpi.
double DifferenceFromGhostscript(const mivora_test::TempDir& dir, const std::string& eps)
{
    const std::string png = dir.File("gs.png");
    if (std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r96 -o '" + png + "' '" + eps +
                     "' >/dev/null 2>&1")
                        .c_str()) != 0)
        return 1.0;
    CQV_ImagePng reference;
    if (!reference.LoadFromFile(png.c_str()))
        return 1.0;
    std::unique_ptr<CQV_MivoObject> group = Import(eps);
    if (!group)
        return 1.0;
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1))
        return 1.0;
    ctx.Clear(0xFFFFFF);
    for (CQV_MivoObject* c : group->m_Children)
        c->Draw(ctx, 0x3 | 0x4, nullptr, nullptr);
    CQV_Image drawn;
    if (!ctx.CopyToImage(&drawn))
        return 1.0;
    return QV_TestShareOfDifferentPixels(drawn, reference, 64);
}

} // namespace

// The fill rule every reader shares: fill closes what it paints, fill goes by winding
// numbers (a star is whole, squares turning the same way have no hole) and eofill by
// parity; a background covers the box so that both drawings start at its corner.
TEST(CQV_MivoObjectImporterPs, FillsAsGhostscriptDrawsThem)
{
    mivora_test::TempDir dir;
    const std::string eps = WriteFile(dir, "fills.eps", R"(%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 330 120
%%EndComments
0.9 0.9 0.9 setrgbcolor 0 0 330 120 rectfill
0 0 0.7 setrgbcolor newpath 10 10 moveto 100 10 lineto 100 100 lineto fill
0.7 0.1 0.1 setrgbcolor newpath 160 110 moveto 186.5 28.6 lineto 117.2 78.9 lineto 202.8 78.9 lineto 133.5 28.6 lineto fill
0.1 0.5 0.1 setrgbcolor newpath 220 10 moveto 320 10 lineto 320 110 lineto 220 110 lineto closepath
  245 35 moveto 295 35 lineto 295 85 lineto 245 85 lineto closepath fill
0.5 0.1 0.5 setrgbcolor newpath 150 100 moveto 160 70 lineto 170 100 lineto closepath
  152 90 moveto 168 90 lineto 160 60 lineto closepath eofill
showpage
)");
    EXPECT_LT(DifferenceFromGhostscript(dir, eps), 0.03);
}

// A dashed drawing imported where no stroke list is shared (no main window) leaves no
// list behind however often it is imported, and its shapes keep their dashes; with the
// program's list the dash is added to that list, which stays.
TEST(CQV_MivoObjectImporterPs, DashedImportsLeaveNoStrokeListOfTheirOwn)
{
    ASSERT_EQ(Mivo_FindStrokeList(nullptr), nullptr) << "an earlier import left its stroke list";
    mivora_test::TempDir dir;
    const std::string eps = WriteFile(dir, "d.eps", Eps("[9 6] 3 setdash 0 0 moveto 90 0 lineto stroke"));
    const struct {
        const char* name;
        bool programList;
    } cases[] = {{"no shared list", false}, {"the program's list", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoStrokeList* program = c.programList ? Mivo_CreateStrokeList(nullptr) : nullptr;
        std::vector<std::unique_ptr<CQV_MivoObject>> imported;
        for (int i = 0; i < 20; ++i) {
            imported.push_back(Import(eps));
            ASSERT_TRUE(imported.back());
            EXPECT_EQ(Mivo_FindStrokeList(nullptr), program) << "after import " << i;
        }
        for (const auto& group : imported) {
            ASSERT_EQ(group->m_Children.size(), 1u);
            const CQV_MivoStroke* style = group->m_Children[0]->GetLineStyle();
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(style->m_Count, 2);
            EXPECT_NEAR(style->m_Lengths[0], 9 * kScale, 1e-9);
            EXPECT_NEAR(style->m_Phase, 3 * kScale, 1e-9);
            if (program)
                EXPECT_EQ(program->IndexOf(style), program->GetCount() - 1) << "one entry for all twenty";
        }
        if (program)
            EXPECT_TRUE(Mivo_DeleteStrokeList(nullptr));
    }
}

} // namespace ps_importer_test
