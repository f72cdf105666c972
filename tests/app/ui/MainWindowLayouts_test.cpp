// Window > Workspace in the running program: layouts saved under a name, the same name
// in other letter case asked about (No keeps the window open), one renamed (to its own
// name refused in words), the middle one of three deleted; after a restart the other
// two come back in the menu and restore the main window's and the side bar's geometry,
// and the preferences file, read by its own lines, holds no layout key past the count.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTreeView>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_layouts {

// Drives the workspace commands of the real main window: a command is picked while a list of
// window steps finds each window it opens and types and clicks there, and message boxes take their
// answers from a queue filled beforehand. Arrange() sets up a distinct window and side bar, Now()
// takes a snapshot of it and SaveAs() stores it under a name. The single test is one long
// sequence, so each part relies on the layouts and their places left by the part before. The
// snapshots are compared with the live window again after the restart.
constexpr const char* kSave = "CQVNS_MivoSaveWorkspaceWindowController";
constexpr const char* kManage = "CQVNS_MivoManageWorkspaceWindowController";
constexpr const char* kRename = "CQVNS_MivoRenameWorkspaceWindowController";

struct Arrangement {
    QRect main;
    std::vector<int64_t> sections, heights;
};

class MainWindowLayouts : public mivora_test::MainWindowDesignTest {
protected:
    // Fills a local record from the running workspace rather than from a saved layout, so a
    // comparison after the restart checks what the window really took on.
    Arrangement Now()
    {
        Arrangement a;
        a.main = m_pWindow->geometry();
        WORKSPACE_LAYOUT record;
        m_pWorkspace->StoreSideBarLayout(&record);
        a.sections = record.vSectionIds;
        a.heights = record.vGroupHeights;
        return a;
    }
    // The geometry is set after the preset, so the rectangle asked for is the last one applied;
    // the pumps let both settle before Now() reads them.
    void Arrange(const char* preset, QRect main)
    {
        Pick(preset);
        Pump(50);
        m_pWindow->setGeometry(main);
        Pump(50);
    }
    // A failed ASSERT leaves only this helper, not the test; the check for three layouts further
    // down stops the test then.
    void SaveAs(const char* name)
    {
        WindowSteps steps;
        steps.Add(kSave, [] { return VisibleWindowNamed(kSave); }, [name](QWidget* w) {
            mivora_test::TypeInto(w, "eNam", name);
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mWks", steps));
    }
    static void SelectRow(QWidget* w, int row)
    {
        auto* list = w->findChild<QTreeView*>("lvWn");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->model()->index(row, 0));
    }
    // Returns a value, so it can't use ASSERT as SelectRow() does; a missing list or row gives a
    // text that fails the caller's comparison.
    static std::string RowText(QWidget* w, int row)
    {
        auto* list = w->findChild<QTreeView*>("lvWn");
        return list ? list->model()->index(row, 0).data().toString().toStdString() : "(no list)";
    }
};

TEST_F(MainWindowLayouts, SaveRenameDeleteAndRestartBringTheOthersBack)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    m_pWindow->show();
    Pump(50);
    for (const char* code : {"mWka", "mWkb", "mWks", "mWkm"})
        EXPECT_TRUE(Offered(code)) << code;

    Arrange("mWkb", QRect(40, 60, 1000, 700));
    const Arrangement alpha = Now();
    SaveAs("Alpha");
    Arrange("mWka", QRect(70, 90, 1100, 720));
    const Arrangement beta = Now();
    SaveAs("Beta");
    // Gamma shares Alpha's preset, so after Beta is deleted the main rectangles, 1180x760 against
    // 1000x700, are what surely tell the two apart.
    Arrange("mWkb", QRect(100, 30, 1180, 760));
    const Arrangement gamma = Now();
    SaveAs("Gamma");
    EXPECT_NE(alpha.sections, beta.sections) << "the two presets group the side bar differently";
    ASSERT_EQ(Mivo_GetAppSettings().GetLayoutCount(), 3u);
    EXPECT_EQ(Words("mWks"), "Save Layout...");
    for (int i = 0; i < 3; ++i) {
        // Items are tagged by place in the list: 6000 Alpha, 6001 Beta, 6002 Gamma.
        QAction* item = ItemTagged(6000 + i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->text().toStdString(), std::vector<std::string>({"Alpha", "Beta", "Gamma"})[size_t(i)]);
    }
    ExpectNoMessages();

