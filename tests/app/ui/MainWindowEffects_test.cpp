// The Effects menu of the running program, with the effect windows installed as the
// program's start installs them: each effect opened by its menu command in the real
// main window over the imported shapes shows its window under its title; Cancel
// changes nothing, OK changes the design and one Undo takes it all back. Over a shape too
// large to grow, the windows that would grow it refuse in words.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <ostream>
#include <vector>
#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_effects {

struct EffectCase {
    const char* name;
    const char* menu;
    uint64_t command;
    const char* title;
};

void PrintTo(const EffectCase& c, std::ostream* out) { *out << c.name; }

class MainWindowEffects : public mivora_test::RunningAppTest, public ::testing::WithParamInterface<EffectCase> {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        m_bHadEffects = Mivo_HasEffectDialogFactory();
        Mivo_InstallEffectDialogs();
    }
    void TearDown() override
    {
        RunningAppTest::TearDown();
        if (!m_bHadEffects)
            Mivo_SetEffectDialogFactory(nullptr);
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    std::string Design() const { return mivora_test::DescribeTree(Page()->m_pRoot); }
    static bool Run(uint64_t command, WindowSteps& steps) { return mivora_test::SendAndAnswer(command, steps); }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
    bool m_bHadEffects = false;
};

constexpr uint64_t Code(const char (&code)[5]) { return QV_FourCC(code); }

const EffectCase kEffects[] = {
    {"ThreeDRotate", "3-D Rotate...", Code("mO3r"), "3D Rotate"},
    {"Arch", "Arch...", Code("mOAr"), "Arch"},
    {"Barrel", "Barrel...", Code("mOBr"), "Barrel Distortion"},
    {"Bulge", "Bulge...", Code("mOBl"), "Bulge"},
    {"Perspective", "Perspective...", Code("mOPr"), "Perspective"},
    {"Wave", "Wave...", Code("mOWv"), "Wave"},
    {"RandomEdge", "Random Edge...", Code("mORe"), "Random Edge"},
    {"Wrapper", "Wrapper...", Code("mOWr"), "Wrapper"},
    {"SphericalMap", "Spherical Map...", Code("mOSm"), "Spherical Map"},
    {"TitleCrawl", "Title Crawl...", Code("mOTc"), "Title Crawl"},
    {"CanWrap", "Can Wrap...", Code("mOTu"), "Tuna Can"},
    {"BridgeWarp", "Bridge Warp...", Code("mObW"), "Bridge Warp"},
    {"DropShadow", "Drop Shadow...", Code("mOds"), "Drop Shadow"},
    {"CastShadow", "Cast Shadow...", Code("mOcs"), "Cast Shadow"},
    {"Extrude", "Extrude...", Code("mO3d"), "3D Extrude"},
};

