#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/library/CQV_MivoImageMissingDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

using mivora_test::ScriptedMessageBoxes;

constexpr uint64_t kSave = QV_RESULT_OK;
constexpr uint64_t kCancel = QV_RESULT_NOT;
constexpr uint64_t kDontSave = QV_RESULT_NO;

// A workspace whose window title is kept and whose save panel "chooses" a path
// set by the test (none: the panel is cancelled), as the platform layer would.
class ProjectsWorkspace : public mivora_test::TestWorkspace {
public:
    void SetWindowTitle(const char* pTitle) override { m_Title = pTitle ? pTitle : ""; }
    int64_t ShowSaveProjectPanel(CQV_FileDialogSettings* pSettings) override
    {
        (void)pSettings;
        ++m_nSavePanels;
        if (m_PanelPath.empty()) {
            m_nSavePromptAnswer = QV_RESULT_NOT;
            return 0;
        }
        if (!SaveToPath(CQV_Path(m_PanelPath), 0)) {
            m_nSavePromptAnswer = QV_RESULT_NO;
            return 0;
        }
        m_nSavePromptAnswer = QV_RESULT_OK;
        ContinuePendingAction();
        return 1;
    }

    // A new project with one edit on its undo list.
    CQV_MivoData* NewModified()
    {
        ShowNewProjectDialog();
        Edit();
        return GetCurrentData();
    }
    void Edit()
    {
        CQV_MivoData* document = GetCurrentData();
        document->SetMatSizeRaw(9000, 6000);
        AddUndoAction(NewUndoAction(4010, 0), 0);
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const CQV_MivoData* d : GetDataList()->m_Documents)
            titles.emplace_back(d->GetTitle().GetString());
        return titles;
    }

    void SetWindowModified(bool modified) override { m_Modified.push_back(modified); }
    bool ExitProgram(bool terminate) override
    {
        m_Exits.push_back(terminate);
        return CQV_MivoWorkspaceUI::ExitProgram(terminate);
    }

    std::string m_Title;
    std::string m_PanelPath;
    int m_nSavePanels = 0;
    std::vector<bool> m_Modified;
    std::vector<bool> m_Exits;
};

class WorkspaceProjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        if (!std::getenv("MIVORA_RESOURCES")) {
            const std::string data = MIVORA_TEST_DATA;
            setenv("MIVORA_RESOURCES", (data.substr(0, data.rfind("/tests/")) + "/resources").c_str(), 1);
        }
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        Mivo_GetAppSettings().m_RecentProjects.Clear();
    }
    std::string PathOf(const char* pName) const { return m_Dir.path + "/" + pName; }
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Saves the current project through the panel to the path.
    static bool SaveAs(ProjectsWorkspace& workspace, const std::string& path)
    {
        workspace.m_PanelPath = path;
        const bool saved = workspace.SaveProject();
        workspace.m_PanelPath.clear();
        return saved;
    }

    mivora_test::TempDir m_Dir;
    // Quitting writes the settings.
    mivora_test::ScopedUserFolders m_UserFolders;
};

TEST_F(WorkspaceProjects, NewProjectsTakeTheLowestFreeUntitledNumber)
{
    ProjectsWorkspace workspace;
    for (int i = 0; i < 3; ++i)
        workspace.ShowNewProjectDialog();
    EXPECT_EQ(workspace.Titles(), (std::vector<std::string>{"Untitled-1", "Untitled-2", "Untitled-3"}));
    // Closing Untitled-2 frees its number; the one before it becomes current.
    workspace.GetDataList()->SetCurrentDocument(1);
    workspace.OnCloseCommand();
    EXPECT_EQ(workspace.GetCurrentData()->GetTitle().GetString(), std::string("Untitled-1"));
    workspace.ShowNewProjectDialog();
    EXPECT_EQ(workspace.Titles(), (std::vector<std::string>{"Untitled-1", "Untitled-3", "Untitled-2"}));
    ASSERT_NE(workspace.GetCurrentPage(), nullptr);
    EXPECT_EQ(workspace.m_pWelcome, nullptr);
}

