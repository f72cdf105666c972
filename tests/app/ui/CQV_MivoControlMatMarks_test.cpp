#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MatShot_p.h"
#include "MatTestFixture_p.h"
#include "tests/app/files/RegMarksTestCutter_p.h"

using mivora_test::ChangedPixels;
using mivora_test::DarkPixels;
using mivora_test::MatFixture;
using mivora_test::Shot;
using mivora_test::Take;

namespace {

// A mark set that draws one black inch square at (1, 1) inch and counts its builds.
class SquareMarks : public CQV_MivoRegMarksBase {
public:
    SquareMarks() : CQV_MivoRegMarksBase(nullptr) {}
    bool BuildMarks(CQV_MivoData*, CQV_MivoPage*) override
    {
        ++m_nBuilds;
        return true;
    }
    void DrawOnMat(CQV_MivoGfxContext& context) override
    {
        context.FillRect(CQV_Rect<double>(96, 96, 192, 192), 0x000000u);
    }
    int m_nBuilds = 0;
};

// The mat's switches and preview switches, put back after each test.
class MatSwitches {
public:
    MatSwitches() : m_Saved(Capture()) {}
    ~MatSwitches() { Restore(m_Saved); }
    MatSwitches(const MatSwitches&) = delete;
    MatSwitches& operator=(const MatSwitches&) = delete;

private:
    struct Values {
        bool regMarks, margins, cut, draw, score, print, pens, previewMarks, previewMargins, grid;
    };
    static Values Capture()
    {
        const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        return {s.m_bShowMatRegMarks,  s.m_bShowMatPrintMargins,   s.m_bShowPreviewCut,
                s.m_bShowPreviewDraw,  s.m_bShowPreviewScore,      s.m_bShowPreviewPrint,
                s.m_bShowPreviewPenColors, s.m_bShowPreviewRegMarks, s.m_bShowPreviewPrintMargins,
                s.m_bShowGrid};
    }
    static void Restore(const Values& v)
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bShowMatRegMarks = v.regMarks;
        s.m_bShowMatPrintMargins = v.margins;
        s.m_bShowPreviewCut = v.cut;
        s.m_bShowPreviewDraw = v.draw;
        s.m_bShowPreviewScore = v.score;
        s.m_bShowPreviewPrint = v.print;
        s.m_bShowPreviewPenColors = v.pens;
        s.m_bShowPreviewRegMarks = v.previewMarks;
        s.m_bShowPreviewPrintMargins = v.previewMargins;
        s.m_bShowGrid = v.grid;
    }
    Values m_Saved;
};

TEST(MatMarks, RegistrationMarksAreBuiltAndDrawnOnlyWithTheSwitchOn)
{
    MatSwitches switches;
    MatFixture f;
    TestMarkCutter<SquareMarks> cutter;
    ASSERT_TRUE(cutter.MakeCurrent());
    SquareMarks& marks = cutter.m_Settings.m_Marks;
    long x = 0, y = 0;
    f.View(1.5, 1.5, &x, &y);

    Mivo_GetAppSettings().m_bShowMatRegMarks = false;
    f.mat->UpdateView(0);
    EXPECT_EQ(DarkPixels(Take(f.mat->GetOffscreenLayer()), x - 20, y - 20, x + 20, y + 20), 0);
    EXPECT_EQ(marks.m_nBuilds, 0);

    Mivo_GetAppSettings().m_bShowMatRegMarks = true;
    f.mat->UpdateView(0);
    EXPECT_EQ(DarkPixels(Take(f.mat->GetOffscreenLayer()), x - 20, y - 20, x + 20, y + 20), 40 * 40);
    // The set is brought up to date for the page before it draws.
    EXPECT_EQ(marks.m_nBuilds, 1);
}

// The printable area on the mat picture: a portrait 8.5 x 11 inch page with quarter-inch
// margins. A vertical document shows it from the mat's top, a horizontal one from the
// mat's bottom edge upwards (the top edge then lies 8 inches above the 12-inch mat's
// bottom less the left margin).
struct MarginCase {
    const char* name;
    int orientation;
    double topInches;
    double otherTopInches;
};

class MatPrintMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MatPrintMargins, FrameFollowsTheDocumentOrientation)
{
    const MarginCase& c = GetParam();
    MatSwitches switches;
    MatFixture f;
    CQV_Printer* printer = f.workspace.GetPrinter();
    printer->m_fPaperWidth = 8.5;
    printer->m_fPaperHeight = 11.0;
    printer->m_fMarginLeft = printer->m_fMarginTop = printer->m_fMarginRight = printer->m_fMarginBottom = 0.25;
    printer->m_nOrientation = 0;
    f.doc->m_Orientation = c.orientation;
    f.mat->SetMatSize(1 | 4, 12.0, 12.0);
    f.mat->SetScrollPosition(0, 0);

