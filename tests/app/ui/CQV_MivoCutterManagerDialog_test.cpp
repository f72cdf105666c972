/*
 * Drives the cutter manager, choose-cutter and message windows through their own modal runs and
 * checks what they leave in the user's cutter list, the stored preferences and the workspace's
 * cutter menu. A test builds a dialog on its stack and hands CutMgrRun a script; the script runs
 * inside the dialog's event loop and has to end the dialog before DoModal can return. The
 * catalogue and user lists outlive a single test, so the list fixture swaps in its own cutters and
 * puts the former contents back. Files and menu items are checked after the run, once the window
 * has closed.
 */
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/CQV_MivoChooseCutterDialog.h"
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"
#include "app/ui/cutter/CQV_MivoTestConnectionDialog.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_Menu.h"

namespace {

// Widened to int64_t because DoModal returns its code in that type and EXPECT_EQ compares the two
// directly.
constexpr int64_t kCutMgrOk = int64_t(QV_FourCC("ok  "));

// A test-only make with its own model list; each model has its settings so that
// the stored model name is the model's key.
class CutMgrTestCutter : public CQV_MivoCutter {
public:
    // Both lists are filled in one loop, so position i in m_ModelNames and position i in m_Models
    // are the same model. GetSettings relies on that pairing.
    CutMgrTestCutter(const char* brand, std::vector<std::string> models)
    {
        m_Brand.SetString(brand);
        // The key differs from the brand on purpose: a test that finds "test_Zeta" in the
        // preferences knows that the key was stored and not the shown name.
        m_Key.SetString((std::string("test_") + brand).c_str());
        for (const std::string& model : models) {
            QV_StringPtrListAddCString(&m_ModelNames, model.c_str());
            m_Models.push_back(std::make_unique<CQV_MivoCutterSettings>(this, model.c_str()));
        }
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    // An index outside the model list gives null instead of reading past the vector. Beta has one
    // model, so only index 0 gives settings there.
    CQV_MivoCutterSettings* GetSettings() override
    {
        return m_ModelIndex >= 0 && size_t(m_ModelIndex) < m_Models.size() ? m_Models[size_t(m_ModelIndex)].get()
                                                                           : nullptr;
    }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    std::vector<std::unique_ptr<CQV_MivoCutterSettings>> m_Models;
};

// The window's own modal run with a script that starts once the run is under way.
int64_t CutMgrRun(CQV_Dialog& dialog, const char* controller, int64_t number, std::function<void()> script)
{
    // The script is queued before DoModal blocks, and the zero timer fires once the dialog's event
    // loop is turning. The lambda holds its own copy of the function, while locals that a script
    // captured by reference stay valid because the caller is still waiting in DoModal.
    QTimer::singleShot(0, [script] { script(); });
    return dialog.DoModal(QV_GetAppInstance(), controller, nullptr, number, nullptr);
}

std::string CutMgrShotPath(const char* name)
{
    // On Linux this link names the running test binary, so the pictures land beside it whatever
    // the working directory is.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Works only from inside a script, while a modal window is active.
void CutMgrShoot(const char* name)
{
    QWidget* window = QApplication::activeModalWidget();
    // ASSERT leaves only this helper. The calling script carries on and still reaches the command
    // that closes its window.
    ASSERT_NE(window, nullptr) << name;
    EXPECT_TRUE(window->grab().save(QString::fromStdString(CutMgrShotPath(name)))) << name;
}

// Puts three known cutters into the catalogue and empties the user list for each test. The cutters
// are members of the fixture, so no list may own them or still hold them once the fixture is gone.
class CutterManagerTest : public mivora_test::ConfigHomeTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because m_Folder, used for the paths below, is inherited.
        mivora_test::ConfigHomeTest::SetUp();
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        std::filesystem::create_directories(m_Folder + "/config");
        Mivo_SetCutterPrefsFolder(CQV_Path((m_Folder + "/cutters").c_str()));
        // A list may already exist from an earlier test in the same process, so it is looked up
        // first and created only when absent.
        m_pCatalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
        if (!m_pCatalogue)
            m_pCatalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
        m_pUser = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pUser)
            m_pUser = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(m_pCatalogue, nullptr);
        ASSERT_NE(m_pUser, nullptr);
        // The contents and the current cutter are saved before Clear, since they are two separate
        // fields and TearDown has to put back both.
        m_SavedCatalogue = m_pCatalogue->m_Cutters;
        m_pSavedCatalogueCurrent = m_pCatalogue->m_pCurrent;
        m_SavedUser = m_pUser->m_Cutters;
        m_pSavedUserCurrent = m_pUser->m_pCurrent;
        // The flag has to leave the cutters alive: TearDown relists the saved pointers, and the
        // fixture's own cutters are not heap objects.
        m_pCatalogue->Clear(false);
        m_pUser->Clear(false);
        // Catalogue order is not name order, and the case differs.
        m_pCatalogue->m_Cutters = {&m_Zeta, &m_alpha, &m_Beta};
    }
    void TearDown() override
    {
        // The lists must let go of m_Zeta, m_alpha and m_Beta here, because these members are
        // destroyed soon after TearDown while the lists live on.
        m_pUser->Clear(false);
        m_pCatalogue->Clear(false);
        m_pCatalogue->m_Cutters = m_SavedCatalogue;
        m_pCatalogue->m_pCurrent = m_pSavedCatalogueCurrent;
        m_pUser->m_Cutters = m_SavedUser;
        m_pUser->m_pCurrent = m_pSavedUserCurrent;
        Mivo_SetCutterPrefsFolder(CQV_Path(""));
        mivora_test::ConfigHomeTest::TearDown();
    }

