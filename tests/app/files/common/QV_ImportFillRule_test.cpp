#include "app/files/common/QV_ImportFillRule_p.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

using Ring = std::vector<std::pair<double, double>>;

Ring Square(double x0, double y0, double side, bool clockwise)
{
    Ring r{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (!clockwise)
        std::swap(r[1], r[3]);
    return r;
}

Ring Star(double cx, double cy, double radius)
{
    Ring r;
    for (int k = 0; k < 5; ++k)
        r.push_back({cx + radius * std::sin(k * 4 * M_PI / 5), cy - radius * std::cos(k * 4 * M_PI / 5)});
    return r;
}

// Winding number of a closed polygon around a point, counted here and not by the
// clipper the code under test uses.
int Winding(const Ring& ring, double x, double y)
{
    int w = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const auto [ax, ay] = ring[k];
        const auto [bx, by] = ring[(k + 1) % ring.size()];
        const double side = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
        if (ay <= y && by > y && side > 0)
            ++w;
        else if (ay > y && by <= y && side < 0)
            --w;
    }
    return w;
}

struct FillCase {
    const char* name;
    std::vector<Ring> rings;
    int subPaths;  // left in the fill
    int outlines;  // taken out as unfilled contours
};

} // namespace

// The fill an importer keeps, filled even-odd as the program fills, covers what the
// file's non-zero rule covers, on a grid of points off every edge; contours that no
// longer bound it leave the fill, and crossing ones give way to the outline of the area.
TEST(ImportFillRule, EvenOddOfTheResultIsTheNonZeroFill)
{
    std::vector<Ring> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(Square(3.0 * (i % 20), 3.0 * (i / 20), 2.0, i % 3 == 0));
    const std::vector<FillCase> cases = {
        {"inner square turning the same way", {Square(0, 0, 60, true), Square(20, 20, 20, true)}, 1, 1},
        {"inner square turning the other way", {Square(0, 0, 60, true), Square(20, 20, 20, false)}, 2, 0},
        {"three nested, all the same way", {Square(0, 0, 60, true), Square(10, 10, 40, true), Square(20, 20, 20, true)}, 1, 2},
        {"three nested, the middle one the other way",
         {Square(0, 0, 60, true), Square(10, 10, 40, false), Square(20, 20, 20, true)}, 3, 0},
        {"a pentagram", {Star(30, 30, 28)}, 1, 0},
        {"two squares overlapping", {Square(0, 0, 40, true), Square(20, 20, 40, true)}, 1, 0},
        // Even-odd fills the two alike: both stay (a QR code's modules once became the
        // outline of their union, which no reader decoded).
        {"two squares sharing a side", {Square(0, 0, 30, true), Square(30, 0, 30, true)}, 2, 0},
        {"a row of squares side by side and one apart",
         {Square(0, 0, 10, true), Square(10, 0, 10, true), Square(20, 0, 10, true), Square(10, 10, 10, true),
          Square(40, 0, 10, true)},
         5, 0},
        {"300 small squares apart", many, 300, 0},
    };
    for (const FillCase& c : cases) {
        CQV_MivoPathList list;
        for (const Ring& ring : c.rings) {
            list.MoveTo(2, ring[0].first, ring[0].second);
            for (size_t k = 1; k < ring.size(); ++k)
                list.LineTo(ring[k].first, ring[k].second);
            list.EndPath(1);
        }
        const QV_IMPORT_FILL result = QV_PrepareImportFill(list, true, false);
        EXPECT_EQ(list.GetSubPathCount(), c.subPaths) << c.name;
        EXPECT_EQ(static_cast<int>(result.outlines.size()), c.outlines) << c.name;
        std::vector<Ring> kept;
        for (const CQV_MivoSubPath* sub : list.SubPaths()) {
            Ring r;
            for (const CQV_MivoPoint* p : sub->m_Points)
                r.push_back({p->x, p->y});
            kept.push_back(r);
        }
        int differ = 0;
        for (double y = -1.37; y < 62; y += 1.07)
            for (double x = -1.29; x < 62; x += 1.13) {
                int wanted = 0, got = 0;
                for (const Ring& r : c.rings)
                    wanted += Winding(r, x, y);
                for (const Ring& r : kept)
                    got += Winding(r, x, y);
                differ += (wanted != 0) != (got % 2 != 0);
            }
        EXPECT_EQ(differ, 0) << c.name;
    }
}