    Mivo_GetAppSettings().m_bShowMatPrintMargins = false;
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    const Shot without = Take(f.mat->GetMatLayer());
    Mivo_GetAppSettings().m_bShowMatPrintMargins = true;
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    const Shot with = Take(f.mat->GetMatLayer());

    long left = 0, top = 0, dummy = 0, otherTop = 0;
    f.View(0.25, c.topInches, &left, &top);
    f.View(0.25, c.otherTopInches, &dummy, &otherTop);
    ASSERT_LT(top + 2, with.height);
    // The dashed top edge runs along its row between the side edges.
    EXPECT_EQ(DarkPixels(without, 500, top - 1, 700, top + 2), 0);
    EXPECT_GT(DarkPixels(with, 500, top - 1, 700, top + 2), 100);
    EXPECT_EQ(DarkPixels(with, 500, otherTop - 1, 700, otherTop + 2), 0);
    // The left edge sits at the page's margin from the mat's left.
    EXPECT_GT(DarkPixels(with, left - 1, top + 10, left + 2, with.height - 10), 50);
}

INSTANTIATE_TEST_SUITE_P(Orientations, MatPrintMargins,
                         ::testing::Values(MarginCase{"Vertical", 1, 0.25, 3.75},
                                           MarginCase{"Horizontal", 0, 3.75, 0.25}),
                         [](const ::testing::TestParamInfo<MarginCase>& info) { return info.param.name; });

TEST(MatMarks, DistortFrameReplacesTheSelectionFrameAndShowsTheHoveredCorner)
{
    MatFixture f;
    CQV_MivoObject* a = f.Square(2, 2, 2, 2);
    f.page->m_Selection.Add(a, false, false);
    f.mat->SetTool(CQV_MivoToolData::Distort, true);
    CQV_MivoToolUI_Distort& tool = f.mat->GetDistortTool();
    EXPECT_DOUBLE_EQ(tool.m_TopRight.x, 4.0);
    EXPECT_DOUBLE_EQ(tool.m_BottomLeft.y, 4.0);

    long corners[4][2] = {};
    f.View(2, 2, &corners[0][0], &corners[0][1]);
    f.View(4, 2, &corners[1][0], &corners[1][1]);
    f.View(4, 4, &corners[2][0], &corners[2][1]);
    f.View(2, 4, &corners[3][0], &corners[3][1]);
    Shot shot = Take(f.mat->GetOffscreenLayer());
    for (const auto& c : corners)
        EXPECT_EQ(shot.At(c[0] + 2, c[1] + 2), 0x888888u);
    // No grip of the selection tool outside the top-left corner.
    EXPECT_EQ(DarkPixels(shot, corners[0][0] - 24, corners[0][1] - 24, corners[0][0] - 8, corners[0][1] - 8), 0);

    tool.m_HoverHandle = 2;
    f.mat->UpdateView(0);
    shot = Take(f.mat->GetOffscreenLayer());
    EXPECT_EQ(shot.At(corners[1][0] + 2, corners[1][1] + 2), 0x0000FFu);
    EXPECT_EQ(shot.At(corners[0][0] + 2, corners[0][1] + 2), 0x888888u);
}

TEST(MatMarks, CropFrameShadesOutsideAndMarksTheHoveredHandle)
{
    MatFixture f;
    f.mat->UpdateView(0);
    const Shot before = Take(f.mat->GetObjectsLayer());
    CQV_MivoToolUI_Crop& tool = f.mat->GetCropTool();
    tool.m_HoverHandle = 5;
    f.mat->DrawCropFrame(f.mat->GetOffscreenLayer(), 2, 2, 5, 4);
    const Shot after = Take(f.mat->GetOffscreenLayer());
    long l = 0, t = 0, r = 0, b = 0;
    f.View(2, 2, &l, &t);
    f.View(5, 4, &r, &b);
    // Inside the rectangle the scene stays as it was; each region around it is dimmed.
    EXPECT_EQ(ChangedPixels(before, after, l + 6, t + 6, r - 6, b - 6), 0);
    const long mx = (l + r) / 2, my = (t + b) / 2;
    const long outside[4][2] = {{l - 30, my}, {r + 30, my}, {mx, t - 30}, {mx, b + 30}};
    for (const auto& p : outside)
        EXPECT_LT(after.At(p[0], p[1]) & 0xFF, before.At(p[0], p[1]) & 0xFF) << p[0] << "," << p[1];
    // Handle 5 is the bottom-right one.
    EXPECT_EQ(after.At(r + 1, b + 1), 0x0000FFu);
    const long grey[7][2] = {{l, t}, {mx, t}, {r, t}, {r, my}, {mx, b}, {l, b}, {l, my}};
    for (const auto& p : grey)
        EXPECT_EQ(after.At(p[0] + 1, p[1] + 1), 0x888888u) << p[0] << "," << p[1];
}