    // Picks a brand (catalogue position + 1) and a model and presses Add.
    static void AddCutter(CQV_MivoCutterManagerDialog& dialog, int64_t brandItem, int64_t model)
    {
        // Item 0 is the prompt, so item 1 is the catalogue's first cutter. AddCutter(dialog, 1, 1)
        // therefore means Zeta with its second model, Z2; the model list has no prompt and counts
        // from 0.
        dialog.m_comboCompany.SetCurSel(brandItem);
        // The brand command has to come between the two selections. It fills the model list for
        // the chosen brand, and before it there is no model to select.
        dialog.OnCommand(QV_FourCC("mCmp"), nullptr);
        dialog.m_comboModel.SetCurSel(model);
        dialog.OnCommand(QV_FourCC("bAdd"), nullptr);
    }
    // Reads column 0 of the visible list and not m_pUser, so a window that changed the data
    // without refreshing its rows would fail.
    std::vector<std::string> ListedNames(CQV_MivoCutterManagerDialog& dialog)
    {
        std::vector<std::string> names;
        for (int64_t row = 0; row < dialog.m_lvCutters.GetRowCount(); ++row) {
            CQV_String text;
            dialog.m_lvCutters.GetItemText(row, 0, &text);
            names.push_back(text.GetString());
        }
        return names;
    }
    // The preferences file as written, read as its lines "kind<TAB>key<TAB>value".
    std::map<std::string, std::string> StoredPrefs()
    {
        // A file that doesn't exist gives an empty map, as the first getline fails. When a key
        // occurs twice, the later line wins.
        std::map<std::string, std::string> values;
        std::ifstream in(m_Folder + "/config/com.orvane.pexa3.conf");
        std::string line;
        while (std::getline(in, line)) {
            const size_t a = line.find('\t');
            // Without a first tab, b becomes npos as well, so the one check of b skips every line
            // with fewer than two tabs. For "x<TAB>total_cutters<TAB>2", a is 1 and b is 15, which
            // gives the 13 characters of the key and then "2".
            const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b != std::string::npos)
                values[line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
        }
        return values;
    }
    // The workspace's cutter submenu on a native menu of its own.
    void GiveCutterMenu(mivora_test::TestWorkspace& workspace)
    {
        // Held by the fixture because the workspace is a local of the test body and so is gone
        // before this menu is.
        m_pNativeMenu = std::make_unique<QMenu>();
        workspace.GetCutterListMenu()->AttachNativeMenu(m_pNativeMenu.get());
    }
    // Every cutter item of the menu names its cutter and picks it.
    void ExpectMenuMatchesList(mivora_test::TestWorkspace& workspace)
    {
        // A wrong count stops the helper here, before the loop asks the menu for items it may not
        // have.
        ASSERT_EQ(workspace.m_nCutterMenuCount, m_pUser->GetCount());
        // The item for list position i has the id 6600 + i, so text and choice are both compared
        // with the list's present order. With alpha, Beta and Zeta listed, 6602 has to pick Zeta.
        for (int64_t i = 0; i < m_pUser->GetCount(); ++i) {
            CQV_String text;
            EXPECT_TRUE(workspace.GetCutterListMenu()->GetItemText(&text, uint64_t(6600 + i), false)) << i;
            EXPECT_EQ(std::string(text.GetString()), std::string(m_pUser->GetAt(i)->m_Brand.GetString())) << i;
            // Picking an item changes the current cutter, and the last one stays current when the
            // loop ends. Callers therefore read the stored preferences before they call this
            // helper.
            EXPECT_TRUE(workspace.SelectCutter(6600 + i)) << i;
            EXPECT_EQ(m_pUser->m_pCurrent, m_pUser->GetAt(i)) << i;
        }
        // The id just past the last item has to be refused, also when the list is empty and that
        // id is 6600.
        EXPECT_FALSE(workspace.SelectCutter(6600 + m_pUser->GetCount()));
    }

