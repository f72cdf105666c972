#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "CutRoadFixture_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// An ink mask normalised to a square grid: the ink's bounding box fills the grid.
struct Mask {
    static constexpr int kGrid = 160;
    std::vector<bool> cells = std::vector<bool>(kGrid * kGrid, false);
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kGrid && y < kGrid && cells[y * kGrid + x]; }
};

Mask Normalise(const std::vector<bool>& ink, int w, int h)
{
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink[y * w + x]) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    Mask m;
    if (r < l)
        return m;
    const double sx = (Mask::kGrid - 1) / std::max(1.0, double(r - l)), sy = (Mask::kGrid - 1) / std::max(1.0, double(b - t));
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (ink[y * w + x])
                m.cells[int((y - t) * sy + 0.5) * Mask::kGrid + int((x - l) * sx + 0.5)] = true;
    return m;
}

// Share of a's ink that has ink of b within the radius.
double Covered(const Mask& a, const Mask& b, int radius)
{
    int ink = 0, hit = 0;
    for (int y = 0; y < Mask::kGrid; ++y)
        for (int x = 0; x < Mask::kGrid; ++x) {
            if (!a.At(x, y))
                continue;
            ++ink;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx)
                    found = b.At(x + dx, y + dy);
            hit += found;
        }
    return ink ? double(hit) / ink : 0.0;
}

// Reads a binary PBM (P4) file; ink is 1.
bool ReadPbm(const std::string& path, std::vector<bool>& ink, int& w, int& h)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    if (magic != "P4")
        return false;
    auto next = [&in]() {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int v = 0;
        in >> v;
        return v;
    };
    w = next();
    h = next();
    in.get();
    if (w <= 0 || h <= 0 || w > 20000 || h > 20000)
        return false;
    const int rowBytes = (w + 7) / 8;
    std::vector<unsigned char> row(rowBytes);
    ink.assign(size_t(w) * h, false);
    for (int y = 0; y < h; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), rowBytes))
            return false;
        for (int x = 0; x < w; ++x)
            ink[size_t(y) * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return true;
}

// Runs hp2xx on the HPGL file into a PBM picture; its messages go nowhere.
bool RunHp2xx(const std::string& hpgl, const std::string& pbm)
{
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const char* argv[] = {"hp2xx", "-q", "-m", "pbm", "-d", "100", "-f", pbm.c_str(), hpgl.c_str(), nullptr};
        execvp("hp2xx", const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The page's outlines drawn by our own drawing context, one pixel per 1/96 inch.
Mask DrawPage(const std::vector<std::unique_ptr<CQV_MivoObject>>& page)
{
    const int w = 700, h = 700;
    CQV_MivoGfxContext context;
    EXPECT_TRUE(context.Create(w, h, 1));
    context.Clear(0xFFFFFF);
    context.SetColor(0x000000);
    context.SetLineWidth(1.5);
    for (const auto& object : page)
        for (const CQV_MivoSubPath* sp : object->m_PathList.SubPaths()) {
            sp->Stroke(context);
            if (sp->IsClosed())
                context.ClosePath();
            context.Stroke();
        }
    CQV_Image image;
    EXPECT_TRUE(context.CopyToImage(&image));
    std::vector<bool> ink(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        ink[i] = image.GetPixels()[i * 4] < 128;
    return Normalise(ink, w, h);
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