TEST(MatMarks, CutPreviewShowsOnlyTheCutTypesSwitchedOn)
{
    MatSwitches switches;
    MatFixture f;
    CQV_MivoObject* cut = f.Square(1, 1, 2, 2);
    CQV_MivoObject* score = f.Square(5, 1, 2, 2);
    cut->SetCutDrawType(0);
    score->SetCutDrawType(2);
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bShowPreviewCut = s.m_bShowPreviewDraw = s.m_bShowPreviewPrint = false;
    s.m_bShowPreviewScore = true;
    s.m_bShowPreviewPrintMargins = s.m_bShowPreviewRegMarks = false;

    CQV_MivoCutJobObjects empty;
    f.mat->ShowCutPreview(empty, empty, 0);
    const Shot blank = Take(f.mat->GetPreviewLayer());
    f.mat->GetCutPreviewLayout(0).AddObjects(f.page);
    CQV_MivoCutJobObjects::SETTINGS wholeMat;
    wholeMat.fSheetRight = wholeMat.fSheetBottom = 24.0;
    f.mat->GetCutPreviewLayout(0).Arrange(wholeMat);
    f.mat->ShowCutPreview(f.mat->GetCutPreviewLayout(0), f.mat->GetCutPreviewLayout(1), 0);
    const Shot shown = Take(f.mat->GetPreviewLayer());
    EXPECT_TRUE(f.mat->IsCutPreview());

    long ax = 0, ay = 0, bx = 0, by = 0;
    f.View(1, 1, &ax, &ay);
    f.View(5, 1, &bx, &by);
    const long side = 2 * 96;
    EXPECT_EQ(ChangedPixels(blank, shown, ax - 4, ay - 4, ax + side + 4, ay + side + 4), 0);
    EXPECT_GT(ChangedPixels(blank, shown, bx - 4, by - 4, bx + side + 4, by + side + 4), 0);
    // The view shows the preview, and a repaint of the mat repaints the preview.
    EXPECT_EQ(ChangedPixels(shown, Take(f.mat->GetOffscreenLayer()), 40, 40, 700, 500), 0);
    s.m_bShowPreviewScore = false;
    f.mat->UpdateView(QV_MAT_UPDATE_MAT);
    EXPECT_EQ(ChangedPixels(blank, Take(f.mat->GetPreviewLayer()), bx - 4, by - 4, bx + side + 4, by + side + 4), 0);

    f.mat->EndCutPreview();
    EXPECT_FALSE(f.mat->IsCutPreview());
    std::vector<CQV_MivoObject*> left;
    f.mat->GetCutPreviewLayout(0).CollectPaths(left, 0);
    EXPECT_TRUE(left.empty());
}

// Every tool id and what selecting it does: the tool slot, the cursor and the text mode.
struct ToolSlot {
    int id;
    int cursor;
    int textMode;
};
constexpr ToolSlot kToolSlots[] = {
    {0, 1, 0},   {1, 2, 0},   {2, 21, 1},  {3, 22, 1},  {4, 23, 1},  {6, 25, 0},  {7, 26, 0},
    {8, 12, 0},  {9, 11, 3},  {10, 1, 0},  {11, 5, 0},  {13, 27, 0}, {14, 5, 0},  {15, 5, 0},
    {16, 5, 0},  {17, 5, 0},  {18, 5, 0},  {19, 5, 0},  {20, 1, 0},  {21, 5, 0},  {22, 5, 0},
    {23, 5, 0},  {25, 5, 0},  {26, 5, 0},  {27, 5, 0},  {28, 5, 0},  {29, 24, 1}, {30, 5, 0},
};

TEST(MatTools, EveryToolIdHasItsOwnSlotCursorAndTextMode)
{
    MatFixture f;
    std::set<CQV_MivoToolUI*> tools;
    for (const ToolSlot& slot : kToolSlots) {
        SCOPED_TRACE(slot.id);
        CQV_MivoToolUI* tool = f.mat->GetTool(slot.id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetMat(), f.mat.get());
        tools.insert(tool);
        f.mat->SetTool(slot.id, true);
        EXPECT_EQ(f.mat->GetCurrentTool(), tool);
        EXPECT_EQ(f.mat->GetCursorId(), slot.cursor);
        EXPECT_EQ(f.mat->GetTextMode(), slot.textMode);
        ASSERT_EQ(f.mat->GetToolStack().size(), 1u);
    }
    EXPECT_EQ(tools.size(), 28u);
    EXPECT_EQ(f.mat->GetTool(CQV_MivoToolData::Distort), &f.mat->GetDistortTool());
    EXPECT_EQ(f.mat->GetTool(CQV_MivoToolData::Crop), &f.mat->GetCropTool());
    // Ids without a tool: none is returned, and selecting one keeps tool and cursor.
    f.mat->SetTool(0, true);
    for (int id : {5, 24, 31, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(f.mat->GetTool(id), nullptr);
        f.mat->SetTool(id, false);
        EXPECT_EQ(f.mat->GetCurrentTool(), f.mat->GetTool(0));
        EXPECT_EQ(f.mat->GetCursorId(), 1);
        EXPECT_EQ(f.mat->GetTextMode(), 0);
    }
}

} // namespace