    CutMgrTestCutter m_Zeta{"Zeta", {"Z1", "Z2"}};
    // The lower-case name is what tests the sorting: compared byte by byte, "alpha" would come
    // after "Zeta". Its three models also make index 2 a valid choice.
    CutMgrTestCutter m_alpha{"alpha", {"A-small", "A-large", "A-wide"}};
    CutMgrTestCutter m_Beta{"Beta", {"B1"}};
    CQV_MivoCutterList* m_pCatalogue = nullptr;
    CQV_MivoCutterList* m_pUser = nullptr;
    // Plain pointers kept for TearDown; the fixture doesn't own what they point to.
    std::vector<CQV_MivoCutter*> m_SavedCatalogue, m_SavedUser;
    CQV_MivoCutter* m_pSavedCatalogueCurrent = nullptr;
    CQV_MivoCutter* m_pSavedUserCurrent = nullptr;
    std::unique_ptr<QMenu> m_pNativeMenu;
};

TEST_F(CutterManagerTest, OpensWithThePromptAndTheCatalogue)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    const int64_t code = CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        CQV_String prompt;
        dialog.m_comboCompany.GetCurSel(&prompt);
        EXPECT_EQ(std::string(prompt.GetString()), "Choose a brand");
        // Four items are the prompt and the three catalogue cutters that SetUp listed.
        EXPECT_EQ(dialog.m_comboCompany.GetCount(), 4);
        EXPECT_FALSE(dialog.m_buttonAdd.IsEnabled());
        EXPECT_FALSE(dialog.m_buttonRemoveAll.IsEnabled());
        // No brand is chosen yet, so there is nothing to offer as a model.
        EXPECT_EQ(dialog.m_comboModel.GetCount(), 0);
        // The header text is read from the Qt view itself, found by its object name, because it is
        // the native widget that has to show it.
        auto* view = QApplication::activeModalWidget()->findChild<QTreeView*>("lvCt");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Cutter");
        // Two cutters are added before the picture is taken so that it shows filled rows.
        AddCutter(dialog, 1, 1);
        AddCutter(dialog, 2, 1);
        CutMgrShoot("cutter_manager_offscreen.png");
        // Ends the modal run. Until a script sends an ending command, CutMgrRun doesn't return.
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
    EXPECT_EQ(code, kCutMgrOk);
}

