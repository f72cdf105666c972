// The page menu button of the real main window: it lists the pages as it opens,
// and a chosen page becomes the current one.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTimer>

#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/ui/RunningAppTest_p.h"

namespace {

class PageMenuButtonTest : public mivora_test::RunningAppTest {};

// Opens the menu and returns its entries as text: "-" for a separator, and " *" after the title of
// a checked entry. QMenu::exec blocks, so the timer does the reading while the menu is open and
// then closes it, which lets exec return. The list captured by reference is alive all that time.
std::vector<std::string> OpenAndRead(QMenu* menu)
{
    std::vector<std::string> titles;
    QTimer::singleShot(50, menu, [menu, &titles] {
        for (QAction* a : menu->actions())
            titles.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isChecked() ? " *" : ""));
        menu->close();
    });
    menu->exec(QPoint(0, 0));
    return titles;
}

} // namespace

TEST_F(PageMenuButtonTest, ListsThePagesAndSwitchesToTheChosenOne)
{
    StartRunningApp();
    m_pWindow->resize(1200, 900);
    m_pWindow->show();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    Pump(200);
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    auto* added = new CQV_MivoPage(document);
    added->m_Name.SetString("Back");
    document->AddPage(added);
    // Pages count from 0, so this is the added page "Back".
    m_pWorkspace->SelectPage(1);
    m_pWorkspace->RebuildPageMenu();
    Pump(100);
    ASSERT_EQ(document->GetPageCount(), 2);
    auto* button = m_pWindow->findChild<QAbstractButton*>("bPgm");
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> titles = OpenAndRead(menu);
    // Two entries, a separator at index 2, then the two pages at 3 and 4. Page i is therefore
    // action 3 + i, which the trigger below relies on.
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[2], "-");
    const std::string first = document->GetPage(0)->m_Name.GetString();
    const std::string second = document->GetPage(1)->m_Name.GetString();
    EXPECT_EQ(titles[3], first);
    EXPECT_EQ(titles[4], second + " *");
    // The first page chosen from the menu becomes the current page.
    menu->actions()[3]->trigger();
    Pump(100);
    EXPECT_EQ(document->GetCurrentPageIndex(), 0);
    // Opened again to see that the mark has moved to the first page along with the document's
    // index.
    const std::vector<std::string> again = OpenAndRead(menu);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[3], first + " *");
}
