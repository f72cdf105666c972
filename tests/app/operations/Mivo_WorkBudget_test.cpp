#include "app/operations/Mivo_WorkBudget.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// Shapes whose offsets, shadow outlines and distortions once ran for minutes or into
// gigabytes: a vertex at 1e300, a million-point star, and a styled shape with one control
// point 1.2e7 units out (over a minute in the clipper under the sanitizers).
struct HostileCase {
    const char* name;
    std::function<CQV_MivoObjectShape*()> make;
    const char* words;  // part of the refusal
};

const HostileCase kHostile[] = {
    {"vertex at 1e300", [] { return opstest::FarCurve(1e300); }, "too far away"},
    {"million-point star", [] { return opstest::Star(1000000); }, "more than the 500000"},
    {"control point at 1.2e7", [] { return opstest::FarCurve(1.2e7); }, "points"},
};

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each way an offset is made refuses within its budget, in words, and leaves no result;
// the refusal is also noted for the thread, for callers reached through a hook.
TEST(WorkBudget, OffsetsOfHostileShapesAreRefusedInWords)
{
    // The refusal is in words from the strings file, loaded as the program loads it at start.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    for (const HostileCase& c : kHostile) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectShape> shape(c.make());
        shape->RecomputeBounds();
        QV_OFFSET_SETTINGS settings;
        settings.fDistance = 9.6;
        settings.nJoinType = 1;
        {
            CQV_MivoObjectUtilsOffset offset;
            offset.AddObject(shape.get(), 0);
            bool made = true;
            EXPECT_LT(SecondsOf([&] { made = offset.OffsetEach(settings); }), 10.0);
            EXPECT_FALSE(made);
            for (const auto& entry : offset.m_Cache)
                EXPECT_EQ(entry.second->pShape, nullptr);
            EXPECT_NE(offset.m_strRefusal.find(c.words), std::string::npos) << offset.m_strRefusal;
            EXPECT_NE(offset.m_strRefusal.find("offset"), std::string::npos) << offset.m_strRefusal;
            // Moving the slider again refuses at once, with the same words.
            EXPECT_LT(SecondsOf([&] { made = offset.OffsetEach(settings); }), 10.0);
            EXPECT_FALSE(made);
            EXPECT_NE(offset.m_strRefusal.find(c.words), std::string::npos) << offset.m_strRefusal;
        }
        {
            CQV_MivoObjectUtilsOffset offset;
            offset.AddObject(shape.get(), 0);
            CQV_MivoObjectShape* outline = nullptr;
            EXPECT_LT(SecondsOf([&] { outline = offset.OutlineAll(settings); }), 10.0);
            EXPECT_EQ(outline, nullptr);
            delete outline;
            EXPECT_NE(offset.m_strRefusal.find(c.words), std::string::npos) << offset.m_strRefusal;
        }
        {
            Mivo_WorkBudgetResetRefusal();
            CQV_MivoObjectUtilsOffset offset;
            CQV_MivoObjectShape* outline = nullptr;
            EXPECT_LT(SecondsOf([&] { outline = offset.OffsetObject(shape.get(), settings); }), 10.0);
            EXPECT_EQ(outline, nullptr);
            delete outline;
            EXPECT_NE(offset.m_strRefusal.find(c.words), std::string::npos) << offset.m_strRefusal;
            EXPECT_NE(offset.m_strRefusal.find("shadow outline"), std::string::npos) << offset.m_strRefusal;
            EXPECT_EQ(Mivo_WorkBudgetRefusal(), offset.m_strRefusal);
            Mivo_WorkBudgetResetRefusal();
        }
    }
}

// Shapes of real size are offset as before: a 20-inch circle of a few nodes flattens into
// thousands of points, well within the budget.
TEST(WorkBudget, LargeSmoothShapesAreOffset)
{
    auto shape = std::make_unique<CQV_MivoObjectShape>();
    constexpr double r = 960.0, k = 0.5522847498 * r;
    shape->m_PathList.MoveTo(2, r, 0);
    shape->m_PathList.CurveTo(r, k, k, r, 0, r);
    shape->m_PathList.CurveTo(-k, r, -r, k, -r, 0);
    shape->m_PathList.CurveTo(-r, -k, -k, -r, 0, -r);
    shape->m_PathList.CurveTo(k, -r, r, -k, r, 0);
    shape->m_PathList.EndPath(1);
    shape->RecomputeBounds();
    QV_OFFSET_SETTINGS settings;
    settings.fDistance = 9.6;
    CQV_MivoObjectUtilsOffset each;
    each.AddObject(shape.get(), 0);
    EXPECT_TRUE(each.OffsetEach(settings)) << each.m_strRefusal;
    ASSERT_EQ(each.m_Cache.size(), 1u);
    EXPECT_NE(each.m_Cache.begin()->second->pShape, nullptr);
    CQV_MivoObjectUtilsOffset single;
    std::unique_ptr<CQV_MivoObjectShape> outline(single.OffsetObject(shape.get(), settings));
    ASSERT_NE(outline, nullptr) << single.m_strRefusal;
    outline->RecomputeBounds();
    EXPECT_NEAR(outline->m_Bounds.right, r + 9.6, 0.5);
}

// A distortion stops once the points it makes pass its budget: a wave over a long line
// splits each piece where the mapping bends it, sixteen levels deep.
TEST(WorkBudget, DistortionStopsWithinItsBudget)
{
    // The refusal is in words from the strings file, loaded as the program loads it at start.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    CQV_MivoPathList list;
    list.MoveTo(2, 0, 0);
    for (int i = 1; i <= 2000; ++i)
        list.LineTo(i * 1000.0, (i % 2) * 1000.0);
    list.EndPath(0);
    CQV_MivoTranslateCurve_Wave wave;
    wave.SetWave(3.0, 2.0);
    MIVO_WORK_LIMITS limits = Mivo_FineWorkLimits(kMivoWorkTextADistortion, kMivoWorkTextTheDistortion);
    limits.nLeastPoints = 10000;
    limits.nPointsPerInput = 4;
    Mivo_WorkBudget budget(limits);
    ASSERT_TRUE(budget.AddInput(&list));
    ASSERT_TRUE(budget.Start());
    wave.m_pBudget = &budget;
    const double bounds[4] = {0, 0, 2000000.0 / 96, 1000.0 / 96};
    std::unique_ptr<CQV_MivoPathList> result;
    EXPECT_LT(SecondsOf([&] { result.reset(wave.TranslatePathList(&list, bounds)); }), 10.0);
    EXPECT_TRUE(budget.Refused());
    EXPECT_NE(budget.Refusal().find("The distortion would need more than 10000 points"), std::string::npos)
        << budget.Refusal();
    // The walk stopped near the budget instead of making every point.
    EXPECT_LT(result->GetPointCount(), 10100);
}

}  // namespace
