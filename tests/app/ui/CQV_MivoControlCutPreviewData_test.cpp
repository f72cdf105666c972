/*
 * Checks the object list behind the cut preview: its filters by cut/draw type and tool, the bounds
 * it measures, and the mirror and selection flags, which it keeps in a CUT_JOB_LIST and not in
 * itself. A test fills a data object with plain pointers to shapes, changes it and reads the list
 * or the bounds back. CutPrevDataShapes owns those shapes and is declared before the data, so it
 * outlives it. Shapes are laid out in units of 1/96 inch while bounds come back in inches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"

namespace {

// Shapes one inch square, side by side, each of a cut/draw type and a tool.
struct CutPrevDataShapes {
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> owned;
    CQV_MivoObjectShape* Add(int32_t type, int64_t tool = 0, bool selected = false)
    {
        auto shape = std::make_unique<CQV_MivoObjectShape>();
        // The place follows from the number of shapes so far: the third starts at 192, which is 2
        // inches. All of them run from 1 to 2 inches down.
        const double x = 96.0 * double(owned.size());
        shape->m_PathList.AddRect(CQV_Rect<double>(x, 96, x + 96, 192));
        // The path is added directly to the shape's list, so the matching bounds are written by
        // hand.
        shape->m_Bounds = CQV_Rect<double>(x, 96, x + 96, 192);
        shape->SetCutDrawType(type);
        shape->m_Tool = tool;
        shape->SetSelected(selected, false);
        owned.push_back(std::move(shape));
        return owned.back().get();
    }
};

std::vector<int32_t> CutPrevDataTypes(const CQV_MivoControlCutPreviewData& data)
{
    std::vector<int32_t> types;
    for (const CQV_MivoObject* o : data.GetObjects()) {
        // Stays -1 if the object reports no type, which then shows up as a mismatch with the
        // expected list.
        int32_t t = -1;
        o->GetCutDrawType(t);
        types.push_back(t);
    }
    return types;
}

} // namespace

TEST(MivoControlCutPreviewData, FiltersKeepTheSurvivorsInOrder)
{
    // In these cases the types 1, 4 and 6 pass as drawings, while 0, 2, 3 and 5 do not. Each table
    // row is checked by type and by tool, so a survivor that changed place or was swapped is
    // noticed.
    const struct {
        const char* name;
        std::vector<int32_t> types;
        std::vector<int64_t> tools;
        int filter;  // 0 keep drawings, 1 remove drawings, 2 keep tool 2
        std::vector<int32_t> expectTypes;
        std::vector<int64_t> expectTools;
    } cases[] = {
        {"keep drawings on 0-4", {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 0, {1, 4}, {0, 0}},
        {"keep drawings keeps above 5, drops 5", {5, 6, 0}, {0, 0, 0}, 0, {6}, {0}},
        {"remove drawings", {1, 0, 1, 2}, {0, 0, 0, 0}, 1, {0, 2}, {0, 0}},
        {"remove drawings, only drawings", {1, 1, 1}, {0, 0, 0}, 1, {}, {}},
        {"keep tool 2", {0, 1, 2, 0}, {1, 2, 2, 1}, 2, {1, 2}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutPrevDataShapes shapes;
        CQV_MivoControlCutPreviewData data;
        for (size_t i = 0; i < c.types.size(); ++i)
            ASSERT_TRUE(data.AddObject(shapes.Add(c.types[i], c.tools[i])));
        if (c.filter == 0)
            data.KeepDrawObjects();
        else if (c.filter == 1)
            data.RemoveDrawObjects();
        else
            data.KeepTool(2);
        EXPECT_EQ(CutPrevDataTypes(data), c.expectTypes);
        std::vector<int64_t> tools;
        for (const CQV_MivoObject* o : data.GetObjects())
            tools.push_back(o->m_Tool);
        EXPECT_EQ(tools, c.expectTools);
        // Starts with values other than zero, so the zeros checked below prove that GetBounds
        // wrote them even though it returned false.
        CQV_Rect<double> bounds(1, 2, 3, 4);
        EXPECT_EQ(data.GetBounds(bounds), !c.expectTypes.empty());
        if (c.expectTypes.empty()) {
            // Nothing to measure: a zero rectangle.
            EXPECT_EQ(bounds.left, 0);
            EXPECT_EQ(bounds.right, 0);
        }
    }
}

TEST(MivoControlCutPreviewData, AddingRefusesNullAndEmptyLists)
{
    CutPrevDataShapes shapes;
    CQV_MivoControlCutPreviewData data;
    EXPECT_FALSE(data.AddObject(nullptr));
    EXPECT_FALSE(data.AddObjects({}));
    EXPECT_TRUE(data.GetObjects().empty());
    CQV_MivoObject* a = shapes.Add(0);
    CQV_MivoObject* b = shapes.Add(0);
    EXPECT_TRUE(data.AddObject(a));
    // An object added twice is kept twice; the list does not look for duplicates.
    EXPECT_TRUE(data.AddObjects({b, a}));
    EXPECT_EQ(data.GetObjects(), (std::vector<CQV_MivoObject*>{a, b, a}));
    CQV_Rect<double> bounds;
    ASSERT_TRUE(data.GetBounds(bounds));
    // The two squares lie side by side, so together they measure 2 inches across and 1 down.
    EXPECT_DOUBLE_EQ(bounds.left, 0.0);
    EXPECT_DOUBLE_EQ(bounds.top, 1.0);
    EXPECT_DOUBLE_EQ(bounds.right, 2.0);
    EXPECT_DOUBLE_EQ(bounds.bottom, 2.0);
    data.Clear();
    EXPECT_TRUE(data.GetObjects().empty());
    EXPECT_EQ(data.GetPlacementMode(), 0);
    data.SetPlacementMode(1);
    EXPECT_EQ(data.GetPlacementMode(), 1);
}

TEST(MivoControlCutPreviewData, CutSelectionMeasuresTheSelectedObjectsOnly)
{
    // The right edge tells which objects were measured: 1 for the first alone, 2 as soon as the
    // second takes part, and 0 when nothing did.
    const struct {
        const char* name;
        bool selectionOnly;
        std::vector<bool> selected;
        bool expect;
        double right;
    } cases[] = {
        {"nothing selected", true, {false, false}, false, 0.0},
        {"second selected", true, {false, true}, true, 2.0},
        {"first selected", true, {true, false}, true, 1.0},
        {"selection off", false, {false, false}, true, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutPrevDataShapes shapes;
        CUT_JOB_LIST jobs;
        CQV_MivoControlCutPreviewData data;
        // Has to come before SetSelectionOnly, which without a job list has no effect.
        data.SetJobList(&jobs);
        for (bool s : c.selected)
            data.AddObject(shapes.Add(0, 0, s));
        data.SetSelectionOnly(c.selectionOnly);
        EXPECT_EQ(jobs.m_bCutSelectedOnly, c.selectionOnly);
        EXPECT_EQ(data.GetSelectionOnly(), c.selectionOnly);
        CQV_Rect<double> bounds;
        EXPECT_EQ(data.GetBounds(bounds), c.expect);
        EXPECT_DOUBLE_EQ(bounds.right, c.right);
    }
}

TEST(MivoControlCutPreviewData, FlagsLiveInTheJobList)
{
    CUT_JOB_LIST jobs;
    CQV_MivoControlCutPreviewData data;
    // Without a job list the setters do nothing and the getters answer false.
    data.SetMirrorHorizontal(true);
    data.SetMirrorVertical(true);
    data.SetSelectionOnly(true);
    EXPECT_FALSE(data.IsMirrorHorizontal());
    EXPECT_FALSE(data.IsMirrorVertical());
    EXPECT_FALSE(data.GetSelectionOnly());
    data.SetJobList(&jobs);
    EXPECT_EQ(data.GetJobList(), &jobs);
    // What was set before the job list arrived was not remembered and does not reach it now.
    EXPECT_FALSE(data.IsMirrorHorizontal());
    EXPECT_FALSE(jobs.m_bMirrorHorizontal);
    data.SetMirrorHorizontal(true);
    EXPECT_TRUE(jobs.m_bMirrorHorizontal);
    EXPECT_TRUE(data.IsMirrorHorizontal());
    EXPECT_FALSE(data.IsMirrorVertical());
    // Set on the job list itself and seen through the data at once, so the data holds no copy of
    // its own.
    jobs.SetMirrorVertical(true);
    EXPECT_TRUE(data.IsMirrorVertical());
    EXPECT_EQ(data.GetDevice(), nullptr);
}
