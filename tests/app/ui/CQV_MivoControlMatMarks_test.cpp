#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MatShot_p.h"
#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "tests/app/files/export/RegMarksTestCutter_p.h"
#include "tests/support/PythonCaseCheck.h"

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

namespace {

// A square that counts how it is drawn: the draw flags of every call.
class CountingSquare : public CQV_MivoObjectShape {
public:
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override
    {
        m_Draws.push_back(flags);
        return CQV_MivoObjectShape::Draw(context, flags, fill, stroke);
    }
    int Count(uint64_t flags) const { return int(std::count(m_Draws.begin(), m_Draws.end(), flags)); }
    std::vector<uint64_t> m_Draws;
};

CountingSquare* AddCountingSquare(CQV_MivoPage* page, double x, double y, double side, int32_t cutType)
{
    auto* s = new CountingSquare();
    s->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + side) * 96, (y + side) * 96));
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    s->SetCutDrawType(cutType);
    page->AddObject(s, 1, nullptr);
    return s;
}

// What the workspace's preview command hands the mat: the page added twice (objects
// and printables), arranged over the whole mat.
void ShowPagePreview(MatFixture& f, uint64_t flags)
{
    CQV_MivoCutJobObjects& cut = f.mat->GetCutPreviewLayout(0);
    cut.Clear();
    cut.AddObjects(f.page);
    cut.AddPage(f.page);
    CQV_MivoCutJobObjects::SETTINGS wholeMat;
    wholeMat.fSheetRight = wholeMat.fSheetBottom = 24.0;
    cut.Arrange(wholeMat);
    f.mat->GetCutPreviewLayout(1).Clear();
    f.mat->ShowCutPreview(cut, f.mat->GetCutPreviewLayout(1), flags);
}

void SetKinds(bool cut, bool draw, bool score, bool print)
{
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bShowPreviewCut = cut;
    s.m_bShowPreviewDraw = draw;
    s.m_bShowPreviewScore = score;
    s.m_bShowPreviewPrint = print;
    s.m_bShowPreviewPrintMargins = s.m_bShowPreviewRegMarks = false;
}

struct KindCase {
    int32_t cutType;
    bool cut, draw, score, print;
    bool shown;
};
constexpr KindCase kKindCases[] = {
    {0, true, false, false, false, true},  {0, false, false, false, true, true}, {0, false, true, true, false, false},
    {6, true, false, false, false, true},  {6, false, false, false, true, true}, {6, false, true, true, false, false},
    {1, false, true, false, false, true},  {1, true, false, true, true, false},  {2, false, false, true, false, true},
    {2, true, true, false, true, false},   {3, true, false, false, false, true}, {3, false, true, true, true, false},
    {4, false, false, false, true, true},  {4, true, true, true, false, false},  {5, false, false, false, false, true},
};

} // namespace

// Each cut type appears exactly when its switch is on, drawn once with the pen-colour
// switch's flags, and once more as a highlight when flags bit 0 asks for it.
TEST(MatCutPreview, CutTypesFollowTheirSwitchesAndThePenColourSwitchSetsTheFlags)
{
    MatSwitches switches;
    for (const KindCase& k : kKindCases) {
        for (bool pens : {true, false}) {
            MatFixture f;
            CountingSquare* o = AddCountingSquare(f.page, 1, 1, 2, k.cutType);
            SetKinds(k.cut, k.draw, k.score, k.print);
            Mivo_GetAppSettings().m_bShowPreviewPenColors = pens;
            const uint64_t d = pens ? 0x2800 : 0x42800;
            ShowPagePreview(f, 0);
            const std::string name = "type " + std::to_string(k.cutType) + (pens ? " pens" : "");
            EXPECT_EQ(o->Count(d), k.shown ? 1 : 0) << name;
            EXPECT_EQ(o->Count(pens ? 0x42800 : 0x2800), 0) << name;
            o->m_Draws.clear();
            ShowPagePreview(f, 1);
            EXPECT_EQ(o->Count(0xC0), k.shown ? 1 : 0) << name;
            EXPECT_EQ(o->Count(d), k.shown ? 1 : 0) << name;
        }
    }
}