TEST_F(WorkspaceProjects, QuitAsksForEachModifiedProjectAndCancelStopsIt)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    for (int i = 0; i < 3; ++i)
        workspace.NewModified();
    // The current (last) project is asked first; cancel at the second prompt.
    boxes.Queue({kDontSave, kCancel});
    EXPECT_FALSE(workspace.Exit());
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[0].flags, 0x10210u);
    EXPECT_EQ(workspace.Titles(), (std::vector<std::string>{"Untitled-1", "Untitled-2"}));
    EXPECT_EQ(workspace.m_nPendingAction, 0);

    // Quitting again asks for both that are left; "don't save" closes them all.
    boxes.ClearShown();
    boxes.Queue({kDontSave, kDontSave});
    EXPECT_TRUE(workspace.Exit());
    EXPECT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 0);
    EXPECT_NE(workspace.m_pWelcome, nullptr);
    // With nothing open there is nothing to ask.
    EXPECT_TRUE(workspace.Exit());
    EXPECT_EQ(boxes.GetCount(), 2u);
}

TEST_F(WorkspaceProjects, SaveAnswerSavesThenCloses)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    workspace.m_PanelPath = PathOf("kept.vesk5");
    boxes.Queue({kSave});
    workspace.OnCloseCommand();
    EXPECT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(workspace.m_nSavePanels, 1);
    EXPECT_TRUE(std::filesystem::exists(PathOf("kept.vesk5")));
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
}

TEST_F(WorkspaceProjects, UnchangedProjectClosesWithoutPrompt)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    ASSERT_TRUE(SaveAs(workspace, PathOf("saved.vesk5")));
    // Right after a save nothing is asked; one more edit asks again.
    workspace.Edit();
    boxes.Queue({kCancel});
    workspace.OnCloseCommand();
    EXPECT_EQ(boxes.GetCount(), 1u);
    ASSERT_NE(workspace.GetCurrentData(), nullptr);
    ASSERT_TRUE(workspace.SaveProject());
    workspace.OnCloseCommand();
    EXPECT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
}

TEST_F(WorkspaceProjects, SavedProjectReadsBackTheSame)
{
    ProjectsWorkspace workspace;
    CQV_MivoData* document = workspace.NewModified();
    document->SetUnits(1);
    document->AddPage(new CQV_MivoPage(document));
    const std::string first = PathOf("round.vesk5");
    ASSERT_TRUE(SaveAs(workspace, first));
    EXPECT_EQ(workspace.GetCurrentData()->GetTitle().GetString(), std::string("round"));
    workspace.OnCloseCommand();
    ASSERT_EQ(workspace.GetCurrentData(), nullptr);

    ASSERT_TRUE(workspace.OpenFile(CQV_Path(first), 0));
    CQV_MivoData* back = workspace.GetCurrentData();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPageCount(), 2);
    EXPECT_FALSE(back->m_UndoManager.IsChanged());
    // A copy written from the read project has the same bytes.
    const std::string second = PathOf("again.vesk5");
    ASSERT_TRUE(workspace.SaveToPath(CQV_Path(second), CQV_MivoWorkspaceUI::kSaveCopy));
    EXPECT_EQ(Bytes(second), Bytes(first));
    EXPECT_EQ(back->m_FilePath.GetPathString(), first);
}

