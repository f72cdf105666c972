#include "app/operations/CQV_MivoObjectWeedBox.h"

#include <cairo.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/CQV_BezierCurve.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using WeedObjects = std::vector<std::unique_ptr<CQV_MivoObject>>;

// A ring: outer square with a square hole, in internal units.
CQV_MivoObjectShape* WeedRing(double l, double t, double r, double b, double inset)
{
    auto* s = opstest::Rect(l, t, r, b, "Ring");
    s->m_PathList.AddRect(CQV_Rect<double>(l + inset, t + inset, r - inset, b - inset));
    s->RecomputeBounds();
    return s;
}

// The outlines of an object as polygons, curves flattened finely, for the checker:
// "object N" with its ring count, then its rings.
void WriteWeedRings(std::ostream& out, CQV_MivoObject* object)
{
    CQV_MivoPathList* list = object->GetPathList(0xff);
    int64_t closed = 0;
    for (int64_t s = 0; s < list->GetSubPathCount(); ++s)
        closed += list->GetSubPath(s)->IsClosed() ? 1 : 0;
    out << "object " << closed << '\n';
    for (int64_t s = 0; s < list->GetSubPathCount(); ++s) {
        const CQV_MivoSubPath* sub = list->GetSubPath(s);
        if (!sub->IsClosed())
            continue;
        out << "ring";
        opstest::WriteFlattened(out, sub, 64);
    }
}

// The open sub-paths of a built shape as "piece" lines; answers how many.
int WriteWeedPieces(std::ostream& out, CQV_MivoObjectShape* shape)
{
    int count = 0;
    if (!shape)
        return 0;
    for (int64_t s = 0; s < shape->m_PathList.GetSubPathCount(); ++s) {
        const CQV_MivoSubPath* sub = shape->m_PathList.GetSubPath(s);
        if (sub->IsClosed())
            continue;
        const CQV_MivoPoint* a = sub->GetFirstPoint();
        const CQV_MivoPoint* b = sub->GetLastPoint();
        out << "piece " << a->x << ' ' << a->y << ' ' << b->x << ' ' << b->y << '\n';
        ++count;
    }
    return count;
}

std::vector<CQV_MivoObject*> WeedRaw(const WeedObjects& objects)
{
    std::vector<CQV_MivoObject*> raw;
    for (const auto& o : objects)
        raw.push_back(o.get());
    return raw;
}

struct WeedCase {
    const char* name;
    int type;
    bool horizontal;
    double coordInches;
    int pieces;
    std::vector<CQV_MivoObject*> (*make)();
};

std::vector<CQV_MivoObject*> WeedTwoRects()
{
    return {opstest::Rect(96, 96, 192, 192), opstest::Rect(288, 48, 384, 240)};
}

std::vector<CQV_MivoObject*> WeedOneRing()
{
    return {WeedRing(96, 96, 288, 288, 48)};
}

std::vector<CQV_MivoObject*> WeedCircleAndRect()
{
    return {opstest::Circle(144, 144, 48), opstest::Rect(240, 96, 336, 192)};
}

