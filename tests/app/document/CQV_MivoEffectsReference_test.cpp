// Dash pieces and rhinestone placements against data/effects_reference.txt, measured
// with Shapely by make_effects_reference.py beside this file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoStroke.h"
#include "tests/support/TestPaths.h"

namespace {

// Start point, end point and length along the path. The length exceeds the distance between the
// ends when a piece turns a corner: 3 across and then 4 up gives ends 5 apart but a length of 7.
struct Piece {
    double sx, sy, ex, ey, length;
};

// One block of the reference file. Dash cases use the pattern and the pieces, stone cases the
// settings, the count and the area; both use the paths.
struct RefCase {
    std::string kind, name;
    std::vector<double> pattern;
    std::vector<double> settings;
    std::vector<std::vector<CQV_Point<double>>> paths;
    std::vector<Piece> pieces;
    int64_t count = 0;
    double area = 0.0;
};

// Reads line by line, with the first word choosing what the rest means; lines with other words are
// skipped. If the file cannot be opened the result is empty, which the minimum counts at the end
// of both tests turn into a failure.
std::vector<RefCase> LoadCases()
{
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/effects_reference.txt");
    std::vector<RefCase> cases;
    std::string line;
    RefCase c;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "dash" || word == "stones") {
            // Starts from a blank record so that paths or pieces of the previous case do not carry
            // over.
            c = RefCase();
            c.kind = word;
            s >> c.name;
        } else if (word == "pattern") {
            int n = 0;
            s >> n;
            // The number of values comes first: "pattern 2 5 3" gives the two values 5 and 3.
            c.pattern.resize(static_cast<size_t>(n));
            for (double& v : c.pattern)
                s >> v;
        } else if (word == "settings") {
            double v;
            // Settings have no leading count, so values are read until the line runs out.
            while (s >> v)
                c.settings.push_back(v);
        } else if (word == "path") {
            int n = 0;
            s >> n;
            std::vector<CQV_Point<double>> pts(static_cast<size_t>(n));
            for (auto& p : pts)
                s >> p.x >> p.y;
            c.paths.push_back(pts);
        } else if (word == "piece") {
            Piece p{};
            s >> p.sx >> p.sy >> p.ex >> p.ey >> p.length;
            c.pieces.push_back(p);
        } else if (word == "count") {
            s >> c.count;
        } else if (word == "area") {
            s >> c.area;
        } else if (word == "end") {
            // A case is stored only here, so a block that lacks its "end" line is dropped.
            cases.push_back(c);
        }
    }
    return cases;
}

// Builds a shape of straight lines from the paths of a case; the caller owns it. Every path needs
// at least one point, since the first is read without a check. Dash cases leave the paths open,
// stone cases close them.
CQV_MivoObjectShape* Build(const RefCase& c, bool closed)
{
    auto* o = new CQV_MivoObjectShape();
    for (const auto& path : c.paths) {
        o->m_PathList.MoveTo(0, path[0].x, path[0].y);
        for (size_t i = 1; i < path.size(); ++i)
            o->m_PathList.LineTo(path[i].x, path[i].y);
        o->m_PathList.EndPath(closed ? 1 : 0);
    }
    // Runs once all points are in; the path list is brought up to date before the shape's own
    // bounds.
    o->m_PathList.UpdateBounds();
    o->RecomputeBounds();
    return o;
}

// Adds up the straight distances between neighbouring points, which is exact for pieces made of
// lines. Fewer than two points give 0.
double PieceLength(const CQV_MivoSubPath* sp)
{
    double length = 0.0;
    for (int64_t i = 1; i < sp->GetPointCount(); ++i)
        length += std::hypot(sp->GetPoint(i)->x - sp->GetPoint(i - 1)->x, sp->GetPoint(i)->y - sp->GetPoint(i - 1)->y);
    return length;
}

}  // namespace

TEST(EffectsReference, DashPiecesMatchShapelySubstrings)
{
    const std::vector<RefCase> cases = LoadCases();
    int checked = 0;
    for (const RefCase& c : cases) {
        if (c.kind != "dash")
            continue;
        std::unique_ptr<CQV_MivoObjectShape> o(Build(c, false));
        // Set receives a bare array without a length, so unused places stay 0 and a pattern is cut
        // off after ten values.
        double lengths[10] = {};
        for (size_t i = 0; i < c.pattern.size() && i < 10; ++i)
            lengths[i] = c.pattern[i];
        CQV_MivoStroke style;
        style.Set(lengths);
        // The shape is given only the address of this local style, which must therefore still
        // exist when BuildFrom runs.
        o->m_pLineStyle = &style;
        CQV_MivoObjectDash dash;
        ASSERT_TRUE(dash.BuildFrom(o.get())) << c.name;
        // The loop below pairs pieces by index, so the counts must agree first, and the pieces
        // must also come in the order of the reference file.
        ASSERT_EQ(dash.m_PathList.GetSubPathCount(), static_cast<int64_t>(c.pieces.size())) << c.name;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const CQV_MivoSubPath* sp = dash.m_PathList.GetSubPath(static_cast<int64_t>(i));
            const Piece& p = c.pieces[i];
            // Start and end are compared separately, so a piece running the wrong way fails unless
            // its ends coincide.
            EXPECT_NEAR(sp->GetFirstPoint()->x, p.sx, 2e-3) << c.name << " piece " << i;
            EXPECT_NEAR(sp->GetFirstPoint()->y, p.sy, 2e-3) << c.name << " piece " << i;
            EXPECT_NEAR(sp->GetLastPoint()->x, p.ex, 2e-3) << c.name << " piece " << i;
            EXPECT_NEAR(sp->GetLastPoint()->y, p.ey, 2e-3) << c.name << " piece " << i;
            EXPECT_NEAR(PieceLength(sp), p.length, 2e-3) << c.name << " piece " << i;
        }
        ++checked;
    }
    // Keeps a missing or shortened reference file from passing with little or nothing compared.
    EXPECT_GE(checked, 30);
}

TEST(EffectsReference, StoneCountsAndAreasMatchShapely)
{
    const std::vector<RefCase> cases = LoadCases();
    int checked = 0;
    for (const RefCase& c : cases) {
        if (c.kind != "stones")
            continue;
        // The lines below read places 0 to 5 without further checks.
        ASSERT_EQ(c.settings.size(), 6u) << c.name;
        std::unique_ptr<CQV_MivoObjectShape> o(Build(c, true));
        CQV_MivoRhinestoneSettings settings;
        settings.m_Size = c.settings[0];
        settings.m_Spacing = c.settings[1];
        settings.m_Fill = c.settings[2] != 0;
        settings.m_AutoAdjust = c.settings[3] != 0;
        settings.m_AdjustMode = static_cast<int32_t>(c.settings[4]);
        settings.m_AdjustRange = static_cast<int64_t>(c.settings[5]);
        CQV_MivoObjectRhinestone stones;
        ASSERT_TRUE(stones.BuildFrom(o.get(), &settings)) << c.name;
        EXPECT_EQ(stones.GetStoneCount(), c.count) << c.name;
        // No two stones overlap: the union of the discs is the sum of their areas.
        const double r = settings.m_Size / 25.4 * 96 / 2;
        const double discs = static_cast<double>(stones.GetStoneCount()) * M_PI * r * r;
        // The tolerance grows with the area: 100 such stones cover about 2524, and the sum may be
        // off by about 0.5, far less than one stone.
        EXPECT_NEAR(discs, c.area, c.area * 2e-4) << c.name;
        ++checked;
    }
    EXPECT_GE(checked, 20);
}
