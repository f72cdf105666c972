/*
 * Checks the workspace's logic through a test workspace: how it follows the current document, what
 * its dialog factories hand out, how windows, menus and sections change state, and how stored
 * settings are applied. Tests usually build the workspace first, attach a document when the path
 * under test needs a page, call one workspace method and read the members it changed. Settings,
 * the font list, the cutter list, the pen sets and the undo hooks are process-wide, so tests set
 * what they rely on and put values back at the end. Tests that create windows or native menus
 * start the Qt application first.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObject.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoPen.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoPublishDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "app/ui/CQV_MivoChooseFileUI.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/effects/CQV_MivoPenColorDialog.h"
#include "tests/app/library/LibraryDataTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace {

// The logic layer builds no window, so no application object is needed.
class WorkspaceTest : public ::testing::Test {};

TEST_F(WorkspaceTest, NewWorkspaceHasNoDocument)
{
    mivora_test::TestWorkspace workspace;
    ASSERT_NE(workspace.GetDataList(), nullptr);
    // Looking the list up with a null argument must give the workspace's own list, so code without
    // a workspace pointer reaches the same documents.
    EXPECT_EQ(workspace.GetDataList(), Mivo_FindDataList(nullptr));
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
    EXPECT_EQ(workspace.GetCurrentPage(), nullptr);
    EXPECT_EQ(workspace.GetCurrentUndoManager(), nullptr);
    // Without a page an import is refused and the caller keeps the tree.
    workspace.m_bKeepImports = false;
    // A local object works here only because a refused import leaves ownership with the caller.
    CQV_MivoObject tree;
    EXPECT_FALSE(workspace.AddImportedObjects(&tree, 0));
}

TEST_F(WorkspaceTest, DocumentsAddedAndRemovedFollowTheCurrentOne)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoDataList* list = workspace.GetDataList();
    auto* first = new CQV_MivoData(list);
    auto* second = new CQV_MivoData(list);
    ASSERT_TRUE(list->AddDocument(first, true));
    ASSERT_TRUE(list->AddDocument(second, true));
    // Documents are selected by position counted from 0, so 1 picks the second one added.
    list->SetCurrentDocument(1);
    EXPECT_EQ(workspace.GetCurrentData(), second);
    EXPECT_EQ(workspace.GetCurrentUndoManager(), &second->m_UndoManager);
    EXPECT_EQ(workspace.GetCurrentPage(), second->GetCurrentPage());
    // Closing goes by serial number, not by the position used above. After this the pointer to the
    // closed document is only compared, not followed.
    ASSERT_TRUE(list->CloseDocument(second->m_SerialNumber));
    EXPECT_NE(workspace.GetCurrentData(), second);
    ASSERT_TRUE(list->CloseDocument(first->m_SerialNumber));
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
    EXPECT_EQ(workspace.GetCurrentPage(), nullptr);
}

TEST_F(WorkspaceTest, PictureImportersAreRegisteredOnceAndGoWithTheWorkspace)
{
    {
        // The inner scope ends the workspace's life before the last check, which expects the
        // registry to be gone with it.
        mivora_test::TestWorkspace workspace;
        ASSERT_TRUE(workspace.RegisterImageImporters());
        CQV_MediaImporterManager* registry = Mivo_GetImporterRegistry(nullptr);
        ASSERT_NE(registry, nullptr);
        // A repeated call must succeed and keep the registry it finds; a replacement would leave
        // holders of the first pointer with a stale one.
        EXPECT_TRUE(workspace.RegisterImageImporters());
        EXPECT_EQ(Mivo_GetImporterRegistry(nullptr), registry);
        EXPECT_NE(registry->FindImporter(CQV_Path("/x/a.bmp"), false, 0), nullptr);
    }
    EXPECT_EQ(Mivo_GetImporterRegistry(nullptr), nullptr);
}

} // namespace

namespace {

TEST_F(WorkspaceTest, PageFactoriesAnswerNullWithoutAPage)
{
    mivora_test::TestWorkspace workspace;
    // The null answers below mean something only while there is no page, so that is asserted
    // before any factory is called.
    ASSERT_EQ(workspace.GetCurrentPage(), nullptr);
    EXPECT_EQ(workspace.NewLatticeDialog(), nullptr);
    EXPECT_EQ(workspace.NewRhinestoneDialog(), nullptr);
    EXPECT_EQ(workspace.NewShadowLayerDialog(), nullptr);
    EXPECT_EQ(workspace.NewSimplifyDialog(), nullptr);
    EXPECT_EQ(workspace.NewSpareDialog(), nullptr);
    EXPECT_EQ(workspace.GetSpareObject(), nullptr);
    // The duplicate window is made without a page too, with none to work on.
    std::unique_ptr<CQV_MivoDuplicateDialog> duplicate(workspace.NewDuplicateDialog());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->m_pPage, nullptr);
}

TEST_F(WorkspaceTest, FactoriesGiveTheirObjectsForTheCurrentPage)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = mivora_test::AddCurrentDocument(workspace);
    ASSERT_NE(page, nullptr);

    // The caller owns what a factory returns, so each dialog goes into a unique_ptr. These are
    // declared after the workspace and are therefore destroyed before it, while the pointers they
    // hold into the workspace and page are still good.
    std::unique_ptr<CQV_MivoPageDialog> pageDialog(workspace.NewPageDialog(page));
    ASSERT_NE(pageDialog, nullptr);
    EXPECT_EQ(pageDialog->m_pPage, page);
    EXPECT_EQ(pageDialog->m_pWorkspace, &workspace);
    std::unique_ptr<CQV_MivoLatticeDialog> lattice(workspace.NewLatticeDialog());
    ASSERT_NE(lattice, nullptr);
    // Compares addresses: the dialog must work on the page's live selection, not on a copy that
    // would miss later changes.
    EXPECT_EQ(lattice->m_pSelection, &page->m_Selection);
    std::unique_ptr<CQV_MivoRhinestoneDialog> rhinestone(workspace.NewRhinestoneDialog());
    ASSERT_NE(rhinestone, nullptr);
    EXPECT_EQ(rhinestone->m_pSelection, &page->m_Selection);
    std::unique_ptr<CQV_MivoShadowLayerDialog> shadow(workspace.NewShadowLayerDialog());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->m_pPage, page);
    std::unique_ptr<CQV_MivoDuplicateDialog> duplicate(workspace.NewDuplicateDialog());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->m_pPage, page);
    std::unique_ptr<CQV_MivoSimplifyDialog> simplify(workspace.NewSimplifyDialog());
    ASSERT_NE(simplify, nullptr);
    EXPECT_EQ(simplify->GetSelected(), page->m_Selection.m_Objects);

    // For these only existence is checked, in one combined expectation, so a failure does not tell
    // which factory answered null.
    std::unique_ptr<CQV_MivoStoreDialog> store(workspace.NewStoreDialog());
    std::unique_ptr<CQV_MivoObjectMoveDialog> move(workspace.NewObjectMoveDialog());
    std::unique_ptr<CQV_MivoObjectScaleDialog> scale(workspace.NewObjectScaleDialog());
    std::unique_ptr<CQV_MivoObjectRotateDialog> rotate(workspace.NewObjectRotateDialog());
    std::unique_ptr<CQV_MivoChooseFileUI> chooseFile(workspace.NewChooseFileUI());
    std::unique_ptr<CQV_MivoSaveFileUI> saveFile(workspace.NewSaveFileUI());
    std::unique_ptr<CQV_MivoChooseFolderUI> chooseFolder(workspace.NewChooseFolderUI());
    std::unique_ptr<CQV_MivoCutterManagerDialog> cutters(workspace.NewCutterManagerDialog());
    EXPECT_TRUE(store && move && scale && rotate && chooseFile && saveFile && chooseFolder && cutters);
}

TEST_F(WorkspaceTest, PenColorWindowNeedsAPenSet)
{
    mivora_test::TestWorkspace workspace;
    // The pen set list is process-wide. The first null answer depends on no earlier test having
    // left one behind.
    ASSERT_EQ(Mivo_FindPenSetList(nullptr), nullptr);
    EXPECT_EQ(workspace.NewPenColorDialog(), nullptr);
    CQV_MivoPenSetList* penSets = Mivo_CreatePenSetList(nullptr);
    ASSERT_NE(penSets, nullptr);
    std::unique_ptr<CQV_MivoPenColorDialog> dialog(workspace.NewPenColorDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_pPenSets, penSets);
    // The dialog points at the colour state inside the workspace's properties, so the workspace
    // has to outlive the dialog.
    EXPECT_EQ(dialog->m_pColourState, &workspace.m_Properties.m_nAppearanceColourState);
    // Restores the state without a list that the first assertion of this test relies on.
    Mivo_DeletePenSetList(nullptr);
}

TEST_F(WorkspaceTest, FloatingWindowsComeBackAsTheyWere)
{
    // Real windows are created below, and Qt needs an application object before the first widget
    // exists.
    QV_TestQtApp();
    mivora_test::TestWorkspace workspace;
    CQV_MivoMyLibraryDialog library(&workspace);
    CQV_MivoStoreDialog store(&workspace);
    workspace.m_pLibraryWindow = &library;
    workspace.m_pStoreDialog = &store;
    // The order here is shared by three lists: windows, visible and recorded. Library, store and
    // download manager come first, then the section windows in section order, so index 7 is
    // section 4, the Text section. A new section needs an entry in both other lists, or the
    // indexing below runs past the end of visible.
    std::vector<CQV_Dialog*> windows = {&library, &store, &workspace.m_DownloadManagerDialog};
    for (int64_t section = 0; section < QV_PROPERTIES_SECTION_COUNT; ++section)
        windows.push_back(workspace.m_Properties.GetSectionWindow(section));
    for (CQV_Dialog* window : windows)
        ASSERT_TRUE(window->CreateWindow(0, 0, 100, 80, 0, nullptr));
    // Visible: the library, the download manager and the Text section's window.
    const std::vector<bool> visible = {true, false, true, false, false, false, false, true, false, false};
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->ShowWindow(visible[i]);

    // With true the call first notes which windows are visible and then hides them all; both
    // effects are checked before the restore.
    workspace.SaveFloatingWindows(true);
    const WORKSPACE_FLOATING_WINDOWS_STATE& state = workspace.m_FloatingWindows;
    const std::vector<bool> recorded = {state.bLibrary,   state.bStore,  state.bDownloads, state.bDocument,
                                        state.bPositionAndSize, state.bAppearance, state.bStyle, state.bText,
                                        state.bLayers,    state.bHints};
    EXPECT_EQ(recorded, visible);
    for (CQV_Dialog* window : windows)
        EXPECT_FALSE(window->IsWindowVisible());

    workspace.RestoreFloatingWindows();
    for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(windows[i]->IsWindowVisible(), bool(visible[i])) << "window " << i;
    // The store window is a local that dies before the workspace, so the workspace's pointer to it
    // is dropped here.
    workspace.m_pStoreDialog = nullptr;
}

TEST_F(WorkspaceTest, MissingWindowsCountAsHidden)
{
    mivora_test::TestWorkspace workspace;
    // Both flags start as true, so finding them false afterwards proves that saving wrote them and
    // did not just skip the windows that do not exist.
    workspace.m_FloatingWindows.bStore = true;
    workspace.m_FloatingWindows.bLibrary = true;
    workspace.SaveFloatingWindows(false);
    EXPECT_FALSE(workspace.m_FloatingWindows.bStore);
    EXPECT_FALSE(workspace.m_FloatingWindows.bLibrary);
    // Nothing is left to compare after this call; the point is that restoring copes with the
    // absent windows.
    workspace.RestoreFloatingWindows();
}

// The counters live outside the classes because they are read after the counted objects and their
// workspace are gone.
int g_CutControllersDeleted = 0;
int g_PublishHelpsDeleted = 0;

// Counts destructions and otherwise behaves like its base, whose constructors it inherits. The
// workspace holds it through a base pointer, and the override compiles only while the base
// destructor is virtual, which deleting through that pointer needs.
class CountingCutUI : public CQV_MivoCutUI {
public:
    using CQV_MivoCutUI::CQV_MivoCutUI;
    ~CountingCutUI() override { ++g_CutControllersDeleted; }
};

class CountingPublishHelp : public CQV_MivoPublishHelpDialog {
public:
    using CQV_MivoPublishHelpDialog::CQV_MivoPublishHelpDialog;
    ~CountingPublishHelp() override { ++g_PublishHelpsDeleted; }
};

TEST_F(WorkspaceTest, DestructionDeletesCutControllerAndPublishHelpOnce)
{
    // Reset first, so that a repeated run in the same process starts from 0 again.
    g_CutControllersDeleted = 0;
    g_PublishHelpsDeleted = 0;
    {
        mivora_test::TestWorkspace workspace;
        ASSERT_NE(workspace.m_pCutUI, nullptr);
        EXPECT_EQ(workspace.m_pPublishHelp, nullptr);
        // The workspace comes with a cut controller of its own. It is deleted before the pointer
        // is overwritten, or it would leak; being of the plain base type, it does not add to the
        // count.
        delete workspace.m_pCutUI;
        workspace.m_pCutUI = new CountingCutUI(&workspace);
        workspace.m_pPublishHelp = new CountingPublishHelp(&workspace);
        // The process-wide login pointer must lead into this workspace's account while the
        // workspace lives, which gives the null check after the scope its meaning.
        EXPECT_EQ(Mivo_GetLoginRecord(), workspace.m_Account.GetLoginRecord());
    }
    EXPECT_EQ(g_CutControllersDeleted, 1);
    EXPECT_EQ(g_PublishHelpsDeleted, 1);
    // Fault pinned: the process-wide login pointer outlived the account it points into.
    EXPECT_EQ(Mivo_GetLoginRecord(), nullptr);
}

TEST_F(WorkspaceTest, ToolsShowTheirFooterPage)
{
    struct Case {
        const char* name;
        int32_t tool;
        int64_t page;
    };
    // Tools 6, 1 and 0 have pages of their own; 3 and 30 fall back to page 0, the latter showing
    // that a high id is handled like any other without a page.
    const Case cases[] = {
        {"zoom", 6, 4}, {"node", 1, 2}, {"arrow", 0, 1}, {"other", 3, 0}, {"last id", 30, 0},
    };
    mivora_test::TestWorkspace workspace;
    // The chosen tool is also stored in the document's tool data, so a current document has to
    // exist before the first SetTool.
    ASSERT_NE(mivora_test::AddCurrentDocument(workspace), nullptr);
    for (const Case& c : cases) {
        workspace.SetTool(c.tool);
        EXPECT_EQ(workspace.m_Footer.m_nPage, c.page) << c.name;
        // The value passed along with the page is 100 plus the tool: zoom gives 106 on page 4.
        // Tools 3 and 30 share page 0 and are told apart only by their values, 103 and 130.
        EXPECT_EQ(workspace.m_Footer.m_nPageValue, 100 + c.tool) << c.name;
        EXPECT_EQ(workspace.GetCurrentData()->m_ToolData.m_nTool, c.tool) << c.name;
    }
}

// The least a cutter needs in order to sit in the list: it creates no device, and its settings are
// a member, so they live exactly as long as the cutter does.
class MenuTestCutter : public CQV_MivoCutter {
public:
    MenuTestCutter() : m_Settings(this, "Test") {}
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

TEST_F(WorkspaceTest, SelectCutterAnswersWhetherTheIdIsInRange)
{
    mivora_test::TestWorkspace workspace;
    // The user list is process-wide and may already exist from another test, so it is looked up
    // first and created only when absent.
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    // Cutters left from before would shift the positions, and ids 6600 and 6601 would no longer
    // mean the two added next.
    list->Clear(true);
    auto* first = new MenuTestCutter;
    auto* second = new MenuTestCutter;
    ASSERT_TRUE(list->Add(first));
    ASSERT_TRUE(list->Add(second));
    list->SetCurrent(first);
    // Sets the range without building the menu. Ids run from 6600 to 6600 plus the count minus 1,
    // so with 2 the last accepted id is 6601 and 6602 is refused.
    workspace.m_nCutterMenuCount = 2;

    struct Case {
        const char* name;
        int64_t id;
        bool inRange;
    };
    // The first cutter is picked last on purpose: the refused ids change nothing, 6601 moves the
    // current cutter away, and 6600 brings it back for the check after the loop.
    const Case cases[] = {
        {"before the first", 6599, false},
        {"one past the last", 6602, false},
        {"the second", 6601, true},
        {"the first", 6600, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workspace.SelectCutter(c.id), c.inRange) << c.name;
    EXPECT_EQ(list->m_pCurrent, first);
    EXPECT_TRUE(workspace.SelectCutter(6601));
    EXPECT_EQ(list->m_pCurrent, second);
    // Leaves none of this test's cutters in the shared list.
    list->Clear(true);
}

TEST_F(WorkspaceTest, DropsOfLibraryItemsGoToTheInsertion)
{
    mivora_test::TestWorkspace workspace;
    std::vector<CQV_MivoFileEntry*> items;
    QV_MIVO_DROP_RECORD libraryDrop;
    libraryDrop.nKind = QV_DROP_LIBRARY_ITEMS;
    libraryDrop.pItems = &items;
    QV_MIVO_DROP_RECORD otherDrop;
    otherDrop.nKind = 2;

    struct Case {
        const char* name;
        const QV_MIVO_DROP_RECORD* record;
        bool insertionAnswer;
        bool answer;
        int64_t insertions;
    };
    // The first two rows let the insertion answer true, so their false can only come from the
    // check of the record. The last two differ in the insertion's answer but not in the result: a
    // library drop counts as taken once it reaches the insertion.
    const Case cases[] = {
        {"no record", nullptr, true, false, 0},
        {"another kind", &otherDrop, true, false, 0},
        {"library items", &libraryDrop, true, true, 1},
        {"library items the insertion refuses", &libraryDrop, false, true, 1},
    };
    for (const Case& c : cases) {
        // One workspace serves all the cases, so the recorded values are cleared before each drop.
        workspace.m_nDropInsertions = 0;
        workspace.m_pDroppedItems = nullptr;
        workspace.m_bDropAnswer = c.insertionAnswer;
        // 7 and 9 are arbitrary but different, so the checks below would notice the two arguments
        // being swapped on their way to the insertion.
        EXPECT_EQ(workspace.OnDropItems(c.record, 7, 9), c.answer) << c.name;
        EXPECT_EQ(workspace.m_nDropInsertions, c.insertions) << c.name;
        if (c.insertions) {
            EXPECT_EQ(workspace.m_pDroppedItems, &items) << c.name;
            EXPECT_EQ(workspace.m_nDropData, 7) << c.name;
            EXPECT_EQ(workspace.m_nDropContext, 9) << c.name;
        }
    }
}

TEST_F(WorkspaceTest, SideBarAreaLiesBetweenSplitBarAndSideBar)
{
    mivora_test::TestWorkspace workspace;
    workspace.m_SplitBar.SetFrame(CQV_Rect<long>(600, 40, 606, 700));
    workspace.m_SideBar.SetFrame(CQV_Rect<long>(900, 30, 960, 720));
    CQV_Rect<long> area;
    workspace.GetSideBarArea(&area);
    // Left comes from the split bar's right edge, 606, and right from the side bar's left edge,
    // 900. Top and bottom, 30 and 720, are the side bar's; the split bar's 40 and 700 play no
    // part.
    EXPECT_EQ(area, CQV_Rect<long>(606, 30, 900, 720));
    // A null result pointer has to be tolerated; there is nothing to compare afterwards.
    workspace.GetSideBarArea(nullptr);
}

TEST_F(WorkspaceTest, AccessorsReturnTheirMembers)
{
    mivora_test::TestWorkspace workspace;
    EXPECT_EQ(workspace.GetPrinter(), &workspace.m_Printer);
    EXPECT_EQ(workspace.GetFooter(), &workspace.m_Footer);
    EXPECT_EQ(workspace.GetPropertiesUI(), &workspace.m_Properties);
    EXPECT_EQ(workspace.GetPropSideBar(), &workspace.m_SideBar);
    EXPECT_EQ(workspace.GetToolsPanel(), nullptr);
    EXPECT_EQ(workspace.GetLayersSection(), nullptr);
    EXPECT_EQ(workspace.GetStoreDialog(), nullptr);
    EXPECT_EQ(workspace.GetHeader(), nullptr);
    // GetMenubar and GetMenuBar differ only in the case of one letter, yet the first answers null
    // and the second the menu bar member.
    EXPECT_EQ(workspace.GetMenubar(), nullptr);
    EXPECT_EQ(workspace.GetMenuBar(), &workspace.m_MenuBar);
    // The menu accessors in slot order: 1000, 1001, 1002, 1003, 1008, 1004, 1005,
    // 1009, 1007, 1010, 1006, held by menu members 0, 1, 2, 4, 3, 5, 7, 23, 6, 24, 8.
    const std::vector<CQV_Menu*> menus = {
        workspace.GetFileMenu(),   workspace.GetEditMenu(), workspace.GetObjectMenu(),  workspace.GetLayerMenu(),
        workspace.GetPathMenu(),   workspace.GetPageMenu(), workspace.GetViewMenu(),    workspace.GetTextMenu(),
        workspace.GetWindowMenu(), workspace.GetEffectsMenu(), workspace.GetCutterMenu()};
    // Position in the list above to index in m_Menus. The two do not run in step: the layer menu
    // at position 3 is member 4, and the path menu at position 4 is member 3.
    const int members[] = {0, 1, 2, 4, 3, 5, 7, 23, 6, 24, 8};
    for (size_t i = 0; i < menus.size(); ++i)
        EXPECT_EQ(menus[i], &workspace.m_Menus[members[i]]) << "menu accessor " << i;
    EXPECT_EQ(workspace.m_LoadMatThread.pDriver, nullptr);
    EXPECT_EQ(workspace.m_LibraryManager.GetKind(), CQV_MivoMyLibraryManager::kMyLibrary);
    EXPECT_EQ(workspace.m_CanvasManager.GetKind(), CQV_MivoMyLibraryManager::kCanvas);
    // The properties parent and the side bar must share one list, so that a change made through
    // either is seen by both.
    EXPECT_EQ(workspace.m_PropertiesParent.GetList(), workspace.m_SideBar.GetList(0));
    EXPECT_EQ(workspace.m_DownloadManager.m_pAccount, &workspace.m_Account);
    EXPECT_FALSE(workspace.m_DownloadManager.IsDownloading());
}

} // namespace

namespace {

TEST_F(WorkspaceTest, SelectionChangeRemovesTextsWithoutCharacters)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = mivora_test::AddCurrentDocument(workspace);
    ASSERT_NE(page, nullptr);
    Mivo_GetAppSettings().m_bAutoPropTabs = true;
    Mivo_RegisterUndoFormat();
    // The auto-save hook is a global. It is switched off while this test records undo steps, and
    // the saved value goes back at the end.
    Mivo_UndoAutoSaveFn autoSave = g_MivoUndoAutoSave;
    g_MivoUndoAutoSave = nullptr;
    workspace.GetCurrentUndoManager()->SetLimit(50);
    auto* empty = new CQV_MivoObjectGroupText();
    auto* typed = new CQV_MivoObjectGroupText();
    // One glyph child is enough to make this text count as having characters.
    typed->AddChild(new CQV_MivoObjectGlyph());
    // This group has no children either. That it survives below shows that being empty leads to
    // removal only for text objects.
    auto* group = new CQV_MivoObjectGroup();
    ASSERT_NE(page->AddObject(empty, 0, nullptr), 0);
    ASSERT_NE(page->AddObject(typed, 0, nullptr), 0);
    ASSERT_NE(page->AddObject(group, 0, nullptr), 0);
    CQV_MivoSelection& selection = page->m_Selection;
    CQV_UndoManager_Mivo* undo = workspace.GetCurrentUndoManager();
    // Read after the three objects were added, so any steps from adding them are already in the
    // count and the removal alone accounts for the + 1.
    const int64_t stepsBefore = undo->GetActionCount();

    // Text in a group of its own (it never turns a group that Layers shares).
    CQV_MivoPropSideBarUI& bar = workspace.m_SideBar;
    bar.OnCreate(0, 0, 0);
    bar.GetList(0)->SplitAt(bar.GetEntry(kMivoPropEntryLayers));
    CQV_MivoPropSideBarUI_EntryGroup* objects = bar.GetEntry(kMivoPropEntryText)->m_pGroup;
    // Reads the group's current entry at each call and gives -1 when there is none, so the checks
    // need no null test of their own.
    auto shown = [objects] { return objects->m_pCurrent ? objects->m_pCurrent->GetCode() : -1; };

    // Only an empty text selected: it leaves the page in one undo step.
    selection.Clear();
    selection.Add(empty, false, false);
    workspace.OnSelectionChanged(&selection, false);
    // Removal also takes the text out of the selection. With nothing left selected, the side bar
    // ends on the document section.
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_EQ(undo->GetActionCount(), stepsBefore + 1);
    EXPECT_EQ(shown(), kMivoPropEntryDocument);
    EXPECT_TRUE(undo->CanUndo());

    // A text with characters stays and brings the text section forward.
    selection.Clear();
    selection.Add(typed, false, false);
    workspace.OnSelectionChanged(&selection, false);
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(shown(), kMivoPropEntryText);

    // Anything else shows the object sections and removes nothing.
    const int64_t stepsNow = undo->GetActionCount();
    selection.Clear();
    selection.Add(group, false, false);
    workspace.OnSelectionChanged(&selection, false);
    EXPECT_EQ(selection.GetCount(), 1);
    // The text section stays until the document comes back: only Document turns to PosSize.
    EXPECT_EQ(shown(), kMivoPropEntryText);
    EXPECT_EQ(undo->GetActionCount(), stepsNow);
    // A null selection is treated like an empty one and brings the document section back. Only
    // from there does the same group lead to PosSize in the next call, while a moment ago, coming
    // from Text, it changed nothing.
    workspace.OnSelectionChanged(nullptr, false);
    EXPECT_EQ(shown(), kMivoPropEntryDocument);
    workspace.OnSelectionChanged(&selection, false);
    EXPECT_EQ(shown(), kMivoPropEntryPosSize);
    // Both globals outlive the test, so one is cleared and the other gets its saved value back.
    g_MivoNewUndoFormat = nullptr;
    g_MivoUndoAutoSave = autoSave;
}

} // namespace

namespace {

TEST_F(WorkspaceTest, SettingsReachTheRecentListAndTheDocumentUnits)
{
    mivora_test::TestWorkspace workspace;
    ASSERT_NE(mivora_test::AddCurrentDocument(workspace), nullptr);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The recent list belongs to the process-wide settings. It is emptied first so that the count
    // of 1 below can only come from the file added here.
    settings.m_RecentProjects.Clear();
    settings.m_RecentProjects.SetMaximum(4);
    settings.m_RecentProjects.AddFile(CQV_Path("/projects/a.vesk5"));
    settings.m_nLastMatUnits = 2;
    EXPECT_TRUE(workspace.ApplySettings(true));
    EXPECT_EQ(workspace.GetRecentMenu()->GetList().GetMaximum(), 4u);
    EXPECT_EQ(workspace.GetRecentMenu()->GetList().GetCount(), 1u);
    // The document's units follow the stored units in the same call, which is why this test needs
    // a current document.
    EXPECT_EQ(workspace.GetCurrentData()->m_Units, 2);
    settings.m_RecentProjects.Clear();
    // Writes the maximum and the units back by hand, since later tests read the same settings
    // object.
    settings.m_RecentProjects.SetMaximum(10);
    settings.m_nLastMatUnits = 0;
}

} // namespace

namespace {

TEST_F(WorkspaceTest, LibraryWindowShowsOrHidesAndTicksItsItem)
{
    QV_TestQtApp();
    // Declared after the application object, which Qt widgets require, and before the workspace,
    // so the native menu outlives the menu attached to it.
    QMenu native;
    mivora_test::TestWorkspace workspace;
    CQV_MivoMyLibraryDialog library(&workspace);
    workspace.m_pLibraryWindow = &library;
    ASSERT_TRUE(library.CreateWindow(0, 0, 100, 80, 0, nullptr));
    CQV_Menu* menu = workspace.GetWindowMenu();
    menu->AttachNativeMenu(&native);
    // A tick can be read only from an item that exists, so 'mWns' is added by hand before the
    // first call.
    ASSERT_TRUE(menu->AppendMenuText(QV_FourCC("mWns"), "Library", 0, 0, 0, false));
    struct Case {
        const char* name;
        bool show;
    };
    // Showing twice in a row tells setting from toggling: a toggle would hide the window in the
    // second case.
    const Case cases[] = {{"shown", true}, {"shown again", true}, {"hidden", false}, {"shown after hiding", true}};
    for (const Case& c : cases) {
        workspace.ShowLibraryWindow(c.show);
        EXPECT_EQ(library.IsWindowVisible(), c.show) << c.name;
        EXPECT_EQ(menu->IsMenuItemChecked(QV_FourCC("mWns"), false), c.show) << c.name;
    }
    // Without a library window only the item follows.
    workspace.m_pLibraryWindow = nullptr;
    // The last case left the item ticked, so the cleared tick below must come from this call, made
    // with no window to act on.
    workspace.ShowLibraryWindow(false);
    EXPECT_FALSE(menu->IsMenuItemChecked(QV_FourCC("mWns"), false));
}

TEST_F(WorkspaceTest, PublishHelpIsMadeOnceUnderTheWorkspace)
{
    QV_TestQtApp();
    mivora_test::TestWorkspace workspace;
    CQV_MivoPublishHelpDialog* help = workspace.GetPublishHelpDialog();
    ASSERT_NE(help, nullptr);
    // The first call makes the dialog and keeps it in m_pPublishHelp; later calls must return that
    // same object.
    EXPECT_EQ(workspace.GetPublishHelpDialog(), help);
    EXPECT_EQ(workspace.m_pPublishHelp, help);
    EXPECT_EQ(help->m_pWorkspace, &workspace);
    EXPECT_EQ(help->GetParent(), static_cast<void*>(&workspace));
    EXPECT_EQ(help->GetParam(), 2171);
}

class WorkspaceLibraryTest : public mivora_test::LibraryDataTest {};

TEST_F(WorkspaceLibraryTest, LibraryFileIdsComeFromTheDatabases)
{
    static const char owner = 0;
    mivora_test::TestWorkspace workspace;
    // Starts with a stale id, so the empty check below shows that the list is cleared even when
    // collecting fails.
    std::vector<long> ids{7};
    // No databases: nothing can be read, but nothing asked still succeeds.
    EXPECT_FALSE(workspace.CollectLibraryFileIds(ids, kMivo_CollectDesigns));
    EXPECT_TRUE(ids.empty());
    // With an empty mask no database is consulted, so the call succeeds although none exists.
    EXPECT_TRUE(workspace.CollectLibraryFileIds(ids, 0));

    MIVO_FILE_DATABASES* record = Mivo_CreateFileDatabases(&owner);
    ASSERT_NE(record, nullptr);
    workspace.m_pFileDatabases = record;
    // Not opened yet: the selected database cannot be queried.
    ids = {7};
    EXPECT_FALSE(workspace.CollectLibraryFileIds(ids, kMivo_CollectFonts));
    EXPECT_TRUE(ids.empty());
    ASSERT_TRUE(Mivo_OpenFileDatabases(record));
    MIVO_FILE_ROW row;
    row.fname = "heart.mivo";
    row.path = "<lib>";
    row.flags = 2;
    row.fileId = 101;
    row.type = "mivo";
    ASSERT_TRUE(record->m_Designs.AddRow(row));
    // The row is reused: only name, id and type change, while path and flags carry over from the
    // design.
    row.fname = "Serif";
    row.fileId = 201;
    row.type = "mivofont";
    ASSERT_TRUE(record->m_Fonts.AddRow(row));

    struct Case {
        const char* name;
        int mask;
        std::vector<long> ids;
    };
    // Each database is read only when the mask asks for it: file 101 is in the designs and 201 in
    // the fonts. 15 includes both bits, so both ids come back.
    const Case cases[] = {
        {"nothing asked", 0, {}},
        {"designs", kMivo_CollectDesigns, {101}},
        {"fonts", kMivo_CollectFonts, {201}},
        {"the missing-designs mask", 15, {101, 201}},
    };
    for (const Case& c : cases) {
        // Two stale ids that are in neither database; any that survived would show that results
        // are appended, not replaced.
        ids = {9, 9};
        EXPECT_TRUE(workspace.CollectLibraryFileIds(ids, c.mask)) << c.name;
        // The order in which the databases are read is not part of what is checked.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // Detached before the workspace goes, so its destruction cannot reach the record.
    workspace.m_pFileDatabases = nullptr;
}

} // namespace

namespace {

// The stored values a test changes, put back afterwards.
class StoredSettingsGuard {
public:
    StoredSettingsGuard() : m_Settings(Mivo_GetAppSettings()) {}
    // Writes fixed values rather than the ones found at construction, so a test that changes a
    // further setting has to add it here. Being a destructor, it also runs when an ASSERT leaves
    // the test early.
    ~StoredSettingsGuard()
    {
        m_Settings.m_fLinefillAngle = 0.0;
        m_Settings.m_fLinefillSpacing = 0.05;
        m_Settings.m_nLinefillCrosshatch = 0;
        m_Settings.m_bLinefillAlternate = true;
        m_Settings.m_bLinefillOriginal = false;
        m_Settings.m_bRememberLastMatSize = true;
        m_Settings.m_nLastMatXu = 1200;
        m_Settings.m_nLastMatYu = 1200;
        m_Settings.m_nLastMaterialWu = 12000;
        m_Settings.m_nLastMaterialHu = 12000;
        m_Settings.m_bLastMatOrientation = false;
        m_Settings.m_nLastMatUnits = 0;
        // Applying the settings also changes the defaults kept by the line fill class itself,
        // which resetting the stored fields would not undo.
        CQV_MivoLineFillSettings::ResetDefaults();
    }
    CQV_MivoAppSettings& m_Settings;
};

TEST_F(WorkspaceTest, StoredLineFillValuesBecomeTheDefaults)
{
    mivora_test::TestWorkspace workspace;
    StoredSettingsGuard guard;
    CQV_MivoAppSettings& settings = guard.m_Settings;
    settings.m_fLinefillAngle = 30.0;
    settings.m_fLinefillSpacing = 0.125;
    settings.m_nLinefillCrosshatch = 2;
    settings.m_bLinefillAlternate = false;
    settings.m_bLinefillOriginal = true;
    // False means this is not the start-up pass; the line fill values must be taken over all the
    // same.
    EXPECT_TRUE(workspace.ApplySettings(false));
    // Made only after the settings were applied, because a new object picks up the defaults as
    // they stand at its construction.
    const CQV_MivoLineFillSettings fill;
    EXPECT_EQ(fill.m_Angle, 30.0);
    // 0.125 and 30.0 have exact binary forms, so comparing for equality holds.
    EXPECT_EQ(fill.m_Spacing, 0.125);
    EXPECT_EQ(fill.m_Crosshatch, 2);
    EXPECT_FALSE(fill.m_Alternate);
    EXPECT_TRUE(fill.m_KeepOutline);
}

TEST_F(WorkspaceTest, StartupRestoresTheRememberedMatInTheDocumentsUnits)
{
    struct Case {
        const char* name;
        bool fromStartup;
        bool remember;
        bool restored;
    };
    // The mat comes back only when both conditions hold, so each of the other rows drops one of
    // them.
    const Case cases[] = {
        {"start-up, remembered", true, true, true},
        {"start-up, not remembered", true, false, false},
        {"later", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TestWorkspace workspace;
        ASSERT_NE(mivora_test::AddCurrentDocument(workspace), nullptr);
        CQV_MivoData* document = workspace.GetCurrentData();
        // The sizes from before the call are what the two cases without a restore must still show
        // afterwards.
        int64_t matW = 0, matH = 0, materialW = 0, materialH = 0;
        document->GetMatSizeRaw(&matW, &matH);
        document->GetMaterialSizeRaw(&materialW, &materialH);
        const int32_t orientation = document->m_Orientation;
        // Inside the loop, so the settings are put back after every case and not just after the
        // last.
        StoredSettingsGuard guard;
        CQV_MivoAppSettings& settings = guard.m_Settings;
        settings.m_bRememberLastMatSize = c.remember;
        // Hundredths of an inch: 16.06 x 11.69 in. Fault pinned: going through inches
        // truncated 16.06 in to 16059 thousandths.
        settings.m_nLastMatXu = 1606;
        settings.m_nLastMatYu = 1169;
        // Thousandths of an inch.
        settings.m_nLastMaterialWu = 15000;
        settings.m_nLastMaterialHu = 11000;
        // Chosen to flip the orientation whatever the document starts with: 1 stores true, which
        // restores to 0, and 0 stores false, which restores to 1. A restore that did nothing would
        // therefore be noticed.
        settings.m_bLastMatOrientation = orientation != 0;
        settings.m_nLastMatUnits = 1;
        EXPECT_TRUE(workspace.ApplySettings(c.fromStartup));
        int64_t w = 0, h = 0;
        document->GetMatSizeRaw(&w, &h);
        // Mat sizes are stored ten times coarser than the document keeps them: 1606 becomes 16060
        // and 1169 becomes 11690. The material values below are already in the document's unit and
        // pass through unscaled.
        EXPECT_EQ(w, c.restored ? 16060 : matW);
        EXPECT_EQ(h, c.restored ? 11690 : matH);
        document->GetMaterialSizeRaw(&w, &h);
        EXPECT_EQ(w, c.restored ? 15000 : materialW);
        EXPECT_EQ(h, c.restored ? 11000 : materialH);
        // Stored true means horizontal (0), false vertical (1).
        EXPECT_EQ(document->m_Orientation, c.restored ? (orientation != 0 ? 0 : 1) : orientation);
        // Units are taken over in all three cases, even where the mat is left alone.
        EXPECT_EQ(document->m_Units, 1);
    }
}

} // namespace

namespace {

TEST_F(WorkspaceTest, StartupMakesTheRememberedInstalledFontsFavouritesAgain)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoFontList fonts;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        auto* font = new CQV_MivoFontRef();
        font->SetName(CQV_String(name));
        fonts.m_AllFonts.push_back(font);
    }
    CQV_MivoFontList* previous = Mivo_GetCurrentFontList();
    Mivo_SetCurrentFontList(&fonts);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // A copy, not a reference, because the stored list itself is overwritten in the next
    // statement.
    const std::vector<CQV_String> stored = settings.m_FavoriteFonts;
    // Three names are remembered but only two are in the font list, so two favourites are
    // expected. Beta is the reverse case, present but not remembered, and must stay out.
    settings.m_FavoriteFonts = {CQV_String("Gamma"), CQV_String("Uninstalled"), CQV_String("Alpha")};

    // Only at start-up.
    EXPECT_TRUE(workspace.ApplySettings(false));
    EXPECT_EQ(fonts.GetCount(CQV_MivoFontList::kListFavourites), 0);
    EXPECT_TRUE(workspace.ApplySettings(true));
    ASSERT_EQ(fonts.GetCount(CQV_MivoFontList::kListFavourites), 2);
    // Only membership is asked for; the position among the favourites is left open.
    EXPECT_GE(fonts.IndexOfName(CQV_String("Alpha"), CQV_MivoFontList::kListFavourites), 0);
    EXPECT_GE(fonts.IndexOfName(CQV_String("Gamma"), CQV_MivoFontList::kListFavourites), 0);
    // A second start-up pass adds nothing twice.
    EXPECT_TRUE(workspace.ApplySettings(true));
    EXPECT_EQ(fonts.GetCount(CQV_MivoFontList::kListFavourites), 2);

    settings.m_FavoriteFonts = stored;
    // The font list is a local, so the process-wide pointer must move off it before the test
    // returns.
    Mivo_SetCurrentFontList(previous);
}

} // namespace