// Runs check_weed_lines.py on the case file; skips when Shapely is missing.
void JudgeWeedLines(const std::string& file)
{
    const std::string command = std::string("/usr/bin/python3 '") +
                                MivoraTestPath("tests/app/operations/check_weed_lines.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

CQV_MivoObjectShape* WeedDiamond()
{
    return opstest::PolygonShape({{96, 144}, {144, 96}, {192, 144}, {144, 192}}, "Diamond");
}

std::vector<CQV_MivoObject*> WeedHeartAndDiamond()
{
    CQV_MivoObject* d = WeedDiamond();
    d->Translate(0, 2.5, 0);  // the diamond from x 336 to 432, tips at y 96 and 192
    return {opstest::Heart(false), d};
}

}  // namespace

// The three line types against Shapely's own cut of the same line, at the margins of
// the first cases and again at margin 0 and 0.1 inch, where a line starts on an outline;
// lines through nodes, along edges and through the tips of a heart and a diamond.
TEST(WeedBox, LineTypesAgreeWithShapelyAtEveryMargin)
{
    struct Line {
        int type;
        bool horizontal;
        double coord;
    };
    const std::vector<std::pair<const char*, std::vector<CQV_MivoObject*> (*)()>> sets = {
        {"two-rects", WeedTwoRects}, {"ring", WeedOneRing}, {"circle-rect", WeedCircleAndRect},
        {"heart-diamond", WeedHeartAndDiamond}};
    const std::vector<Line> lines = {{0, true, 1.0},  {0, true, 1.5},  {0, true, 2.0},  {0, true, 0.5},
                                     {0, false, 1.0}, {0, false, 1.5}, {0, false, 2.0}, {0, false, 3.0},
                                     {3, true, 1.0},  {3, true, 1.5},  {3, true, 2.0},  {3, false, 1.5},
                                     {3, false, 4.0}, {1, true, 1.5},  {1, false, 1.5}, {1, false, 4.0},
                                     {1, true, 2.0},  {3, true, 1.25}, {0, true, 2.25}};
    mivora_test::TempDir dir;
    const std::string file = dir.File("weed_margins.txt");
    std::ofstream f(file);
    f.precision(12);
    int written = 0;
    for (const auto& [setName, make] : sets)
        for (double margin : {0.0, 0.1, 0.25})
            for (const Line& l : lines) {
                WeedObjects owned;
                for (CQV_MivoObject* o : make())
                    owned.emplace_back(o);
                const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
                CQV_MivoObjectWeedBox weed;
                ASSERT_TRUE(weed.SetObjects(&raw, margin, margin)) << setName;
                weed.SetBorder(0);
                if (!(l.horizontal ? weed.AddHorizontalLine(l.type, 0, l.coord)
                                   : weed.AddVerticalLine(l.type, l.coord, 0)))
                    continue;  // outside this box
                std::unique_ptr<CQV_MivoObjectShape> shape(weed.BuildShape());
                f << "case " << setName << "-m" << margin << "-t" << l.type << (l.horizontal ? "-h" : "-v") << l.coord
                  << ' ' << l.type << ' ' << (l.horizontal ? 'h' : 'v') << ' ' << l.coord * 96 << " -1\n";
                f << "box " << weed.m_BoxLeft * 96 << ' ' << weed.m_BoxTop * 96 << ' ' << weed.m_BoxRight * 96 << ' '
                  << weed.m_BoxBottom * 96 << '\n';
                for (CQV_MivoObject* o : raw)
                    WriteWeedRings(f, o);
                WriteWeedPieces(f, shape.get());
                f << "end\n";
                ++written;
            }
    f.close();
    EXPECT_GT(written, 150);
    JudgeWeedLines(file);
}

// A margin that is not a number, or out of range, is refused in words; the box and its
// lines keep the margin they had.
TEST(WeedBox, BadMarginIsRefusedAndTheOldOneKept)
{
    WeedObjects owned;
    for (CQV_MivoObject* o : WeedTwoRects())
        owned.emplace_back(o);
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    ASSERT_TRUE(weed.SetObjects(&raw, 0.25, 0.25));
    ASSERT_TRUE(weed.AddHorizontalLine(0, 0, 1.5));
    const std::vector<double> before = weed.m_HorizontalLines[0]->positions;
    const double left = weed.m_BoxLeft;
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -0.5, 11.0, 1e300}) {
        EXPECT_FALSE(weed.SetMargin(bad, 0.25)) << bad;
        EXPECT_FALSE(weed.SetMargin(0.25, bad)) << bad;
        EXPECT_NE(weed.m_Error.find("from 0 to 10 inches"), std::string::npos) << bad;
        EXPECT_DOUBLE_EQ(weed.m_MarginX, 0.25);
        EXPECT_DOUBLE_EQ(weed.m_BoxLeft, left);
        EXPECT_EQ(weed.m_HorizontalLines[0]->positions, before);
        CQV_MivoObjectWeedBox fresh;
        EXPECT_FALSE(fresh.SetObjects(&raw, bad, bad));
        EXPECT_EQ(fresh.m_pObjects, nullptr);
    }
    std::unique_ptr<CQV_MivoObjectShape> shape(weed.BuildShape());
    ASSERT_NE(shape, nullptr);
    for (int64_t s = 0; s < shape->m_PathList.GetSubPathCount(); ++s)
        for (const CQV_MivoPoint* p : shape->m_PathList.GetSubPath(s)->m_Points)
            EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
    EXPECT_TRUE(weed.SetMargin(0, 0));
    EXPECT_TRUE(weed.m_Error.empty());
}

