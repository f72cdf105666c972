// A line fill goes to the cutter as its hatch lines.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingBuilder_p.h"
#include "TestCutter_p.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"

namespace {

// Moves the recording driver got for a 4 x 2 inch rectangle with a line fill.
std::vector<std::pair<double, double>> CutLineFilledRectangle(double spacing)
{
    Mivo_InstallGeometryHooks();
    auto shape = std::make_unique<CQV_MivoObjectShape>();
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 480, 288));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    CQV_MivoLineFillSettings fill;
    fill.m_Angle = 0;
    fill.m_Spacing = spacing;
    fill.m_Crosshatch = 0;
    fill.m_Alternate = true;
    fill.m_KeepOutline = false;
    shape->SetLineFill(&fill, true);
    CQV_MivoData document(nullptr);
    TestCutter cutter;
    RecordingBuilder builder;
    CUT_PATH_LIST list;
    list.Init(&document, &cutter);
    list.SetObjects({shape.get()}, true);
    list.BuildFromOptions(CUT_ORDER_OPTIONS());
    EXPECT_TRUE(list.Emit(&cutter, &builder, false));
    g_MivoLineFillBuilder = nullptr;
    return builder.m_Moves;
}

// Fault pinned: the cut road took every object's own outline only, so a line fill's
// hatch never reached the cutter.
TEST(CutLineFill, TheHatchLinesGoToTheCutter)
{
    // Lines a quarter inch apart across a rectangle 2 inches high: seven or eight of
    // them, each cut on its own; the outline is not kept.
    const auto moves = CutLineFilledRectangle(0.25);
    EXPECT_GE(moves.size(), 7u);
    EXPECT_LE(moves.size(), 8u);
    // A spacing that builds no hatch sends the outline.
    EXPECT_EQ(CutLineFilledRectangle(0).size(), 1u);
}

}  // namespace
