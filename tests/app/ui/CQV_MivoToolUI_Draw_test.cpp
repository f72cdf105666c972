// The pen driven by pointer and key events on a real mat: the nodes and handles of
// the paths it draws, the undo steps it leaves, and the drawn path as another
// program reads it back from the exported file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>

#include "MatShot_p.h"
#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::MatFixture;

namespace {

constexpr int kPenTool = 9;

// A pen on a mat at zoom 1, where a view pixel is one document unit.
struct PenFixture : MatFixture {
    PenFixture()
    {
        // The undo steps take their names from the English texts.
        QV_LoadDefaultStringBundle();
        // Paths come out in the default look: the side bar makes the look of the
        // last selection current, and earlier tests leave theirs.
        Mivo_GetCurrentAppearance().Reset();
        mat->SetZoom(1.0);
        mat->SetTool(kPenTool, true);
    }
    // The view pixel of a document point and the point the mat reads back for it.
    struct At {
        long vx, vy;
        double x, y;  // inches
    };
    At Pixel(double x, double y) const
    {
        At a{};
        View(x, y, &a.vx, &a.vy);
        mat->ViewToDocument(&a.x, &a.y, double(a.vx), double(a.vy));
        return a;
    }
    At Click(double x, double y, long offX = 0, long offY = 0)
    {
        At a = Pixel(x, y);
        a.vx += offX;
        a.vy += offY;
        mat->ViewToDocument(&a.x, &a.y, double(a.vx), double(a.vy));
        mat->OnMouseMove(a.vx, a.vy, 0);
        mat->OnMouseDown(a.vx, a.vy, 0);
        mat->OnMouseUp(a.vx, a.vy, 0);
        return a;
    }
    // Press at one point and drag in steps to another; returns both as read.
    std::pair<At, At> PressDrag(double x1, double y1, double x2, double y2)
    {
        const At a = Pixel(x1, y1), b = Pixel(x2, y2);
        mat->OnMouseMove(a.vx, a.vy, 0);
        mat->OnMouseDown(a.vx, a.vy, 0);
        for (int i = 1; i <= 4; ++i)
            mat->OnMouseMove(a.vx + (b.vx - a.vx) * i / 4, a.vy + (b.vy - a.vy) * i / 4, 0);
        mat->OnMouseUp(b.vx, b.vy, 0);
        return {a, b};
    }
    // A click, a node dragged out and a click, then Escape: the press and release
    // points as read.
    std::array<At, 4> DrawCurve()
    {
        const At a = Click(1, 1);
        const auto [p, q] = PressDrag(3, 1, 4, 1.5);
        const At c = Click(5, 3);
        mat->OnEscapeKey();
        return {a, p, q, c};
    }
    // A press moved by (dx, dy) view pixels before the release.
    At PressMoved(double x, double y, long dx, long dy)
    {
        const At a = Pixel(x, y);
        mat->OnMouseMove(a.vx, a.vy, 0);
        mat->OnMouseDown(a.vx, a.vy, 0);
        mat->OnMouseMove(a.vx + dx, a.vy + dy, 0);
        mat->OnMouseUp(a.vx + dx, a.vy + dy, 0);
        return a;
    }
    std::vector<CQV_MivoObject*> Objects() const { return page->m_pRoot->m_Children; }
    CQV_MivoSubPath* OnlyPath() const
    {
        auto objects = Objects();
        if (objects.size() != 1 || objects[0]->m_PathList.GetSubPathCount() != 1)
            return nullptr;
        return objects[0]->m_PathList.GetSubPath(0);
    }
    CQV_MivoToolUI_Draw* Pen() const { return static_cast<CQV_MivoToolUI_Draw*>(mat->GetTool(kPenTool)); }
    std::string UndoTitle() const
    {
        const CQV_UndoAction* a = doc->m_UndoManager.GetUndoAction();
        return a && a->m_Title.GetString() ? a->m_Title.GetString() : "";
    }
    // The words of a text id as the program has them loaded.
    static std::string Text(unsigned long id)
    {
        CQV_String s;
        s.LoadString(id);
        const std::string words = s.GetString() ? s.GetString() : "";
        EXPECT_FALSE(words.empty()) << id;
        return words;
    }
};

struct Node {
    int kind;
    double x, y;  // inches
};

// The nodes of a sub-path as kinds and positions; saved positions must equal them.
std::vector<Node> Nodes(const CQV_MivoSubPath* sp)
{
    std::vector<Node> out;
    for (const CQV_MivoPoint* p : sp->m_Points) {
        EXPECT_DOUBLE_EQ(p->x, p->savedX);
        EXPECT_DOUBLE_EQ(p->y, p->savedY);
        out.push_back({p->kind, p->x / 96.0, p->y / 96.0});
    }
    return out;
}

void ExpectNodes(const CQV_MivoSubPath* sp, const std::vector<Node>& want, const char* what)
{
    ASSERT_NE(sp, nullptr) << what;
    const std::vector<Node> got = Nodes(sp);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " node " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " node " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " node " << i;
    }
}