TEST_F(CutterManagerTest, AddingSortsWithoutRegardToCaseAndMakesCurrent)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        AddCutter(dialog, 1, 1);  // Zeta, Z2
        AddCutter(dialog, 3, 0);  // Beta
        AddCutter(dialog, 2, 2);  // alpha, A-wide
        // The cutters were added as Zeta, Beta, alpha, so neither the order of adding nor a
        // comparison by bytes (Beta, Zeta, alpha) would give this result.
        EXPECT_EQ(ListedNames(dialog), (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
        EXPECT_EQ(m_pUser->m_pCurrent, &m_alpha);
        EXPECT_EQ(m_alpha.GetModelIndex(), 2);
        EXPECT_EQ(m_Zeta.GetModelIndex(), 1);
        // A current cutter isn't enough for Remove; it needs a selected row. Remove All needs only
        // a list that isn't empty.
        EXPECT_FALSE(dialog.m_buttonRemove.IsEnabled());
        EXPECT_TRUE(dialog.m_buttonRemoveAll.IsEnabled());
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
}

TEST_F(CutterManagerTest, ReAddingChangesTheModelWithoutASecondRow)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        AddCutter(dialog, 1, 0);  // Zeta, Z1
        AddCutter(dialog, 3, 0);  // Beta, now current
        AddCutter(dialog, 1, 1);  // Zeta again, Z2
        // Three presses of Add leave two rows, since Zeta was already listed and only its model
        // changed.
        EXPECT_EQ(ListedNames(dialog), (std::vector<std::string>{"Beta", "Zeta"}));
        EXPECT_EQ(m_Zeta.GetModelIndex(), 1);
        // Zeta is the second row and was not current before its second Add, which shows that the
        // current cutter follows the last Add and not the top row.
        EXPECT_EQ(m_pUser->m_pCurrent, &m_Zeta);
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
}

TEST_F(CutterManagerTest, PromptOrOutOfRangeBrandAddsNothing)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        // The prompt stands for no catalogue position, so the brand command leaves the model list
        // empty and the Add that follows finds nothing to add.
        AddCutter(dialog, 0, 0);
        EXPECT_FALSE(dialog.m_buttonAdd.IsEnabled());
        EXPECT_EQ(dialog.m_comboModel.GetCount(), 0);
        // OnCommand goes straight to the handler and past the disabled button, so the handler has
        // to refuse by itself.
        dialog.OnCommand(QV_FourCC("bAdd"), nullptr);
        EXPECT_EQ(m_pUser->GetCount(), 0);
        // The flag matters beyond this window: closing without changes must not write the
        // preferences.
        EXPECT_FALSE(dialog.m_bChanged);
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
}

TEST_F(CutterManagerTest, RemovingTheCurrentAndTheLastCutter)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        AddCutter(dialog, 1, 0);  // Zeta
        AddCutter(dialog, 3, 0);  // Beta, current
        // No row selected: nothing happens.
        dialog.OnCommand(QV_FourCC("bRem"), nullptr);
        EXPECT_EQ(m_pUser->GetCount(), 2);
        // Row 0 is Beta although it was added second, because the rows are sorted by name.
        dialog.m_lvCutters.SelectRow(0, true);  // Beta
        EXPECT_TRUE(dialog.m_buttonRemove.IsEnabled());
        dialog.OnCommand(QV_FourCC("bRem"), nullptr);
        EXPECT_EQ(ListedNames(dialog), std::vector<std::string>{"Zeta"});
        EXPECT_EQ(m_pUser->m_pCurrent, &m_Zeta) << "the first remaining cutter becomes current";
        EXPECT_FALSE(dialog.m_buttonRemove.IsEnabled()) << "a refresh clears the selection's button";
        // The refresh after the first removal dropped the selection, so the remaining row has to
        // be selected again before Remove can act.
        dialog.m_lvCutters.SelectRow(0, true);
        dialog.OnCommand(QV_FourCC("bRem"), nullptr);
        EXPECT_EQ(m_pUser->GetCount(), 0);
        // With nothing left to take over, the current cutter becomes null and doesn't keep
        // pointing at Zeta.
        EXPECT_EQ(m_pUser->m_pCurrent, nullptr);
        EXPECT_FALSE(dialog.m_buttonRemoveAll.IsEnabled());
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
    // The catalogue's objects are only unlisted, never deleted.
    EXPECT_EQ(m_pCatalogue->GetCount(), 3);
}

