// The workspace as the store windows below it see it: its account, session and
// download queue, the design categories and "My Patterns" of the pattern import, the
// missing-designs window that 'mSnc' opens, and the import window run over it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/online/CQV_MivoImportPatternsDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// Points the "My Patterns" setting at a folder inside a temporary directory for the length of one
// test. The settings object is reached through a global function and outlives the fixture, so the
// old path is kept and put back.
class WorkspaceOnlineHostTest : public mivora_test::ConfigHomeTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the setting is changed and
        // restored between its two steps.
        ConfigHomeTest::SetUp();
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        m_OldPatterns = Mivo_GetAppSettings().m_MyPatternsPath;
        patterns = dir.File("My Patterns");
        std::filesystem::create_directories(patterns);
        Mivo_GetAppSettings().m_MyPatternsPath.SetPath(patterns);
    }
    void TearDown() override
    {
        Mivo_GetAppSettings().m_MyPatternsPath = m_OldPatterns;
        ConfigHomeTest::TearDown();
    }

    mivora_test::TempDir dir;
    std::string patterns;
    CQV_Path m_OldPatterns;
};

TEST_F(WorkspaceOnlineHostTest, StoreWindowsReachTheWorkspacesOwnParts)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoOnlineHost* host = &workspace;
    EXPECT_EQ(host->GetOnlineAccount(), &workspace.m_Account);
    EXPECT_EQ(host->GetDownloadManager(), &workspace.m_DownloadManager);
    EXPECT_NE(host->GetOnlineSession(), nullptr);
    std::vector<CQV_String*> categories;
    host->FillDesignCategories(categories);
    // The 47 entries include the prompt at index 0, which leaves 46 to choose from. This is an
    // ASSERT because categories[0] is read next.
    ASSERT_EQ(categories.size(), 47u);
    EXPECT_STREQ(categories[0]->GetString(), "<Select a Category>");
    // The list is filled with strings the caller owns, so they are deleted here.
    for (CQV_String* text : categories)
        delete text;
    CQV_Path folder;
    ASSERT_TRUE(host->GetMyPatternsFolder(&folder));
    EXPECT_EQ(folder.GetPathString(), patterns);
    // No library databases yet: nothing to tell the store.
    std::vector<int> ids{5};
    // The list goes in holding 5 and must come back empty, which shows that old contents are
    // cleared and not just left alone.
    host->GetLibraryFileIds(ids, 15);
    EXPECT_TRUE(ids.empty());
}

// Downloading has no window in this version, and signing in needs a store address:
// the user is told so, and what was handed to the queue stays there.
TEST_F(WorkspaceOnlineHostTest, AbsentStoreWindowsAreToldInWords)
{
    mivora_test::TestWorkspace workspace;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoOnlineHost* host = &workspace;
    host->ShowDownloadManager(3);  // nothing waits: nothing to say
    EXPECT_EQ(boxes.GetCount(), 0u);
    auto* item = new CQV_MivoDownloadManagerItem;
    item->nId = 42;
    workspace.m_DownloadManager.AddItem(item);
    host->ShowDownloadManager(3);
    // A fatal check, since GetShown()[0] is read on the next line.
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3181UL).GetString());
    EXPECT_EQ(workspace.m_DownloadManager.GetItemCount(), 1u);
    // Starts at -1 so that a listener that is never called passes as well as one called with a
    // non-zero code; only 0 fails the check below.
    long heard = -1;
    struct Listener {
        long* pHeard;
        void OnResult(long code) { *pHeard = code; }
    } listener{&heard};
    host->RunLoginDialog(QV_NewDelegate(&listener, &Listener::OnResult));
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[1].text, CQV_String(26705UL).GetString());
    EXPECT_NE(heard, 0);  // never a sign-in that did not happen
}

TEST_F(WorkspaceOnlineHostTest, MissingDesignsCommandOpensItsWindow)
{
    mivora_test::TestWorkspace workspace;
    mivora_test::ScriptedMessageBoxes boxes;
    bool seen = false;
    QTimer timer;
    // RunCommand does not return while the window is open, so the timer is started first and its
    // callback runs inside the window's own event loop. The click on "bCancel" is what lets the
    // command return.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The test has no pointer to the window and recognises it by two child names together,
            // so that another visible top-level widget is not taken for it.
            if (w->isVisible() && w->findChild<QWidget*>("bDwn") && w->findChild<QTreeView*>("lvFl")) {
                seen = true;
                w->findChild<QPushButton*>("bCancel")->click();
                // Leaves the loop at once: the click may destroy the window, and the list being
                // walked could then hold dead pointers.
                return;
            }
        }
    });
    timer.start(50);
    ASSERT_TRUE(workspace.RunCommand(QV_FourCC("mSnc"), nullptr));
    EXPECT_TRUE(seen);
}

// The import window over the real workspace: the full category list, and packages in
// the folder the settings name.
TEST_F(WorkspaceOnlineHostTest, ImportPatternsWritesIntoTheSettingsFolder)
{
    mivora_test::TestWorkspace workspace;
    mivora_test::ScriptedMessageBoxes boxes;
    int status = -1;
    // ImageMagick draws the 40 by 30 source picture. Its base name returns in the last check as
    // Squares.mivopat.
    mivora_test::RunCommand("convert -size 40x30 pattern:checkerboard '" + dir.File("Squares.png") + "'", &status);
    ASSERT_EQ(status, 0);
    CQV_MivoImportPatternsDialog dialog(&workspace);
    int categories = 0;
    std::vector<std::string> shown;
    QTimer timer;
    int step = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Until DoModal has created and shown the window, a tick returns here without using up a
        // step.
        QPointer<QWidget> w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        if (!w || !w->isVisible())
            return;
        auto* combo = w->findChild<QComboBox*>("mCat");
        // One stage runs per tick. The step is advanced before the stage runs, so a tick that
        // arrives during a stage goes on to the next one instead of repeating it.
        switch (step++) {
        case 0: {
            categories = combo->count();
            CQV_PathList paths;
            paths.AddPath(CQV_Path(dir.File("Squares.png").c_str()));
            dialog.AddPaths(paths);
            dialog.OnCommand(QV_FourCC("ok  "), nullptr);  // no category yet
            // The texts are copied now, so the later check sees just what the refused OK had shown
            // by this point.
            for (const auto& box : boxes.GetShown())
                shown.push_back(box.text);
            break;
        }
        case 1:
            combo->setCurrentIndex(combo->findText("Shapes"));
            // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(),
            // so the test emits it itself.
            emit combo->activated(combo->currentIndex());
            dialog.OnCommand(QV_FourCC("ok  "), nullptr);
            break;
        // Reached only if the window is still open after the second OK. It is cancelled so that
        // DoModal returns and the result check fails, instead of the test hanging.
        default:
            timer.stop();
            if (w->isVisible())
                dialog.OnCommand(QV_FourCC("not!"), nullptr);
        }
    });
    timer.start(50);
    const int64_t result = dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPatternsDialog::kControllerClass,
                                          nullptr, CQV_MivoImportPatternsDialog::kDialogId, nullptr);
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(categories, 47);
    EXPECT_EQ(shown, std::vector<std::string>{CQV_String(3101UL).GetString()});
    // Still one box: the second OK, with a category chosen, brought no further message.
    EXPECT_EQ(boxes.GetCount(), 1u) << boxes.GetShown().back().text;
    EXPECT_TRUE(std::filesystem::exists(patterns + "/Squares.mivopat"));
}

}  // namespace