constexpr int A = CQV_MivoPoint::kAnchor;
constexpr int C = CQV_MivoPoint::kControl;

} // namespace

TEST(PenTool, LetterPSelectsThePen)
{
    MatFixture f;
    f.mat->DispatchKeyDown('p', 0);
    EXPECT_EQ(f.mat->GetToolId(), kPenTool);
}

TEST(PenTool, ThreeClicksAndEscapeGiveAnOpenPathOfStraightSegments)
{
    PenFixture f;
    const auto a = f.Click(1, 1), b = f.Click(3, 1), c = f.Click(3, 3);
    EXPECT_NE(f.Pen()->GetDrawObject(), nullptr);
    f.mat->OnEscapeKey();
    EXPECT_EQ(f.Pen()->GetDrawObject(), nullptr);
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}, {A, c.x, c.y}}, "three clicks");
    EXPECT_FALSE(f.OnlyPath()->IsClosed());
    // One undo step per node placed: each undo takes exactly the last node away, the
    // first one the path itself.
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 3);
    EXPECT_EQ(f.UndoTitle(), PenFixture::Text(4046));
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}}, "one undo");
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}}, "two undos");
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_TRUE(f.Objects().empty());
    // Redo puts the nodes back one by one.
    ASSERT_TRUE(f.doc->m_UndoManager.Redo());
    ASSERT_TRUE(f.doc->m_UndoManager.Redo());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}}, "two redos");
}

TEST(PenTool, AnUndoWhileDrawingTakesTheLastNodeAndDrawingGoesOn)
{
    PenFixture f;
    const auto a = f.Click(1, 1), b = f.Click(3, 1);
    f.Click(3, 3);
    // As the Undo command does: the tools end their editing, then the step is undone.
    f.mat->EndEditing();
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}}, "undone");
    // The pen goes on from the node before: the next click adds to the same path.
    const auto d = f.Click(4, 4);
    EXPECT_EQ(f.Pen()->GetDrawObject(), f.Objects()[0]);
    f.mat->OnEscapeKey();
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}, {A, d.x, d.y}}, "drawn on");
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 3);
    EXPECT_FALSE(f.doc->m_UndoManager.CanRedo());
}

TEST(PenTool, APathDeletedUnderThePenIsFoundGoneWithoutReadingIt)
{
    PenFixture f;
    f.Click(1, 1);
    f.Click(3, 1);
    ASSERT_EQ(f.Objects().size(), 1u);
    CQV_MivoObject* path = f.Objects()[0];
    ASSERT_EQ(f.Pen()->GetDrawObject(), path);
    // Removed and freed by something that does not tell the pen: the sanitizer
    // catches any read of the freed path.
    ASSERT_TRUE(f.page->m_pRoot->RemoveChild(path, true, nullptr));
    EXPECT_EQ(f.Pen()->GetDrawObject(), nullptr);
    // The pen starts afresh.
    f.Click(2, 2);
    f.Click(4, 2);
    f.mat->OnEscapeKey();
    ASSERT_EQ(f.Objects().size(), 1u);
}