TEST_F(CutterManagerTest, RemoveAllDisablesItself)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        AddCutter(dialog, 1, 0);
        AddCutter(dialog, 2, 0);
        EXPECT_TRUE(dialog.m_buttonRemoveAll.IsEnabled());
        // No row is selected here; unlike Remove, this command doesn't depend on a selection.
        dialog.OnCommand(QV_FourCC("bRma"), nullptr);
        EXPECT_EQ(m_pUser->GetCount(), 0);
        EXPECT_EQ(m_pUser->m_pCurrent, nullptr);
        EXPECT_FALSE(dialog.m_buttonRemoveAll.IsEnabled());
        EXPECT_TRUE(ListedNames(dialog).empty());
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
}

// Done after changes stores the list and the menu's items pick the listed cutters.
TEST_F(CutterManagerTest, DoneSavesTheListAndRebuildsTheMenu)
{
    mivora_test::TestWorkspace workspace;
    // The native menu has to be attached before the window runs, because Done rebuilds the menu
    // during that run.
    GiveCutterMenu(workspace);
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        AddCutter(dialog, 1, 1);  // Zeta, Z2
        AddCutter(dialog, 2, 2);  // alpha, A-wide, current
        dialog.OnCommand(QV_FourCC("ok  "), nullptr);
    });
    const std::map<std::string, std::string> stored = StoredPrefs();
    // Numbers follow the sorted list, so alpha is cutter0 although Zeta was added first. Cutters
    // are stored by key and models by name: Zeta's model index 1 appears as "Z2".
    const std::map<std::string, std::string> expected = {
        {"total_cutters", "2"},         {"cutter0_company", "test_alpha"}, {"cutter0_model", "A-wide"},
        {"cutter1_company", "test_Zeta"}, {"cutter1_model", "Z2"},         {"cutter_current", "test_alpha"},
    };
    // Only these keys are compared, so the file may hold other settings without failing the test.
    for (const auto& [key, value] : expected) {
        const auto it = stored.find(key);
        ASSERT_NE(it, stored.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    ExpectMenuMatchesList(workspace);
}

// Closing the window by its title bar after changes once left the list unsaved and
// the menu's items pointing at cutters by stale positions.
TEST_F(CutterManagerTest, ClosingTheWindowAfterChangesDoesWhatDoneDoes)
{
    mivora_test::TestWorkspace workspace;
    GiveCutterMenu(workspace);
    // A menu built before the window opens: one item for one cutter.
    m_pUser->Add(&m_Zeta);
    m_pUser->SetCurrent(&m_Zeta);
    // Leaves the menu with one item, 6600 for Zeta. After the two adds below, Zeta belongs to
    // 6602, so a menu that wasn't rebuilt would be caught by both its count and its texts.
    workspace.RebuildCutterMenu();
    ASSERT_EQ(workspace.m_nCutterMenuCount, 1);
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        AddCutter(dialog, 3, 0);  // Beta goes before Zeta
        AddCutter(dialog, 2, 1);  // alpha before both
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        // Closes the Qt window itself, with no Done command sent, so saving has to hang on the
        // closing and not only on the button.
        window->close();
    });
    const std::map<std::string, std::string> stored = StoredPrefs();
    // Looking for the key first keeps at() from throwing when the list wasn't saved; the test then
    // fails on an empty string compared with "3".
    EXPECT_EQ(stored.count("total_cutters") ? stored.at("total_cutters") : "", "3");
    EXPECT_EQ(stored.count("cutter2_company") ? stored.at("cutter2_company") : "", "test_Zeta");
    EXPECT_EQ(stored.count("cutter_current") ? stored.at("cutter_current") : "", "test_alpha");
    ExpectMenuMatchesList(workspace);
}

TEST_F(CutterManagerTest, ClosingWithoutChangesWritesNothing)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoCutterManagerDialog dialog(&workspace);
    CutMgrRun(dialog, CQV_MivoCutterManagerDialog::kController, 2941, [&] {
        QApplication::activeModalWidget()->close();
    });
    // The check is that no file exists at all, which is stricter than comparing contents.
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/config/com.orvane.pexa3.conf"));
}

// Needs only the Qt application and the string bundle; these windows are opened without a cutter
// list.
class CutterMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
    }
};