// The three line types against Shapely's own cut of the same line.
TEST(WeedBox, LineTypesAgreeWithShapely)
{
    const std::vector<WeedCase> cases = {
        {"normal-across-two-rects", 0, true, 1.5, 3, WeedTwoRects},
        {"normal-across-ring-skips-hole", 0, true, 2.0, 2, WeedOneRing},
        {"detail-across-ring-gets-hole", 3, true, 2.0, 3, WeedOneRing},
        {"invert-across-ring-gets-material", 1, true, 2.0, 2, WeedOneRing},
        {"invert-vertical-across-ring", 1, false, 2.0, 2, WeedOneRing},
        {"normal-across-circle-and-rect", 0, true, 1.3, 3, WeedCircleAndRect},
        {"detail-vertical-circle", 3, false, 1.4, 2, WeedCircleAndRect},
        {"invert-across-circle-and-rect", 1, true, 1.6, 2, WeedCircleAndRect},
    };
    mivora_test::TempDir dir;
    const std::string file = dir.File("weed.txt");
    std::ofstream f(file);
    f.precision(12);
    for (const WeedCase& c : cases) {
        WeedObjects owned;
        for (CQV_MivoObject* o : c.make())
            owned.emplace_back(o);
        const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
        CQV_MivoObjectWeedBox weed;
        ASSERT_TRUE(weed.SetObjects(&raw, 0.25, 0.25)) << c.name;
        weed.SetBorder(0);
        const bool added = c.horizontal ? weed.AddHorizontalLine(c.type, 0, c.coordInches)
                                        : weed.AddVerticalLine(c.type, c.coordInches, 0);
        ASSERT_TRUE(added) << c.name;
        std::unique_ptr<CQV_MivoObjectShape> shape(weed.BuildShape());
        f << "case " << c.name << ' ' << c.type << ' ' << (c.horizontal ? 'h' : 'v') << ' ' << c.coordInches * 96
          << ' ' << c.pieces << '\n';
        f << "box " << weed.m_BoxLeft * 96 << ' ' << weed.m_BoxTop * 96 << ' ' << weed.m_BoxRight * 96 << ' '
          << weed.m_BoxBottom * 96 << '\n';
        for (CQV_MivoObject* o : raw)
            WriteWeedRings(f, o);
        EXPECT_EQ(WriteWeedPieces(f, shape.get()), c.pieces) << c.name;
        f << "end\n";
    }
    f.close();
    JudgeWeedLines(file);
}

// Regression: a line through the node two segments share must count it once, or the
// pairs shift and the pieces swap between waste and design.
TEST(WeedBox, SharedNodeGivesOnePosition)
{
    auto* diamond = new CQV_MivoObjectShape();
    diamond->m_PathList.MoveTo(0, 96, 144);
    diamond->m_PathList.LineTo(144, 96);
    diamond->m_PathList.LineTo(192, 144);
    diamond->m_PathList.LineTo(144, 192);
    diamond->m_PathList.EndPath(1);
    diamond->RecomputeBounds();
    WeedObjects owned;
    owned.emplace_back(diamond);
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    ASSERT_TRUE(weed.SetObjects(&raw, 0, 0));
    ASSERT_TRUE(weed.AddHorizontalLine(QV_WEED_LINE::kInvert, 0, 1.5));
    ASSERT_TRUE(weed.AddVerticalLine(QV_WEED_LINE::kDetail, 1.5, 0));
    const std::vector<double>& h = weed.m_HorizontalLines[0]->positions;
    ASSERT_EQ(h.size(), 2u);
    EXPECT_DOUBLE_EQ(h[0], 96);
    EXPECT_DOUBLE_EQ(h[1], 192);
    // The box ends coincide with the diamond's top and bottom nodes, and everything
    // between them is material: a detail line there has no waste to run through.
    EXPECT_TRUE(weed.m_VerticalLines[0]->positions.empty());
}