TEST(PenTool, APressMovedByAtMostTheSlackIsAClick)
{
    PenFixture f;
    // At zoom 1 a pixel is 1/96 inch: one pixel stays within 0.02 inch, three do not.
    const auto a = f.Click(1, 1);
    const auto b = f.PressMoved(3, 1, 1, 1);
    f.mat->OnEscapeKey();
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}}, "small move");
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 2);
}

TEST(PenTool, ADragPullsHandlesAndTheIncomingHandleMirrorsTheOutgoing)
{
    PenFixture f;
    const auto [a, p, q, c] = f.DrawCurve();
    // The dragged node keeps its incoming handle opposite the drag at the same
    // distance; its outgoing handle is where the drag ended.
    ExpectNodes(f.OnlyPath(),
                {{A, a.x, a.y},
                 {C, a.x, a.y},
                 {C, 2 * p.x - q.x, 2 * p.y - q.y},
                 {A, p.x, p.y},
                 {C, q.x, q.y},
                 {C, c.x, c.y},
                 {A, c.x, c.y}},
                "drag");
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 3);
    // Undo takes the last node and keeps the dragged one with both its handles.
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {C, a.x, a.y}, {C, 2 * p.x - q.x, 2 * p.y - q.y}, {A, p.x, p.y}},
                "drag undone once");
}

TEST(PenTool, AClickAFewPixelsOffTheFirstNodeClosesExactlyOnIt)
{
    PenFixture f;
    const auto a = f.Click(1, 1), b = f.Click(3, 1), c = f.Click(3, 3);
    f.Click(1, 1, 2, 1);
    // Closed by the click itself: no path is being drawn any more.
    EXPECT_EQ(f.Pen()->GetDrawObject(), nullptr);
    ASSERT_NE(f.OnlyPath(), nullptr);
    EXPECT_TRUE(f.OnlyPath()->IsClosed());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}, {A, c.x, c.y}, {A, a.x, a.y}}, "closing click");
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 4);
    // The closing node is a step of its own: undo opens the path again.
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    ASSERT_NE(f.OnlyPath(), nullptr);
    EXPECT_FALSE(f.OnlyPath()->IsClosed());
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}, {A, c.x, c.y}}, "closing undone");
}

struct PenFinishCase {
    const char* name;
    bool shift;
    bool enter;
    bool closed;
};

class PenFinish : public ::testing::TestWithParam<PenFinishCase> {};

TEST_P(PenFinish, ReturnWithShiftClosesAndWithoutLeavesOpen)
{
    const PenFinishCase& k = GetParam();
    PenFixture f;
    const auto a = f.Click(1, 1), b = f.Click(3, 1), c = f.Click(3, 3);
    if (k.shift)
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    f.mat->DispatchKeyDown(k.enter ? 3 : 13, 0);
    QV_SetLiveKeyDown(QV_KEY_SHIFT, false);
    ASSERT_NE(f.OnlyPath(), nullptr);
    EXPECT_EQ(f.OnlyPath()->IsClosed(), k.closed);
    std::vector<Node> want{{A, a.x, a.y}, {A, b.x, b.y}, {A, c.x, c.y}};
    if (k.closed)
        want.push_back({A, a.x, a.y});
    ExpectNodes(f.OnlyPath(), want, k.name);
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(PenTool, PenFinish,
                         ::testing::Values(PenFinishCase{"ReturnOpen", false, false, false},
                                           PenFinishCase{"ShiftReturnCloses", true, false, true},
                                           PenFinishCase{"ShiftEnterCloses", true, true, true},
                                           PenFinishCase{"EnterOpen", false, true, false}),
                         [](const ::testing::TestParamInfo<PenFinishCase>& info) { return info.param.name; });

TEST(PenTool, ShiftConstrainsTheSegmentToMultiplesOf45Degrees)
{
    struct Case {
        const char* name;
        double x, y;
        double degrees;
    } cases[] = {{"NearlyLevel", 3, 1.3, 0}, {"NearlyDiagonal", 3, 2.8, 45}, {"NearlyUp", 1.2, -0.5, -90}};
    for (const Case& k : cases) {
        PenFixture f;
        const auto a = f.Click(1, 1);
        QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
        const auto b = f.Click(k.x, k.y);
        QV_SetLiveKeyDown(QV_KEY_SHIFT, false);
        f.mat->OnEscapeKey();
        const double r = std::hypot(b.x - a.x, b.y - a.y);
        const double t = k.degrees * M_PI / 180.0;
        ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, a.x + r * std::cos(t), a.y + r * std::sin(t)}}, k.name);
    }
}

