/*
 * Drives a menu button and its bridge through real Qt widgets. Attaching the control to a button
 * gives the button a QMenu; the bridge then edits that menu by tag or by index, and the tests read
 * the outcome back through the bridge or the QAction objects. Chosen items reach a process-wide
 * command sink, while an owner's callback can rebuild the menu each time it is about to open. The
 * application object has to exist before a widget is made.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

#include "app/bridges/CQVNS_MivoMenuButton_Impl.h"
#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/ui/shell/CQV_MivoMenuButton.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

namespace {

// Members are built in the order declared: application, button, control. They go in reverse, so
// the control is destroyed while the button it is attached to still exists.
struct MenuButtonFixture {
    MenuButtonFixture()
    {
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so each test
        // checks the bridge for null itself.
        EXPECT_TRUE(control.Attach(&view));
        bridge = control.GetMenuBridge();
    }
    QApplication* app = QV_TestQtApp(); // before any widget
    QToolButton view;
    CQV_MivoMenuButton control;
    CQV_MivoMenuButtonBridge* bridge = nullptr;
};

QMenu* MenuOf(QToolButton& view)
{
    return view.menu();
}

} // namespace

TEST(MivoMenuButton, EmptyMenuAnswersFalseAndChangesNothing)
{
    MenuButtonFixture f;
    ASSERT_NE(f.bridge, nullptr);
    EXPECT_EQ(f.bridge->GetItemCount(), 0);
    EXPECT_FALSE(f.bridge->RemoveFirstItem());
    EXPECT_FALSE(f.bridge->RemoveLastItem());
    EXPECT_FALSE(f.bridge->RemoveItem(QV_FourCC("mPgn"), false));
    // The last argument says how the first is read: true for an index, false for a tag. Index 0
    // must fail here too, because the menu has no item.
    EXPECT_FALSE(f.bridge->RemoveItem(0, true));
    EXPECT_FALSE(f.bridge->SetItemTitle("x", 0, true));
    EXPECT_FALSE(f.bridge->IsItemChecked(0, true));
    EXPECT_EQ(f.bridge->FindItem(QV_FourCC("mPgn")), -1);
    EXPECT_EQ(f.bridge->SetText("title"), 0);
    EXPECT_EQ(f.bridge->GetItemCount(), 0);
}

TEST(MivoMenuButton, ItemsByTagAndByIndex)
{
    MenuButtonFixture f;
    ASSERT_NE(f.bridge, nullptr);
    EXPECT_TRUE(f.bridge->AppendItem(QV_FourCC("mPgn"), "New Page"));
    EXPECT_TRUE(f.bridge->AppendSeparator());
    EXPECT_TRUE(f.bridge->AppendItem(QV_FourCC("pg01"), "Page 1"));
    // The appends gave New Page, separator, Page 1. Inserting at 1 and then a separator at 0
    // makes: separator, New Page, Delete Page, separator, Page 1. So Delete Page is at 2 and Page
    // 1 at 4.
    EXPECT_TRUE(f.bridge->InsertItem(1, QV_FourCC("mPgd"), "Delete Page"));
    EXPECT_TRUE(f.bridge->InsertSeparator(0));
    EXPECT_FALSE(f.bridge->InsertItem(9, QV_FourCC("bad "), "past the end"));
    EXPECT_EQ(f.bridge->GetItemCount(), 5);
    EXPECT_EQ(f.bridge->FindItem(QV_FourCC("mPgd")), 2);
    EXPECT_EQ(MenuOf(f.view)->actions()[2]->text().toStdString(), "Delete Page");
    EXPECT_TRUE(f.bridge->SetItemTitle("Page One", QV_FourCC("pg01"), false));
    EXPECT_EQ(MenuOf(f.view)->actions()[4]->text().toStdString(), "Page One");
    EXPECT_TRUE(f.bridge->EnableItem(QV_FourCC("mPgd"), false, false));
    EXPECT_FALSE(f.bridge->IsItemEnabled(QV_FourCC("mPgd"), false));
    // Index 1 is New Page, which shows that disabling by tag touched Delete Page alone.
    EXPECT_TRUE(f.bridge->IsItemEnabled(1, true));
    EXPECT_TRUE(f.bridge->CheckItem(4, true, true));
    EXPECT_TRUE(f.bridge->IsItemChecked(QV_FourCC("pg01"), false));
    EXPECT_TRUE(f.bridge->UncheckAllItems());
    EXPECT_FALSE(f.bridge->IsItemChecked(QV_FourCC("pg01"), false));
    // The leading separator and Page 1 go, which leaves New Page, Delete Page and the inner
    // separator.
    EXPECT_TRUE(f.bridge->RemoveFirstItem());
    EXPECT_TRUE(f.bridge->RemoveLastItem());
    EXPECT_EQ(f.bridge->GetItemCount(), 3);
    EXPECT_TRUE(f.bridge->RemoveItem(QV_FourCC("mPgn"), false));
    EXPECT_TRUE(f.bridge->RemoveAllItems());
    EXPECT_EQ(f.bridge->GetItemCount(), 0);
}

TEST(MivoMenuButton, AMixedItemIsNotChecked)
{
    MenuButtonFixture f;
    ASSERT_NE(f.bridge, nullptr);
    f.bridge->AppendItem(QV_FourCC("lay1"), "Layer 1");
    QAction* item = MenuOf(f.view)->actions()[0];
    // A layout's mixed item: checkable, shown ticked, in the third state.
    item->setCheckable(true);
    item->setChecked(true);
    item->setProperty(CQVNS_MivoMenuButton_Impl::kStateProperty, 2);
    // QAction itself reports this item as checked, so the answer must come from the state
    // property: 2 does not count as checked.
    EXPECT_FALSE(f.bridge->IsItemChecked(0, true));
}

// An item appended to an empty menu used to copy its action from a first item
// that did not exist, and so did nothing when chosen.
TEST(MivoMenuButton, AnItemAppendedToAnEmptyMenuSendsItsCommand)
{
    MenuButtonFixture f;
    ASSERT_NE(f.bridge, nullptr);
    std::vector<uint64_t> sent;
    // The sink is given a lambda without captures, which cannot reach the local vector; the static
    // pointer hands it over.
    static std::vector<uint64_t>* s_pSent = nullptr;
    s_pSent = &sent;
    QV_SetMivoMenuButtonCommandSink([](uint64_t command) { s_pSent->push_back(command); });
    f.bridge->AppendItem(QV_FourCC("mPgn"), "New Page");
    f.bridge->InsertItem(0, QV_FourCC("mPgd"), "Delete Page");
    // The insert at 0 pushed New Page to index 1. Triggering 1 and then 0 therefore sends mPgn
    // first and mPgd second.
    MenuOf(f.view)->actions()[1]->trigger();
    MenuOf(f.view)->actions()[0]->trigger();
    // The sink is taken out before the assertions, which may return early, and before the vector
    // it writes to goes away.
    QV_SetMivoMenuButtonCommandSink(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], uint64_t(QV_FourCC("mPgn")));
    EXPECT_EQ(sent[1], uint64_t(QV_FourCC("mPgd")));
}

TEST(MivoMenuButton, TheOwnerRebuildsTheMenuBeforeItOpensWithNothingSelected)
{
    QV_TestQtApp();
    QPushButton view;
    CQV_MivoMenuButton control;
    ASSERT_TRUE(control.Attach(&view));
    ASSERT_NE(view.menu(), nullptr);
    int calls = 0;
    struct Owner {
        int* pCalls;
    } owner{&calls};
    control.SetMenuCallback(
        [](CQV_MivoMenuButton* pButton, void* pData) {
            // The callback empties the menu before it fills it. Without that, the second call
            // would leave four items and not two.
            ++*static_cast<Owner*>(pData)->pCalls;
            CQV_MivoMenuButtonBridge* bridge = pButton->GetMenuBridge();
            bridge->RemoveAllItems();
            bridge->AppendItem(QV_FourCC("pg01"), "Page 1");
            bridge->AppendItem(QV_FourCC("pg02"), "Page 2");
        },
        &owner);
    EXPECT_TRUE(control.CallMenuCallback());
    EXPECT_EQ(calls, 1);
    QMenu* menu = view.menu();
    // Page 2 is made the active item before opening, so the check inside the timer shows that the
    // selection does not survive the rebuild.
    menu->setActiveAction(menu->actions()[1]);
    bool shownEmptyChoice = false;
    // exec runs its own event loop and returns only when the menu closes, so the look at the menu
    // and the close must be queued beforehand.
    QTimer::singleShot(50, menu, [&] {
        shownEmptyChoice = menu->activeAction() == nullptr;
        menu->close();
    });
    menu->exec(QPoint(0, 0));
    // One call came from CallMenuCallback above and the second from the menu opening.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(shownEmptyChoice);
    EXPECT_EQ(control.GetMenuBridge()->GetItemCount(), 2);
}

TEST(MivoMenuButton, CallbackWithoutOwnerAnswersTrueAndHoverLockHolds)
{
    CQV_MivoMenuButton control;
    // Nothing is attached in this test, so there is no bridge; the remaining calls have to work
    // without one.
    EXPECT_EQ(control.GetMenuBridge(), nullptr);
    EXPECT_TRUE(control.CallMenuCallback());
    EXPECT_FALSE(control.HasMenu());
    int menu = 0;
    control.SetMenu(&menu, true);
    EXPECT_TRUE(control.HasMenu());
    // While locked, SetHover(true) is ignored. ClearHover lifts the lock as well, which is why the
    // same call takes effect afterwards.
    control.m_bHoverLocked = true;
    control.SetHover(true);
    EXPECT_FALSE(control.m_bHover);
    control.ClearHover();
    control.SetHover(true);
    EXPECT_TRUE(control.m_bHover);
    EXPECT_FALSE(control.Attach(nullptr));
}
