// Crop, chop, CropAll, the knife and the booleans on shapes far from the origin give
// the results they give at the origin, moved; the areas agree with GEOS (shapely) as in
// data/cutcrop_reference.txt. Shapes under a tenth of a unit survive the knife.

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsChop.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsCrop.h"
#include "app/operations/CQV_MivoObjectUtilsKnife.h"
#include "tests/app/operations/CutCropReference.h"

using namespace opstest;

namespace far_origin_test {

constexpr double kInch = 96.0;

// Node agreement: about a hundred ulps of the far coordinates, as a crossing on a steep
// edge magnifies the rounding of the moved input.
struct Far {
    const char* name;
    double off;
    double tol;
};
const Far kFar[] = {{"1e9 units", 1e9, 1e-5}, {"-9.6e10 units", -9.6e10, 1e-3}};
// The clipper's operations round to its grid of 0.01 unit, ties away from zero: a vertex
// of the inputs' three decimals that lies halfway rounds to the other side when the
// operation runs around a point near it, and a crossing of two such edges moves by up
// to two steps.
constexpr double kGrid = 0.0201;

std::vector<CutCropCase> FarCases(const char* kind)
{
    std::vector<CutCropCase> out;
    for (CutCropCase& c : LoadCutCropCases())
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

CutCropCase Moved(CutCropCase c, double off)
{
    for (auto& ring : c.rings)
        for (auto& p : ring)
            p = {p.x + off, p.y + off};
    for (double& v : c.rect)
        v += off;
    for (double& v : c.line)
        v += off;
    return c;
}

// Every node of the object and its descendants, sub-path by sub-path.
void Nodes(const CQV_MivoObject* o, std::vector<std::vector<CQV_Point<double>>>& out)
{
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        out.emplace_back();
        for (const CQV_MivoPoint* p : sp->m_Points)
            out.back().emplace_back(p->x, p->y);
    }
    for (const CQV_MivoObject* c : o->m_Children)
        Nodes(c, out);
}

// The far result is the near result moved by off, node for node.
void ExpectMovedCopy(const CQV_MivoObject* near, const CQV_MivoObject* far, double off, double tol)
{
    std::vector<std::vector<CQV_Point<double>>> a, b;
    Nodes(near, a);
    Nodes(far, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size()) << "sub-path " << i;
        for (size_t k = 0; k < a[i].size(); ++k) {
            EXPECT_NEAR(b[i][k].x - off, a[i][k].x, tol) << "sub-path " << i << " node " << k;
            EXPECT_NEAR(b[i][k].y - off, a[i][k].y, tol) << "sub-path " << i << " node " << k;
        }
    }
}

TEST(FarFromOrigin, CropInBothModesGivesTheResultAtTheOriginMoved)
{
    const auto cases = FarCases("crop");
    ASSERT_FALSE(cases.empty());
    for (const CutCropCase& c : cases) {
        for (int mode : {1, 0}) {
            for (const Far& f : kFar) {
                SCOPED_TRACE(c.name + (mode ? " area " : " line ") + f.name);
                const CutCropCase m = Moved(c, f.off);
                std::unique_ptr<CQV_MivoObject> src(c.Shape()), farSrc(m.Shape());
                CQV_MivoObjectUtilsCrop crop, farCrop;
                std::unique_ptr<CQV_MivoObject> near(crop.Crop(src.get(), mode, c.rect[0], c.rect[1], c.rect[2], c.rect[3]));
                std::unique_ptr<CQV_MivoObject> far(
                    farCrop.Crop(farSrc.get(), mode, m.rect[0], m.rect[1], m.rect[2], m.rect[3]));
                ASSERT_NE(near, nullptr);
                ASSERT_NE(far, nullptr);
                ExpectMovedCopy(near.get(), far.get(), f.off, mode == 1 ? kGrid : f.tol);
                if (mode == 1) {
                    EXPECT_NEAR(AreaAround(far.get(), f.off), c.inter, 1e-3 * c.inter);
                }
            }
        }
    }
}

