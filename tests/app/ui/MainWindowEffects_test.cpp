// The Effects menu of the running program, with the effect windows installed as the
// program's start installs them: each effect opened by its menu command in the real
// main window over the imported shapes shows its window under its title; Cancel
// changes nothing, OK changes the design and one Undo takes it all back. Over a shape too
// large to grow, the windows that would grow it refuse in words.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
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
#include "app/ui/effects/CQV_MivoFxDialog_Nest.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PreviewLeaves_p.h"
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

// The running program with the effect windows installed.
class EffectWindowsTest : public mivora_test::RunningAppTest {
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

class MainWindowEffects : public EffectWindowsTest, public ::testing::WithParamInterface<EffectCase> {};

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

struct PreviewCase {
    const char* name;
    EffectCase effect;
    const char* button;  // the window's preview button
    bool adds;           // OK adds the result beside the sources, which stay
    const char* check;   // a check box switched before the preview, or none
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

// The preview that the window's preview button shows on the mat is what OK puts on the page:
// the same pieces, each with the same bounds to a hundredth of an inch. An effect that adds
// (the shadows, the extrusion) previews only what it adds; guides are not results.
class MainWindowEffectPreviews : public EffectWindowsTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(MainWindowEffectPreviews, PreviewIsWhatOkGives)
{
    const PreviewCase& c = GetParam();
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    const std::vector<CQV_MivoObject*> sources = mivora_test::ClosedPageLeaves(Page());
    std::vector<CQV_Rect<double>> preview;
    WindowSteps ok;
    ok.Add(c.effect.menu, mivora_test::VisibleDialog, [&](QWidget* w) {
        if (c.check)
            mivora_test::ClickShown(w, c.check);
        mivora_test::ClickShown(w, c.button);
        preview = mivora_test::MatPreviewBounds(m_pWorkspace->GetMatControl());
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(Run(c.effect.command, ok));
    // The sources of an effect that adds are still on the page: what is not one of them is
    // what OK added.
    mivora_test::ExpectSamePieces(preview, mivora_test::ClosedLeafBounds(mivora_test::PageRootObjects(Page()),
                                                                   c.adds ? sources : std::vector<CQV_MivoObject*>()));
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Nesting opened by its menu command says in its window which objects a run left where they
// were and why: on the mat only the lines, which have no outline to nest by; on a sheet
// smaller than every shape also the shapes, larger than the sheet, beside the message that
// the bin is too small.
TEST_F(EffectWindowsTest, NestingSaysInItsWindowWhatItLeftOutAndWhy)
{
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    const std::string before = Design();
    std::string placedAll = "<none>", leftOut = "<none>";
    size_t boxesAfterFirst = 99;
    WindowSteps steps;
    steps.Add("Nesting...", mivora_test::VisibleDialog, [&](QWidget* w) {
        auto* label = w->findChild<QLabel*>("sLft");
        ASSERT_NE(label, nullptr);
        mivora_test::ClickShown(w, "bUpd");
        placedAll = label->text().toStdString();
        boxesAfterFirst = m_Boxes.GetShown().size();
        // Two fifths of an inch square: smaller than every shape.
        for (const char* box : {"eBnw", "eBnh"}) {
            auto* field = w->findChild<QLineEdit*>(box);
            ASSERT_NE(field, nullptr) << box;
            field->setText("0.4");
            emit field->editingFinished();
        }
        mivora_test::ClickShown(w, "bUpd");
        leftOut = label->isVisible() ? label->text().toStdString() : "<hidden>";
        // The window lays itself out again for the longer text before the user sees it.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the reasons are not cut off";
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") +
                                                                    "/main_window_nest_left_out.png")));
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(Run(QV_FourCC("mONs"), steps));
    // The line and the open polyline have no outline: the window names them, no message
    // speaks of the bin.
    EXPECT_EQ(placedAll, "Left where they were: 2 objects have no closed outline to nest by.");
    EXPECT_EQ(boxesAfterFirst, 0u);
    EXPECT_EQ(leftOut, "Left where they were: 5 objects are larger than the sheet; 2 objects have no closed outline to "
                       "nest by.");
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("do not fit into the bin"), std::string::npos);
    EXPECT_EQ(Design(), before) << "Cancel moves nothing";
}

// A shape of two outlines is nested by their hull. Built over a hostile shape (a vertex at
// 1e300, or a star of a million points beside a square), the hull's budget refuses it: the
// nesting opened by its menu command in the running program says so in words within
// seconds, and the page is as it was after Cancel.
TEST_F(EffectWindowsTest, NestingRefusesAHostileOutlineInWordsAndLeavesThePage)
{
    struct HostileCase {
        const char* name;
        std::function<CQV_MivoObjectShape*()> make;
        const char* words;
    };
    const HostileCase cases[] = {
        {"VertexAt1e300",
         [] {
             CQV_MivoObjectShape* s = opstest::Rect(0, 0, 50, 50, "Far");
             s->m_PathList.MoveTo(2, 100, 0);
             s->m_PathList.LineTo(110, 0);
             s->m_PathList.CurveTo(1e300, 1e300, -1e300, 1e300, 100, 10);
             s->m_PathList.EndPath(1);
             return s;
         },
         "too far away"},
        {"MillionPointStar",
         [] {
             CQV_MivoObjectShape* s = opstest::Star(1000000);
             s->m_PathList.AddRect(CQV_Rect<double>(300, 0, 350, 50));
             // Neither filled nor outlined: a fill of a million points still takes cairo
             // seconds, and its outline's drawing on a worker is another test's.
             s->SetFillType(0);
             s->SetStrokeType(0);
             s->SetName("Star");
             return s;
         },
         "more than the 250000"},
    };
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoPage* page = Page();
        ASSERT_NE(page, nullptr);
        CQV_MivoObjectShape* shape = c.make();
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        page->AddObject(shape, 1, nullptr);
        m_pWorkspace->UpdateMatView(0);
        QV_SendMainMenuCommand(QV_FourCC("sall"));
        const std::string before = Design();
        const size_t boxesBefore = m_Boxes.GetShown().size();
        double seconds = -1;
        WindowSteps steps;
        steps.Add("Nesting...", mivora_test::VisibleDialog, [&](QWidget* w) {
            const auto start = std::chrono::steady_clock::now();
            mivora_test::ClickShown(w, "bUpd");
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The window shows again once the run's progress window has gone.
            EXPECT_TRUE(PumpUntil([&] {
                auto* cancel = w->findChild<QAbstractButton*>("bCancel");
                return cancel && cancel->isVisible();
            }, 10000));
            mivora_test::ClickShown(w, "bCancel");
        });
        ASSERT_TRUE(Run(QV_FourCC("mONs"), steps));
        EXPECT_GE(seconds, 0.0);
        EXPECT_LT(seconds, 10.0) << "the refusal comes within its budget";
        const auto& shown = m_Boxes.GetShown();
        const bool told = std::any_of(shown.begin() + long(boxesBefore), shown.end(), [&](const auto& box) {
            return box.text.find(c.words) != std::string::npos;
        });
        EXPECT_TRUE(told) << "the refusal is told in words";
        for (size_t k = boxesBefore; k < shown.size(); ++k)
            EXPECT_FALSE(shown[k].text.empty());
        EXPECT_EQ(Design(), before) << "the page is unchanged";
        // The next case starts from an empty page.
        page->m_Selection.Clear();
        page->DeleteLayer(shape, nullptr, nullptr);
        m_pWorkspace->UpdateMatView(0);
    }
}

// The program's effect windows, each one it makes kept to be looked into.
Mivo_NewEffectDialogFn g_ProgramEffectDialogs = nullptr;
CQV_Dialog* g_LastEffectDialog = nullptr;
CQV_Dialog* KeepEffectDialog(CQV_MivoWorkspaceHost* workspace, uint64_t command, int* kind)
{
    g_LastEffectDialog = g_ProgramEffectDialogs(workspace, command, kind);
    return g_LastEffectDialog;
}

// Nesting opened by its menu command over a filled star of 50,000 long spikes: one fill
// of it takes cairo the better part of a second, so the preview leaves its fill to a
// worker and the window goes on, and shows it when it is there.
TEST_F(EffectWindowsTest, TheNestingPreviewDrawsACostlyStarOnAWorker)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    // Its outline on a worker would take the preview longer than the window is given.
    CQV_MivoObjectShape* star = opstest::FilledSpikyStar(100000, false);
    Page()->AddObject(star, 1, nullptr);
    m_pWorkspace->UpdateMatView(0);
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    g_ProgramEffectDialogs = Mivo_GetEffectDialogFactory();
    Mivo_SetEffectDialogFactory(&KeepEffectDialog);
    bool pending = false;
    size_t differ = 0;
    WindowSteps steps;
    steps.Add("Nesting...", mivora_test::VisibleDialog, [&](QWidget* w) {
        auto* nest = dynamic_cast<CQV_MivoFxDialog_Nest*>(g_LastEffectDialog);
        ASSERT_NE(nest, nullptr);
        CQV_MivoControlFxNestPreview& preview = nest->m_controlPreview;
        preview.Render(CQV_MivoControlFxNestPreview::kRenderKeepZoom);
        pending = preview.GetPendingPaintCount() > 0;
        ASSERT_NE(preview.GetViewSurface(), nullptr);
        cairo_surface_t* before = CQV_MivoControlMatUI::CopyImageSurface(preview.GetViewSurface()->GetSurface());
        EXPECT_TRUE(PumpUntil([&] { return preview.GetPendingPaintCount() == 0; }, 60000));
        cairo_surface_t* after = preview.GetViewSurface()->GetSurface();
        cairo_surface_flush(after);
        const int width = std::min(cairo_image_surface_get_width(before), cairo_image_surface_get_width(after));
        const int height = std::min(cairo_image_surface_get_height(before), cairo_image_surface_get_height(after));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* a = cairo_image_surface_get_data(before) + y * cairo_image_surface_get_stride(before) + x * 4;
                const unsigned char* b = cairo_image_surface_get_data(after) + y * cairo_image_surface_get_stride(after) + x * 4;
                if (std::abs(int(a[0]) - int(b[0])) > 64 || std::abs(int(a[1]) - int(b[1])) > 64 ||
                    std::abs(int(a[2]) - int(b[2])) > 64)
                    ++differ;
            }
        cairo_surface_destroy(before);
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        EXPECT_TRUE(w->grab().toImage().save(
            QString::fromStdString(std::string(folder ? folder : ".") + "/main_window_nest_costly_star.png")));
        EXPECT_TRUE(PumpUntil([&] {
            auto* cancel = w->findChild<QAbstractButton*>("bCancel");
            return cancel && cancel->isVisible();
        }, 30000));
        mivora_test::ClickShown(w, "bCancel");
    });
    const bool ran = Run(QV_FourCC("mONs"), steps);
    Mivo_SetEffectDialogFactory(g_ProgramEffectDialogs);
    ASSERT_TRUE(ran);
    // The preview was drawn and the window had its events again before the fill was there.
    EXPECT_TRUE(pending) << "the star's fill goes to a worker";
    // The star's disc alone, at the preview's scale, is a few hundred pixels.
    EXPECT_GT(differ, 200u) << "the star shows";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

INSTANTIATE_TEST_SUITE_P(EffectsMenu, MainWindowEffects, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

const PreviewCase kPreviews[] = {
    {"ThreeDRotate", kEffects[0], "bUpd", false, nullptr},
    {"Arch", kEffects[1], "bUpd", false, nullptr},
    {"Barrel", kEffects[2], "bUpd", false, nullptr},
    {"Bulge", kEffects[3], "bUpd", false, nullptr},
    {"Perspective", kEffects[4], "bUpd", false, nullptr},
    {"Wave", kEffects[5], "bUpd", false, nullptr},
    {"RandomEdge", kEffects[6], "bUpd", false, nullptr},
    {"Wrapper", kEffects[7], "bUpd", false, nullptr},
    {"WrapperWithoutTemplate", kEffects[7], "bUpd", false, "cBor"},
    {"SphericalMap", kEffects[8], "bUpd", false, nullptr},
    {"TitleCrawl", kEffects[9], "bUpd", false, nullptr},
    {"CanWrap", kEffects[10], "bUpd", false, nullptr},
    {"BridgeWarp", kEffects[11], "bUpd", false, nullptr},
    {"DropShadow", kEffects[12], "bUpd", true, nullptr},
    {"DropShadowRemovingTheForeground", kEffects[12], "bUpd", true, "cRmf"},
    {"CastShadow", kEffects[13], "bUpd", true, nullptr},
    {"CastShadowKeepingTheForeground", kEffects[13], "bUpd", true, "cRmf"},
    {"Extrude", kEffects[14], "bPrv", true, nullptr},
    {"ExtrudeRemovingTheForeground", kEffects[14], "bPrv", true, "cRmf"},
};

INSTANTIATE_TEST_SUITE_P(EffectsMenu, MainWindowEffectPreviews, ::testing::ValuesIn(kPreviews),
                         [](const ::testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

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
    // The shape was put in by hand: its bounds are brought up to date as the program's
    // own additions are, before the page is taken down.
    Page()->m_Selection.RefreshTransformAll();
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

// Nesting opened by its menu command over a page of mixed parts, run by OK with a fixed
// seed: every part lands where the engine put it before it was made cheaper (the page's
// description pinned), and one Undo takes the whole nest back.
TEST_F(EffectWindowsTest, NestingByItsMenuPlacesThePartsAsBefore)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    const double u = 96;
    for (int i = 0; i < 24; ++i) {
        const double x = 200 + 150 * (i % 6), y = 200 + 150 * (i / 6);
        CQV_MivoObject* o = nullptr;
        switch (i % 4) {
        case 0: o = opstest::Rect(x, y, x + u * (0.6 + 0.1 * (i % 5)), y + 0.4 * u); break;
        case 1: o = opstest::Circle(x + 0.4 * u, y + 0.4 * u, 0.4 * u); break;
        case 2:
            o = opstest::PolygonShape({{x, y}, {x + 0.4 * u, y}, {x + 0.4 * u, y + 0.4 * u}, {x + 0.8 * u, y + 0.4 * u},
                                       {x + 0.8 * u, y + 0.8 * u}, {x, y + 0.8 * u}},
                                      "L");
            break;
        default: o = opstest::Rect(x, y, x + 0.5 * u, y + 0.5 * u); break;
        }
        Page()->AddObject(o, 1, nullptr);
    }
    m_pWorkspace->UpdateMatView(0);
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    const std::string before = Design();
    g_ProgramEffectDialogs = Mivo_GetEffectDialogFactory();
    Mivo_SetEffectDialogFactory(&KeepEffectDialog);
    WindowSteps steps;
    steps.Add("Nesting...", mivora_test::VisibleDialog, [&](QWidget* w) {
        auto* nest = dynamic_cast<CQV_MivoFxDialog_Nest*>(g_LastEffectDialog);
        ASSERT_NE(nest, nullptr);
        nest->m_Nest.SetSeed(3);
        mivora_test::ClickShown(w, "bOk");
    });
    const bool ran = Run(QV_FourCC("mONs"), steps);
    Mivo_SetEffectDialogFactory(g_ProgramEffectDialogs);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(PumpUntil([&] { return Design() != before; }, 60000)) << "OK nests the page";
    const std::string after = Design();
    EXPECT_EQ(opstest::Fnv1a64(after), 0x59a708a6e996ff7eull)
        << std::hex << opstest::Fnv1a64(after) << std::dec << "\n" << after.substr(0, 3000);
    QV_SendMainMenuCommand(QV_FourCC("undV"));
    EXPECT_EQ(Design(), before) << "one Undo takes the nest back";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

}  // namespace main_window_effects
