// The object windows of the running program, each opened by its menu command in the
// real main window over an imported, selected design: the window shows under its
// title, Cancel changes nothing, OK changes the design and one Undo takes it all back. Then the guides, new project and trace windows as the user drives them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PreviewLeaves_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/NewProjectAutoOk.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_dialogs {

void Type(QWidget* w, const char* name, const char* text)
{
    auto* edit = w ? w->findChild<QLineEdit*>(name) : nullptr;
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    emit edit->editingFinished();
}

class MainWindowDialogs : public mivora_test::RunningAppTest {
protected:
    void TearDown() override
    {
        mivora_test::NewProjectAutoOk() = true;
        RunningAppTest::TearDown();
    }
    // The running program with the shapes of a drawing imported and selected.
    void StartWithSelectedDesign()
    {
        StartRunningApp();
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    std::string Design() const { return mivora_test::DescribeTree(Page()->m_pRoot); }
    static bool Run(uint64_t command, WindowSteps& steps) { return mivora_test::SendAndAnswer(command, steps); }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

constexpr uint64_t Code(const char (&code)[5]) { return QV_FourCC(code); }

struct ObjectWindow {
    const char* menu;
    uint64_t command;
    const char* controller;
    const char* title;
    // What the user sets before OK.
    void (*prepare)(QWidget*);
};

// The windows a selection opens from the Object, Path and Effects menus.
const ObjectWindow kObjectWindows[] = {
    {"Object > Duplicate...", Code("mOdu"), "CQVNS_MivoDuplicateWindowController", "Duplicate",
     [](QWidget* w) { Type(w, "eRow", "2"); }},
    {"Path > Offset...", Code("mNof"), "CQVNS_MivoPathOffsetWindowController", "Offset",
     [](QWidget* w) { Type(w, "eSiz", "0.1"); }},
    {"Effects > Shadow Layer...", Code("mOsh"), "CQVNS_MivoShadowLayerWindowController", "Shadow Layer",
     [](QWidget* w) { Type(w, "eSiz", "0.1"); }},
    {"Effects > Symmetrical Mirror...", Code("mOSy"), "CQVNS_MivoSymmetricalMirrorWindowController",
     "Symmetrical Mirror", [](QWidget* w) { mivora_test::ClickShown(w, "bSpr"); }},
};

TEST_F(MainWindowDialogs, ObjectWindowsShowCancelChangesNothingOkIsOneUndoStep)
{
    StartWithSelectedDesign();
    // The windows act on the shapes themselves, out of the layer the import made.
    QV_SendMainMenuCommand(QV_FourCC("mObu"));
    for (const ObjectWindow& c : kObjectWindows) {
        SCOPED_TRACE(c.menu);
        QV_SendMainMenuCommand(QV_FourCC("sall"));
        const std::string before = Design();
        const int64_t steps = UndoSteps();
        {
            std::string title;
            WindowSteps cancel;
            cancel.Add(c.controller, [&] { return VisibleWindowNamed(c.controller); }, [&](QWidget* w) {
                title = w->windowTitle().toStdString();
                mivora_test::ClickShown(w, "bCancel");
            });
            ASSERT_TRUE(Run(c.command, cancel));
            EXPECT_EQ(title, c.title);
            EXPECT_EQ(UndoSteps(), steps);
            EXPECT_EQ(Design(), before);
        }
        WindowSteps ok;
        ok.Add(c.controller, [&] { return VisibleWindowNamed(c.controller); }, [&](QWidget* w) {
            c.prepare(w);
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(Run(c.command, ok));
        EXPECT_NE(Design(), before);
        // One Undo takes the whole change back: it was one step.
        QV_SendMainMenuCommand(QV_FourCC("undV"));
        EXPECT_EQ(Design(), before);
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// What each object window previews on the mat is what its OK puts on the page: the copies
// of the duplicates, the offset outlines in place of the shapes, the shadow layer beside the
// shapes that stay.
TEST_F(MainWindowDialogs, ObjectWindowPreviewsAreWhatOkGives)
{
    const struct {
        ObjectWindow window;
        bool adds;  // the shapes stay and OK adds beside them
    } cases[] = {
        {{"Object > Duplicate...", Code("mOdu"), "CQVNS_MivoDuplicateWindowController", "Duplicate",
          [](QWidget* w) {
              Type(w, "eRow", "2");
              Type(w, "eCol", "3");
          }},
         false},
        {{"Object > Rotated Duplicate...", Code("mOdr"), "CQVNS_MivoDuplicateRotatedWindowController",
          "Rotated Duplicate", [](QWidget* w) { Type(w, "eDup", "3"); }},
         false},
        {kObjectWindows[1], false},
        {{"Effects > Shadow Layer...", Code("mOsh"), "CQVNS_MivoShadowLayerWindowController", "Shadow Layer",
          [](QWidget* w) { Type(w, "eSiz", "0.15"); }},
         true},
    };
    StartWithSelectedDesign();
    QV_SendMainMenuCommand(QV_FourCC("mObu"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.menu);
        QV_SendMainMenuCommand(QV_FourCC("sall"));
        const std::vector<CQV_MivoObject*> sources = mivora_test::ClosedPageLeaves(Page());
        std::vector<CQV_Rect<double>> preview;
        WindowSteps ok;
        ok.Add(c.window.controller, [&] { return VisibleWindowNamed(c.window.controller); }, [&](QWidget* w) {
            c.window.prepare(w);
            preview = mivora_test::MatPreviewBounds(m_pWorkspace->GetMatControl());
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(Run(c.window.command, ok));
        mivora_test::ExpectSamePieces(preview, mivora_test::ClosedLeafBounds(mivora_test::PageRootObjects(Page()),
                                                                       c.adds ? sources : std::vector<CQV_MivoObject*>()));
        QV_SendMainMenuCommand(QV_FourCC("undV"));
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// View > Guides > Edit Guides...: a vertical guide typed and added is on the page
// after OK; Clear Guides takes it away again.
TEST_F(MainWindowDialogs, GuidesWindowAddsATypedGuideAndClearGuidesRemovesIt)
{
    StartWithSelectedDesign();
    std::string title;
    WindowSteps steps;
    const char* guides = "CQVNS_MivoGuidelinesWindowController";
    steps.Add(guides, [&] { return VisibleWindowNamed(guides); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* type = w->findChild<QComboBox*>("mTyp");
        ASSERT_NE(type, nullptr);
        type->setCurrentIndex(1);
        emit type->activated(1);
        Type(w, "eGlx", "3");
        Type(w, "eGly", "0");
        mivora_test::ClickShown(w, "bAdd");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(Run(QV_FourCC("mVGe"), steps));
    EXPECT_EQ(title, "Guides");
    CQV_MivoGuidelineList* list = Page()->GetGuides();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_vVertical.size(), 1u);
    EXPECT_TRUE(list->m_vHorizontal.empty());
    EXPECT_NEAR(list->m_vVertical[0].m_fX, 3.0, 1e-9);
    QV_SendMainMenuCommand(QV_FourCC("mVGx"));
    EXPECT_TRUE(!Page()->GetGuides() || Page()->GetGuides()->m_vVertical.empty());
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// File > New Project... with the window answered by the user: a typed mat size is
// the new project's, under the first free name.
TEST_F(MainWindowDialogs, NewProjectWindowTakesTheTypedMatSize)
{
    mivora_test::NewProjectAutoOk() = false;
    StartRunningApp();
    std::string title;
    WindowSteps steps;
    const char* window = "CQVNS_MivoNewProjectWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        Type(w, "eWid", "20");
        Type(w, "eHei", "12");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(Run(QV_FourCC("new "), steps));
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
    int64_t width = 0, height = 0;
    m_pWorkspace->GetCurrentData()->GetMatSizeRaw(&width, &height);
    EXPECT_EQ(width, 20000);
    EXPECT_EQ(height, 12000);
    EXPECT_NE(m_pWindow->windowTitle().toStdString().find("Untitled-1"), std::string::npos)
        << m_pWindow->windowTitle().toStdString();

    // Cancel leaves the one project there is.
    WindowSteps cancel;
    cancel.Add(window, [&] { return VisibleWindowNamed(window); },
               [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    CQV_MivoData* first = m_pWorkspace->GetCurrentData();
    ASSERT_TRUE(Run(QV_FourCC("new "), cancel));
    EXPECT_EQ(m_pWorkspace->GetCurrentData(), first);
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 1);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// File > Trace Bitmap... over an imported picture: the window traces the selection for
// its preview, and OK adds the traced outlines as one layer in one undo step.
TEST_F(MainWindowDialogs, TraceBitmapTracesTheImportedPictureAndOkAddsTheOutlines)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, std::string(MIVORA_TEST_DATA) + "/autotrace/shapes_150dpi.png"));
    const size_t layers = Page()->m_pRoot->m_Children.size();
    const int64_t steps = UndoSteps();
    std::string source, nodes, title;
    WindowSteps trace;
    const char* window = "CQVNS_MivoAutotraceWindowController";
    trace.Add("the preview traced", [&]() -> QWidget* {
        QWidget* w = VisibleWindowNamed(window);
        auto* count = w ? w->findChild<QLabel*>("sNod") : nullptr;
        if (count)
            nodes = count->text().toStdString();
        return count && count->text().toInt() > 0 ? w : nullptr;
    }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        source = w->findChild<QLabel*>("sAui") ? w->findChild<QLabel*>("sAui")->text().toStdString() : "";
        nodes = w->findChild<QLabel*>("sNod")->text().toStdString();
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(Run(QV_FourCC("mTbm"), trace)) << "nodes shown: " << nodes;
    EXPECT_EQ(title, "Auto-Trace");
    EXPECT_EQ(source, "(selection)");
    EXPECT_GT(std::stoi(nodes), 8);
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), layers + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Layer > Layer Properties... on the imported layer: its name shows, a new name and
// Visible off are the layer's after OK, hidden with its shapes; one Undo puts both back.
TEST_F(MainWindowDialogs, LayerPropertiesRenamesAndHidesTheSelectedLayer)
{
    StartWithSelectedDesign();
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    CQV_MivoObject* layer = Page()->m_Selection.GetAt(0);
    ASSERT_FALSE(layer->m_Children.empty());
    const std::string name = layer->m_Name.GetString() ? layer->m_Name.GetString() : "";
    std::string shown, title;
    WindowSteps steps;
    const char* window = "CQVNS_MivoLayerPropertiesWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* edit = w->findChild<QLineEdit*>("eLpn");
        ASSERT_NE(edit, nullptr);
        shown = edit->text().toStdString();
        edit->setText("leaves");
        auto* visible = w->findChild<QCheckBox*>("cLps");
        ASSERT_NE(visible, nullptr);
        ASSERT_TRUE(visible->isChecked());
        visible->click();
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(Run(QV_FourCC("mLyp"), steps));
    EXPECT_EQ(title, "Layer Properties");
    EXPECT_EQ(shown, name);
    EXPECT_EQ(std::string(layer->m_Name.GetString()), "leaves");
    EXPECT_FALSE(layer->IsVisible());
    EXPECT_FALSE(layer->m_Children.front()->IsVisible());
    QV_SendMainMenuCommand(QV_FourCC("undV"));
    EXPECT_EQ(std::string(layer->m_Name.GetString() ? layer->m_Name.GetString() : ""), name);
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

}  // namespace main_window_dialogs