TEST(FarFromOrigin, ChopAndCropAllGiveTheResultAtTheOriginMoved)
{
    for (const CutCropCase& c : FarCases("crop")) {
        for (bool cropAll : {false, true}) {
            for (const Far& f : kFar) {
                SCOPED_TRACE(c.name + (cropAll ? " CropAll " : " chop ") + f.name);
                // CropAll cuts to the whole units inside its rectangle: give it whole units.
                CutCropCase k = c;
                if (cropAll)
                    for (double& v : k.rect)
                        v = std::round(v);
                const CutCropCase m = Moved(k, f.off);
                Page nearPage, farPage;
                CQV_MivoObject* near = nearPage.Add(c.Shape());
                CQV_MivoObject* far = farPage.Add(m.Shape());
                auto run = [cropAll](CQV_MivoObject* o, const double* r) {
                    if (cropAll) {
                        CQV_MivoObjectUtilsCrop op;
                        op.AddObject(o, 0);
                        return op.CropAll(r[0] / kInch, r[1] / kInch, r[2] / kInch, r[3] / kInch);
                    }
                    CQV_MivoObjectUtilsChop op;
                    op.AddObject(o, 0);
                    return op.ChopWithRect(r[0] / kInch, r[1] / kInch, r[2] / kInch, r[3] / kInch);
                };
                EXPECT_EQ(run(near, k.rect), 1);
                EXPECT_EQ(run(far, m.rect), 1);
                ExpectMovedCopy(near, far, f.off, kGrid);
                if (!cropAll) {
                    EXPECT_NEAR(AreaAround(far, f.off), c.inter, 1e-3 * c.inter);
                }
            }
        }
    }
}

TEST(FarFromOrigin, BooleansGiveTheResultAtTheOriginMoved)
{
    const auto cases = FarCases("crop");
    for (const CutCropCase& c : cases) {
        for (const Far& f : kFar) {
            for (int which = 0; which < 3; ++which) {
                static const char* const kNames[] = {" intersection ", " union ", " back minus front "};
                SCOPED_TRACE(c.name + kNames[which] + f.name);
                auto run = [which](const CutCropCase& k, Page& page) -> CQV_MivoObject* {
                    CQV_MivoObject* back = page.Add(k.Shape());
                    CQV_MivoObject* front = page.Add(Rect(k.rect[0], k.rect[1], k.rect[2], k.rect[3]));
                    CQV_MivoObjectUtilsBoolOp op;
                    op.AddObjects({front, back}, 0);
                    if (which == 0)
                        return op.Intersection(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
                    if (which == 1)
                        return op.Union(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
                    return op.SubtractFrontFromBack(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
                };
                Page nearPage, farPage;
                CQV_MivoObject* near = run(c, nearPage);
                CQV_MivoObject* far = run(Moved(c, f.off), farPage);
                ASSERT_NE(near, nullptr);
                ASSERT_NE(far, nullptr);
                ExpectMovedCopy(near, far, f.off, kGrid);
                if (which == 0) {
                    EXPECT_NEAR(AreaAround(far, f.off), c.inter, 1e-3 * c.inter);
                }
            }
        }
    }
}

// More than two operands are united in one run of their normalised outlines.
TEST(FarFromOrigin, UnionOfThreeGivesTheResultAtTheOriginMoved)
{
    const auto cases = FarCases("crop");
    ASSERT_GE(cases.size(), 6u);
    for (const Far& f : kFar) {
        SCOPED_TRACE(f.name);
        auto unite = [&](double off) {
            std::vector<std::unique_ptr<CQV_MivoObject>> owned;
            std::vector<CQV_MivoObject*> objects;
            for (size_t i : {4u, 5u, 6u}) {
                owned.emplace_back(Moved(cases[i], off).Shape());
                objects.push_back(owned.back().get());
            }
            return std::unique_ptr<CQV_MivoObject>(QV_ClipperUnionAll(objects, false));
        };
        std::unique_ptr<CQV_MivoObject> near = unite(0), far = unite(f.off);
        ASSERT_NE(near, nullptr);
        ASSERT_NE(far, nullptr);
        ExpectMovedCopy(near.get(), far.get(), f.off, kGrid);
        EXPECT_NEAR(AreaAround(far.get(), f.off), AreaAround(near.get(), 0), 1e-3 * AreaAround(near.get(), 0));
    }
}

// The two sides' areas, sorted, measured around off.
std::vector<double> FarSideAreas(CQV_MivoObject* folder, double off)
{
    std::vector<double> a;
    for (CQV_MivoObject* c : folder->m_Children)
        a.push_back(AreaAround(c, off));
    std::sort(a.begin(), a.end());
    return a;
}

// Cuts the case's shape on a page; the folder of the pieces, or null when nothing was cut.
CQV_MivoObject* KnifeCut(Page& page, const CutCropCase& c)
{
    CQV_MivoObject* shape = page.Add(c.Shape());
    CQV_MivoObjectUtilsKnife knife;
    knife.AddObject(shape, 0);
    if (knife.Cut(c.line[0] / kInch, c.line[1] / kInch, c.line[2] / kInch, c.line[3] / kInch) == 0)
        return nullptr;
    return page.root->m_Children.empty() ? nullptr : page.root->m_Children[0];
}

TEST(FarFromOrigin, KnifeGivesThePiecesAtTheOriginMoved)
{
    std::vector<CutCropCase> cases = FarCases("knife");
    for (const CutCropCase& c : FarCases("knife_small"))
        cases.push_back(c);
    ASSERT_EQ(cases.size(), 7u);
    for (const CutCropCase& c : cases) {
        for (const Far& f : kFar) {
            SCOPED_TRACE(c.name + " " + f.name);
            Page nearPage, farPage;
            CQV_MivoObject* near = KnifeCut(nearPage, c);
            CQV_MivoObject* far = KnifeCut(farPage, Moved(c, f.off));
            ASSERT_NE(near, nullptr);
            ASSERT_NE(far, nullptr);
            ExpectMovedCopy(near, far, f.off, f.tol);
            const std::vector<double> areas = FarSideAreas(far, f.off);
            ASSERT_EQ(areas.size(), 2u);
            // Shapely's areas; far out the nodes carry a few ulps of 1e-7 (or 1e-5) units.
            const double tol = std::max(1e-9, 8 * f.tol * std::sqrt(c.parts[1]));
            EXPECT_NEAR(areas[0], c.parts[0], tol);
            EXPECT_NEAR(areas[1], c.parts[1], tol);
        }
    }
}

// The knife ended every piece by the document's rule for closing (ends within half a unit
// meet, and end nodes within a tenth of the last go), which left a piece under a tenth of
// a unit one node: the cut square kept 0.001 of its 0.0025 square units.
TEST(Knife, ShapesUnderATenthOfAUnitSurviveWithTheirAreas)
{
    const auto cases = FarCases("knife_small");
    ASSERT_EQ(cases.size(), 3u);
    for (const CutCropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        CQV_MivoObject* folder = KnifeCut(page, c);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->m_Type, kMivoTypeFolder);
        const std::vector<double> areas = FarSideAreas(folder, 0);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], c.parts[0], 1e-9 + 1e-9 * c.parts[0]);
        EXPECT_NEAR(areas[1], c.parts[1], 1e-9 + 1e-9 * c.parts[1]);
    }
}