TEST_F(WorkspaceProjects, FailedSaveSaysWhyKeepsTheProjectAndForgetsTheAction)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    const std::string nowhere = PathOf("missing-folder/lost.vesk5");
    workspace.m_PanelPath = nowhere;
    boxes.Queue({kSave});
    workspace.OnCloseCommand();
    // The save prompt, then the error that names the path and the reason.
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_NE(boxes.GetShown()[1].text.find(nowhere), std::string::npos) << boxes.GetShown()[1].text;
    EXPECT_NE(boxes.GetShown()[1].text.find("No such file"), std::string::npos) << boxes.GetShown()[1].text;
    ASSERT_NE(workspace.GetCurrentData(), nullptr);
    EXPECT_TRUE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
    EXPECT_EQ(workspace.m_nPendingAction, 0);

    // A later successful save does not resume the close.
    workspace.m_PanelPath.clear();
    ASSERT_TRUE(SaveAs(workspace, PathOf("found.vesk5")));
    EXPECT_NE(workspace.GetCurrentData(), nullptr);
    EXPECT_FALSE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
}

TEST_F(WorkspaceProjects, FailedSaveOverAReadOnlyFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    const std::string path = PathOf("locked/project.vesk5");
    std::filesystem::create_directory(PathOf("locked"));
    ASSERT_TRUE(SaveAs(workspace, path));
    workspace.Edit();
    std::filesystem::permissions(PathOf("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(workspace.SaveProject());
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("Permission denied"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_TRUE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
    EXPECT_EQ(workspace.m_nSavePromptAnswer, QV_RESULT_NO);
}

TEST_F(WorkspaceProjects, CancelledPromptIsNotResumedByALaterSave)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    ASSERT_TRUE(SaveAs(workspace, PathOf("stay.vesk5")));
    workspace.Edit();
    boxes.Queue({kCancel});
    EXPECT_FALSE(workspace.Exit());
    // Save after the cancelled quit: the project stays open.
    ASSERT_TRUE(workspace.SaveProject());
    EXPECT_NE(workspace.GetCurrentData(), nullptr);
}

// Quit closed the projects and then left the window open: the pending quit
// never reached the end of the program.
TEST_F(WorkspaceProjects, QuitEndsTheProgramOnceTheLastProjectIsClosed)
{
    struct Case {
        const char* name;
        int modified;     // projects with unsaved changes, made last (asked first)
        int unmodified;   // saved projects, made first
        std::vector<uint64_t> answers;
        size_t prompts;
        bool exits;
        size_t left;
    };
    const Case cases[] = {
        {"no project (the welcome view)", 0, 0, {}, 0, true, 0},
        {"one modified and one unmodified, don't save", 1, 1, {kDontSave}, 1, true, 0},
        {"one modified and one unmodified, cancel", 1, 1, {kCancel}, 1, false, 2},
        {"two modified, cancel the second", 2, 0, {kDontSave, kCancel}, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectsWorkspace workspace;
        ScriptedMessageBoxes boxes;
        for (int i = 0; i < c.unmodified; ++i) {
            workspace.NewModified();
            ASSERT_TRUE(SaveAs(workspace, PathOf(("saved" + std::to_string(i) + ".vesk5").c_str())));
        }
        for (int i = 0; i < c.modified; ++i)
            workspace.NewModified();
        for (uint64_t answer : c.answers)
            boxes.Queue({answer});
        // What 'quit' does.
        workspace.CloseProject(3, nullptr, 0);
        EXPECT_EQ(boxes.GetCount(), c.prompts);
        EXPECT_EQ(workspace.m_Exits, c.exits ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), int64_t(c.left));
        EXPECT_EQ(workspace.m_nPendingAction, 0);
        if (!c.exits) {
            // A later save does not take up the cancelled quit.
            ASSERT_TRUE(SaveAs(workspace, PathOf("later.vesk5")));
            EXPECT_TRUE(workspace.m_Exits.empty());
            EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), int64_t(c.left));
        }
    }
}