    // The same name in other case asks; No keeps the window open and nothing is replaced.
    m_Boxes.Queue({QV_RESULT_NO});
    bool stillOpen = false;
    WindowSteps again;
    again.Add(kSave, [] { return VisibleWindowNamed(kSave); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eNam", "alpha");
        mivora_test::ClickShown(w, "bOk");
        // Read before Cancel, which closes the window whatever the answer to the question did.
        stillOpen = w->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mWks", again));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("Replace it"), std::string::npos) << m_Boxes.GetShown()[0].text;
    EXPECT_EQ(Mivo_GetAppSettings().GetLayoutCount(), 3u);
    // The window is now as Gamma left it, 1180 wide; a replaced Alpha would hold that instead of
    // its own 1000.
    EXPECT_EQ(Mivo_GetAppSettings().GetLayout(0)->nMainW, alpha.main.width());
    m_Boxes.ClearShown();

    // Manage: Gamma renamed (its own name refused first), then Beta deleted.
    m_Boxes.Queue({QV_RESULT_OK, QV_RESULT_OK});
    // Both flags start at the value that fails the checks below, so a step that never ran can't
    // pass.
    bool renameEnabledAtFirst = true, renameRefusedOpen = false;
    std::vector<std::string> rowsAfter;
    WindowSteps manage;
    manage.Add(kManage, [] { return VisibleWindowNamed(kManage); }, [&](QWidget* w) {
        // Must be read before SelectRow(), since a chosen row is what enables the button.
        renameEnabledAtFirst = w->findChild<QWidget*>("bWrn")->isEnabled();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        SelectRow(w, 2);
        w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/manage_layouts.png"));
        mivora_test::ClickShown(w, "bWrn");
    });
    manage.Add(kRename, [] { return VisibleWindowNamed(kRename); }, [&](QWidget* w) {
        // The refusal takes the first queued OK; the same window then accepts "Delta".
        mivora_test::TypeInto(w, "eNam", "gamma");
        mivora_test::ClickShown(w, "bOk");
        renameRefusedOpen = w->isVisible();
        mivora_test::TypeInto(w, "eNam", "Delta");
        mivora_test::ClickShown(w, "bOk");
    });
    // Finds nothing while the rename window is open; otherwise this step could run on the manage
    // window before the renaming is done.
    manage.Add("manage again", [] { return VisibleWindowNamed(kRename) ? nullptr : VisibleWindowNamed(kManage); },
               [&](QWidget* w) {
                   SelectRow(w, 1);
                   // Beta is row 1; its question takes the second queued OK, and Delta moves up
                   // from row 2 to row 1.
                   mivora_test::ClickShown(w, "bWdl");
                   for (int i = 0; i < 2; ++i)
                       rowsAfter.push_back(RowText(w, i));
                   mivora_test::ClickShown(w, "bOk");
               });
    ASSERT_TRUE(PickAndAnswer("mWkm", manage));
    EXPECT_FALSE(renameEnabledAtFirst) << "no row chosen yet";
    EXPECT_TRUE(renameRefusedOpen);
    EXPECT_EQ(rowsAfter, (std::vector<std::string>{"Alpha", "Delta"}));
    ASSERT_EQ(m_Boxes.GetShown().size(), 2u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("choose another name"), std::string::npos) << m_Boxes.GetShown()[0].text;
    EXPECT_EQ(m_Boxes.GetShown()[1].text, "Delete the layout \"Beta\"?");
    // The tags close up after the deletion: Delta now has 6001 and no item is left at 6002.
    EXPECT_EQ(ItemTagged(6002), nullptr);
    ASSERT_NE(ItemTagged(6001), nullptr);
    EXPECT_EQ(ItemTagged(6001)->text().toStdString(), "Delta");
    m_Boxes.ClearShown();

    RestartRunningApp();
    m_pWindow->show();
    Pump(50);
    ASSERT_EQ(Mivo_GetAppSettings().GetLayoutCount(), 2u);
    // Alpha comes last on purpose: the current workspace checked after the loop is the one for
    // item 6000.
    const std::pair<uint64_t, const Arrangement*> restored[] = {{6001, &gamma}, {6000, &alpha}};
    for (const auto& [tag, want] : restored) {
        SCOPED_TRACE(tag);
        QAction* item = ItemTagged(tag);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        Pump(50);
        const Arrangement got = Now();
        EXPECT_EQ(got.main, want->main);
        EXPECT_EQ(got.sections, want->sections);
        EXPECT_EQ(got.heights, want->heights);
    }
    EXPECT_EQ(Mivo_GetAppSettings().m_nCurrentWorkspace, 100);

    mivora_test::TempDir dir;
    // The checker's text is the preferences file's path, then the expected layout names in menu
    // order, one a line.
    const int status = mivora_test::RunPythonCaseCheck("tests/app/ui/check_layout_keys.py", dir.File("layouts.txt"),
                                                       QV_PrefsDomainFile(kMivo_SettingsDomain) + "\nAlpha\nDelta\n");
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

}  // namespace main_window_layouts