TEST(PenTool, ASingleClickThenAnyToolChangeLeavesNoObject)
{
    // The text tool too: a path of one point would show nothing and cut as a pierce.
    for (int next : {0, 2, 14}) {
        PenFixture f;
        f.Click(2, 2);
        EXPECT_EQ(f.Objects().size(), 1u);
        f.mat->SetTool(next, true);
        EXPECT_TRUE(f.Objects().empty()) << "tool " << next;
        EXPECT_FALSE(f.doc->m_UndoManager.CanUndo()) << "tool " << next;
        EXPECT_EQ(f.doc->m_ToolData.m_pDrawObject, nullptr);
    }
}


namespace {

// An open polyline through three points (inches), on top of the page.
CQV_MivoObject* AddPolyline(CQV_MivoPage* page, std::vector<std::pair<double, double>> pts)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(0, pts[0].first * 96, pts[0].second * 96);
    for (size_t i = 1; i < pts.size(); ++i)
        s->m_PathList.LineTo(pts[i].first * 96, pts[i].second * 96);
    s->m_PathList.EndPath(0);
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    page->AddObject(s, 1, nullptr);
    return s;
}

} // namespace

TEST(PenTool, WithNoPathTheHoverShowsWhatAPressWouldDo)
{
    struct Case {
        const char* name;
        double x, y;
        int cursor;  // 9 continue, 8 remove, 6 plain
        bool marked;
    } cases[] = {{"EndNode", 3, 3, 9, true}, {"InteriorNode", 3, 1, 8, true}, {"Away", 6, 5, 6, false}};
    for (const Case& k : cases) {
        PenFixture f;
        AddPolyline(f.page, {{1, 1}, {3, 1}, {3, 3}});
        f.mat->UpdateView(0);
        const mivora_test::Shot before = mivora_test::Take(f.mat->GetOffscreenLayer());
        const auto at = f.Pixel(k.x, k.y);
        f.mat->OnMouseMove(at.vx, at.vy, 0);
        EXPECT_EQ(f.mat->GetCursorId(), k.cursor) << k.name;
        // The path's nodes are marked, the first one too, wherever the pointer is on it.
        const auto first = f.Pixel(1, 1);
        const mivora_test::Shot shown = mivora_test::Take(f.mat->GetOffscreenLayer());
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            cairo_surface_write_to_png(f.mat->GetOffscreenLayer().GetSurface(),
                                       (std::string(folder) + "/pen_hover_" + k.name + ".png").c_str());
        const int changed =
            mivora_test::ChangedPixels(before, shown, first.vx - 4, first.vy - 4, first.vx + 5, first.vy + 5);
        EXPECT_EQ(changed > 0, k.marked) << k.name;
        EXPECT_TRUE(f.Objects().size() == 1 && !f.doc->m_UndoManager.CanUndo()) << k.name;
    }
}