// A tiny shape that the knife does not cross stays as it was, node for node, on its side.
TEST(Knife, TinyShapeBesideTheCutKeepsItsNodes)
{
    Page page;
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(2, 0, 0);
    s->m_PathList.LineTo(96, 0);
    s->m_PathList.LineTo(96, 96);
    s->m_PathList.LineTo(0, 96);
    s->m_PathList.EndPath(1);
    s->m_PathList.MoveTo(2, 80, 80);
    s->m_PathList.LineTo(80.04, 80);
    s->m_PathList.LineTo(80.04, 80.04);
    s->m_PathList.EndPath(1);
    s->m_PathList.RecomputeBounds();
    s->OnPathsChanged();
    page.Add(s);
    CQV_MivoObjectUtilsKnife knife;
    knife.AddObject(s, 0);
    EXPECT_EQ(knife.Cut(0.5, -1, 0.5, 2), 1);
    CQV_MivoObject* folder = page.root->m_Children[0];
    bool found = false;
    for (const CQV_MivoObject* side : folder->m_Children)
        for (const CQV_MivoSubPath* sp : side->m_PathList.SubPaths()) {
            const auto pts = Polygon(sp);
            if (pts.size() >= 3 && pts[0].x == 80 && pts[0].y == 80) {
                found = true;
                EXPECT_EQ(pts[1].x, 80.04);
                EXPECT_EQ(pts[2].y, 80.04);
                EXPECT_NEAR(std::fabs(SignedArea(sp)), 0.04 * 0.04 / 2, 1e-12);
            }
        }
    EXPECT_TRUE(found);
}

}  // namespace far_origin_test
