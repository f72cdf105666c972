// The library window's project page over a workspace of its own: what the page asks
// through the workspace's library host lands as the user's own steps: a project
// clicked opens beside the current one without asking, a project placed opens only
// after the save prompt, and the bar menu's missing-designs item opens that window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryVesk.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryView_Projects.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"

namespace {

class ProjectPageOnTheWorkspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        Mivo_RegisterUndoFormat();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        Mivo_GetAppSettings().m_RecentProjects.Clear();
        // A saved project, written by a workspace of its own.
        m_Garden = m_Dir.File("Garden.vesk5");
        mivora_test::TestWorkspace writer;
        writer.ShowNewProjectDialog();
        ASSERT_TRUE(writer.SaveToPath(CQV_Path(m_Garden), 0));
    }
    // The window over the workspace, the project page shown; the current project has
    // an edit that is not saved.
    void Open(mivora_test::TestWorkspace& workspace)
    {
        workspace.ShowNewProjectDialog();
        workspace.GetCurrentData()->SetMatSizeRaw(9000, 6000);
        workspace.AddUndoAction(workspace.NewUndoAction(4010, 0), 0);
        ASSERT_TRUE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
        m_pWindow = std::make_unique<CQV_MivoMyLibraryDialog>(&workspace);
        m_pWindow->SetLibraryHost(&workspace.m_LibraryHost);
        ASSERT_TRUE(
            m_pWindow->LoadDialog(QV_GetAppInstance(), CQV_MivoMyLibraryDialog::kControllerClass, nullptr, 2165));
        ASSERT_TRUE(m_pWindow->SelectView(2));
        m_Entry.SetPath(CQV_Path(m_Garden), 1);
    }
    void TearDown() override { m_pWindow.reset(); }
    static std::string Title(const CQV_MivoData* data)
    {
        return data && data->GetTitle().GetString() ? data->GetTitle().GetString() : "";
    }

    mivora_test::ScopedUserFolders m_UserFolders;
    mivora_test::TempDir m_Dir;
    std::string m_Garden;
    CQV_MivoFileEntryVesk m_Entry;
    std::unique_ptr<CQV_MivoMyLibraryDialog> m_pWindow;
};

TEST_F(ProjectPageOnTheWorkspace, PlacingAProjectOpensItThroughTheSavePrompt)
{
    mivora_test::TestWorkspace workspace;
    mivora_test::ScriptedMessageBoxes boxes;
    Open(workspace);
    const std::string untitled = Title(workspace.GetCurrentData());
    // Cancel at the prompt: nothing is replaced, the edit stays.
    boxes.Queue({QV_RESULT_NOT});
    m_pWindow->GetProjectsPage()->PlaceEntryOnMat(&m_Entry);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 1);
    EXPECT_EQ(Title(workspace.GetCurrentData()), untitled);
    EXPECT_TRUE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
    // Don't save: the project is read and shown. (Whether the edited one is closed
    // too is the workspace's open flag 4, not the page's.)
    boxes.Queue({QV_RESULT_NO});
    m_pWindow->GetProjectsPage()->PlaceEntryOnMat(&m_Entry);
    EXPECT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(Title(workspace.GetCurrentData()), "Garden");
    EXPECT_TRUE(workspace.GetCurrentData()->m_FilePath.ComparePaths(CQV_Path(m_Garden)));
}

TEST_F(ProjectPageOnTheWorkspace, AProjectCellClickedOpensItBesideWithoutAsking)
{
    mivora_test::TestWorkspace workspace;
    mivora_test::ScriptedMessageBoxes boxes;
    Open(workspace);
    const std::string untitled = Title(workspace.GetCurrentData());
    CQV_MivoFileEntryFolder folder("Projects");
    auto* entry = new CQV_MivoFileEntryVesk();
    entry->SetPath(CQV_Path(m_Garden), 1);
    folder.AddChild(entry, 0);
    CQV_MivoControlMyLibraryThumbnails_Projects& grid = m_pWindow->GetProjectsPage()->GetProjectThumbs().GetGrid();
    grid.SetFolder(&folder);
    const long cell = long(grid.GetCell());
    ASSERT_GT(cell, 10);
    grid.OnLButtonDown(cell / 2, cell / 2, 0);
    grid.OnLButtonUp(cell / 2, cell / 2, 0);
    EXPECT_EQ(boxes.GetCount(), 0u);
    ASSERT_EQ(workspace.GetDataList()->GetDocumentCount(), 2);
    EXPECT_EQ(Title(workspace.GetCurrentData()), "Garden");
    // The edited project is still open, its edit kept.
    CQV_MivoData* first = workspace.GetDataList()->m_Documents[0];
    EXPECT_EQ(Title(first), untitled);
    EXPECT_TRUE(first->m_UndoManager.IsChanged());
    grid.SetFolder(nullptr);
}

TEST_F(ProjectPageOnTheWorkspace, TheBarMenusMissingDesignsItemOpensThatWindow)
{
    mivora_test::TestWorkspace workspace;
    mivora_test::ScriptedMessageBoxes boxes;
    Open(workspace);
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QWidget*>("bDwn") && w->findChild<QTreeView*>("lvFl")) {
                seen = true;
                w->findChild<QPushButton*>("bCancel")->click();
                return;
            }
    });
    timer.start(50);
    m_pWindow->OnMenuCommand(QV_FourCC("mSMy"));
    timer.stop();
    EXPECT_TRUE(seen);
}

} // namespace
