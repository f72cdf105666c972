/*
 * Runs the node conversion commands and the offset, layer and send windows through a workspace,
 * and judges them by the path text, the undo count and the windows asked for. A fixture builds a
 * document whose picked node the commands act on. Tests take the undo count before a command and
 * compare it afterwards. A recording workspace stands in for running dialogs, and a recording main
 * window checks which operation a command code reaches.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/effects/CQV_MivoLayerPropertiesDialog.h"
#include "app/ui/effects/CQV_MivoPathOffsetDialog.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/document/TestNodeText.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// Records the windows that reach the run hook instead of running them.
class NodeCmdTestWorkspace : public mivora_test::TestWorkspace {
public:
    // Keeps the title and number as one string, then reads the target out of whichever dialog type
    // the casts recognise. The pointers are copied here because the dialog is just a reference for
    // the length of the call.
    int64_t RunPathOrLayerWindow(CQV_Dialog& dialog, const char* pController, int64_t dialogNumber) override
    {
        m_Shown.push_back(std::string(pController) + " " + std::to_string(dialogNumber));
        if (auto* offset = dynamic_cast<CQV_MivoPathOffsetDialog*>(&dialog))
            m_pOffsetPage = offset->m_pPage;
        if (auto* layer = dynamic_cast<CQV_MivoLayerPropertiesDialog*>(&dialog))
            m_pLayerObject = layer->m_pObject;
        return 0;
    }
    std::vector<std::string> m_Shown;
    CQV_MivoPage* m_pOffsetPage = nullptr;
    CQV_MivoObject* m_pLayerObject = nullptr;
};

// One open path P(0,0) N(96,0) Q(192,96) on the page, selected, its middle node picked.
class NodeCommandsTest : public ::testing::Test {
public:
    // The auto-save hook is a global, so it is saved and switched off before a document exists;
    // TearDown puts it back for later tests.
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        AddDocumentWithPath();
    }
    // A new current document holding the path.
    void AddDocumentWithPath()
    {
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        // A limit of 50 is far above the single step a case adds, so the difference between two
        // counts stays meaningful.
        workspace.GetCurrentUndoManager()->SetLimit(50);
        auto* shape = new CQV_MivoObjectShape();
        auto* sp = new CQV_MivoSubPath(0);
        sp->LineTo(0, 0);
        sp->LineTo(96, 0);
        sp->LineTo(192, 96);
        shape->m_PathList.AddSubPath(sp);
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        page->m_Selection.Add(shape, false, false);
        // Index 1 is the point at (96,0), the one node with a segment on both sides.
        Mivo_SelectNode(&page->m_Selection.m_Nodes, shape, sp->m_Points[1], sp, 0);
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }

    // Asks for the current document's manager on each call, so a starting count must be taken
    // after AddDocumentWithPath, not before it.
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }

    // The page's first object's path: "A(x,y)" anchors, "c(x,y)" controls, "|" between sub-paths.
    std::string PagePath()
    {
        std::string out;
        // Goes over all children of the root, so an extra object or sub-path left by a command
        // would lengthen the text and fail the comparison.
        for (CQV_MivoObject* o : page->m_pRoot->m_Children)
            for (int64_t i = 0; i < o->GetSubPathCount(); ++i)
                out += mivora_test::NodeText(*o->m_PathList.GetSubPath(i)) + "|";
        return out;
    }

    NodeCmdTestWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

// The untouched path: three anchors and no controls, so a conversion that adds curves can't match
// it.
constexpr const char* kNodeCmdTestStraight = "A(0,0)A(96,0)A(192,96)|";

TEST_F(NodeCommandsTest, EachConversionIsOneUndoStepThatRestoresThePath)
{
    struct Case {
        void (CQV_MivoWorkspaceUI::*command)();
        int type;
        // The exact text expected, or null where the test asks just for a change from the straight
        // path.
        const char* path;
    };
    // Operation 0 puts controls at a quarter and three quarters of each segment: (0,0)-(96,0)
    // gives x 24 and 72, and (96,0)-(192,96) gives (120,24) and (168,72).
    const Case cases[] = {
        {&CQV_MivoWorkspaceUI::ApplyNodeOperation0, 0, "A(0,0)c(24,0)c(72,0)A(96,0)c(120,24)c(168,72)A(192,96)|"},
        {&CQV_MivoWorkspaceUI::ApplyNodeOperation1, 1, nullptr},  // a corner already: nothing to do
        {&CQV_MivoWorkspaceUI::ApplyNodeOperation2, 2, nullptr},
        {&CQV_MivoWorkspaceUI::ApplyNodeOperation3, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case starts on a document of its own, so the previous case's redone curve doesn't
        // carry over.
        AddDocumentWithPath();
        CQV_MivoPoint* node = page->m_Selection.m_Nodes.m_Entries.at(0).anchor;
        // Marks the node as already being of the wanted type, which makes operation 1 a command
        // without effect: no step and the same path.
        if (c.type == 1)
            node->nodeType = 1;
        const int64_t steps = Steps();
        (workspace.*c.command)();
        if (c.type == 1) {
            EXPECT_EQ(Steps(), steps);
            EXPECT_EQ(PagePath(), kNodeCmdTestStraight);
            continue;
        }
        EXPECT_EQ(Steps(), steps + 1);
        if (c.path) {
            EXPECT_EQ(PagePath(), c.path);
        }
        EXPECT_NE(PagePath(), kNodeCmdTestStraight);
        // Undo must give the straight path exactly; redo is checked just for leaving it again.
        workspace.Undo();
        EXPECT_EQ(PagePath(), kNodeCmdTestStraight);
        workspace.Redo();
        EXPECT_NE(PagePath(), kNodeCmdTestStraight);
    }
}

TEST_F(NodeCommandsTest, NoPickedNodeLeavesThePageAndNoStep)
{
    // The shape itself stays selected, so this shows that the command goes by picked nodes and not
    // by selected objects.
    Mivo_ClearSelectedNodes(&page->m_Selection.m_Nodes);
    const int64_t steps = Steps();
    workspace.ApplyNodeOperation2();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(PagePath(), kNodeCmdTestStraight);
}

TEST_F(NodeCommandsTest, WindowsOpenOnlyWhereTheyHaveSomethingToWorkOn)
{
    CQV_MivoObject* shape = page->m_pRoot->m_Children.at(0);
    workspace.RunCommand(QV_FourCC("mNof"), nullptr);
    EXPECT_EQ(workspace.m_pOffsetPage, page);
    // A null argument means the selection, and the dialog then carries no object. The recorded
    // pointer starts out null too, so the proof that this window opened is the first 2110 entry in
    // the list below.
    workspace.ShowLayerPropertiesDialog(nullptr);  // the selection
    EXPECT_EQ(workspace.m_pLayerObject, nullptr);
    page->ClearSelection();
    workspace.ShowLayerPropertiesDialog(nullptr);  // nothing selected: no window
    workspace.ShowLayerPropertiesDialog(shape);
    EXPECT_EQ(workspace.m_pLayerObject, shape);
    workspace.RunCommand(QV_FourCC("mLyv"), nullptr);  // one page: nothing to send to
    EXPECT_EQ(workspace.m_Shown,
              (std::vector<std::string>{"CQVNS_MivoPathOffsetWindowController 2999",
                                        "CQVNS_MivoLayerPropertiesWindowController 2110",
                                        "CQVNS_MivoLayerPropertiesWindowController 2110"}));

    workspace.m_Shown.clear();
    CQV_MivoData* document = workspace.GetCurrentData();
    // With a second page there is a destination, so the same command that did nothing above now
    // opens its window.
    document->AddPage(new CQV_MivoPage(document));
    workspace.RunCommand(QV_FourCC("mLyv"), nullptr);
    EXPECT_EQ(workspace.m_Shown, (std::vector<std::string>{"IDD_SEND_LAYER 2114"}));

    workspace.m_Shown.clear();
    // The document stays current but has no current page, which is enough to keep the offset
    // window shut.
    document->SetCurrentPageObject(nullptr);
    workspace.RunCommand(QV_FourCC("mNof"), nullptr);
    EXPECT_TRUE(workspace.m_Shown.empty());
}

// The main window's table hands the four conversion codes to the logic.
class NodeCmdRecordingWindow : public CQV_MivoWorkspaceDialog {
public:
    // The overrides below replace the real operations, so no document or picked node is needed to
    // see where a code ends up.
    ~NodeCmdRecordingWindow() override { Mivo_DeleteDataList(nullptr); }
    void ApplyNodeOperation0() override { m_Types.push_back(0); }
    void ApplyNodeOperation1() override { m_Types.push_back(1); }
    void ApplyNodeOperation2() override { m_Types.push_back(2); }
    void ApplyNodeOperation3() override { m_Types.push_back(3); }
    std::vector<int> m_Types;
};

class NodeCommandsWindowTest : public mivora_test::AppHomeTest {};

TEST_F(NodeCommandsWindowTest, ConversionCodesOfTheMainWindowReachTheLogic)
{
    // Qt widgets need an application object first, so this comes before the window is built.
    QV_TestQtApp();
    NodeCmdRecordingWindow window;
    for (uint64_t code : {QV_FourCC("mN2C"), QV_FourCC("mN2P"), QV_FourCC("mN2S"), QV_FourCC("mN2E")})
        EXPECT_NE(window.OnCommand(code, nullptr), 0);
    // The codes don't follow the operation numbers: mN2C reaches operation 1 and mN2P operation 0,
    // while mN2S and mN2E reach 2 and 3.
    EXPECT_EQ(window.m_Types, (std::vector<int>{1, 0, 2, 3}));
}

} // namespace
