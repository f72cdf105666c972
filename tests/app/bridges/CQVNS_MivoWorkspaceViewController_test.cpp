/*
 * Builds the main window's content from a temporary resource folder and checks which panels
 * replace their placeholders. The workspace factory and the panel hook are swapped for functions
 * of this test, and the hook hands out parts that live on the test's stack. The folder leaves out
 * one panel's layout while the hook withholds another panel's part, so both ways of keeping a
 * placeholder are covered in one run. The environment variable, factory and hook are process-wide
 * and are put back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>

#include "app/bridges/CQVNS_MivoWorkspaceViewController.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// A part of the workspace that drives one panel.
class PanelDialog : public CQV_Dialog {
public:
    // Counted so that the test can tell a part set up once from one set up twice or not at all.
    bool OnInitDialog() override
    {
        ++m_nInits;
        return true;
    }
    int m_nInits = 0;
};

// The parts the hook gives out and the requests it received, in order. The test owns it, so it
// must outlive the installed content that uses the parts.
struct Panels {
    PanelDialog quickbar, tools, footer;
    std::vector<QV_WORKSPACE_PANEL> asked;
};
// The hook is a plain function with no argument for test data, so it finds the parts here. Set
// before the hook is installed and cleared after it is removed.
Panels* g_pPanels = nullptr;

CQV_Dialog* MakeBareWorkspace()
{
    return new CQV_Dialog;
}

// The quick bar, tools panel and footer are built; the status bar is not.
CQV_Dialog* PanelOf(CQV_Dialog*, QV_WORKSPACE_PANEL panel)
{
    // Recorded before the choice, so a request answered with null still shows up in the order
    // check.
    g_pPanels->asked.push_back(panel);
    switch (panel) {
    case kQV_PanelQuickbar:
        return &g_pPanels->quickbar;
    case kQV_PanelTools:
        return &g_pPanels->tools;
    case kQV_PanelFooter:
        return &g_pPanels->footer;
    default:
        return nullptr;
    }
}

// Writes a layout with a root widget named after the class and one label, sTxt, by which the test
// recognises the panel. The arguments go into the XML unescaped, so they must not hold characters
// such as < or &.
void WritePanelLayout(const std::string& path, const char* pClass, const char* pText)
{
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>" << pClass
                        << "</class>\n <widget class=\"QWidget\" name=\"" << pClass
                        << "\">\n  <widget class=\"QLabel\" name=\"sTxt\"><property name=\"text\"><string>" << pText
                        << "</string></property></widget>\n </widget>\n</ui>\n";
}

// The main window's panels stayed placeholders for good: each panel's controller is
// now made from its layout and takes its placeholder's place, while a panel without
// a layout or without its part keeps the placeholder.
TEST(WorkspaceViewController, PanelsFromTheirLayoutsTakeThePlaceholdersPlaces)
{
    QV_TestApp();
    mivora_test::TempDir resources;
    const std::string ui = resources.path + "/ui/en";
    std::filesystem::create_directories(ui);
    std::filesystem::create_directories(resources.path + "/strings");
    // Four steps up: from the file to tests/app/bridges, tests/app, tests and then the source
    // root. The source tree must therefore be present when the test runs.
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "resources/ui/en";
    std::filesystem::copy_file(source / "CQVNS_MivoWorkspaceViewController.ui",
                               ui + "/CQVNS_MivoWorkspaceViewController.ui");
    // The quick bar's layout is missing; the status bar's part is.
    WritePanelLayout(ui + "/CQVNS_MivoToolsPanelViewController.ui", "CQVNS_MivoToolsPanelViewController", "tools");
    WritePanelLayout(ui + "/CQVNS_MivoFooterViewController.ui", "CQVNS_MivoFooterViewController", "footer");
    WritePanelLayout(ui + "/CQVNS_MivoStatusBarViewController.ui", "CQVNS_MivoStatusBarViewController", "status");
    const char* before = std::getenv("MIVORA_RESOURCES");
    // Copied because setenv may invalidate the text getenv returned; afterwards the old pointer is
    // only compared with null.
    const std::string saved = before ? before : "";
    setenv("MIVORA_RESOURCES", resources.path.c_str(), 1);

    Panels panels;
    g_pPanels = &panels;
    // Both must be in place before the content is installed, since the panels are asked for during
    // that call.
    QV_SetWorkspaceFactory(&MakeBareWorkspace);
    QV_SetWorkspacePanelHook(&PanelOf);
    auto* window = new QMainWindow;
    ASSERT_NE(QV_InstallMainWindowContent(window), nullptr);
    auto* controller = dynamic_cast<CQVNS_MivoWorkspaceViewController*>(
        static_cast<CQVNS_Controller*>(QV_GetMainWorkspace()->GetController()));
    ASSERT_NE(controller, nullptr);

    // Asked in the order the controllers are made.
    EXPECT_EQ(panels.asked, (std::vector<QV_WORKSPACE_PANEL>{kQV_PanelQuickbar, kQV_PanelTools,
                                                             kQV_PanelStatusBar, kQV_PanelFooter}));
    auto* grid = qobject_cast<QGridLayout*>(controller->m_pView->layout());
    ASSERT_NE(grid, nullptr);
    struct Placed {
        const char* name;
        CQVNS_DialogViewController* panel;
        QPointer<QWidget>* placeholder;
        PanelDialog* part;
        const char* text;
    };
    // The outlets are held by address and read in the loop, so the checks see what they point at
    // after the installation.
    const Placed placed[] = {
        {"tools", controller->m_MivoToolsViewController, &controller->m_ViewTools, &panels.tools, "tools"},
        {"footer", controller->m_MivoFooterViewController, &controller->m_ViewFooter, &panels.footer, "footer"},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.panel, nullptr);
        QWidget* view = p.panel->m_pView;
        // The outlet itself must now lead to the panel's view; a changed grid cell alone would not
        // be enough.
        EXPECT_EQ(p.placeholder->data(), view);
        EXPECT_EQ(view->parentWidget(), controller->m_pView.data());
        // indexOf gives -1 for a widget the grid does not hold.
        EXPECT_GE(grid->indexOf(view), 0);
        EXPECT_EQ(p.part->GetController(), static_cast<CQVNS_Controller*>(p.panel));
        EXPECT_EQ(p.part->m_nInits, 1);
        auto* label = view->findChild<QLabel*>("sTxt");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), p.text);
    }
    // Without a layout, or without its part, the placeholder stays in its cell.
    EXPECT_EQ(controller->m_MivoQuickbarViewController, nullptr);
    EXPECT_EQ(controller->m_MivoStatusBarViewController, nullptr);
    for (QPointer<QWidget>* kept : {&controller->m_ViewQuickbar, &controller->m_ViewStatusBar}) {
        ASSERT_FALSE(kept->isNull());
        EXPECT_GE(grid->indexOf(kept->data()), 0);
        // A label of this name would mean that the status bar's layout was put in place although
        // it has no part.
        EXPECT_EQ((*kept)->findChild<QLabel*>("sTxt"), nullptr);
    }
    // The hook did offer this part, but without a layout it must not be initialised.
    EXPECT_EQ(panels.quickbar.m_nInits, 0);

    // The tools panel keeps its cell when the window grows.
    window->resize(1000, 800);
    window->show();
    QCoreApplication::processEvents();
    // Measured after the events have run, because the grid sets its geometry only when the layout
    // is activated.
    const QRect before1000 = controller->m_MivoToolsViewController->m_pView->geometry();
    window->resize(1200, 900);
    QCoreApplication::processEvents();
    const QRect after = controller->m_MivoToolsViewController->m_pView->geometry();
    EXPECT_EQ(after.x(), before1000.x());
    EXPECT_GT(after.height(), before1000.height());

    // The content goes first, while the window and the parts on this stack still exist; only then
    // are the hook, the factory and the pointer to the parts cleared.
    QV_ReleaseMainWindowContent();
    delete window;
    QV_SetWorkspacePanelHook(nullptr);
    QV_SetWorkspaceFactory(nullptr);
    g_pPanels = nullptr;
    if (before)
        setenv("MIVORA_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("MIVORA_RESOURCES");
}

} // namespace