// The effect opened over the imported shapes, all selected.
TEST_P(MainWindowEffects, ShowsItsWindowCancelChangesNothingOkIsOneUndoStep)
{
    const EffectCase& c = GetParam();
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    const std::string before = Design();
    std::string title, window;
    WindowSteps cancel;
    cancel.Add(c.menu, mivora_test::VisibleDialog, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        window = w->objectName().toStdString();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(Run(c.command, cancel));
    EXPECT_EQ(title, c.title) << window;
    EXPECT_EQ(Design(), before);

    WindowSteps ok;
    ok.Add(c.menu, mivora_test::VisibleDialog, [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    ASSERT_TRUE(Run(c.command, ok));
    EXPECT_NE(Design(), before);
    QV_SendMainMenuCommand(QV_FourCC("undV"));
    EXPECT_EQ(Design(), before) << "one Undo takes the effect back";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// The leaves under the objects that hold a closed outline (guides drawn with a preview
// are open lines).
void ClosedLeaves(CQV_MivoObject* o, std::vector<CQV_MivoObject*>& out)
{
    if (!o)
        return;
    for (CQV_MivoObject* c : o->m_Children)
        ClosedLeaves(c, out);
    if (!o->m_Children.empty())
        return;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        if (sp->IsClosed()) {
            out.push_back(o);
            return;
        }
}

// The extent of the closed leaves of objects in document units; false when none has one.
bool EffectExtent(const std::vector<CQV_MivoObject*>& roots, CQV_Rect<double>& out)
{
    std::vector<CQV_MivoObject*> objects;
    for (CQV_MivoObject* r : roots)
        ClosedLeaves(r, objects);
    bool any = false;
    for (CQV_MivoObject* o : objects) {
        o->RecomputeBounds();
        const CQV_Rect<double>& b = o->m_Bounds;
        if (!(b.right >= b.left) || !(b.bottom >= b.top))
            continue;
        if (!any)
            out = b;
        out.left = std::min(out.left, b.left);
        out.top = std::min(out.top, b.top);
        out.right = std::max(out.right, b.right);
        out.bottom = std::max(out.bottom, b.bottom);
        any = true;
    }
    return any;
}

// The preview that the window's Update shows on the mat is where OK puts the result:
// the same extent, to a hundredth of an inch. The effects whose window shows the whole
// result as its preview (the shadows and the extrusion show only what they add, the
// bridge warp its frame).
class MainWindowEffectPreviews : public MainWindowEffects {};

TEST_P(MainWindowEffectPreviews, PreviewIsWhatOkGives)
{
    const EffectCase& c = GetParam();
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    CQV_Rect<double> preview;
    bool previewed = false;
    WindowSteps ok;
    ok.Add(c.menu, mivora_test::VisibleDialog, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bUpd");
        CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl();
        std::vector<CQV_MivoObject*> shown;
        for (int list = 0; list < 3; ++list)
            for (CQV_MivoObject* o : mat->GetPreviewList(list))
                shown.push_back(o);
        previewed = EffectExtent(shown, preview);
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(Run(c.command, ok));
    ASSERT_TRUE(previewed) << "Update showed no preview";
    CQV_Rect<double> result;
    std::vector<CQV_MivoObject*> top;
    for (CQV_MivoObject* layer : Page()->m_pRoot->m_Children)
        for (CQV_MivoObject* o : layer->m_Children)
            top.push_back(o);
    ASSERT_TRUE(EffectExtent(top, result));
    const double tolerance = 0.01 * Mivo_UnitsPerInch;
    EXPECT_NEAR(preview.left, result.left, tolerance);
    EXPECT_NEAR(preview.top, result.top, tolerance);
    EXPECT_NEAR(preview.right, result.right, tolerance);
    EXPECT_NEAR(preview.bottom, result.bottom, tolerance);
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

INSTANTIATE_TEST_SUITE_P(EffectsMenu, MainWindowEffects, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

const EffectCase kWholePreviews[] = {kEffects[0], kEffects[1], kEffects[2], kEffects[3], kEffects[4],
                                     kEffects[5], kEffects[6], kEffects[8], kEffects[9], kEffects[10]};

INSTANTIATE_TEST_SUITE_P(EffectsMenu, MainWindowEffectPreviews, ::testing::ValuesIn(kWholePreviews),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

// Two outlines of a few nodes, each with a control point 1.2e7 units out (as a damaged or
// hostile file gives them): flattened, or split where a mapping bends them, each curve
// would become hundreds of thousands of points.
CQV_MivoObjectShape* FarCurves()
{
    auto* s = new CQV_MivoObjectShape();
    for (int ring = 0; ring < 2; ++ring) {
        const double x = 200 + 300 * ring, y = 200;
        s->m_PathList.MoveTo(2, x, y);
        s->m_PathList.LineTo(x + 100, y);
        s->m_PathList.CurveTo(x + 1.2e7, y + 1.2e7, x - 1.2e7, y + 1.2e7, x, y + 100);
        s->m_PathList.EndPath(1);
    }
    s->RecomputeBounds();
    return s;
}

// The windows that would grow such a shape (a path offset, a distortion, nesting's outline
// hull): OK says in words why it refuses, and the page and its undo steps stay as they were.
class MainWindowEffectBudgets : public MainWindowEffects {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
};

TEST_P(MainWindowEffectBudgets, OkRefusesInWordsAndLeavesThePage)
{
    const EffectCase& c = GetParam();
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    // The new project holds only the shape, selected.
    Page()->m_Selection.Clear();
    ASSERT_FALSE(Page()->m_pRoot->m_Children.empty());
    CQV_MivoObject* layer = Page()->m_pRoot->m_Children.front();
    while (!layer->m_Children.empty()) {
        CQV_MivoObject* imported = layer->m_Children.back();
        imported->RemoveFromParent();
        delete imported;
    }
    CQV_MivoObjectShape* shape = FarCurves();
    shape->SetPageRecursive(Page());
    layer->AddChild(shape);
    layer->RecomputeBounds();
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    const size_t shown = m_Boxes.GetCount();
    WindowSteps ok;
    size_t afterOk = 0;
    std::string title;
    ok.Add(c.menu, mivora_test::VisibleDialog, [&](QWidget* w) {
        const std::string name = w->objectName().toStdString();
        title = w->windowTitle().toStdString();
        mivora_test::ClickShown(w, "bOk");
        afterOk = m_Boxes.GetCount();
        // A window left open over the unchanged page is cancelled, as the user would.
        if (QWidget* open = mivora_test::VisibleWindowNamed(name.c_str()))
            mivora_test::ClickShown(open, "bCancel");
    });
    ASSERT_TRUE(Run(c.command, ok));
    EXPECT_EQ(title, c.title);
    ASSERT_GT(afterOk, shown) << "OK said nothing";
    bool told = false;
    for (size_t i = shown; i < m_Boxes.GetCount(); ++i) {
        const std::string& text = m_Boxes.GetShown()[i].text;
        told = told || (text.find("would need more than") != std::string::npos && text.find("points") != std::string::npos);
    }
    EXPECT_TRUE(told) << m_Boxes.GetShown().back().title << ": " << m_Boxes.GetShown().back().text;
    EXPECT_EQ(Design(), before);
    EXPECT_EQ(UndoSteps(), steps);
}

const EffectCase kGrowing[] = {
    {"PathOffset", "Offset...", Code("mNof"), "Offset"},
    {"Wave", "Wave...", Code("mOWv"), "Wave"},
    {"Nesting", "Nesting...", Code("mONs"), "Nest"},
};

INSTANTIATE_TEST_SUITE_P(EffectsMenu, MainWindowEffectBudgets, ::testing::ValuesIn(kGrowing),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

}  // namespace main_window_effects
