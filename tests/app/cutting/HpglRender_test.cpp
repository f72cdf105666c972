#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CutRoadFixture_p.h"
#include "tests/app/document/Hp2xxPicture.h"
#include "tests/support/TestTempDir.h"

namespace {

using Mask = mivora_test::InkPicture;
constexpr int kGrid = 160;

// The ink normalised to a square grid: its bounding box fills the grid.
Mask Normalise(const std::vector<bool>& ink, int w, int h)
{
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink[y * w + x]) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    Mask m;
    m.w = m.h = kGrid;
    m.ink.assign(size_t(kGrid) * kGrid, false);
    if (r < l)
        return m;
    const double sx = (kGrid - 1) / std::max(1.0, double(r - l)), sy = (kGrid - 1) / std::max(1.0, double(b - t));
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (ink[y * w + x])
                m.ink[int((y - t) * sy + 0.5) * kGrid + int((x - l) * sx + 0.5)] = true;
    return m;
}

double Covered(const Mask& a, const Mask& b, int radius) { return mivora_test::InkCovered(a, b, radius); }

using mivora_test::ReadPbm;
using mivora_test::RunHp2xx;

// The page's outlines drawn by our own drawing context, one pixel per 1/96 inch.
Mask DrawPage(const std::vector<std::unique_ptr<CQV_MivoObject>>& page)
{
    const int w = 700, h = 700;
    std::vector<const CQV_MivoObject*> shapes;
    for (const auto& object : page)
        shapes.push_back(object.get());
    const Mask drawn = mivora_test::InkOfOutlines(shapes, w, h, 1.0);
    EXPECT_EQ(drawn.w, w);
    return Normalise(drawn.ink, w, h);
}

TEST(HpglRender, Hp2xxDrawsTheSameOutlineAsThePage)
{
    struct Case {
        const char* name;
        bool blade;
        double minCovered;
    };
    // With the blade offset on, the corners get swivel arcs of 28/1016 inch: still
    // within the tolerance of the grid, while a misplaced or missing path is not.
    const Case cases[] = {{"pen: no offset", false, 0.97}, {"blade: offset and overcut", true, 0.95}};
    auto page = cut_road_fixture::MakePage();
    const Mask ours = DrawPage(page);
    for (const Case& c : cases) {
        Mivo_HpglResetParams();
        g_HpglBladeParams[0].bCompensate = c.blade;
        g_HpglBladeParams[0].bOvercut = c.blade;
        TestCutter cutter;
        CQV_MivoHpglCommandBuilder builder;
        cut_road_fixture::BuildPage(page, cutter, builder);
        mivora_test::TempDir dir;
        const std::string hpgl = dir.Write("page.hpgl", cut_road_fixture::HpglText(builder));
        const std::string pbm = dir.File("page.pbm");
        ASSERT_TRUE(RunHp2xx(hpgl, pbm)) << "hp2xx is installed by scripts/install-deps.sh";
        std::vector<bool> ink;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPbm(pbm, ink, w, h)) << c.name;
        const Mask theirs = Normalise(ink, w, h);
        EXPECT_GE(Covered(theirs, ours, 2), c.minCovered) << c.name;
        EXPECT_GE(Covered(ours, theirs, 2), c.minCovered) << c.name;
    }
    Mivo_HpglResetParams();
}

// The comparison itself must tell a different page apart.
TEST(HpglRender, ComparisonSeesAMissingPath)
{
    auto page = cut_road_fixture::MakePage();
    const Mask full = DrawPage(page);
    page.erase(page.begin() + 1);  // the circle
    const Mask without = DrawPage(page);
    EXPECT_LT(Covered(full, without, 2), 0.9);
}

} // namespace