// The preview command adds the page twice: every object still stands once in the
// sources and is drawn once, and a lone weld object is not welded with itself.
TEST(MatCutPreview, AnObjectCollectedTwiceIsDrawnOnce)
{
    MatSwitches switches;
    MatFixture f;
    SetKinds(true, true, true, true);
    Mivo_GetAppSettings().m_bShowPreviewPenColors = true;
    CountingSquare* plain = AddCountingSquare(f.page, 1, 1, 2, 0);
    CountingSquare* lone = AddCountingSquare(f.page, 6, 6, 2, 0);
    lone->SetWeld(true);
    ShowPagePreview(f, 0);
    const std::vector<CQV_MivoObject*>& sources = f.mat->GetCutPreviewLayout(0).GetSources();
    EXPECT_EQ(std::count(sources.begin(), sources.end(), plain), 1);
    EXPECT_EQ(std::count(sources.begin(), sources.end(), lone), 1);
    EXPECT_EQ(plain->Count(0x2800), 1);
    EXPECT_EQ(lone->Count(0x2800), 1);
    std::vector<CQV_MivoObject*> output;
    f.mat->GetCutPreviewLayout(0).CollectPaths(output, 0);
    EXPECT_EQ(output.size(), 2u);
    f.mat->EndCutPreview();
}

// A welded pair shows the welded outline (shapely's union of the two squares) over
// the two sources drawn in light grey.
TEST(MatCutPreview, AWeldedPairShowsItsUnionOverGreySources)
{
    MatSwitches switches;
    MatFixture f(900, 700);
    SetKinds(true, false, false, false);
    Mivo_GetAppSettings().m_bShowPreviewPenColors = true;
    CQV_MivoObject* a = AddCountingSquare(f.page, 1, 1, 2, 0);
    CQV_MivoObject* b = AddCountingSquare(f.page, 2, 2, 2, 0);
    for (CQV_MivoObject* o : {a, b}) {
        o->m_StrokeColor = CQV_Color(0x0000FFu);
        o->SetWeld(true);
    }
    CQV_MivoCutJobObjects empty;
    f.mat->ShowCutPreview(empty, empty, 0);
    const Shot blank = Take(f.mat->GetPreviewLayer());
    ShowPagePreview(f, 0);
    const Shot shown = Take(f.mat->GetPreviewLayer());

    std::vector<CQV_MivoObject*> output;
    f.mat->GetCutPreviewLayout(0).CollectPaths(output, 0);
    ASSERT_EQ(output.size(), 1u);
    ASSERT_NE(output[0], a);
    ASSERT_NE(output[0], b);
    std::ostringstream text;
    text.precision(17);
    auto outline = [&text](const char* word, CQV_MivoObject* o) {
        for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
            if (sp->m_Points.size() < 3)
                continue;
            text << word;
            for (const CQV_MivoPoint* p : sp->m_Points)
                text << ' ' << p->x / 96.0 << ' ' << p->y / 96.0;
            text << '\n';
        }
    };
    outline("source", a);
    outline("source", b);
    outline("weld", output[0]);
    const std::string file = ::testing::TempDir() + "preview_weld_" + std::to_string(getpid()) + ".txt";
    const int status = mivora_test::RunPythonCaseCheck("tests/app/ui/check_preview_weld.py", file, text.str());
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "case file " << file;

    // Inside the union only the grey sources are drawn: A's right edge at x = 3 inches
    // and B's top edge at y = 2 inches. The union's outer edge is in the weld's colour.
    auto near = [&](double x, double y, auto test) {
        long vx = 0, vy = 0;
        f.View(x, y, &vx, &vy);
        int hits = 0;
        for (long py = vy - 2; py <= vy + 2; ++py)
            for (long px = vx - 2; px <= vx + 2; ++px)
                if (shown.At(px, py) != blank.At(px, py) && test(shown.At(px, py)))
                    ++hits;
        return hits;
    };
    auto grey = [](uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), bl = int(c & 0xFF);
        return std::max({r, g, bl}) - std::min({r, g, bl}) < 12 && r > 0xA0 && r < 0xE8;
    };
    auto reddish = [](uint32_t c) { return int(c >> 16 & 0xFF) > int(c & 0xFF) + 60; };
    EXPECT_GT(near(3.0, 2.5, grey), 0);
    EXPECT_EQ(near(3.0, 2.5, reddish), 0);
    EXPECT_GT(near(2.5, 2.0, grey), 0);
    EXPECT_GT(near(1.0, 2.0, reddish), 0);
    EXPECT_GT(near(4.0, 3.0, reddish), 0);
    std::printf("shot: %s\n", mivora_test::SaveShot(f.mat->GetOffscreenLayer(), "preview_weld.png").c_str());
    f.mat->EndCutPreview();
}

