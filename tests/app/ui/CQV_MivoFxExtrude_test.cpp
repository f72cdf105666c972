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
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/effects/FxShapeCheck_p.h"
#include "tests/support/TestConfigHome.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

#include <unistd.h>

using mivora_test::FxDialogFixture;
using mivora_test::FxShapeCheck;

namespace {

QV_EXTRUDE_SETTINGS ExtrudeSettingsFor(const CQV_MivoPage* page)
{
    QV_EXTRUDE_SETTINGS s;
    CQV_Rect<double> b;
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
    if (lines.size() != 1)
        return {};
    std::istringstream in(lines[0]);
    double area = 0, distance = 0;
    in >> area >> distance;
    std::printf("measured area difference %.6f sq in, distance %.6f in\n", area, distance);
    return {area, distance};
}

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
    const double rect[4] = {2, 2, 3.5, 3};
    const std::vector<double> m = ExtrudeAgainstHull(body.get(), rect, s);
    ASSERT_EQ(m.size(), 2u) << "the shapely script failed";
    const double px = 2.0 / 96;
    EXPECT_LE(m[1], px);
    // Two pixels along the whole outline.
    CQV_Rect<double> b;
    ASSERT_TRUE(Mivo_GetObjectsBounds({body.get()}, b));
    std::printf("bounds %f %f %f %f\n", b.left, b.top, b.right, b.bottom);
    EXPECT_LE(m[0], px * 2 * ((b.right - b.left) + (b.bottom - b.top)));
    int32_t fill = -1;
    body->GetFillType(fill);
    EXPECT_EQ(fill, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MivoFxExtrudeHull, ::testing::ValuesIn(kExtrudeHullCases),
                         [](const ::testing::TestParamInfo<ExtrudeHullCase>& i) { return std::string(i.param.name); });

namespace {

// The hull of a w x h rectangle and its copy moved by (a, b), both not negative.
double ExtrudeParallelHullArea(double w, double h, double a, double b)
{
    return w * h + w * b + h * a;
}

// Files left in the program's temporary folders (any folder named "temp" or made
// for a run) under the tree, the documents' undo folders aside.
std::vector<std::string> ExtrudeLeftFiles(const std::string& root)
{
    std::vector<std::string> left;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string p = it->path().string();
        // The undo folders ("ru") belong to the documents, not to the extrusion.
        if (p.find("/temp/ru") != std::string::npos)
            continue;
        if (p.find("/temp/") != std::string::npos && !it->is_directory())
            left.push_back(p);
        if (p.find("/extrude-") != std::string::npos)
            left.push_back(p);
    }
    return left;
}

} // namespace

TEST(MivoFxExtrude, OutlineOnlyHasNoFill)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    QV_EXTRUDE_SETTINGS s = ExtrudeSettingsFor(f.Page());
    s.bOutlineOnly = true;
    s.color = CQV_Color(0.0, 0.0, 1.0);
    CQV_MivoFxExtrudeMaker maker;
    std::unique_ptr<CQV_MivoObject> body(maker.Make(f.Page()->m_Selection.m_Objects, s));
    ASSERT_NE(body, nullptr);
    int32_t fill = -1, stroke = -1;
    body->GetFillType(fill);
    body->GetStrokeType(stroke);
    EXPECT_EQ(fill, 0);
    EXPECT_EQ(stroke, 1);
    CQV_Color colour;
    body->GetStrokeColor(colour);
    EXPECT_NEAR(colour.fBlue, 1.0, 1e-9);
}

TEST(MivoFxExtrude, RemoveForegroundLeavesOnlyTheSides)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    QV_EXTRUDE_SETTINGS s = ExtrudeSettingsFor(f.Page());
    s.bRemoveForeground = true;
    CQV_MivoFxExtrudeMaker maker;
    std::unique_ptr<CQV_MivoObject> body(maker.Make(f.Page()->m_Selection.m_Objects, s));
    ASSERT_NE(body, nullptr);
    FxShapeCheck c;
    c.Add("body", {body.get()});
    c.Add("objects", {f.Page()->m_Selection.m_Objects.front()});
    c.Check(R"({"op":"overlap","a":"body","b":"objects"})");
    c.Check(R"({"op":"area","a":"body"})");
    const std::vector<std::string> m = c.Run();
    ASSERT_EQ(m.size(), 2u) << "the shapely script failed";
    // Less than a pixel's strip along the front's outline is shared.
    EXPECT_LE(std::stod(m[0]), 4.0 / 96 * 1.0);
    EXPECT_NEAR(std::stod(m[1]), ExtrudeParallelHullArea(1, 1, 0.5, 0.5) - 1.0, 0.02);
}

TEST(MivoFxExtrude, SeveralObjectsGiveOneBody)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    f.SelectSquare(4, 2, 1, 1);
    QV_EXTRUDE_SETTINGS s = ExtrudeSettingsFor(f.Page());
    CQV_MivoFxExtrudeMaker maker;
    std::unique_ptr<CQV_MivoObject> body(maker.Make(f.Page()->m_Selection.m_Objects, s));
    ASSERT_NE(body, nullptr);
    FxShapeCheck c;
    c.Add("body", {body.get()});
    c.Check(R"({"op":"area","a":"body"})");
    const std::vector<std::string> m = c.Run();
    ASSERT_EQ(m.size(), 1u) << "the shapely script failed";
    EXPECT_NEAR(std::stod(m[0]), 2 * ExtrudeParallelHullArea(1, 1, 0.5, 0.5), 0.04);
}

