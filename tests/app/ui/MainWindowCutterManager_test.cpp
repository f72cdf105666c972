// Cutter > Cutter Manager... in the real main window: brands and models are added,
// one is removed, all are removed; the list keeps its order, the current cutter
// follows the rules of the list, and the Cutter menu and the saved preferences match
// the list whether the window ends by Done or by its close box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "app/bridges/CQV_MivoCutterManagerWindow.h"
#include "app/bridges/CQVNS_MivoCutterManagerWindowController.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

using mivora_test::ClickShown;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_cutter_manager {

// Both window sessions of the first test wait for a window of this name before they act on it.
constexpr const char* kWindow = "CQVNS_MivoCutterManagerWindowController";

// Helpers come in pairs: one reads a place where the list shows (window rows, menu, preference
// file), the other gives what CQV_MivoCutterList itself holds. The tests compare whole results, so
// order, names and the current cutter are checked together.
class MainWindowCutterManager : public mivora_test::RunningAppTest {
protected:
    // Picks the brand by its text and the model by its position, then Add to List.
    static void AddBrand(QWidget* w, const std::string& brand, int model)
    {
        // An ASSERT in these helpers returns from the helper only, not from the test, so a failed
        // pick shows up again in the row counts compared later.
        auto* brands = w->findChild<QComboBox*>("mCmp");
        ASSERT_NE(brands, nullptr);
        const int item = brands->findText(QString::fromStdString(brand));
        // findText gives -1 for a text that is not there; entry 0 is refused too, as no brand is
        // ever picked from it.
        ASSERT_GT(item, 0) << brand;
        brands->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted by hand here and for the model.
        emit brands->activated(item);
        auto* models = w->findChild<QComboBox*>("mMod");
        ASSERT_NE(models, nullptr);
        // Checked after the brand was activated, so the count is the one in place for that brand.
        ASSERT_GT(models->count(), model) << brand;
        models->setCurrentIndex(model);
        emit models->activated(model);
        ClickShown(w, "bAdd");
    }
    static QTreeView* ListView(QWidget* w) { return w->findChild<QTreeView*>("lvCt"); }
    static std::vector<std::string> Rows(QWidget* w)
    {
        std::vector<std::string> rows;
        QTreeView* view = ListView(w);
        // A missing view or model gives no rows, the same result as an empty list.
        for (int r = 0; view && view->model() && r < view->model()->rowCount(); ++r)
            rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
        return rows;
    }
    static void SelectRow(QWidget* w, int row)
    {
        QTreeView* view = ListView(w);
        ASSERT_NE(view, nullptr);
        // In a view that allows selection, setCurrentIndex also selects the row, which Remove
        // needs.
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    // Reads the list and not the window, so it can be called after the window has closed. No list
    // gives no names, just as an empty one does.
    std::vector<std::string> ListNames()
    {
        std::vector<std::string> names;
        CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        for (int64_t i = 0; list && i < list->GetCount(); ++i) {
            CQV_String name;
            list->GetAt(i)->GetDisplayName(name);
            names.push_back(name.GetString());
        }
        return names;
    }
    static std::string NameOf(CQV_MivoCutter* cutter)
    {
        CQV_String name;
        if (cutter)
            cutter->GetDisplayName(name);
        // Building a std::string from a null pointer is undefined, hence the check; a null cutter
        // also ends as an empty name.
        return name.GetString() ? name.GetString() : "";
    }
    std::string CurrentBrand()
    {
        CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        return list ? NameOf(list->m_pCurrent) : "";
    }
    // The Cutter menu's cutter items, a ticked one marked with '*'.
    std::vector<std::string> MenuCutters()
    {
        QMenu* cutters = nullptr;
        // The search goes through all levels and finds two menus titled Cutter: the one on the
        // menu bar and the list inside it. The parent check leaves out the first.
        for (QMenu* menu : m_pWindow->menuBar()->findChildren<QMenu*>())
            if (menu->title().remove('&') == "Cutter" && menu->parent() != m_pWindow->menuBar())
                cutters = menu;
        std::vector<std::string> items;
        // The marker keeps a missing menu apart from an empty one, which is the right answer after
        // Remove All.
        if (!cutters)
            return {"<no menu>"};
        // Emitted by hand so that whatever the program does when the menu opens has run before the
        // items are read.
        emit cutters->aboutToShow();
        for (QAction* item : cutters->actions())
            if (!item->isSeparator() && !item->text().isEmpty())
                items.push_back(item->text().remove('&').toStdString() + (item->isChecked() ? "*" : ""));
        return items;
    }
    // Built in the form MenuCutters returns: cutters A and B with B current give "A", "B*".
    std::vector<std::string> ExpectedMenu()
    {
        std::vector<std::string> items;
        CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        for (int64_t i = 0; list && i < list->GetCount(); ++i)
            items.push_back(NameOf(list->GetAt(i)) + (list->GetAt(i) == list->m_pCurrent ? "*" : ""));
        return items;
    }
    // The saved preferences, "key" to "value".
    std::map<std::string, std::string> StoredPrefs()
    {
        std::map<std::string, std::string> values;
        // The program's preference file in the test's home, whatever its domain.
        std::string file;
        // A file counts only if its text holds total_cutters; if several do, the last one visited
        // is read. With none, the map comes back empty.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Home.path))
            if (entry.path().extension() == ".conf") {
                std::ifstream probe(entry.path());
                const std::string text((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
                if (text.find("total_cutters") != std::string::npos)
                    file = entry.path().string();
            }
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // A line is split at its first two tabs: "x<tab>cutter0_company<tab>Abc" has them at 1
            // and 17, so the key is the 15 characters from 2 and the value is "Abc". Lines with
            // fewer than two tabs are skipped, further tabs stay in the value, and a repeated key
            // keeps its last value.
            const size_t a = line.find('\t');
            const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b != std::string::npos)
                values[line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
        }
        return values;
    }
    void ExpectSavedMatchesList()
    {
        const auto stored = StoredPrefs();
        CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(list, nullptr);
        // A missing key reads as "?", which no count can equal, so it fails with a clear message
        // instead of throwing from at().
        EXPECT_EQ(stored.count("total_cutters") ? stored.at("total_cutters") : "?", std::to_string(list->GetCount()));
        for (int64_t i = 0; i < list->GetCount(); ++i) {
            // Keys count from 0 in list order, so a list saved in another order fails here. The
            // value is the cutter's m_Key, not its display name.
            const std::string key = "cutter" + std::to_string(i) + "_company";
            EXPECT_EQ(stored.count(key) ? stored.at(key) : "?", list->GetAt(i)->m_Key.GetString()) << key;
        }
        const std::string saved = stored.count("cutter_current") ? stored.at("cutter_current") : "";
        if (list->m_pCurrent) {
            EXPECT_EQ(saved, list->m_pCurrent->m_Key.GetString());
        } else {
            // No current cutter writes none; a key left from before names no listed cutter,
            // so reading the list back gives none too.
            CQV_String key(saved.c_str());
            EXPECT_EQ(list->FindByKey(key), nullptr) << saved;
        }
    }
    static bool SortedWithoutCase(const std::vector<std::string>& names)
    {
        // Names that differ only in case count as equal, so "abc", "ABC", "b" is sorted either way
        // round.
        return std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
    }

    // The first test ends by checking that no message box was shown.
    mivora_test::ScriptedMessageBoxes m_Boxes;
};

// Two sessions with the same window: the first adds, re-adds and removes, then uses the close box;
// the second empties the list and ends by Done. The steps run inside SendAndAnswer and store what
// they see in locals, which are checked once it returns.
TEST_F(MainWindowCutterManager, AddRemoveAndCloseKeepTheListMenuAndPreferencesTogether)
{
    StartRunningApp();
    // Three brands of the catalogue, picked apart from its order.
    std::vector<std::string> brands;
    std::vector<std::string> initialRows, seenRows, afterReAdd, afterRemove;
    std::string currentAfterReAdd;
    // The starting values differ from each other and from any model index, so the later comparison
    // cannot pass on values never set.
    int modelAfterReAdd = -1, secondModel = -2;
    int reloads = -1;
    bool removeEnabledBeforeSelection = true;
    WindowSteps first;
    first.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>("mCmp");
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->count(), 4);
        initialRows = Rows(w);
        // Three brands not listed yet, picked apart from the catalogue's order.
        for (int item : {combo->count() - 1, 1, combo->count() / 2, combo->count() - 2, 2, combo->count() / 3}) {
            const std::string brand = combo->itemText(item).toStdString();
            // A brand counts as listed when its name occurs anywhere in a row, since a row may
            // hold more than the brand.
            const bool listed = std::any_of(initialRows.begin(), initialRows.end(), [&](const std::string& row) {
                return row.find(brand) != std::string::npos;
            });
            if (!listed && brands.size() < 3 && std::find(brands.begin(), brands.end(), brand) == brands.end())
                brands.push_back(brand);
        }
        ASSERT_EQ(brands.size(), 3u);
        for (const std::string& brand : brands)
            AddBrand(w, brand, 0);
        seenRows = Rows(w);
        // The first brand again with its second model (when it has one): no new row.
        AddBrand(w, brands[0], 0);
        // AddBrand has just chosen brands[0], so only the model changes before the next click.
        auto* models = w->findChild<QComboBox*>("mMod");
        const int second = models && models->count() > 1 ? 1 : 0;
        models->setCurrentIndex(second);
        emit models->activated(second);
        ClickShown(w, "bAdd");
        afterReAdd = Rows(w);
        // Read while the window is open: adding must make the brand current at once, not at Done.
        currentAfterReAdd = CurrentBrand();
        CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        modelAfterReAdd = list && list->m_pCurrent ? int(list->m_pCurrent->GetModelIndex()) : -1;
        secondModel = second;
        // Remove the current one: the first left becomes current.
        removeEnabledBeforeSelection = w->findChild<QAbstractButton*>("bRem")->isEnabled();
        const auto it = std::find_if(afterReAdd.begin(), afterReAdd.end(),
                                     [&](const std::string& row) { return row.find(brands[0]) != std::string::npos; });
        ASSERT_NE(it, afterReAdd.end());
        SelectRow(w, int(it - afterReAdd.begin()));
        ClickShown(w, "bRem");
        afterRemove = Rows(w);
        auto* controller = dynamic_cast<CQVNS_MivoCutterManagerWindowController*>(
            static_cast<CQVNS_DialogWindow*>(w)->m_pController);
        // Another kind of controller gives -2, which fails the reload check below.
        reloads = controller ? controller->m_nReloads : -2;
        EXPECT_TRUE(controller && controller->m_pCutterList == Mivo_FindCutterList(QV_CUTTER_LIST_USER));
        EXPECT_TRUE(controller && controller->m_buttonDone && controller->m_buttonAddToList);
        // The close box, not Done.
        w->close();
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mMgC"), first));
    ASSERT_EQ(seenRows.size(), initialRows.size() + 3);
    // The brands were added out of catalogue order, so sorted rows show that the list places them
    // itself.
    EXPECT_TRUE(SortedWithoutCase(seenRows));
    EXPECT_EQ(afterReAdd, seenRows);
    EXPECT_EQ(currentAfterReAdd, brands[0]);
    EXPECT_EQ(modelAfterReAdd, secondModel) << "the re-added brand takes the model chosen";
    EXPECT_FALSE(removeEnabledBeforeSelection);
    ASSERT_EQ(afterRemove.size(), seenRows.size() - 1);
    EXPECT_EQ(ListNames(), afterRemove);
    // brands[0] was current when it was removed, so the first cutter left must have taken over.
    // Two of the added brands remain, so GetAt(0) has an entry.
    EXPECT_EQ(CurrentBrand(), NameOf(Mivo_FindCutterList(QV_CUTTER_LIST_USER)->GetAt(0)));
    // Six clicks come before the count is read: three adds, two adds of a listed brand and one
    // removal. The bound is one lower.
    EXPECT_GE(reloads, 5) << "each change reloads the list view";
    EXPECT_EQ(MenuCutters(), ExpectedMenu());
    ExpectSavedMatchesList();

    // Remove All, then Done.
    WindowSteps second;
    bool removeAllEnabledAfter = true;
    second.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        // The reopened window must show the rows the close box left, so closing that way discards
        // nothing.
        EXPECT_EQ(Rows(w), afterRemove);
        ClickShown(w, "bRma");
        removeAllEnabledAfter = w->findChild<QAbstractButton*>("bRma")->isEnabled();
        ClickShown(w, "bDone");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mMgC"), second));
    EXPECT_FALSE(removeAllEnabledAfter);
    EXPECT_TRUE(ListNames().empty());
    EXPECT_EQ(CurrentBrand(), "");
    EXPECT_EQ(MenuCutters(), ExpectedMenu());
    // With the list empty the saved total must be 0, and a leftover cutter_current must match no
    // cutter.
    ExpectSavedMatchesList();
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The network cutter's not-found window says where else to look for it.
TEST_F(MainWindowCutterManager, TheNetworkCutterNotFoundWindowNamesTheNetwork)
{
    StartRunningApp();
    std::string message;
    WindowSteps steps;
    const char* window = "CQVNS_MivoCutterNotFoundWindowController";
    // The steps are set up before the window is shown, because they have to act while the call
    // below is still running.
    steps.Add(window, [window] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        auto* label = w->findChild<QLabel*>("sMsg");
        message = label ? label->text().toStdString() : "";
        w->close();
    });
    m_pWorkspace->ShowNetworkCutterNotFound(m_pWindow);
    // Nothing pumps events between the call and this line, so the window must have been answered
    // and closed by the time the call returns.
    steps.Stop();
    EXPECT_TRUE(steps.AllDone()) << steps.Waiting();
    CQV_String expected(3077ul);
    EXPECT_EQ(message, expected.GetString());
    // The comparison above would still pass if the string itself were reworded; this one holds the
    // phrase the user needs.
    EXPECT_NE(message.find("on the same network"), std::string::npos) << message;
}

} // namespace main_window_cutter_manager