// Whatever repaints the mat while the preview is on (a refresh, a mat-size change, the
// end of a command) shows the preview again, never the editing view under it.
TEST(MatCutPreview, EveryRepaintDuringThePreviewShowsThePreview)
{
    MatSwitches switches;
    MatFixture f;
    Mivo_GetAppSettings().m_bShowGrid = true;
    AddCountingSquare(f.page, 1, 1, 2, 0);
    ShowPagePreview(f, 0);
    using Repaint = void (*)(CQV_MivoControlMatUI&);
    const Repaint repaints[] = {
        [](CQV_MivoControlMatUI& m) { m.UpdateView(QV_MAT_UPDATE_MAT); },
        [](CQV_MivoControlMatUI& m) { m.RefreshView(); },
        [](CQV_MivoControlMatUI& m) { m.SetMatSize(1 | 4, 12.0, 12.0); },
        [](CQV_MivoControlMatUI& m) { m.OnCommandDone(); },
        [](CQV_MivoControlMatUI& m) { m.RepaintObjects(); },
    };
    for (Repaint repaint : repaints) {
        repaint(*f.mat);
        const Shot preview = Take(f.mat->GetPreviewLayer());
        EXPECT_EQ(ChangedPixels(preview, Take(f.mat->GetOffscreenLayer()), 40, 40, preview.width - 100,
                                preview.height - 70),
                  0);
    }
    f.mat->EndCutPreview();
}

