/*
 * Checks the recent-projects list on its own, through the user preferences, and through the menu
 * built from it. Entries go in by AddFile, newest first, and are read back by index from the list
 * or by command number from the menu. For the round trip to disk, the menu's list is copied out,
 * written by SaveList and read by LoadList under the same key prefix, then put into a second menu
 * to compare.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <fstream>
#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_RecentMenu.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

class RecentMenuTest : public mivora_test::AppHomeTest {
protected:
    std::string MakeFile(const std::string& name)
    {
        const std::string path = m_Home.File(name);
        // The unnamed stream is destroyed at the end of this statement, so the file is closed on
        // disk before its path is handed out.
        std::ofstream(path) << "x";
        return path;
    }
    void SaveList(const CQV_RecentMenuData& list)
    {
        QV_PREFS prefs;
        // A failed ASSERT leaves only this helper, so the calling test runs on; the count it
        // checks after loading has to catch a list that was not stored.
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
        list.Save(&prefs, "recent_projects");
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    void LoadList(CQV_RecentMenuData& list)
    {
        QV_PREFS prefs;
        ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
        list.Load(&prefs, "recent_projects");
    }
};

TEST_F(RecentMenuTest, AddingAgainMovesTheEntryToTheFront)
{
    CQV_RecentMenuData list;
    list.AddFile(CQV_Path("/p/a.vesk5"));
    list.AddFile(CQV_Path("/p/b.vesk5"));
    list.AddFile(CQV_Path("/p/a.vesk5"));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->GetPathString(), "/p/a.vesk5");
    EXPECT_EQ(list.GetAt(1)->GetPathString(), "/p/b.vesk5");
    // The index is signed, and one step past either end gives null instead of an entry.
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

// Pins the fault where two files whose names differ only in letter case counted as one.
TEST_F(RecentMenuTest, NamesDifferingInCaseAreDifferentFiles)
{
    CQV_RecentMenuData list;
    list.AddFile(CQV_Path("/p/A.vesk5"));
    list.AddFile(CQV_Path("/p/a.vesk5"));
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(RecentMenuTest, MenuShowsTheTenNewestAndSavingKeepsThem)
{
    CQV_RecentMenu menu;
    for (int i = 0; i < 12; ++i)
        menu.AddFile(CQV_Path(MakeFile("p" + std::to_string(i) + ".vesk5")), true);
    EXPECT_EQ(menu.GetShownCount(), 10u);
    // Files p0 to p11 go in, so command 5000 + i stands for p(11 - i): 5000 is p11 and 5009 is p2,
    // while p0 and p1 have no command.
    EXPECT_EQ(menu.GetPathForCommand(5000)->GetPathString(), m_Home.File("p11.vesk5"));
    EXPECT_EQ(menu.GetPathForCommand(5009)->GetPathString(), m_Home.File("p2.vesk5"));
    EXPECT_EQ(menu.GetPathForCommand(5010), nullptr);
    EXPECT_EQ(menu.GetPathForCommand(4999), nullptr);

    CQV_RecentMenuData settingsList;
    menu.CopyListTo(settingsList);
    SaveList(settingsList);
    CQV_RecentMenuData loaded;
    LoadList(loaded);
    ASSERT_EQ(loaded.GetCount(), 10u);
    CQV_RecentMenu restarted;
    restarted.SetList(loaded);
    // The loaded list is set first and the menu rebuilt from it before any command number is
    // looked up.
    restarted.Rebuild();
    for (uint64_t i = 0; i < 10; ++i)
        EXPECT_EQ(restarted.GetPathForCommand(5000 + i)->GetPathString(), menu.GetPathForCommand(5000 + i)->GetPathString());
}

TEST_F(RecentMenuTest, LoadingStopsAtTheFirstMissingKeyAndSkipsMissingFiles)
{
    const std::string one = MakeFile("one.vesk5");
    const std::string two = MakeFile("two.vesk5");
    const std::string four = MakeFile("four.vesk5");
    QV_PREFS prefs;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    QV_PrefsSetString(&prefs, "recent_projects_1", one.c_str());
    QV_PrefsSetString(&prefs, "recent_projects_2", two.c_str());
    // Key 3 is left out on purpose: loading ends there, so four.vesk5 is not listed although the
    // file exists.
    QV_PrefsSetString(&prefs, "recent_projects_4", four.c_str());
    ASSERT_TRUE(QV_PrefsClose(&prefs));
    CQV_RecentMenuData list;
    LoadList(list);
    EXPECT_EQ(list.GetCount(), 2u);

    // The file goes only after loading, so it is RemoveMissing that has to drop the entry.
    CQV_Path(two).DeleteFile();
    list.RemoveMissing();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(0)->GetPathString(), one);
}

} // namespace

namespace {

// The menu showed whole paths and had no way to empty it.
TEST_F(RecentMenuTest, ItemsShowFileNamesWithThePathAsTipAndClearEmptiesTheList)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    QMenu native;
    CQV_RecentMenu menu;
    // Attached before the files are added, so that their items appear in this QMenu.
    menu.GetMenu().AttachNativeMenu(&native);
    const std::string first = MakeFile("Sign & Cut.vesk5");
    const std::string second = MakeFile("Mat.vesk5");
    menu.AddFile(CQV_Path(first.c_str()), true);
    menu.AddFile(CQV_Path(second.c_str()), true);
    const QList<QAction*> items = native.actions();
    // Two files, the separator and the clear item make four.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text().toStdString(), "Mat.vesk5");
    EXPECT_EQ(items[0]->toolTip().toStdString(), second);
    // An '&' in a name is shown, not taken for a mnemonic.
    EXPECT_EQ(items[1]->text().toStdString(), "Sign && Cut.vesk5");
    EXPECT_EQ(items[1]->toolTip().toStdString(), first);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text().toStdString(), "Clear Menu");
    EXPECT_EQ(QV_GetActionTag(items[3]), menu.GetClearCommand());

    // 5000 is the first file's command, which the clear handler must turn down.
    EXPECT_FALSE(menu.RunClearCommand(5000));
    EXPECT_TRUE(menu.RunClearCommand(menu.GetClearCommand()));
    EXPECT_EQ(menu.GetList().GetCount(), 0u);
    EXPECT_EQ(menu.GetShownCount(), 0u);
    EXPECT_TRUE(native.actions().isEmpty());
    QV_UnloadDefaultStringBundle();
}

} // namespace