TEST_F(CutterMessageTest, NotFoundShowsTheTextOfItsReason)
{
    // Pairs a controller name, which picks the window's layout, with the reason given to the
    // constructor and the id of the text that reason must show.
    struct Case {
        const char* controller;
        int64_t reason;
        unsigned long textId;
        const char* shot;
    };
    const Case cases[] = {
        {CQV_MivoCutterNotFoundDialog::kController, 58, 3077, "cutter_not_found_network_offscreen.png"},
        {CQV_MivoCutterNotFoundDialog::kController, 54, 3107, "cutter_not_found_offscreen.png"},
        {CQV_MivoCutterNotFoundDialog::kSilhouetteController, 19, 3107, "cutter_not_found_silhouette_offscreen.png"},
        {CQV_MivoCutterNotFoundDialog::kTcpController, 0, 3107, "cutter_not_found_tcp_offscreen.png"},
    };
    for (const Case& c : cases) {
        CQV_MivoCutterNotFoundDialog dialog(c.reason);
        CQV_String expected;
        expected.LoadString(c.textId);
        // Guards the comparison below: if the id had no text, an empty label would equal an empty
        // expectation and the test would pass without proving anything.
        ASSERT_GT(expected.GetLength(), 20) << c.textId << " has no words";
        const int64_t code = CutMgrRun(dialog, c.controller, 2163, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr) << c.controller;
            auto* label = window->findChild<QLabel*>("sMsg");
            ASSERT_NE(label, nullptr) << c.controller;
            EXPECT_EQ(label->text().toStdString(), std::string(expected.GetString())) << c.controller;
            CutMgrShoot(c.shot);
            auto* ok = window->findChild<QPushButton*>("bOk");
            ASSERT_NE(ok, nullptr);
            // A real click tests the way from the native button to the dialog's "ok  " code, which
            // OnCommand would bypass.
            ok->click();
        });
        EXPECT_EQ(code, kCutMgrOk) << c.controller;
    }
}

TEST_F(CutterMessageTest, TestConnectionAndMatOriginWindowsOpenAndAnswer)
{
    struct Case {
        const char* controller;
        const char* button;
        int64_t code;
        const char* shot;
    };
    // The same dialog class is opened under two controller names, once ended by OK and once by
    // Cancel, so both names and both answers are covered.
    const Case cases[] = {
        {"CQVNS_MivoTestConnectionWindowController", "bOk", int64_t(QV_FourCC("ok  ")), "test_connection_offscreen.png"},
        {"IDD_TEST_CONNECTION", "bCancel", int64_t(QV_FourCC("not!")), "test_connection_idd_offscreen.png"},
    };
    for (const Case& c : cases) {
        CQV_MivoTestConnectionDialog dialog;
        const int64_t code = CutMgrRun(dialog, c.controller, 2938, [&] {
            CutMgrShoot(c.shot);
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            auto* button = window->findChild<QPushButton*>(c.button);
            ASSERT_NE(button, nullptr) << c.controller;
            button->click();
        });
        EXPECT_EQ(code, c.code) << c.controller;
    }
    CQV_MivoWarningMatOriginNotSetDialog warning;
    CutMgrRun(warning, CQV_MivoWarningMatOriginNotSetDialog::kController, 2959, [&] {
        CutMgrShoot("warn_mat_origin_offscreen.png");
        // Ended directly and not through a button; this part checks only that the window opens and
        // can be drawn.
        warning.EndDialog(int64_t(QV_FourCC("ok  ")));
    });
}

} // namespace

namespace {

// A workspace whose cutter manager adds a cutter and whose cutter changes are counted.
class ChooseCutterWorkspace : public mivora_test::TestWorkspace {
public:
    // Stands in for the manager without opening a second modal window. It returns at once, with
    // m_pAdd listed when one is set.
    bool ShowCutterManager() override
    {
        ++m_nManagerRuns;
        // The cutter is added but not made current. The refill test depends on this when it
        // expects the prompt to stay selected.
        if (m_pAdd)
            Mivo_FindCutterList(QV_CUTTER_LIST_USER)->Add(m_pAdd);
        return true;
    }
    void OnCutterChanged(int64_t arg) override
    {
        ++m_nChanges;
        // The base handler still runs, so counting doesn't change what the workspace does.
        mivora_test::TestWorkspace::OnCutterChanged(arg);
    }
    CQV_MivoCutter* m_pAdd = nullptr;
    int m_nManagerRuns = 0;
    int m_nChanges = 0;
};

// The title of an item can be read only while it is selected, so this walks the selection through
// the list and leaves the last item selected. Read the original selection before calling it.
std::vector<std::string> ChooseCutterItems(CQV_MivoChooseCutterDialog& dialog)
{
    std::vector<std::string> items;
    for (int64_t i = 0; i < dialog.m_comboMachines.GetCount(); ++i) {
        dialog.m_comboMachines.SetCurSel(i);
        CQV_String title;
        dialog.m_comboMachines.GetCurSel(&title);
        items.push_back(title.GetString());
    }
    return items;
}

} // namespace