TEST(PenTool, WithNoPathAPressOnAnInteriorNodeDeletesIt)
{
    PenFixture f;
    CQV_MivoObject* line = AddPolyline(f.page, {{1, 1}, {3, 1}, {3, 3}});
    f.Click(3, 1);
    EXPECT_EQ(f.Objects().size(), 1u);
    EXPECT_EQ(f.Pen()->GetDrawObject(), nullptr);
    ExpectNodes(line->m_PathList.GetSubPath(0), {{A, 1, 1}, {A, 3, 3}}, "deleted");
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 1);
}

TEST(PenTool, WithNoPathAPressOnAnEndNodeContinuesThatPath)
{
    struct Case {
        const char* name;
        double ex, ey;  // the end pressed
        bool reversed;
    } cases[] = {{"LastEnd", 3, 3, false}, {"FirstEnd", 1, 1, true}};
    for (const Case& k : cases) {
        PenFixture f;
        CQV_MivoObject* line = AddPolyline(f.page, {{1, 1}, {3, 1}, {3, 3}});
        f.Click(k.ex, k.ey);
        EXPECT_EQ(f.Pen()->GetDrawObject(), line) << k.name;
        const auto d = f.Click(5, 4);
        f.mat->OnEscapeKey();
        ASSERT_EQ(f.Objects().size(), 1u) << k.name;
        std::vector<Node> want = k.reversed ? std::vector<Node>{{A, 3, 3}, {A, 3, 1}, {A, 1, 1}}
                                            : std::vector<Node>{{A, 1, 1}, {A, 3, 1}, {A, 3, 3}};
        want.push_back({A, d.x, d.y});
        ExpectNodes(line->m_PathList.GetSubPath(0), want, k.name);
        EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 1) << k.name;
        EXPECT_EQ(f.UndoTitle(), PenFixture::Text(4046)) << k.name;
        // Undo gives the path back as it was.
        ASSERT_TRUE(f.doc->m_UndoManager.Undo()) << k.name;
        ASSERT_EQ(f.Objects().size(), 1u) << k.name;
        ExpectNodes(f.Objects()[0]->m_PathList.GetSubPath(0), {{A, 1, 1}, {A, 3, 1}, {A, 3, 3}}, k.name);
    }
}

TEST(PenTool, WithNoPathAPressOnASegmentInsertsANode)
{
    PenFixture f;
    CQV_MivoObject* line = AddPolyline(f.page, {{1, 1}, {3, 1}, {3, 3}});
    const auto p = f.Click(2, 1);
    EXPECT_EQ(f.Objects().size(), 1u);
    EXPECT_EQ(f.Pen()->GetDrawObject(), nullptr);
    const std::vector<Node> got = Nodes(line->m_PathList.GetSubPath(0));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].kind, A);
    EXPECT_NEAR(got[1].x, p.x, 1e-9);
    EXPECT_NEAR(got[1].y, 1.0, 1e-9);
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 1);
    EXPECT_EQ(f.UndoTitle(), PenFixture::Text(4048));
}

TEST(PenTool, CtrlBringsTheNodeToolAndItsReleaseReturnsToTheSamePath)
{
    PenFixture f;
    const auto a = f.Click(1, 1), b = f.Click(3, 1);
    CQV_MivoObject* path = f.Pen()->GetDrawObject();
    ASSERT_NE(path, nullptr);
    f.mat->OnFlagsChanged(0x100000);
    EXPECT_EQ(f.mat->GetToolId(), 1);
    // Meanwhile the path holds what was placed, without the segment following the pointer.
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}}, "under the node tool");
    f.mat->OnFlagsChanged(0);
    EXPECT_EQ(f.mat->GetToolId(), kPenTool);
    EXPECT_EQ(f.Pen()->GetDrawObject(), path);
    const auto c = f.Click(3, 3);
    f.mat->OnEscapeKey();
    ExpectNodes(f.OnlyPath(), {{A, a.x, a.y}, {A, b.x, b.y}, {A, c.x, c.y}}, "after the node tool");
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), 3);
}