TEST_F(WorkspaceProjects, QuitWithSaveSavesThenEnds)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    ASSERT_TRUE(SaveAs(workspace, PathOf("kept.vesk5")));
    workspace.GetCurrentData()->SetMatSizeRaw(12000, 12000);
    workspace.AddUndoAction(workspace.NewUndoAction(4010, 0), 0);
    const std::string before = Bytes(PathOf("kept.vesk5"));
    boxes.Queue({kSave});
    workspace.CloseProject(3, nullptr, 0);
    EXPECT_EQ(workspace.m_Exits, std::vector<bool>{true});
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 0);
    EXPECT_NE(Bytes(PathOf("kept.vesk5")), before);
    EXPECT_NE(Bytes(PathOf("kept.vesk5")).find("mat_wu=\"12000\""), std::string::npos);
    EXPECT_TRUE(workspace.m_bExitDone);
}

// The title never showed that the project had unsaved changes.
TEST_F(WorkspaceProjects, TitleMarksUnsavedChangesUntilSaved)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    boxes.SetFallback(kDontSave);
    workspace.ShowNewProjectDialog();
    ASSERT_FALSE(workspace.m_Modified.empty());
    EXPECT_FALSE(workspace.m_Modified.back());
    workspace.Edit();
    EXPECT_TRUE(workspace.m_Modified.back());
    ASSERT_TRUE(SaveAs(workspace, PathOf("marked.vesk5")));
    EXPECT_FALSE(workspace.m_Modified.back());
    EXPECT_EQ(workspace.m_Title, std::string(CQV_String(1124UL).GetString()) + "marked");
    workspace.Edit();
    EXPECT_TRUE(workspace.m_Modified.back());
    workspace.OnCloseAll();
}

TEST_F(WorkspaceProjects, OpeningAnOpenPathFindsItExactly)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    ASSERT_TRUE(SaveAs(workspace, PathOf("A.vesk5")));
    workspace.NewModified();
    ASSERT_TRUE(SaveAs(workspace, PathOf("a.vesk5")));
    workspace.OnCloseCommand();
    workspace.OnCloseCommand();
    ASSERT_EQ(workspace.GetDataList()->GetDocumentCount(), 0);

    ASSERT_TRUE(workspace.OpenFile(CQV_Path(PathOf("A.vesk5")), 0));
    // The other letter case is another file and opens beside it.
    ASSERT_TRUE(workspace.OpenFile(CQV_Path(PathOf("a.vesk5")), 0));
    EXPECT_EQ(workspace.Titles(), (std::vector<std::string>{"A", "a"}));
    // The same path again makes the open one current and reads nothing.
    ASSERT_TRUE(workspace.OpenFile(CQV_Path(m_Dir.path + "/./A.vesk5"), 0));
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 2);
    EXPECT_EQ(workspace.GetCurrentData()->GetTitle().GetString(), std::string("A"));
    EXPECT_EQ(boxes.GetCount(), 0u);

    // Modified: the reopen prompt; any answer but OK keeps the edits.
    workspace.Edit();
    boxes.Queue({kDontSave, kSave});
    ASSERT_TRUE(workspace.OpenFile(CQV_Path(PathOf("A.vesk5")), 0));
    EXPECT_TRUE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
    ASSERT_TRUE(workspace.OpenFile(CQV_Path(PathOf("A.vesk5")), 0));
    EXPECT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 2);
    EXPECT_FALSE(workspace.GetCurrentData()->m_UndoManager.IsChanged());
    EXPECT_EQ(workspace.GetCurrentData()->GetTitle().GetString(), std::string("A"));
}

TEST_F(WorkspaceProjects, MissingOrUnreadableFilesChangeNothing)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.ShowNewProjectDialog();
    std::ofstream(PathOf("junk.vesk5")) << "not a project";
    EXPECT_FALSE(workspace.OpenFile(CQV_Path(PathOf("none.vesk5")), 0));
    EXPECT_FALSE(workspace.OpenFile(CQV_Path(PathOf("junk.vesk5")), 0));
    // Read into the current project: a failure keeps it and its name.
    EXPECT_FALSE(workspace.OpenFile(CQV_Path(PathOf("junk.vesk5")), CQV_MivoWorkspaceUI::kOpenIntoCurrent));
    ASSERT_EQ(boxes.GetCount(), 3u);
    EXPECT_NE(boxes.GetShown()[0].text.find("none.vesk5"), std::string::npos);
    EXPECT_NE(boxes.GetShown()[1].text.find("junk.vesk5"), std::string::npos);
    EXPECT_EQ(workspace.Titles(), std::vector<std::string>{"Untitled-1"});
}