TEST(WeedBox, BuildShapeBorderOnlyAndEmpty)
{
    WeedObjects owned;
    owned.emplace_back(opstest::Rect(96, 96, 192, 144));
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    weed.SetName("weed");
    ASSERT_TRUE(weed.SetObjects(&raw, 0.5, 0.25));
    EXPECT_DOUBLE_EQ(weed.m_BoxLeft, 0.5);
    EXPECT_DOUBLE_EQ(weed.m_BoxTop, 0.75);
    EXPECT_DOUBLE_EQ(weed.m_BoxRight, 2.5);
    EXPECT_DOUBLE_EQ(weed.m_BoxBottom, 1.75);
    std::unique_ptr<CQV_MivoObjectShape> shape(weed.BuildShape());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sub = shape->m_PathList.GetSubPath(0);
    EXPECT_TRUE(sub->IsClosed());
    EXPECT_EQ(sub->GetAnchorCount(), 4);
    EXPECT_DOUBLE_EQ(sub->GetFirstPoint()->x, 48);
    EXPECT_DOUBLE_EQ(sub->GetFirstPoint()->y, 72);
    EXPECT_STREQ(shape->m_Name.GetString(), "weed");
    int32_t fill = -1;
    shape->GetFillType(fill);
    EXPECT_EQ(fill, 0);

    weed.SetBorder(0);
    EXPECT_EQ(weed.BuildShape(), nullptr);
    // A line that misses every object in invert mode has no pieces either.
    ASSERT_TRUE(weed.AddHorizontalLine(QV_WEED_LINE::kInvert, 0, 0.8));
    EXPECT_EQ(weed.BuildShape(), nullptr);
}

TEST(WeedBox, PlacementOutsideTheBoxIsRefused)
{
    WeedObjects owned;
    owned.emplace_back(opstest::Rect(96, 96, 192, 192));
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    EXPECT_FALSE(weed.SetMargin(0, 0));  // no objects yet
    const std::vector<CQV_MivoObject*> none;
    EXPECT_FALSE(weed.SetObjects(&none, 0, 0));
    ASSERT_TRUE(weed.SetObjects(&raw, 0, 0));
    EXPECT_TRUE(weed.AddHorizontalLine(0, 1.5, 1.0));
    EXPECT_TRUE(weed.AddHorizontalLine(0, 1.5, 2.0));
    EXPECT_FALSE(weed.AddHorizontalLine(0, 1.5, 2.001));
    EXPECT_FALSE(weed.AddVerticalLine(0, 0.999, 1.5));
    // Positions that are not numbers are refused as outside the box.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const auto& [x, y] : {std::pair{1.5, nan}, std::pair{nan, 1.5}, std::pair{inf, 1.5}, std::pair{1.5, -inf}}) {
        EXPECT_FALSE(weed.AddHorizontalLine(0, x, y)) << x << "," << y;
        EXPECT_FALSE(weed.AddVerticalLine(0, x, y)) << x << "," << y;
    }
    EXPECT_EQ(weed.m_HorizontalLines.size(), 2u);
    EXPECT_TRUE(weed.m_VerticalLines.empty());
}

TEST(WeedBox, ShortLineTakesThePieceAroundItsPoint)
{
    WeedObjects owned;
    for (CQV_MivoObject* o : WeedTwoRects())
        owned.emplace_back(o);
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    ASSERT_TRUE(weed.SetObjects(&raw, 0.5, 0.5));
    ASSERT_TRUE(weed.AddHorizontalLine(QV_WEED_LINE::kShort, 2.5, 1.5));  // between the shapes
    ASSERT_TRUE(weed.AddHorizontalLine(QV_WEED_LINE::kShort, 0.7, 1.5));  // left of them
    EXPECT_EQ(weed.m_HorizontalLines[0]->positions, (std::vector<double>{192, 288}));
    EXPECT_EQ(weed.m_HorizontalLines[1]->positions, (std::vector<double>{48, 96}));
}