// A sweep whose picture the readers could not take is refused before any pixel is
// allocated, with a reason in words.
TEST(MivoFxExtrude, AnOversizedSweepIsRefused)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    QV_EXTRUDE_SETTINGS s = ExtrudeSettingsFor(f.Page());
    s.x = 100;
    s.y = 100;
    s.depth = 100;
    CQV_MivoFxExtrudeMaker maker;
    EXPECT_EQ(maker.Make(f.Page()->m_Selection.m_Objects, s), nullptr);
    EXPECT_EQ(maker.GetRefusal(), QV_FX_TEXT_EXTRUDE_TOO_LARGE);
    char words[512] = {0};
    EXPECT_TRUE(QV_LoadStringToBuffer(QV_FX_TEXT_EXTRUDE_TOO_LARGE, words, sizeof words));
    EXPECT_NE(std::string(words).find("larger"), std::string::npos) << words;
}

TEST(MivoFxExtrude, NothingSelectedGivesNoBody)
{
    FxDialogFixture f;
    CQV_MivoFxExtrudeMaker maker;
    EXPECT_EQ(maker.Make({}, QV_EXTRUDE_SETTINGS()), nullptr);
    EXPECT_EQ(maker.GetRefusal(), 0u);
}

// The worker of the test below; runs only when started by it.
TEST(MivoFxExtrudeWorker, ExtrudesRepeatedly)
{
    if (!std::getenv("MIVORA_EXTRUDE_WORKER"))
        GTEST_SKIP() << "started by MivoFxExtrude.TwoProcessesExtrudingAtOnce";
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1.5, 1);
    for (int i = 0; i < 8; ++i) {
        QV_EXTRUDE_SETTINGS s = ExtrudeSettingsFor(f.Page());
        s.x = 0.5 + 0.25 * i;
        s.y = 1.0;
        s.depth = 0.5;
        CQV_MivoFxExtrudeMaker maker;
        std::unique_ptr<CQV_MivoObject> body(maker.Make(f.Page()->m_Selection.m_Objects, s));
        ASSERT_NE(body, nullptr);
        FxShapeCheck c;
        c.Add("body", {body.get()});
        c.Check(R"({"op":"area","a":"body"})");
        const std::vector<std::string> m = c.Run();
        ASSERT_EQ(m.size(), 1u);
        const double expected = ExtrudeParallelHullArea(1.5, 1, s.x * s.depth, s.y * s.depth);
        if (std::abs(std::stod(m[0]) - expected) < 0.03)
            std::printf("EXTRUDE-OK %d\n", i);
        else
            std::printf("EXTRUDE-WRONG %d %s %f\n", i, m[0].c_str(), expected);
        std::fflush(stdout);
    }
}

// Two program instances extruding at once each get their own bodies, and neither
// leaves a file in any temporary folder.
TEST(MivoFxExtrude, TwoProcessesExtrudingAtOnce)
{
    mivora_test::TempDir home;
    char self[4096] = {0};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The children must not inherit ctest's shard, or they run no test at all.
    const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE "
                                "XDG_CACHE_HOME='" + home.path + "/cache' MIVORA_EXTRUDE_WORKER=1 " +
                                "QT_QPA_PLATFORM=offscreen '" + std::string(self) +
                                "' --gtest_filter=MivoFxExtrudeWorker.ExtrudesRepeatedly 2>&1";
    FILE* a = popen(command.c_str(), "r");
    FILE* b = popen(command.c_str(), "r");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::string outA, outB;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, a))
        outA += buffer;
    while (fgets(buffer, sizeof buffer, b))
        outB += buffer;
    pclose(a);
    pclose(b);
    for (const std::string* out : {&outA, &outB}) {
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(out->find("EXTRUDE-OK " + std::to_string(i) + "\n"), std::string::npos) << *out;
        EXPECT_EQ(out->find("EXTRUDE-WRONG"), std::string::npos) << *out;
    }
    EXPECT_TRUE(std::filesystem::exists(home.path + "/cache"));
    const std::vector<std::string> left = ExtrudeLeftFiles(home.path + "/cache");
    EXPECT_TRUE(left.empty()) << (left.empty() ? std::string() : left.front());
}

// The run's folder goes with the run, in this process too.
TEST(MivoFxExtrude, NoRunFolderOutlivesTheRun)
{
    // A temporary folder of this test alone: other test processes extrude meanwhile.
    mivora_test::ScopedUserFolders folders;
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    CQV_MivoFxExtrudeMaker maker;
    std::unique_ptr<CQV_MivoObject> body(maker.Make(f.Page()->m_Selection.m_Objects, ExtrudeSettingsFor(f.Page())));
    ASSERT_NE(body, nullptr);
    CQV_Path temp;
    ASSERT_TRUE(QV_GetTempFolderPath(&temp));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp.GetPathString(), ec))
        EXPECT_EQ(entry.path().filename().string().rfind("extrude-", 0), std::string::npos) << entry.path();
}

// Cancel in the progress window ends the run with nothing made.
TEST(MivoFxExtrude, ACancelledRunMakesNothing)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    f.SelectSquare(4, 2, 1, 1);
    std::atomic<bool> cancelled{true};
    CQV_MivoFxExtrudeMaker maker;
    maker.SetCancelFlag(&cancelled);
    EXPECT_EQ(maker.Make(f.Page()->m_Selection.m_Objects, ExtrudeSettingsFor(f.Page())), nullptr);
}