TEST(PenTool, FooterButtonsConvertTheConstructionEnd)
{
    PenFixture f;
    EXPECT_FALSE(f.Pen()->ConvertEnd(1));
    f.Click(1, 1);
    f.PressDrag(3, 1, 4, 1.5);
    // Cusp moves nothing but the node's type; corner puts the handles on the node.
    ASSERT_TRUE(f.Pen()->ConvertEnd(0));
    CQV_MivoSubPath* sp = f.OnlyPath();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->m_pDrawingNode->nodeType, 0);
    ASSERT_TRUE(f.Pen()->ConvertEnd(1));
    EXPECT_EQ(sp->m_pDrawingNode->nodeType, 1);
    EXPECT_DOUBLE_EQ(sp->m_pDrawingNode->prev->x, sp->m_pDrawingNode->x);
    EXPECT_DOUBLE_EQ(sp->m_pDrawingNode->prev->y, sp->m_pDrawingNode->y);
    f.mat->OnEscapeKey();
}

TEST(PenTool, ArrowKeysMoveTheConstructionEnd)
{
    PenFixture f;
    f.Click(1, 1);
    const auto b = f.Click(3, 1);
    f.mat->DispatchKeyDown(0xF703, 0);  // right
    QV_SetLiveKeyDown(QV_KEY_SHIFT, true);
    f.mat->DispatchKeyDown(0xF701, 0);  // down, by ten
    QV_SetLiveKeyDown(QV_KEY_SHIFT, false);
    f.mat->OnEscapeKey();
    const std::vector<Node> got = Nodes(f.OnlyPath());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[1].x, b.x + 1 / 96.0, 1e-9);
    EXPECT_NEAR(got[1].y, b.y + 10 / 96.0, 1e-9);
}

TEST(PenTool, TheDrawnPathReadsBackTheSameFromTheExportedFile)
{
    PenFixture f;
    const auto [a, p, q, c] = f.DrawCurve();
    ASSERT_NE(f.OnlyPath(), nullptr);
    mivora_test::TempDir dir;
    const std::string svg = dir.File("pen.svg"), png = dir.File("pen.png");
    CQV_MivoObjectExporterSvg::InstallSvgExportHooks();
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    CQV_MivoObjectExporterSvg exporter;
    ASSERT_TRUE(exporter.ExportFile(f.doc, f.page, CQV_Path(svg), &options));
    const std::string command = std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/ui/check_pen_svg.py") +
                                "' '" + svg + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    ASSERT_EQ(pclose(pipe), 0) << text;
    // The reader's path in 1/96 inch: the start, the smooth node's curve, the last curve.
    std::istringstream in(text);
    std::string word;
    std::vector<std::string> ops;
    std::vector<double> values;
    while (in >> word) {
        if (word == "PATH")
            continue;
        if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0])))
            ops.push_back(word);
        else
            values.push_back(std::stod(word));
    }
    ASSERT_EQ(ops, (std::vector<std::string>{"M", "C", "C"})) << text;
    const std::vector<double> want{a.x, a.y, a.x, a.y, 2 * p.x - q.x, 2 * p.y - q.y, p.x, p.y,
                                   q.x, q.y, c.x, c.y, c.x, c.y};
    ASSERT_EQ(values.size(), want.size()) << text;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(values[i], want[i] * 96.0, 1e-3) << "value " << i << "\n" << text;
    // And another renderer inks the path at its nodes and nowhere far from it.
    ASSERT_EQ(std::system(("rsvg-convert -b white --dpi-x 96 --dpi-y 96 -o '" + png + "' '" + svg + "'").c_str()),
              0);
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    auto darkNear = [&](double x, double y) {
        int n = 0;
        for (int py = int(y * 96) - 2; py <= int(y * 96) + 2; ++py)
            for (int px = int(x * 96) - 2; px <= int(x * 96) + 2; ++px) {
                if (px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                const uint32_t v = *reinterpret_cast<const uint32_t*>(data + py * stride + px * 4);
                n += ((v >> 16) & 0xFF) < 0x80 && ((v >> 8) & 0xFF) < 0x80 && (v & 0xFF) < 0x80;
            }
        return n;
    };
    EXPECT_GT(darkNear(a.x, a.y), 0);
    EXPECT_GT(darkNear(p.x, p.y), 0);
    EXPECT_GT(darkNear(c.x, c.y), 0);
    EXPECT_EQ(darkNear(2.0, 3.0), 0);
    cairo_surface_destroy(image);
}