TEST_F(CutterManagerTest, ChooseCutterPicksFromTheUserList)
{
    const struct {
        const char* name;
        uint32_t button;
        int64_t pick;  // the item chosen before the button
        int64_t code;
        CQV_MivoCutter* current;  // afterwards; null: as before
        int changes;
    } cases[] = {
        {"OK on the first cutter", QV_FourCC("ok  "), 1, kCutMgrOk, &m_Beta, 1},
        {"OK on the prompt keeps the current cutter", QV_FourCC("ok  "), 0, kCutMgrOk, nullptr, 0},
        {"Cancel changes nothing", QV_FourCC("not!"), 1, int64_t(QV_FourCC("not!")), nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's list and the first one changes the current cutter, so the
        // list is set up afresh each time.
        m_pUser->Clear(false);
        m_pUser->Add(&m_Zeta);
        m_pUser->Add(&m_Beta);
        m_pUser->SetCurrent(&m_Zeta);
        ChooseCutterWorkspace workspace;
        CQV_MivoChooseCutterDialog dialog(&workspace);
        std::vector<std::string> items;
        int64_t selected = -1;
        const int64_t code = CutMgrRun(dialog, CQV_MivoChooseCutterDialog::kController, 0, [&] {
            selected = dialog.m_comboMachines.GetCurSel();
            // Finding the words at position 0 is a prefix test that matches only the first case,
            // so one picture is taken.
            if (std::string(c.name).rfind("OK on the first", 0) == 0)
                CutMgrShoot("choose_cutter.png");
            items = ChooseCutterItems(dialog);
            // Has to follow the walk above, which left the last item selected and would otherwise
            // decide what OK picks.
            dialog.m_comboMachines.SetCurSel(c.pick);
            dialog.OnCommand(c.button, nullptr);
        });
        EXPECT_EQ(code, c.code);
        // The prompt, then the list in its order (by name), the current cutter selected.
        EXPECT_EQ(items, (std::vector<std::string>{"Choose a brand", "Beta", "Zeta"}));
        // Item 0 is the prompt, 1 is Beta and 2 is Zeta, the current cutter, although Zeta was
        // added first.
        EXPECT_EQ(selected, 2);
        EXPECT_EQ(m_pUser->m_pCurrent, c.current ? c.current : &m_Zeta);
        // One change is reported only when OK is pressed on a real cutter; the prompt and Cancel
        // report none.
        EXPECT_EQ(workspace.m_nChanges, c.changes);
    }
}

TEST_F(CutterManagerTest, ChooseCutterRefillsAfterTheManager)
{
    ChooseCutterWorkspace workspace;
    workspace.m_pAdd = &m_alpha;
    CQV_MivoChooseCutterDialog dialog(&workspace);
    std::vector<std::string> before, after;
    int64_t selected = -1;
    CutMgrRun(dialog, CQV_MivoChooseCutterDialog::kController, 0, [&] {
        before = ChooseCutterItems(dialog);
        dialog.OnCommand(QV_FourCC("bMng"), nullptr);
        selected = dialog.m_comboMachines.GetCurSel();
        after = ChooseCutterItems(dialog);
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
    EXPECT_EQ(workspace.m_nManagerRuns, 1);
    EXPECT_EQ(before, (std::vector<std::string>{"Choose a brand"}));
    EXPECT_EQ(after, (std::vector<std::string>{"Choose a brand", "alpha"}));
    EXPECT_EQ(selected, 0);  // no current cutter: the prompt
}
