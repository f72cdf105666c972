/*
 * Extrudes a selected rectangle and measures the resulting outline against a hull that a shapely
 * script works out separately. For each case the fixture selects a rectangle, ExtrudeSettingsFor
 * supplies settings carrying the selection's bounds, and the case's x, y, depth and perspective
 * replace the defaults before the maker builds the body. ExtrudeAgainstHull hands that body and
 * the same settings to the script, and the test limits the two differences that come back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/effects/CQV_MivoFxExtrude.h"
#include "tests/app/ui/effects/FxDialogFixture_p.h"
#include "tests/app/ui/effects/FxShapeCheck_p.h"
#include "tests/support/TestConfigHome.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::FxDialogFixture;
using mivora_test::FxShapeCheck;

namespace {

QV_EXTRUDE_SETTINGS ExtrudeSettingsFor(const CQV_MivoPage* page)
{
    QV_EXTRUDE_SETTINGS s;
    CQV_Rect<double> b;
    // When no bounds can be had, the settings keep the values they were constructed with.
    if (Mivo_GetObjectsBounds(page->m_Selection.m_Objects, b)) {
        s.bounds[0] = b.left;
        s.bounds[1] = b.top;
        s.bounds[2] = b.right;
        s.bounds[3] = b.bottom;
    }
    return s;
}

// Area difference and Hausdorff distance (inches) of the body to the hull of the
// rectangle and its back face, as the script computes them from the mapping.
std::vector<double> ExtrudeAgainstHull(const CQV_MivoObject* body, const double rect[4], const QV_EXTRUDE_SETTINGS& s)
{
    FxShapeCheck c;
    c.Add("body", {body});
    char check[400];
    std::snprintf(check, sizeof check,
                  R"({"op":"extrude","a":"body","rect":[%.9f,%.9f,%.9f,%.9f],"x":%.9f,"y":%.9f,"depth":%.9f,"perspective":%s})",
                  rect[0], rect[1], rect[2], rect[3], s.x, s.y, s.depth, s.bUsePerspective ? "true" : "false");
    c.Check(check);
    const std::vector<std::string> lines = c.Run();
    // One check must give one line of reply. Any other count yields an empty vector, which the
    // caller has to test for before it reads an element.
    if (lines.size() != 1)
        return {};
    std::istringstream in(lines[0]);
    double area = 0, distance = 0;
    in >> area >> distance;
    std::printf("measured area difference %.6f sq in, distance %.6f in\n", area, distance);
    return {area, distance};
}

// The name becomes the suffix of the test's name, so it must be unique in the table and hold
// letters and digits only.
struct ExtrudeHullCase {
    const char* name;
    double x, y, depth;
    bool perspective;
};

const ExtrudeHullCase kExtrudeHullCases[] = {
    {"ParallelDefaults", 1.0, 1.0, 0.5, false},
    {"ParallelUpLeft", -0.5, -1.0, 1.0, false},
    {"PerspectiveTowardsTheCentre", 0.0, 0.0, 0.5, true},
    {"PerspectiveOffCentre", 2.0, 1.0, 1.0, true},
};

class MivoFxExtrudeHull : public ::testing::TestWithParam<ExtrudeHullCase> {};

} // namespace

// Against shapely's hull of the front face and the back face the mapping gives: area
// and Hausdorff distance within 2 pixels at 96 per inch.
TEST_P(MivoFxExtrudeHull, OneRectangleGivesTheHullOfItsFaces)
{
    const ExtrudeHullCase& c = GetParam();
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1.5, 1);
    QV_EXTRUDE_SETTINGS s = ExtrudeSettingsFor(f.Page());
    s.x = c.x;
    s.y = c.y;
    s.depth = c.depth;
    s.bUsePerspective = c.perspective;
    CQV_MivoFxExtrudeMaker maker;
    std::unique_ptr<CQV_MivoObject> body(maker.Make(f.Page()->m_Selection.m_Objects, s));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(maker.GetRefusal(), 0u);
    // The selected rectangle as left, top, right, bottom in inches: 2 + 1.5 = 3.5 and 2 + 1 = 3.
    const double rect[4] = {2, 2, 3.5, 3};
    const std::vector<double> m = ExtrudeAgainstHull(body.get(), rect, s);
    ASSERT_EQ(m.size(), 2u) << "the shapely script failed";
    const double px = 2.0 / 96;
    EXPECT_LE(m[1], px);
    // Two pixels along the whole outline.
    CQV_Rect<double> b;
    ASSERT_TRUE(Mivo_GetObjectsBounds({body.get()}, b));
    std::printf("bounds %f %f %f %f\n", b.left, b.top, b.right, b.bottom);
    // The area limit grows with the body: bounds of 2 by 1.5 inches have an outline of 7 inches,
    // which allows 7 * 2 / 96, about 0.146 square inches.
    EXPECT_LE(m[0], px * 2 * ((b.right - b.left) + (b.bottom - b.top)));
    int32_t fill = -1;
    body->GetFillType(fill);
    EXPECT_EQ(fill, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MivoFxExtrudeHull, ::testing::ValuesIn(kExtrudeHullCases),
                         [](const ::testing::TestParamInfo<ExtrudeHullCase>& i) { return std::string(i.param.name); });
