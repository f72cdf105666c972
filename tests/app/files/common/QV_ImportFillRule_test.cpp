#include "app/files/common/QV_ImportFillRule_p.h"

#include <gtest/gtest.h>

#include <cmath>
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