TEST_F(WorkspaceProjects, RecentListAndWindowTitleFollowTheDocuments)
{
    ProjectsWorkspace workspace;
    workspace.NewModified();
    EXPECT_EQ(workspace.m_Title, std::string(CQV_String(1124UL).GetString()) + "Untitled-1");
    ASSERT_TRUE(SaveAs(workspace, PathOf("one.vesk5")));
    EXPECT_EQ(workspace.m_Title, std::string(CQV_String(1124UL).GetString()) + "one");
    workspace.NewModified();
    ASSERT_TRUE(SaveAs(workspace, PathOf("two.vesk5")));
    const CQV_RecentMenuData& recent = Mivo_GetAppSettings().m_RecentProjects;
    ASSERT_EQ(recent.GetCount(), 2u);
    EXPECT_EQ(recent.GetAt(0)->GetPathString(), PathOf("two.vesk5"));

    workspace.OnCloseAll();
    // With no project the program's name stands alone, without a dangling separator.
    EXPECT_EQ(workspace.m_Title, "Mivora");
    // Opening puts the file first again.
    ASSERT_TRUE(workspace.OpenFile(CQV_Path(PathOf("one.vesk5")), 0));
    EXPECT_EQ(recent.GetAt(0)->GetPathString(), PathOf("one.vesk5"));
    EXPECT_EQ(workspace.m_Title, std::string(CQV_String(1124UL).GetString()) + "one");
}

// Undo after a save left the project marked unmodified: closing it asked nothing and the
// saved change was lost from the file's point of view.
TEST_F(WorkspaceProjects, UndoPastTheSaveMarksTheProjectModifiedAgain)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.ShowNewProjectDialog();
    CQV_MivoData* document = workspace.GetCurrentData();
    CQV_UndoAction_Mivo* action = workspace.NewUndoAction(4010, 0);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->Begin(CQV_UndoAction_Mivo::kModeSnapshot));
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    document->GetCurrentPage()->AddObject(shape, 1, nullptr);
    ASSERT_TRUE(action->End(CQV_UndoAction_Mivo::kModeSnapshot));
    workspace.AddUndoAction(action, 0);
    ASSERT_TRUE(SaveAs(workspace, PathOf("kept.vesk5")));
    EXPECT_FALSE(document->m_UndoManager.IsChanged());
    EXPECT_FALSE(workspace.m_Modified.back());

    workspace.Undo();
    ASSERT_TRUE(document->GetCurrentPage()->IsEmpty());
    EXPECT_TRUE(document->m_UndoManager.IsChanged());
    EXPECT_TRUE(workspace.m_Modified.back());
    // Closing asks; Cancel keeps the project open.
    boxes.Queue({kCancel});
    workspace.OnCloseCommand();
    EXPECT_EQ(boxes.GetCount(), 1u);
    ASSERT_EQ(workspace.GetCurrentData(), document);

    // Back at the saved state the project is unmodified and closes without a word.
    workspace.Redo();
    EXPECT_FALSE(document->GetCurrentPage()->IsEmpty());
    EXPECT_FALSE(document->m_UndoManager.IsChanged());
    EXPECT_FALSE(workspace.m_Modified.back());
    workspace.OnCloseCommand();
    EXPECT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
}