TEST(PenTool, ThePathBeingDrawnShowsOnTheMat)
{
    PenFixture f;
    const auto a = f.Click(1, 1);
    const auto b = f.Pixel(3, 1);
    f.mat->OnMouseMove(b.vx, b.vy, 0);
    // The tentative segment follows the pointer, drawn straight onto the offscreen layer.
    const mivora_test::Shot shot = mivora_test::Take(f.mat->GetOffscreenLayer());
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        cairo_surface_write_to_png(f.mat->GetOffscreenLayer().GetSurface(),
                                   (std::string(folder) + "/pen_tentative.png").c_str());
    const long mid = (a.vx + b.vx) / 2;
    EXPECT_GT(mivora_test::DarkPixels(shot, mid - 2, a.vy - 2, mid + 3, a.vy + 3), 0);
    EXPECT_EQ(mivora_test::DarkPixels(shot, mid - 2, a.vy + 40, mid + 3, a.vy + 45), 0);
    f.mat->OnEscapeKey();
}

// While a path is drawn, its node under the pointer gets a small white mark on the
// tool layer and becomes the mat's pen hover node; leaving the node takes both away.
TEST(PenTool, WhileDrawingTheNodeUnderThePointerIsMarkedWhite)
{
    PenFixture f;
    f.Click(1, 1);
    f.Click(3, 1);
    f.Click(3, 3);
    const auto away = f.Pixel(5, 4);
    f.mat->OnMouseMove(away.vx, away.vy, 0);
    EXPECT_EQ(f.mat->GetPenHoverNode(), nullptr);
    const mivora_test::Shot before = mivora_test::Take(f.mat->GetToolLayer());
    const auto node = f.Pixel(3, 1);
    f.mat->OnMouseMove(node.vx, node.vy, 0);
    const CQV_MivoPoint* hover = f.mat->GetPenHoverNode();
    ASSERT_NE(hover, nullptr);
    EXPECT_NEAR(hover->x, 3 * 96.0, 0.5);
    EXPECT_NEAR(hover->y, 1 * 96.0, 0.5);
    const mivora_test::Shot over = mivora_test::Take(f.mat->GetToolLayer());
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        cairo_surface_write_to_png(f.mat->GetToolLayer().GetSurface(),
                                   (std::string(folder) + "/pen_node_mark.png").c_str());
    for (long dy = -1; dy <= 0; ++dy)
        for (long dx = -1; dx <= 0; ++dx)
            EXPECT_EQ(over.At(node.vx + dx, node.vy + dy), 0xFFFFFFu) << dx << "," << dy;
    // A small mark: the pixels around the node change, none further out.
    EXPECT_GT(mivora_test::ChangedPixels(before, over, node.vx - 4, node.vy - 4, node.vx + 5, node.vy + 5), 0);
    EXPECT_EQ(mivora_test::ChangedPixels(before, over, node.vx - 12, node.vy - 12, node.vx + 13, node.vy - 5), 0);
    EXPECT_EQ(mivora_test::ChangedPixels(before, over, node.vx - 12, node.vy - 4, node.vx - 5, node.vy + 5), 0);
    f.mat->OnMouseMove(away.vx, away.vy, 0);
    EXPECT_EQ(f.mat->GetPenHoverNode(), nullptr);
    const mivora_test::Shot after = mivora_test::Take(f.mat->GetToolLayer());
    EXPECT_EQ(mivora_test::ChangedPixels(before, after, node.vx - 12, node.vy - 12, node.vx + 13, node.vy + 13), 0);
    f.mat->OnEscapeKey();
}
