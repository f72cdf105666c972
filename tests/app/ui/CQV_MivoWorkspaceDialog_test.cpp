/*
 * Drives the workspace dialog with no user present: a subclass overrides its virtual hooks, so
 * scripted flags answer its questions, while notices, status lines, resets and page additions go
 * into vectors that the tests read back. Dialog doubles take the place of modal windows and leave
 * the controller, the number and the fact of their deletion in storage that outlives them. The
 * fixture supplies a desktop folder under the test home, and on teardown clears the start-up log
 * and settings, which are shared by the whole process. Table-driven tests that need a workspace
 * build a new one per row, since its recordings only grow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/graphics/CQV_MediaImporter.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/WrittenDesignEntry_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// A move window that records how it was run instead of showing itself.
class RecordingMoveDialog : public CQV_MivoObjectMoveDialog {
public:
    // The destructor writes through pDeleted, so the flag has to outlive the dialog, which the
    // code under test deletes at a moment of its own choosing.
    RecordingMoveDialog(CQV_MivoWorkspaceUI* pWorkspace, bool* pDeleted)
        : CQV_MivoObjectMoveDialog(pWorkspace), m_pDeleted(pDeleted)
    {
    }
    ~RecordingMoveDialog() override { *m_pDeleted = true; }
    // The answer 7 differs both from the 5 of the other double and from the -1 of an opener with
    // nothing to run, so a test can tell that this result was passed through unchanged.
    int64_t DoModal(CQV_AppInstance*, const char* pControllerClass, void*, int64_t param,
                    TQV_Delegate1<long>*) override
    {
        s_Controller = pControllerClass;
        s_Number = param;
        return 7;
    }

    // Static because the dialog is already deleted when the test looks. The values survive from
    // one test to the next, so they mean something only directly after a run.
    static inline std::string s_Controller;
    static inline int64_t s_Number = 0;
    bool* m_pDeleted;
};

// Any window run by an opener: records the run and its deletion instead of showing itself.
struct OpenerRun {
    // Stays empty until DoModal runs, which is how the tests tell a run from no run.
    std::string controller;
    int64_t number = 0;
    bool deleted = false;
};
// Wraps any dialog class whose DoModal has this same signature; with another one the override
// would not compile. Unlike the move double it keeps nothing static, so every run can have its own
// record.
template <class Base>
class RecordingDialog : public Base {
public:
    // The first argument stays here and the rest go on to Base, by value. For the Wi-Fi manager,
    // (&m_MadeRun, this) keeps the record and hands the workspace to the real constructor; with
    // the record alone Base is default-constructed.
    template <class... Args>
    explicit RecordingDialog(OpenerRun* pRun, Args... args) : Base(args...), m_pRun(pRun)
    {
    }
    ~RecordingDialog() override { m_pRun->deleted = true; }
    int64_t DoModal(CQV_AppInstance*, const char* pControllerClass, void*, int64_t param,
                    TQV_Delegate1<long>*) override
    {
        m_pRun->controller = pControllerClass;
        m_pRun->number = param;
        return 5;
    }
    // Borrowed: the record must live until the dialog is deleted, because the destructor still
    // writes to it.
    OpenerRun* m_pRun;
};

// A workspace whose questions to the user and to the keyboard are scripted,
// and whose page additions are recorded.
class ScriptedWorkspace : public CQV_MivoWorkspaceDialog {
public:
    // The body runs before the members and the base class are destroyed, so the document list goes
    // while the workspace is still whole.
    ~ScriptedWorkspace() override { Mivo_DeleteDataList(nullptr); }

    // Asked during ApplyStartupSwitches, so a test sets the flag before that call.
    bool IsOptionKeyDown() override { return m_bOptionDown; }
    void ShowNotice(const char* pTitle, const char* pText) override
    {
        // Title and text are joined into one string, so a single comparison covers both, as in
        // "Load Defaults / Default settings will be loaded".
        m_Notices.push_back(std::string(pTitle) + " / " + pText);
    }
    // Records and then really resets: the start-up test checks the settings afterwards as well as
    // the event. The event is noted before the base call, so the vector shows the order in which
    // the calls began.
    void ResetSettings() override
    {
        m_Events.push_back("reset");
        CQV_MivoWorkspaceDialog::ResetSettings();
    }
    void SignOut() override
    {
        m_Events.push_back("signout");
        CQV_MivoWorkspaceDialog::SignOut();
    }
    using CQV_MivoWorkspaceDialog::SetTool;
    void SetStatusText(const char* pText) override
    {
        m_StatusLines.push_back(pText);
        CQV_MivoWorkspaceDialog::SetStatusText(pText);
    }
    // Takes ownership of the tree and adds nothing to a page. The three vectors grow together, so
    // index i in each of them describes the same call.
    bool AddImportedObjects(CQV_MivoObject* pTree, uint32_t flags, double x, double y) override
    {
        m_Added.emplace_back(pTree);
        m_AddFlags.push_back(flags);
        m_AddPoints.push_back(CQV_Point<double>(x, y));
        return true;
    }

    // A null answer stands for a window that cannot be made, and the opener is then expected to
    // return -1.
    CQV_MivoObjectMoveDialog* NewObjectMoveDialog() override
    {
        return m_bNoDialogs ? nullptr : new RecordingMoveDialog(this, &m_bDialogDeleted);
    }

    CQV_MivoAutotrace4Dialog* NewAutotraceDialog() override
    {
        return m_bNoDialogs ? nullptr : new RecordingDialog<CQV_MivoAutotrace4Dialog>(&m_MadeRun);
    }
    CQV_MivoWifiManagerDialog* NewWifiManagerDialog() override
    {
        return m_bNoDialogs ? nullptr : new RecordingDialog<CQV_MivoWifiManagerDialog>(&m_MadeRun, this);
    }

    // Notes which page the window was asked for and makes none, so the extrude command can be
    // followed up to this point without running anything modal.
    CQV_Dialog* NewExtrudeDialog(CQV_MivoPage* pPage) override
    {
        m_pExtrudePage = pPage;
        return nullptr;
    }

    // Shared by the autotrace and Wi-Fi factories, so a second run in the same workspace would
    // overwrite the first one's controller and number.
    OpenerRun m_MadeRun;
    CQV_MivoPage* m_pExtrudePage = nullptr;
    bool m_bOptionDown = false;
    bool m_bNoDialogs = false;
    bool m_bDialogDeleted = false;
    std::vector<std::string> m_Notices;
    std::vector<std::string> m_Events;
    std::vector<std::string> m_StatusLines;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Added;
    std::vector<uint32_t> m_AddFlags;
    std::vector<CQV_Point<double>> m_AddPoints;
};

// Just enough of a cutter to be listed and selected. It has neither device nor settings, so it
// suits only code that asks for neither.
class MenuCutter : public CQV_MivoCutter {
public:
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
};

class WorkspaceDialogTest : public mivora_test::AppHomeTest {
protected:
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        m_Desktop = m_Home.path + "/Desktop";
        std::filesystem::create_directories(m_Desktop);
    }
    void TearDown() override
    {
        // Both are reached without a workspace and would otherwise carry over into the next test.
        Mivo_ClearStartupLog();
        Mivo_GetAppSettings().Reset();
        AppHomeTest::TearDown();
    }
    // A new current document with a current page.
    static CQV_MivoData* OpenDocument(CQV_MivoWorkspaceUI& workspace)
    {
        // Returns null when the list does not take the document, so callers assert on the result
        // before they use it.
        CQV_MivoDataList* list = workspace.GetDataList();
        auto* document = new CQV_MivoData(list);
        if (!list->AddDocument(document, true))
            return nullptr;
        // A page is added only if the document came without a current one. It is then made current
        // by hand, as the last in m_Pages, so callers can count on GetCurrentPage.
        if (!document->GetCurrentPage()) {
            document->AddPage(new CQV_MivoPage(document));
            document->m_pCurrentPage = document->m_Pages.back();
        }
        return document;
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk when the method returns.
    void TouchOnDesktop(const char* pName) { std::ofstream(m_Desktop + "/" + pName) << "x"; }
    bool OnDesktop(const char* pName) const { return std::filesystem::exists(m_Desktop + "/" + pName); }

    std::string m_Desktop;
};

// The inner scope ends the workspace's life before the last two checks, which look at what its
// destructor left behind.
TEST_F(WorkspaceDialogTest, ConstructionPublishesTheWorkspaceAndDestructionEmptiesTheRegistries)
{
    {
        ScriptedWorkspace workspace;
        EXPECT_EQ(g_pMivoWorkspace, &workspace);
        EXPECT_EQ(workspace.GetMatControl(), workspace.GetMat());
        EXPECT_EQ(workspace.GetMat()->GetWorkspace(), &workspace);
        EXPECT_EQ(workspace.GetMatScrollView()->m_pWorkspace, &workspace);
        EXPECT_EQ(workspace.GetLibraryWindow()->m_pWorkspace, &workspace);
        // The menu bar is not built here, yet the font menu below must still fill.
        EXPECT_FALSE(workspace.BuildMenus());
        workspace.RebuildFontMenu();
        // One sample entry per font of the whole list, whatever the menu bar holds.
        CQV_MivoFontList* fonts = workspace.GetFontList();
        EXPECT_EQ(workspace.GetFontMenu()->GetCount(), fonts ? fonts->GetCount(CQV_MivoFontList::kListAll) : 0);
        if (fonts)
            EXPECT_EQ(workspace.GetFontMenu()->GetFirstId(), 7000);
        ASSERT_TRUE(workspace.AddImageImporters());
        CQV_MediaImporterManager* registry = Mivo_GetImporterRegistry(nullptr);
        ASSERT_NE(registry, nullptr);
        // The test writes no files at these paths, so the importer has to be found from the path
        // alone.
        EXPECT_NE(registry->FindImporter(CQV_Path("/x/a.jpeg"), false, 0), nullptr);
        EXPECT_NE(registry->FindImporter(CQV_Path("/x/a.tiff"), false, 0), nullptr);
        // Created so that the lookup after the scope proves a removal; without it the list could
        // be null simply because nobody had made one.
        Mivo_CreateStrokeList(nullptr);
    }
    EXPECT_EQ(Mivo_GetImporterRegistry(nullptr), nullptr);
    EXPECT_EQ(Mivo_FindStrokeList(nullptr), nullptr);
}

// Each row leaves its marker files on the desktop, runs the switches once, and checks the notices,
// the events, the log and which files are left. The two switches are independent: with both
// markers set, both effects and two notices are expected.
TEST_F(WorkspaceDialogTest, StartupSwitches)
{
    struct Case {
        const char* name;
        bool logMarker;
        bool resetMarker;
        bool optionDown;
        bool expectLog;
        std::vector<std::string> expectEvents;
        size_t expectNotices;
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, {}, 0},
        // Alt at start-up asks for the log without a marker, and nothing is deleted.
        {"option key", false, false, true, true, {}, 1},
        {"log marker", true, false, false, true, {}, 1},
        {"reset marker", false, true, false, false, {"reset", "signout"}, 1},
        {"both markers", true, true, false, true, {"reset", "signout"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bystander that must survive every row, showing that only the marker files are removed.
        TouchOnDesktop("Keep.txt");
        if (c.logMarker)
            TouchOnDesktop("DoMivoLog.txt");
        if (c.resetMarker)
            TouchOnDesktop("DoMivoReset.txt");
        // Set against the default, so that a reset shows. In the rows without a reset marker it
        // must still be false afterwards; in the other two it must have returned to true.
        Mivo_GetAppSettings().m_bShowToolbar = false;
        ScriptedWorkspace workspace;
        workspace.m_bOptionDown = c.optionDown;
        EXPECT_TRUE(workspace.ApplyStartupSwitches(nullptr));
        EXPECT_EQ(workspace.m_Notices.size(), c.expectNotices);
        EXPECT_EQ(workspace.m_Events, c.expectEvents);
        ASSERT_EQ(Mivo_GetStartupLog() != nullptr, c.expectLog);
        if (c.expectLog) {
            EXPECT_EQ(Mivo_GetStartupLog()->GetPath().GetPathString(), m_Desktop + "/MIVOLog.txt");
        }
        EXPECT_EQ(Mivo_GetAppSettings().m_bShowToolbar, c.resetMarker) << "reset to the default";
        // Holds in every row: a marker was either used up or, as with the option key, never there.
        EXPECT_FALSE(OnDesktop("DoMivoLog.txt"));
        EXPECT_FALSE(OnDesktop("DoMivoReset.txt"));
        EXPECT_TRUE(OnDesktop("Keep.txt"));
        if (c.resetMarker) {
            // Reset and sign-out both happen in these rows, yet the library is refreshed just
            // once.
            EXPECT_EQ(workspace.GetLibraryWindow()->m_nOnlineRefreshCount, 1);
        }
        // The log outlives the workspace. Left in place, the one from "log marker" would still be
        // found in "reset marker", which expects none.
        Mivo_ClearStartupLog();
    }
}

// With both markers present the log notice comes first and the reset notice second.
TEST_F(WorkspaceDialogTest, NoticesNameTheMarkers)
{
    TouchOnDesktop("DoMivoLog.txt");
    TouchOnDesktop("DoMivoReset.txt");
    ScriptedWorkspace workspace;
    workspace.ApplyStartupSwitches(nullptr);
    ASSERT_EQ(workspace.m_Notices.size(), 2u);
    EXPECT_EQ(workspace.m_Notices[0], "Init Log / A file called MIVOLog.txt will be created on your Desktop");
    EXPECT_EQ(workspace.m_Notices[1], "Load Defaults / Default settings will be loaded");
}

// The flags mark a place in the batch. In these rows 0x001 is set throughout, 0x100 only on the
// first item, 0x200 on those after it, and 0x400 on all but the last. Three items thus give 0x501,
// 0x601 and 0x201, while a single one is first and last at once and gives 0x101.
TEST_F(WorkspaceDialogTest, DroppedItemsAreAddedAsOneBatch)
{
    struct Case {
        const char* name;
        size_t count;
        std::vector<uint32_t> flags;
    };
    const Case cases[] = {
        {"one", 1, {0x101}},
        {"three", 3, {0x501, 0x601, 0x201}},
        {"four", 4, {0x501, 0x601, 0x601, 0x201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorkspace workspace;
        std::vector<std::unique_ptr<CQV_MivoFileEntryMivo>> owned;
        std::vector<CQV_MivoFileEntry*> items;
        for (size_t i = 0; i < c.count; ++i) {
            const std::string name = "design " + std::to_string(i);
            // Every design gets its own name and width, 96, 192, 288 and so on, so a swapped or
            // repeated item shows up in the checks below. The entries stay owned here; items only
            // borrows them.
            owned.push_back(mivora_test::WrittenDesignEntry(m_Home.path + "/" + name + ".mivo", name.c_str(),
                                                            96.0 * double(i + 1), 48));
            items.push_back(owned.back().get());
        }
        // The drop point comes from the mat's last mouse position: the insert call below passes 0,
        // 0, and the first design is still expected at the document point for view position 192,
        // 96.
        workspace.GetMat()->OnMouseMove(192, 96, 0);
        double dropX = 0, dropY = 0;
        workspace.GetMat()->ViewToDocument(&dropX, &dropY, 192, 96);
        EXPECT_TRUE(workspace.InsertDroppedItems(&items, 0, 0));
        EXPECT_EQ(workspace.m_AddFlags, c.flags);
        // Has to stop the test here, because the next checks read element 0.
        ASSERT_FALSE(workspace.m_AddPoints.empty());
        // Only the first lands at the drop point.
        EXPECT_DOUBLE_EQ(workspace.m_AddPoints[0].x, dropX);
        EXPECT_DOUBLE_EQ(workspace.m_AddPoints[0].y, dropY);
        // Each dropped design was read from its package; the entries keep theirs.
        ASSERT_EQ(workspace.m_Added.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_STREQ(workspace.m_Added[i]->m_Name.GetString(), ("design " + std::to_string(i)).c_str());
            EXPECT_NEAR(workspace.m_Added[i]->m_Bounds.Width(), 96.0 * double(i + 1), 1e-6);
            // The copy is also a matter of ownership: m_Added deletes its objects, so one shared
            // with the entry would be left dangling there.
            EXPECT_NE(workspace.m_Added[i].get(), owned[i]->GetPreviewImage(nullptr));
        }
    }
}

// A missing list is refused, while an empty one counts as handled. Neither adds anything to the
// page.
TEST_F(WorkspaceDialogTest, DropWithoutItemsDoesNothing)
{
    ScriptedWorkspace workspace;
    std::vector<CQV_MivoFileEntry*> none;
    EXPECT_FALSE(workspace.InsertDroppedItems(nullptr, 0, 0));
    EXPECT_TRUE(workspace.InsertDroppedItems(&none, 0, 0));
    EXPECT_TRUE(workspace.m_AddFlags.empty());
}

// Menu ids start at 6600 and the index is the id less 6600. With two cutters, 6600 and 6601 are
// valid: 6601 picks index 1, while 6599 and 6602 lie just outside and must be left to others.
TEST_F(WorkspaceDialogTest, SelectCutterHandlesOnlyItsOwnIds)
{
    // The list does not belong to the workspace and may remain from earlier, so it is reused if
    // present and emptied either way before the two cutters go in.
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    list->Clear(true);
    list->Add(new MenuCutter);
    list->Add(new MenuCutter);
    ScriptedWorkspace workspace;
    // Comes after the cutters are added, since the count taken here should match them.
    workspace.RebuildCutterMenu();
    EXPECT_EQ(workspace.m_nCutterMenuCount, 2);
    EXPECT_FALSE(workspace.SelectCutter(6599));
    EXPECT_TRUE(workspace.SelectCutter(6601));
    EXPECT_EQ(list->m_pCurrent, list->GetAt(1));
    // One past the last entry belongs to the other command handlers.
    EXPECT_FALSE(workspace.SelectCutter(6602));
    EXPECT_EQ(list->m_pCurrent, list->GetAt(1));
    // Takes the test's cutters out again, as the list lives on after the workspace.
    list->Clear(true);
}

// A status id of 0 means that the tool has no status text, as for tool 4. The text column is true
// for tools 2, 3, 4 and 29 only.
TEST_F(WorkspaceDialogTest, ToolRows)
{
    struct Case {
        int64_t tool;
        unsigned long statusId;
        int footer;
        int hints;
        bool text;
    };
    const Case cases[] = {
        {0, 1133, 1, 1, false}, {1, 1134, 2, 2, false}, {2, 1135, 3, 4, true}, {3, 1136, 0, 4, true},
        {4, 0, 27, 4, true},    {6, 1137, 4, 5, false}, {7, 1138, 0, 6, false}, {8, 1139, 6, 7, false},
        {9, 1140, 5, 3, false}, {20, 0, 25, 0, false},  {24, 0, 22, 0, false},  {29, 0, 26, 4, true},
        {30, 0, 23, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        const MIVO_TOOL_ROW* row = Mivo_FindToolRow(c.tool);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->nStatusTextId, c.statusId);
        EXPECT_EQ(row->nFooterSection, c.footer);
        EXPECT_EQ(row->nHintsPage, c.hints);
        EXPECT_EQ(row->bTextTool, c.text);
    }
    // The ids have gaps: 5 and 12 lie between ids that have rows and have none themselves, so a
    // row must be searched by its id and cannot be indexed.
    EXPECT_EQ(Mivo_FindToolRow(5), nullptr);
    EXPECT_EQ(Mivo_FindToolRow(12), nullptr);
    EXPECT_EQ(Mivo_FindToolRow(31), nullptr);
}

TEST_F(WorkspaceDialogTest, SetToolSwitchesTheMatAndTheStatusLine)
{
    ScriptedWorkspace workspace;
    workspace.SetTool(6, false);
    EXPECT_EQ(workspace.GetMat()->GetToolId(), 6);
    ASSERT_EQ(workspace.m_StatusLines.size(), 1u);
    // Compared with the string loaded for id 1137, the one in tool 6's row, so the test does not
    // depend on its wording.
    EXPECT_EQ(workspace.m_StatusLines[0], CQV_String(1137UL).GetString());
    // Tools without a status text leave the line alone.
    workspace.SetTool(21, false);
    // The mat switches all the same; only the status line is skipped, so the count below stays at
    // 1.
    EXPECT_EQ(workspace.GetMat()->GetToolId(), 21);
    EXPECT_EQ(workspace.m_StatusLines.size(), 1u);
}

TEST_F(WorkspaceDialogTest, OpenersRunNothingWithoutADialog)
{
    ScriptedWorkspace workspace;
    // The dialog is checked before the opener's row is put to use: null gives -1 at once.
    EXPECT_EQ(workspace.RunDialog(nullptr, MIVO_OPEN_MOVE_OBJECTS), -1);
    EXPECT_STREQ(Mivo_GetDialogOpener(MIVO_OPEN_BRIDGE).pController, "IDD_BRIDGE");
    EXPECT_EQ(Mivo_GetDialogOpener(MIVO_OPEN_STORE).nDialogNumber, 2172);
}

TEST_F(WorkspaceDialogTest, OpenersRunTheLogicsDialogModallyAndDeleteIt)
{
    ScriptedWorkspace workspace;
    // The workspace's own factory makes the dialog, the opener's row supplies the controller and
    // number, and the double's 7 comes back as the result.
    EXPECT_EQ(workspace.OpenLogicDialog(MIVO_OPEN_MOVE_OBJECTS), 7);
    EXPECT_EQ(RecordingMoveDialog::s_Controller, "CQVNS_MivoObjectMoveWindowController");
    EXPECT_EQ(RecordingMoveDialog::s_Number, 2117);
    EXPECT_TRUE(workspace.m_bDialogDeleted);
    workspace.m_bNoDialogs = true;
    EXPECT_EQ(workspace.OpenLogicDialog(MIVO_OPEN_MOVE_OBJECTS), -1);
    // The logic makes no options window: nothing to run.
    EXPECT_EQ(workspace.OpenLogicDialog(MIVO_OPEN_OPTIONS), -1);
}

// Hiding keeps the window: the same pointer must come back after the second and third toggle.
TEST_F(WorkspaceDialogTest, StoreWindowIsMadeOnceAndToggles)
{
    ScriptedWorkspace workspace;
    workspace.ToggleStoreWindow();
    CQV_MivoStoreDialog* store = workspace.GetStoreDialog();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsWindowVisible());
    // Without a base address nothing is loaded.
    EXPECT_EQ(store->m_Address.GetLength(), 0);
    workspace.ToggleStoreWindow();
    EXPECT_EQ(workspace.GetStoreDialog(), store);
    EXPECT_FALSE(store->IsWindowVisible());
    workspace.ToggleStoreWindow();
    EXPECT_EQ(workspace.GetStoreDialog(), store);
    EXPECT_TRUE(store->IsWindowVisible());
}

// The sign-in texts may travel only in the post body, and only if the user is signed in and the
// base address is https. The address itself is the same in every row apart from the base.
TEST_F(WorkspaceDialogTest, StoreSignInTextsNeverGoIntoTheAddress)
{
    struct Case {
        const char* name;
        const char* base;
        bool signedIn;
        bool expectPost;
    };
    const Case cases[] = {
        {"secure, signed in", "https://shop.example", true, true},
        {"secure, signed out", "https://shop.example", false, false},
        // Credentials in the address would land in logs and histories; plain http gets none.
        {"plain http", "http://shop.example", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mivo_SetOnlineBaseAddress(c.base);
        ScriptedWorkspace workspace;
        if (c.signedIn)
            workspace.m_Account.SetLogin("ann", "k3y", "t0ken");
        // The base address and the login both have to be in place by now, because opening the
        // window builds the address and the body.
        workspace.ToggleStoreWindow();
        CQV_MivoStoreDialog* store = workspace.GetStoreDialog();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(std::string(store->m_Address.GetString()), std::string(c.base) + "/store.php?v2=1");
        EXPECT_EQ(store->m_PostBody.GetLength() > 0, c.expectPost);
        EXPECT_EQ(std::string(store->m_Address.GetString()).find("t0ken"), std::string::npos);
    }
    // The base address outlives the workspace; left set, it would break the toggle test, which
    // expects nothing to be loaded.
    Mivo_SetOnlineBaseAddress("");
}

// An empty text that is selected gets deleted once the selection changes, and the properties then
// fall back from the text entry to the document entry.
TEST_F(WorkspaceDialogTest, EmptyTextsLeaveThePageAsOneUndoStep)
{
    ScriptedWorkspace workspace;
    CQV_MivoData* document = OpenDocument(workspace);
    ASSERT_NE(document, nullptr);
    CQV_MivoPage* page = workspace.GetCurrentPage();
    ASSERT_NE(page, nullptr);
    auto* empty = new CQV_MivoObjectGroupText();
    page->AddObject(empty, 0, nullptr);
    page->m_Selection.Add(empty, false, false);
    // Adding the object may itself have recorded actions, so only the difference from here on is
    // compared.
    const int64_t actionsBefore = document->m_UndoManager.GetActionCount();
    CQV_MivoPropSideBarUI& bar = workspace.m_SideBar;
    bar.OnCreate(0, 0, 0);
    bar.GetList(0)->SplitAt(bar.GetEntry(kMivoPropEntryLayers));
    bar.ShowTextSection(true);
    CQV_MivoPropSideBarUI_EntryGroup* objects = bar.GetEntry(kMivoPropEntryText)->m_pGroup;
    // A precondition: unless the text entry is current now, the later switch to the document entry
    // would prove nothing.
    ASSERT_EQ(objects->m_pCurrent, bar.GetEntry(kMivoPropEntryText));
    workspace.OnSelectionChanged(&page->m_Selection, false);
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    EXPECT_TRUE(page->m_pRoot->m_Children.empty());
    // Clearing the selection and removing the object together count as one action, so a single
    // undo covers both.
    EXPECT_EQ(document->m_UndoManager.GetActionCount(), actionsBefore + 1);
    EXPECT_EQ(objects->m_pCurrent, bar.GetEntry(kMivoPropEntryDocument));
    // Nothing left to remove: no further undo step.
    workspace.OnSelectionChanged(&page->m_Selection, false);
    EXPECT_EQ(document->m_UndoManager.GetActionCount(), actionsBefore + 1);
}

TEST_F(WorkspaceDialogTest, TextToolsOpenTheirFooterSectionAndTheTextTab)
{
    ScriptedWorkspace workspace;
    CQV_MivoPropSideBarUI& bar = workspace.m_SideBar;
    bar.OnCreate(0, 0, 0);
    bar.GetList(0)->SplitAt(bar.GetEntry(kMivoPropEntryLayers));
    // Expected from the tool table: the row for tool 2 has footer section 3, hints page 4 and the
    // text mark, which is what brings the text entry forward.
    workspace.SetTool(2, false);
    EXPECT_EQ(workspace.m_Footer.m_nSectionCode, 3);
    EXPECT_EQ(workspace.GetHintsPage(), 4);
    EXPECT_EQ(bar.GetEntry(kMivoPropEntryText)->m_pGroup->m_pCurrent, bar.GetEntry(kMivoPropEntryText));
    workspace.SetTool(22, false);
    EXPECT_EQ(workspace.m_Footer.m_nSectionCode, 18);
    EXPECT_EQ(workspace.GetMat()->GetToolId(), 22);
}

TEST_F(WorkspaceDialogTest, OptionsTakeTheDocumentUnitsAndExtrudeNeedsAPage)
{
    ScriptedWorkspace workspace;
    // Called before any document is open: the factory must not be asked at all, so the recorded
    // page stays null.
    workspace.ShowExtrudeDialog();
    EXPECT_EQ(workspace.m_pExtrudePage, nullptr) << "no page, no extrude window";
    CQV_MivoData* document = OpenDocument(workspace);
    ASSERT_NE(document, nullptr);
    workspace.ShowExtrudeDialog();
    EXPECT_EQ(workspace.m_pExtrudePage, document->GetCurrentPage());

    // The document's units and the stored ones are made to differ, so the 2 found afterwards can
    // only have come from the document.
    document->SetUnits(2);
    Mivo_GetAppSettings().m_nLastMatUnits = 0;
    bool deleted = false;
    // The opener deletes the dialog it is given, hence the bare new. The move double serves here
    // because only the run is recorded, not the kind of window.
    EXPECT_EQ(workspace.RunOptionsDialog(new RecordingMoveDialog(&workspace, &deleted)), 7);
    EXPECT_EQ(Mivo_GetAppSettings().m_nLastMatUnits, 2);
    EXPECT_EQ(RecordingMoveDialog::s_Controller, "CQVNS_MivoOptionsWindowController");
    EXPECT_EQ(RecordingMoveDialog::s_Number, 2109);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(workspace.RunOptionsDialog(nullptr), -1);
}

// The stored mat is applied only at start-up and only if remembering is on. The stored width 1500
// becomes 15000 in the document, ten times as much, and the stored orientation true becomes 0. A
// -1 in the table means that the document's earlier value must remain.
TEST_F(WorkspaceDialogTest, StartupSettingsRestoreTheLastMat)
{
    struct Case {
        const char* name;
        bool fromStartup;
        bool remember;
        int64_t expectWidth;
        int32_t expectOrientation;
    };
    const Case cases[] = {
        {"start-up, remembered", true, true, 15000, 0},
        {"start-up, not remembered", true, false, -1, -1},
        {"later", false, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorkspace workspace;
        CQV_MivoData* document = OpenDocument(workspace);
        ASSERT_NE(document, nullptr);
        const int64_t widthBefore = document->m_MatWidth;
        const int32_t orientationBefore = document->m_Orientation;
        CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        settings.m_bRememberLastMatSize = c.remember;
        settings.m_nLastMatXu = 1500;
        settings.m_nLastMatYu = 1200;
        settings.m_bLastMatOrientation = true;
        settings.m_bShowToolbar = true;
        EXPECT_TRUE(workspace.ApplySettings(c.fromStartup));
        EXPECT_EQ(document->m_MatWidth, c.expectWidth < 0 ? widthBefore : c.expectWidth);
        EXPECT_EQ(document->m_Orientation, c.expectOrientation < 0 ? orientationBefore : c.expectOrientation);
        // The toolbar setting is applied in all three rows, whether or not the mat is restored.
        EXPECT_TRUE(workspace.GetMat()->IsToolbarShown());
    }
}

// Every option is flipped from its present value, so the test works whatever the defaults are, and
// an option that fails to reach the mat keeps its old value and is caught.
TEST_F(WorkspaceDialogTest, StoredSnapOptionsReachTheMat)
{
    ScriptedWorkspace workspace;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const bool objects = settings.m_bSnapObj, centers = settings.m_bSnapObjc, inside = settings.m_bSnapObjl;
    const bool grid = settings.m_bSnapGrid, guides = settings.m_bSnapGuide;
    settings.m_bSnapObj = !objects;
    settings.m_bSnapObjc = !centers;
    settings.m_bSnapObjl = !inside;
    settings.m_bSnapGrid = !grid;
    settings.m_bSnapGuide = !guides;
    EXPECT_TRUE(workspace.ApplySettings(false));
    const QV_SNAP_OPTIONS& snap = workspace.GetMat()->GetSnapContext().m_Options;
    EXPECT_EQ(snap.bObjects, !objects);
    EXPECT_EQ(snap.bCenters, !centers);
    EXPECT_EQ(snap.bInside, !inside);
    EXPECT_EQ(snap.bGrid, !grid);
    EXPECT_EQ(snap.bGuides, !guides);
    settings.m_bSnapObj = objects;
    settings.m_bSnapObjc = centers;
    settings.m_bSnapObjl = inside;
    settings.m_bSnapGrid = grid;
    settings.m_bSnapGuide = guides;
}

// The bar's top is the larger of two values: the side bar's bottom less 300, and its top plus 50.
// For 100 to 900 that is 600 against 150, so 600; for 100 to 300 it is 0 against 150, so 150.
TEST_F(WorkspaceDialogTest, ResizePlacesThePropertiesSplitBar)
{
    struct Case {
        const char* name;
        long sideTop, sideBottom;
        long expectTop;
    };
    const Case cases[] = {
        {"tall side bar: 300 above its bottom", 100, 900, 600},
        {"short side bar: 50 below its top", 100, 300, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorkspace workspace;
        workspace.m_SideBar.SetFrame(CQV_Rect<long>(800, c.sideTop, 1000, c.sideBottom));
        workspace.m_SplitBar.SetFrame(CQV_Rect<long>(600, 0, 800, 8));
        EXPECT_EQ(workspace.OnSize(1000, 1000), 0);
        const CQV_Rect<long> split = workspace.m_SplitBar.GetFrame();
        EXPECT_EQ(split.top, c.expectTop);
        EXPECT_EQ(split.bottom - split.top, 8) << "the height follows";
    }
    // A window of no size changes nothing.
    ScriptedWorkspace workspace;
    workspace.m_SplitBar.SetFrame(CQV_Rect<long>(600, 5, 800, 13));
    // One zero dimension is enough to count as no size, even with a height of 700.
    workspace.OnSize(0, 700);
    EXPECT_EQ(workspace.m_SplitBar.GetFrame().top, 5);
}

// A row either hands in its dialog, recorded in the local run, or lets the workspace's factory
// make one, recorded in m_MadeRun. Autotrace expects 0 although the double answers 5, so its modal
// result is not passed on.
TEST_F(WorkspaceDialogTest, WindowOpenersRunTheirControllerAndDeleteTheDialog)
{
    struct Case {
        const char* name;
        const char* controller;
        int64_t number;
        int64_t answer;
        std::function<int64_t(ScriptedWorkspace&, OpenerRun&)> open;
    };
    const Case cases[] = {
        {"tiling", "CQVNS_MivoTilingWindowController", 2960, 5,
         [](ScriptedWorkspace& w, OpenerRun& run) {
             return w.RunTilingDialog(new RecordingDialog<CQV_Dialog>(&run));
         }},
        {"bridge", "IDD_BRIDGE", 2963, 5,
         [](ScriptedWorkspace& w, OpenerRun& run) {
             return w.RunBridgeDialog(new RecordingDialog<CQV_Dialog>(&run));
         }},
        {"publish login", "CQVNS_MivoPublishLoginWindowController", 2174, 5,
         [](ScriptedWorkspace& w, OpenerRun& run) {
             return w.RunPublishLogin(new RecordingDialog<CQV_MivoPublishLoginDialog>(&run, &w));
         }},
        {"autotrace", "CQVNS_MivoAutotraceWindowController", 2964, 0,
         [](ScriptedWorkspace& w, OpenerRun&) { return w.ShowAutotraceDialog(); }},
        {"Wi-Fi manager", "CQVNS_MivoWifiManagerWindowController", 2955, -1,
         [](ScriptedWorkspace& w, OpenerRun&) {
             // The result of this opener is not looked at; the -1 merely fills the table's answer
             // column.
             w.ShowWifiManager();
             return int64_t(-1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorkspace workspace;
        OpenerRun given;
        EXPECT_EQ(c.open(workspace, given), c.answer);
        // The dialog was either handed in or made by the workspace's factory.
        const OpenerRun& run = given.controller.empty() ? workspace.m_MadeRun : given;
        EXPECT_EQ(run.controller, c.controller);
        EXPECT_EQ(run.number, c.number);
        EXPECT_TRUE(run.deleted);
    }
}

// Autotrace returns 0 here as it does after a real run, so its result says nothing about whether a
// window was shown. The empty record checked last does.
TEST_F(WorkspaceDialogTest, WindowOpenersDoNothingWithoutADialog)
{
    ScriptedWorkspace workspace;
    workspace.m_bNoDialogs = true;
    EXPECT_EQ(workspace.RunTilingDialog(nullptr), -1);
    EXPECT_EQ(workspace.RunBridgeDialog(nullptr), -1);
    EXPECT_EQ(workspace.RunPublishLogin(nullptr), -1);
    EXPECT_EQ(workspace.ShowAutotraceDialog(), 0);
    workspace.ShowWifiManager();
    EXPECT_TRUE(workspace.m_MadeRun.controller.empty());
}

TEST_F(WorkspaceDialogTest, PointerEventsReachTheMat)
{
    ScriptedWorkspace workspace;
    long x = 0, y = 0;
    workspace.OnPointerMoved(40, 30, 0);
    workspace.GetMat()->GetLastMousePoint(&x, &y);
    EXPECT_EQ(CQV_Point<long>(x, y), CQV_Point<long>(40, 30));
    // The release comes at a different place from the move, so the mat must take its position too
    // and not keep 40, 30.
    workspace.OnPointerReleased(12, 9, 0);
    workspace.GetMat()->GetLastMousePoint(&x, &y);
    EXPECT_EQ(CQV_Point<long>(x, y), CQV_Point<long>(12, 9));
    // Letting go of the modifier keys ends the temporary tool they brought.
    workspace.SetTool(6, false);
    // The hand tool lies over tool 6 for the time being; the modifier state 0 passed below means
    // that no key is held any more.
    workspace.GetMat()->PushHandTool();
    ASSERT_TRUE(workspace.GetMat()->HasTemporaryTool());
    workspace.OnModifierKeys(0);
    EXPECT_FALSE(workspace.GetMat()->HasTemporaryTool());
}

// The saved message came back empty: the label's text was never read.
TEST_F(WorkspaceDialogTest, RestoringTheStatusMessageShowsTheSavedOneAgain)
{
    ScriptedWorkspace workspace;
    workspace.m_pStatusBar = new CQV_MivoStatusBarUI(&workspace);
    workspace.SetStatusFormat("%d objects", 3);
    EXPECT_EQ(std::string(workspace.m_pStatusBar->GetStatusText(1).GetString()), "3 objects");
    // Must come before the next status text, since it keeps whatever the label shows at this
    // moment.
    workspace.SaveStatusMessage();
    workspace.SetStatusFormat("cutting");
    EXPECT_EQ(std::string(workspace.m_pStatusBar->GetStatusText(1).GetString()), "cutting");
    workspace.RestoreStatusMessage();
    EXPECT_EQ(std::string(workspace.m_pStatusBar->GetStatusText(1).GetString()), "3 objects");
}

TEST_F(WorkspaceDialogTest, ResizeCoversTheWindowWithTheWelcomeWindow)
{
    ScriptedWorkspace workspace;
    workspace.m_SideBar.SetFrame(CQV_Rect<long>(800, 100, 1000, 900));
    EXPECT_EQ(workspace.OnSize(1024, 768), 0) << "no welcome window: nothing to resize";
    // Declared after the workspace and so destroyed before it. That is why m_pWelcome is set back
    // to null at the end: the workspace must not be left pointing at a dead object while it is
    // torn down.
    CQV_MivoWelcomeUI welcome(&workspace);
    welcome.SetFrame(CQV_Rect<long>(10, 10, 20, 20));
    workspace.m_pWelcome = &welcome;
    workspace.OnSize(1280, 800);
    EXPECT_EQ(welcome.GetFrame(), CQV_Rect<long>(0, 0, 1280, 800));
    // Only the welcome window takes the full size; the side bar keeps its frame.
    EXPECT_EQ(workspace.m_SideBar.GetFrame(), CQV_Rect<long>(800, 100, 1000, 900));
    workspace.OnSize(0, 800);
    EXPECT_EQ(welcome.GetFrame(), CQV_Rect<long>(0, 0, 1280, 800));
    workspace.m_pWelcome = nullptr;
}

// The argument is a change relative to the present frame and moves only the left edge: 900 less 40
// gives 860 with the right edge still at 1100, so the width grows from 200 to 240. The opposite
// amount brings the first frame back.
TEST_F(WorkspaceDialogTest, PanelsMoveLeftAndThePropertiesViewGrows)
{
    ScriptedWorkspace workspace;
    workspace.m_PropertiesParent.SetFrame(CQV_Rect<long>(900, 60, 1100, 700));
    workspace.LayoutPanels(40);
    EXPECT_EQ(workspace.m_PropertiesParent.GetFrame(), CQV_Rect<long>(860, 60, 1100, 700));
    workspace.LayoutPanels(-40);
    EXPECT_EQ(workspace.m_PropertiesParent.GetFrame(), CQV_Rect<long>(900, 60, 1100, 700));
}

} // namespace