TEST_F(WorkspaceProjects, RecoveredCopyStaysUntilSaved)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    workspace.NewModified();
    const std::string recovery = PathOf("2024_01_01_10_00_00.vesk5");
    ASSERT_TRUE(workspace.SaveToPath(CQV_Path(recovery), CQV_MivoWorkspaceUI::kSaveCopy));
    workspace.GetCurrentData()->m_UndoManager.SetSaved(true);
    workspace.OnCloseCommand();

    ASSERT_TRUE(workspace.OpenProject(CQV_Path(recovery), CQV_MivoWorkspaceUI::kOpenAutoSaveCopy));
    CQV_MivoData* document = workspace.GetCurrentData();
    EXPECT_EQ(document->GetTitle().GetString(), std::string("Untitled"));
    EXPECT_TRUE(document->m_UndoManager.IsChanged());
    EXPECT_EQ(Mivo_GetAppSettings().m_RecentProjects.GetCount(), 0u);
    // A cancelled close keeps the file; the save removes it.
    boxes.Queue({kCancel});
    workspace.OnCloseCommand();
    EXPECT_TRUE(std::filesystem::exists(recovery));
    ASSERT_TRUE(SaveAs(workspace, PathOf("rescued.vesk5")));
    EXPECT_FALSE(std::filesystem::exists(recovery));
}

// A missing-picture window that answers from a script: a path to choose, or none
// for the cancel button.
class ScriptedImageMissingDialog : public CQV_MivoImageMissingDialog {
public:
    ScriptedImageMissingDialog(const CQV_String& name, std::string choice, std::vector<std::string>* pAsked)
        : CQV_MivoImageMissingDialog(nullptr, name), m_Choice(std::move(choice)), m_pAsked(pAsked)
    {
    }
    int64_t DoModal(CQV_AppInstance*, const char* pControllerClass, void*, int64_t param,
                    TQV_Delegate1<long>*) override
    {
        m_pAsked->push_back(std::string(m_Name.GetString()) + " " + pControllerClass + " " + std::to_string(param));
        if (m_Choice.empty())
            return int64_t(QV_RESULT_NOT);
        m_Replacement = CQV_Path(m_Choice.c_str());
        return int64_t(QV_RESULT_OK);
    }
    std::string m_Choice;
    std::vector<std::string>* m_pAsked;
};

class MissingPictureWorkspace : public ProjectsWorkspace {
public:
    CQV_MivoImageMissingDialog* NewImageMissingDialog(const CQV_String& name) override
    {
        const std::string choice = m_Choices.empty() ? std::string() : m_Choices.front();
        if (!m_Choices.empty())
            m_Choices.erase(m_Choices.begin());
        return new ScriptedImageMissingDialog(name, choice, &m_Asked);
    }
    std::vector<std::string> m_Choices;
    std::vector<std::string> m_Asked;
};

// Two pictures the project names are gone: the user is asked for each by name in
// byte order; the one located is read from the new file, the other stays blank.
TEST_F(WorkspaceProjects, MissingPicturesAreAskedForAndRelinked)
{
    const std::string project = m_Dir.Write(
        "pictures.vesk5",
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" version_minor=\"3\" "
        "product=\"pexa3\">\n<mivo5_data><pages><page><objects>"
        "<image id=\"3\" img_w=\"3\" img_h=\"2\" img_data_type=\"png\" rel=\"zebra.png\"/>"
        "<image id=\"4\" img_w=\"3\" img_h=\"2\" img_data_type=\"png\" rel=\"apple.png\"/>"
        "</objects></page></pages></mivo5_data></mivora>\n</xml>\n");
    const std::string replacement = std::string(MIVORA_TEST_DATA) + "/mat_page.png";
    MissingPictureWorkspace workspace;
    workspace.m_Choices = {replacement, ""};
    ASSERT_TRUE(workspace.OpenProject(CQV_Path(project.c_str()), 0));
    const std::vector<std::string> asked = {"apple.png CQVNS_MivoImageMissingWindowController 2241",
                                            "zebra.png CQVNS_MivoImageMissingWindowController 2241"};
    EXPECT_EQ(workspace.m_Asked, asked);
    CQV_MivoData* document = workspace.GetCurrentData();
    ASSERT_NE(document, nullptr);
    const auto& objects = document->m_Pages[0]->m_pRoot->m_Children;
    ASSERT_EQ(objects.size(), 2u);
    const auto* zebra = dynamic_cast<const CQV_MivoObjectImage*>(objects[0]);
    const auto* apple = dynamic_cast<const CQV_MivoObjectImage*>(objects[1]);
    ASSERT_TRUE(zebra && apple);
    EXPECT_EQ(apple->m_SourcePath.GetPathString(), CQV_Path(replacement.c_str()).GetPathString());
    EXPECT_NE(zebra->m_SourcePath.GetPathString(), CQV_Path(replacement.c_str()).GetPathString());
}