namespace qv_import_fill_rule_test {

struct Pt {
    double x, y;
};

Pt Bezier(const Pt& a, const Pt& b, const Pt& c, const Pt& d, double t)
{
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// A closed outline of cubic curves (start, then three points a curve) as the file gives it,
// and the same outline sampled finely here for the winding numbers the fill must keep.
struct Outline {
    const char* name;
    Pt start;
    std::vector<Pt> curves;
};

int Winding(const std::vector<Pt>& ring, double x, double y)
{
    // Plain pointers: tens of thousands of edges for every point of the grid.
    int w = 0;
    const Pt* const p = ring.data();
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
        const Pt& a = p[k];
        const Pt& b = p[k + 1 < n ? k + 1 : 0];
        const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y && b.y > y && side > 0)
            ++w;
        else if (a.y > y && b.y <= y && side < 0)
            --w;
    }
    return w;
}

} // namespace qv_import_fill_rule_test

// Long curves that cross or run over themselves reach the clipper with thousands of
// points each: the fill kept still covers what the non-zero rule covers. Comparing the
// two fills once gave the clipper every edge twice, and one such curve took seconds.
TEST(ImportFillRule, LongCurvesThatCrossThemselves)
{
    using qv_import_fill_rule_test::Outline;
    using qv_import_fill_rule_test::Pt;
    // Circles of radius 300 and 312 in four curves each.
    const double k1 = 0.5523 * 300, k2 = 0.5523 * 312;
    const std::vector<Outline> cases = {
        {"a figure of eight of two long curves", {0, 0}, {{0, 600}, {1200, -600}, {1200, 0}, {1200, 600}, {0, -600}, {0, 0}}},
        {"a circle drawn twice round, the second time a little wider",
         {300, 0},
         {{300, k1}, {k1, 300}, {0, 300}, {-k1, 300}, {-300, k1}, {-300, 0}, {-300, -k1}, {-k1, -300}, {0, -300}, {k1, -300}, {300, -k1}, {300, 0},
          {312, k2}, {k2, 312}, {0, 312}, {-k2, 312}, {-312, k2}, {-312, 0}, {-312, -k2}, {-k2, -312}, {0, -312}, {k2, -312}, {312, -k2}, {300, 0}}},
    };
    for (const Outline& c : cases) {
        CQV_MivoPathList list;
        list.MoveTo(2, c.start.x, c.start.y);
        std::vector<Pt> fine{c.start};
        Pt at = c.start;
        for (size_t i = 0; i + 2 < c.curves.size(); i += 3) {
            list.CurveTo(c.curves[i].x, c.curves[i].y, c.curves[i + 1].x, c.curves[i + 1].y, c.curves[i + 2].x,
                         c.curves[i + 2].y);
            for (int s = 1; s <= 600; ++s)
                fine.push_back(qv_import_fill_rule_test::Bezier(at, c.curves[i], c.curves[i + 1], c.curves[i + 2], s / 600.0));
            at = c.curves[i + 2];
        }
        list.EndPath(1);
        QV_PrepareImportFill(list, true, false);
        std::vector<std::vector<Pt>> kept;
        size_t points = 0;
        for (const CQV_MivoSubPath* sub : list.SubPaths()) {
            std::unique_ptr<CQV_MivoSubPath> flat(sub->FlattenNodesCopy(false, 1.0, 1.0));
            std::vector<Pt> r;
            for (const CQV_MivoPoint* p : flat->m_Points)
                r.push_back({p->x, p->y});
            points += r.size();
            kept.push_back(r);
        }
        EXPECT_GT(points, 1000u) << c.name;
        int differ = 0, inside = 0;
        for (double y = -637.3; y < 640; y += 53.7)
            for (double x = -637.9; x < 1240; x += 51.3) {
                const bool wanted = qv_import_fill_rule_test::Winding(fine, x, y) != 0;
                int got = 0;
                for (const std::vector<Pt>& r : kept)
                    got += qv_import_fill_rule_test::Winding(r, x, y);
                differ += wanted != (got % 2 != 0);
                inside += wanted;
            }
        EXPECT_GT(inside, 40) << c.name;
        EXPECT_EQ(differ, 0) << c.name;
    }
}
