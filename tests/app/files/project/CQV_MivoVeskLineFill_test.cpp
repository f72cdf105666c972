/*
 * Checks that a line fill stored in a project file is rebuilt as hatch lines when the file is
 * opened, and that unusable spacings build none. A one-shape project is put together as text
 * around the spacing under test, written to a temporary folder and loaded through the real reader.
 * The fixture hands back the loaded shape, and the tests compare its hatch with its own outline
 * and bounds rather than with the numbers in the text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "tests/app/files/project/GeometryHooksScope_p.h"
#include "tests/support/TestTempDir.h"

namespace {

// The spacing goes into the attribute as it stands, so a test can pass text that is no sensible
// number of inches.
std::string Project(const std::string& spacing)
{
    return "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
           "<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n"
           "<mivo5_data><pages><page><objects>"
           "<shape id=\"3\"><path_list emw=\"1\" emh=\"1\" emx=\"0\"><pth i=\"1\" t=\"u\" s=\"0\" "
           "pts=\"Mp:0,0 Lp:192,0 Lp:192,96 Lp:0,96 Z;\"/></path_list>"
           "<linefill s=\"" + spacing + "\" a=\"0\" h=\"0\" k=\"false\" d=\"true\"/></shape>"
           "</objects></page></pages></mivo5_data></mivora>\n</xml>\n";
}

class VeskLineFill : public ::testing::Test {
protected:
    mivora_test::GeometryHooksScope m_Hooks;

    // The first object of the only page, or null.
    const CQV_MivoObject* Open(CQV_MivoData& doc, const std::string& spacing)
    {
        // The same file name serves every call; the loop over spacings overwrites it each time.
        const std::string path = m_Dir.Write("fill.vesk5", Project(spacing));
        if (!CQV_MivoVeskReader().Load(CQV_Path(path), &doc, 0) || doc.m_Pages.size() != 1 ||
            doc.m_Pages[0]->m_pRoot->m_Children.empty())
            return nullptr;
        // The object is reached through doc, so the caller makes the document and must keep it
        // while using the pointer. The reader is gone by now.
        return doc.m_Pages[0]->m_pRoot->m_Children[0];
    }

    mivora_test::TempDir m_Dir;
};

// Distance from p to the closed outline of the sub-path's nodes.
double DistanceToOutline(const CQV_MivoSubPath* sp, double x, double y)
{
    // Larger than real distances, so the first side replaces it. An outline without nodes returns
    // it unchanged and fails the caller's check.
    double best = 1e300;
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CQV_MivoPoint* a = pts[i];
        // The remainder joins the last node back to the first, which closes the outline.
        const CQV_MivoPoint* b = pts[(i + 1) % pts.size()];
        const double dx = b->x - a->x, dy = b->y - a->y;
        const double len2 = dx * dx + dy * dy;
        // Projects the point onto the side, as a share of its length. For a side from (0,0) to
        // (10,0) and the point (13,4), t is 130 / 100 = 1.3, clamped to 1, and the distance is
        // hypot(3, 4) = 5. Two equal nodes have no length, so t stays 0 instead of dividing by
        // zero.
        double t = len2 > 0 ? ((x - a->x) * dx + (y - a->y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - (a->x + t * dx), y - (a->y + t * dy)));
    }
    return best;
}

TEST_F(VeskLineFill, ProjectOpensWithItsHatch)
{
    CQV_MivoData doc(nullptr);
    const CQV_MivoObject* shape = Open(doc, "0.125");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->m_pLineFill, nullptr);
    // DistanceToOutline measures one sub-path, so the shape must have exactly one.
    ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1);
    const CQV_MivoSubPath* outline = shape->m_PathList.GetSubPath(0);
    // Level lines 12 units apart, each ending on the object's outline.
    std::vector<double> heights;
    for (const CQV_MivoSubPath* sp : shape->m_pLineFill->m_PathList.SubPaths()) {
        ASSERT_EQ(sp->m_Points.size(), 2u);
        const CQV_MivoPoint* a = sp->m_Points[0];
        const CQV_MivoPoint* b = sp->m_Points[1];
        EXPECT_NEAR(a->y, b->y, 0.05);
        EXPECT_LT(DistanceToOutline(outline, a->x, a->y), 0.05);
        EXPECT_LT(DistanceToOutline(outline, b->x, b->y), 0.05);
        heights.push_back(a->y);
    }
    // The order in which the lines were built is not under test; sorting makes neighbours
    // comparable.
    std::sort(heights.begin(), heights.end());
    const double tall = shape->m_Bounds.bottom - shape->m_Bounds.top;
    // A height of 96 holds at least 96 / 12 = 8 lines wherever the first one falls. This also
    // catches a hatch with no lines, which the loops would pass.
    EXPECT_GE(static_cast<double>(heights.size()), std::floor(tall / 12.0));
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i] - heights[i - 1], 12.0, 0.05);
}

// A spacing of 0 or 1e-9 in a file hatched without end; such a fill opens and builds nothing.
TEST_F(VeskLineFill, TinySpacingsBuildNothing)
{
    for (const char* spacing : {"0", "1e-9", "-3"}) {
        CQV_MivoData doc(nullptr);
        const CQV_MivoObject* shape = Open(doc, spacing);
        ASSERT_NE(shape, nullptr) << spacing;
        // The settings survive as stored even though no hatch is built from them.
        ASSERT_NE(shape->GetLineFill(), nullptr) << spacing;
        EXPECT_EQ(shape->m_pLineFill, nullptr) << spacing;
    }
}

}  // namespace