TEST(WeedBox, MarginChangeRecomputesLinesAndHitTestFindsThem)
{
    WeedObjects owned;
    owned.emplace_back(opstest::Rect(96, 96, 192, 192));
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    ASSERT_TRUE(weed.SetObjects(&raw, 0.5, 0.5));
    ASSERT_TRUE(weed.AddHorizontalLine(0, 0, 1.5));
    ASSERT_TRUE(weed.AddVerticalLine(0, 0.6, 0));
    EXPECT_EQ(weed.m_HorizontalLines[0]->positions, (std::vector<double>{48, 96, 192, 240}));
    ASSERT_TRUE(weed.SetMargin(0.25, 0.25));
    EXPECT_EQ(weed.m_HorizontalLines[0]->positions, (std::vector<double>{72, 96, 192, 216}));
    // The vertical line now lies outside the box: it stays, with only the new ends.
    ASSERT_EQ(weed.m_VerticalLines.size(), 1u);
    EXPECT_EQ(weed.m_VerticalLines[0]->positions, (std::vector<double>{72, 216}));

    EXPECT_EQ(weed.HitTestLine(1.0, 1.5 + 2.9 / 96), weed.m_HorizontalLines[0]);
    EXPECT_EQ(weed.HitTestLine(0.6 + 2.0 / 96, 1.0), weed.m_VerticalLines[0]);
    EXPECT_EQ(weed.HitTestLine(1.0, 1.0), nullptr);
    QV_WEED_LINE stranger;
    weed.RemoveLine(&stranger);
    weed.RemoveLine(nullptr);
    EXPECT_EQ(weed.m_HorizontalLines.size() + weed.m_VerticalLines.size(), 2u);
    weed.RemoveLine(weed.m_VerticalLines[0]);
    EXPECT_TRUE(weed.m_VerticalLines.empty());
    weed.RemoveAllLines();
    EXPECT_TRUE(weed.m_HorizontalLines.empty());
}

// The box draws its outline in the caller's colour and its pieces in red on top.
TEST(WeedBox, DrawPaintsThePiecesRed)
{
    WeedObjects owned;
    owned.emplace_back(opstest::Rect(48, 48, 96, 96));
    const std::vector<CQV_MivoObject*> raw = WeedRaw(owned);
    CQV_MivoObjectWeedBox weed;
    ASSERT_TRUE(weed.SetObjects(&raw, 0.25, 0.25));
    ASSERT_TRUE(weed.AddHorizontalLine(QV_WEED_LINE::kNormal, 0, 0.75));
    CQV_MivoGfxContext context;
    ASSERT_TRUE(context.Create(160, 160, QV_GFX_KIND_ARGB32));
    context.Clear(0xFFFFFFFF);
    const CQV_Color blue(0.0, 0.0, 1.0);
    weed.Draw(context, 0x1, &blue, &blue);
    cairo_surface_flush(context.GetSurface());
    const uint8_t* pixels = context.GetPixels(nullptr);
    ASSERT_NE(pixels, nullptr);
    const long stride = context.GetStride();
    // BGRA in memory: a pixel on the piece left of the square, at x 36, y 72.
    auto at = [&](int x, int y) { return pixels + y * stride + x * 4; };
    // A one-unit line on a pixel edge covers two rows by half: red over white.
    const uint8_t* piece = at(36, 72);
    EXPECT_GT(piece[2], 200) << "red";
    EXPECT_LT(piece[1], 160) << "green";
    EXPECT_LT(piece[0], 160) << "blue";
    // The box's left side in the caller's blue.
    const uint8_t* side = at(24, 100);
    EXPECT_GT(side[0], 200) << "blue";
    EXPECT_LT(side[2], 160) << "red";
    // Inside the square the line is not drawn.
    const uint8_t* inside = at(72, 72);
    EXPECT_GT(inside[1], 200);
}