// The legend of the cut types' colours keeps 10 pixels from the client's right and
// bottom edges whatever the zoom and the scroll.
TEST(MatCutPreview, LegendKeepsTenPixelsFromTheBottomRightAtEveryZoomAndScroll)
{
    MatSwitches switches;
    MatFixture f(900, 700);
    AddCountingSquare(f.page, 1, 1, 2, 0);
    const long w = 900, h = 700;
    struct View {
        double zoom;
        long scrollX, scrollY;
    };
    for (const View& v : {View{1.0, 0, 0}, View{0.5, 0, 0}, View{2.0, 0, 0}, View{2.0, 150, 90}, View{3.0, 400, 300}}) {
        f.mat->SetZoom(v.zoom);
        ShowPagePreview(f, 0);
        f.workspace.SetMatScrollPosition(v.scrollX, v.scrollY);
        f.mat->UpdateView(0);
        const Shot preview = Take(f.mat->GetPreviewLayer());
        const Shot shown = Take(f.mat->GetOffscreenLayer());
        long left = w, top = h, right = -1, bottom = -1;
        for (long y = h / 2; y < h; ++y)
            for (long x = w / 2; x < w; ++x)
                if (preview.At(x, y) != shown.At(x, y)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        const std::string name = "zoom " + std::to_string(v.zoom) + " scroll " + std::to_string(v.scrollX);
        EXPECT_EQ(right, w - 11) << name;
        EXPECT_EQ(bottom, h - 11) << name;
        EXPECT_EQ(left, w - 90) << name;
        EXPECT_EQ(top, h - 60) << name;
    }
    std::printf("shot: %s\n", mivora_test::SaveShot(f.mat->GetOffscreenLayer(), "preview_legend.png").c_str());
    f.mat->EndCutPreview();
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

// The preview outlines every object with a hairline of the device: as many pixels wide
// at zoom 0.5 as at zoom 8, never one design unit grown with the zoom.
TEST(MatCutPreview, OutlinesAreHairlinesAtEveryZoom)
{
    MatSwitches switches;
    SetKinds(true, true, true, true);
    double lengths[10] = {7, 3};
    CQV_MivoStroke dashes(lengths);
    enum Kind { kPlain, kWelded, kDashed };
    for (const Kind kind : {kPlain, kWelded, kDashed})
    for (const double zoom : {0.5, 1.0, 3.0, 8.0}) {
        SCOPED_TRACE(kind == kPlain ? "plain" : kind == kWelded ? "welded" : "dashed");
        MatFixture f(900, 700);
        CQV_MivoObject* square = AddCountingSquare(f.page, 0.2, 0.2, 0.5, 0);
        if (kind == kWelded) {
            CQV_MivoObject* other = AddCountingSquare(f.page, 0.5, 0.5, 0.5, 0);
            square->SetWeld(true);
            other->SetWeld(true);
        } else if (kind == kDashed) {
            square->SetLineStyle(&dashes, true);
        }
        f.mat->SetZoom(zoom);
        f.workspace.SetMatScrollPosition(0, 0);
        ShowPagePreview(f, 0);
        // Scrolled so that the square stands near the view's top left corner.
        long ax = 0, ay = 0, bx = 0, by = 0;
        f.View(0.2, 0.2, &ax, &ay);
        f.workspace.SetMatScrollPosition(std::max(0L, ax - 100), std::max(0L, ay - 100));
        f.mat->UpdateView(0);
        const Shot shown = Take(f.mat->GetPreviewLayer());
        // A row across the square's left side, halfway down: the run of the outline's colour.
        f.View(0.2, 0.2, &ax, &ay);
        f.View(0.7, 0.7, &bx, &by);
        const long y = (ay + by) / 2;
        ASSERT_TRUE(y > 0 && y < shown.height) << "zoom " << zoom << " y " << y;
        // Rows across the square's left side: the widest run of the outline's colour
        // (a dash gap leaves a row empty).
        // Other lines stand 0.1 inch away at the least.
        const long reach = std::min(30L, long(0.1 * 96 * zoom) - 1);
        long widest = 0;
        for (long row = std::max(ay + 3, y - 12); row <= std::min(by - 3, y + 12); ++row) {
            long run = 0;
            for (long x = std::max(0L, ax - reach); x <= std::min(shown.width - 1, ax + reach); ++x) {
                const uint32_t p = shown.At(x, row);
                // Red of the cut colour, strong, and little else.
                if (((p >> 16) & 0xFF) > 0x90 && (p & 0xFF) < 0x70 && ((p >> 8) & 0xFF) < 0x70)
                    ++run;
            }
            widest = std::max(widest, run);
        }
        EXPECT_GE(widest, 1) << "zoom " << zoom << " at " << ax << "," << y;
        EXPECT_LE(widest, 2) << "zoom " << zoom;
        if (kind == kWelded) {
            // The second square's left side inside the first is a source's faint line.
            long gx = 0, gy = 0;
            f.View(0.5, 0.6, &gx, &gy);
            long faint = 0;
            for (long x = std::max(0L, gx - reach); x <= std::min(shown.width - 1, gx + reach); ++x)
                faint += shown.At(x, gy) != 0xFFFFFFu;
            EXPECT_GE(faint, 1) << "zoom " << zoom;
            EXPECT_LE(faint, 2) << "zoom " << zoom;
        }
        if (zoom == 8.0)
            std::printf("shot: %s\n", mivora_test::SaveShot(f.mat->GetPreviewLayer(),
                                                            ("preview_hairline_" + std::to_string(int(kind)) + ".png").c_str())
                                             .c_str());
        f.mat->EndCutPreview();
    }
}

namespace {

// A mat that notes each page hook call: the page, the mode and the kind.
class HookedMat : public CQV_MivoControlMat {
public:
    using CQV_MivoControlMat::CQV_MivoControlMat;
    struct Call {
        CQV_MivoPage* page;
        uint64_t mode;
        int kind;
    };
    void OnPageHook(CQV_MivoPage* page, CQV_MivoGfxContext&, uint64_t mode, int kind) override
    {
        m_Calls.push_back({page, mode, kind});
    }
    std::vector<Call> m_Calls;
};

struct HookedMatFixture : MatFixture {
    HookedMatFixture() : MatFixture(900, 700, false)
    {
        workspace.m_pMat = nullptr;
        mat = std::make_unique<HookedMat>(&workspace);
        workspace.m_pMat = mat.get();
        mat->AttachBridge(&view, false);
        Start();
    }
    HookedMat& Hooked() { return static_cast<HookedMat&>(*mat); }
};

} // namespace

// The mat preview shows the clean mat with the legend and, when asked and switched on,
// the registration marks; no object of the page, and the page hook once with kind 1.
TEST(MatCutPreview, TheMatPreviewShowsTheCleanMatTheMarksWhenAskedAndTheLegend)
{
    MatSwitches switches;
    HookedMatFixture f;
    TestMarkCutter<SquareMarks> cutter;
    ASSERT_TRUE(cutter.MakeCurrent());
    SetKinds(true, true, true, true);
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bShowMatRegMarks = false;
    s.m_bShowGrid = true;
    CQV_MivoObject* square = f.Square(5, 5, 1, 1);
    square->SetCutDrawType(0);
    long sx = 0, sy = 0, mx = 0, my = 0;
    f.View(5, 5, &sx, &sy);
    f.View(1.5, 1.5, &mx, &my);
    CQV_MivoCutJobObjects empty;
    f.mat->ShowCutPreview(empty, empty, 0);
    const Shot clean = Take(f.mat->GetPreviewLayer());
    struct Case {
        const char* name;
        uint64_t flags;
        bool regMarksSwitch;
        uint64_t mode;
        bool marks;
    } cases[] = {{"plain", 0, true, 255, false},
                 {"marks asked", 2, true, 767, true},
                 {"marks asked, switched off", 2, false, 255, false},
                 {"highlight and marks", 3, true, 1023, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        s.m_bShowPreviewRegMarks = k.regMarksSwitch;
        f.Hooked().m_Calls.clear();
        f.mat->ShowMatPreview(k.flags, empty);
        EXPECT_TRUE(f.mat->IsCutPreview());
        const Shot preview = Take(f.mat->GetPreviewLayer());
        // No object and no grid: the square's place is as on the clean picture.
        EXPECT_EQ(ChangedPixels(clean, preview, sx - 4, sy - 4, sx + 100, sy + 100), 0);
        EXPECT_EQ(DarkPixels(preview, mx - 20, my - 20, mx + 20, my + 20), k.marks ? 40 * 40 : 0);
        ASSERT_EQ(f.Hooked().m_Calls.size(), 1u);
        EXPECT_EQ(f.Hooked().m_Calls[0].page, f.page);
        EXPECT_EQ(f.Hooked().m_Calls[0].mode, k.mode);
        EXPECT_EQ(f.Hooked().m_Calls[0].kind, 1);
        // The legend is on the view, 10 pixels in from the corner.
        const Shot shown = Take(f.mat->GetOffscreenLayer());
        EXPECT_NE(shown.At(900 - 11, 700 - 11), preview.At(900 - 11, 700 - 11));
        EXPECT_EQ(shown.At(900 - 5, 700 - 5), preview.At(900 - 5, 700 - 5));
    }
    f.mat->EndCutPreview();
}

// The document preview is the mat picture with the page hook called for every page
// from the last to the first, kind 3, mode 255; the caret is hidden.
TEST(MatCutPreview, TheDocumentPreviewCallsThePageHookForEveryPageLastFirst)
{
    MatSwitches switches;
    HookedMatFixture f;
    auto* second = new CQV_MivoPage(f.doc);
    f.doc->AddPage(second);
    f.Square(1, 1, 1, 1)->SetCutDrawType(0);
    f.mat->UpdateView(0);
    CQV_MivoCutJobObjects empty;
    f.mat->ShowDocumentPreview(0, empty);
    ASSERT_EQ(f.Hooked().m_Calls.size(), 2u);
    EXPECT_EQ(f.Hooked().m_Calls[0].page, second);
    EXPECT_EQ(f.Hooked().m_Calls[1].page, f.page);
    for (const HookedMat::Call& c : f.Hooked().m_Calls) {
        EXPECT_EQ(c.mode, 255u);
        EXPECT_EQ(c.kind, 3);
    }
    EXPECT_EQ(ChangedPixels(Take(f.mat->GetMatLayer()), Take(f.mat->GetPreviewLayer()), 0, 0, 900, 700), 0);
    EXPECT_FALSE(f.mat->IsTextCursorOn());
}