// The reader gives every project a mat code of its own; the open replaces it with the
// current cutter's (0 without a cutter), and the side bar shows the new project.
TEST_F(WorkspaceProjects, ReadProjectFollowsTheCurrentCutterAndRefreshesTheSideBar)
{
    ProjectsWorkspace workspace;
    CQV_MivoData* document = workspace.NewModified();
    const std::string path = PathOf("coded.vesk5");
    ASSERT_TRUE(workspace.SaveToPath(CQV_Path(path.c_str()), CQV_MivoWorkspaceUI::kSaveCopy));
    const int64_t refreshes = workspace.GetPropSideBar()->GetRepaintCount();
    ASSERT_TRUE(workspace.OpenProject(CQV_Path(path.c_str()), 0));
    ASSERT_NE(workspace.GetCurrentData(), document);
    EXPECT_EQ(workspace.GetCurrentData()->m_MatTypeCode, 0);
    EXPECT_GT(workspace.GetPropSideBar()->GetRepaintCount(), refreshes);
}

} // namespace

// An unsaved project that closed left the pictures imported into it in the picture
// store, so every such project piled up files there until the program quit.
TEST_F(WorkspaceProjects, ClosingAnUnsavedProjectRemovesThePicturesOnlyItUsed)
{
    ProjectsWorkspace workspace;
    ScriptedMessageBoxes boxes;
    // A project that stays open, so that the welcome window never comes up.
    workspace.ShowNewProjectDialog();
    CQV_MivoData* first = workspace.NewModified();
    auto* image = new CQV_MivoObjectImage;
    CQV_Image picture;
    ASSERT_TRUE(picture.Create(6, 4, 24));
    picture.FillPacked(0x0000FFu);
    ASSERT_TRUE(image->SetImage(picture, 1));
    const CQV_Path import = image->m_SourcePath, store = image->m_StorePath, thumb = image->m_ThumbnailPath;
    ASSERT_TRUE(import.FileExists());
    workspace.GetCurrentPage()->AddObject(image, 0, nullptr);
    // A second project shows a copy of the same picture.
    workspace.NewModified();
    workspace.GetCurrentPage()->AddObject(image->Clone(1, 0xffff), 0, nullptr);

    workspace.GetDataList()->SetCurrentDocument(1);
    ASSERT_EQ(workspace.GetCurrentData(), first);
    boxes.Queue({kDontSave});
    workspace.OnCloseCommand();
    ASSERT_EQ(workspace.GetDataList()->GetDocumentCount(), 2);
    EXPECT_TRUE(import.FileExists());
    EXPECT_TRUE(store.FileExists());

    workspace.GetDataList()->SetCurrentDocument(1);
    boxes.Queue({kDontSave});
    workspace.OnCloseCommand();
    ASSERT_EQ(workspace.GetDataList()->GetDocumentCount(), 1);
    EXPECT_FALSE(import.FileExists());
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(thumb.FileExists());
}
