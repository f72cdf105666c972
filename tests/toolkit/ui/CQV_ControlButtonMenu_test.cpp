/*
 * Checks the control that puts a menu on a tool button. Attaching it gives the button a QMenu;
 * when that menu is about to open, the control calls its m_OnUpdateMenu handlers, which refill the
 * menu through GetMenuImpl, and a chosen command reaches m_OnCommand by its id. The remaining
 * tests cover a control with no button, a button that outlives its control, and the picture drawn
 * while the mouse is over the button.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMenu>
#include <QToolButton>

#include <memory>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_ButtonMenu_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlButtonMenu.h"

namespace {

// Rebuilds the menu at each opening. Without RemoveAllItems first, a second opening would add the
// same items again.
struct MenuOwner {
    void OnUpdate(CQV_ControlButtonMenu* p)
    {
        ++updates;
        CQVNS_ButtonMenu_Impl* menu = p->GetMenuImpl();
        menu->RemoveAllItems();
        menu->AppendItem(10, "Red");
        menu->AppendSeparator();
        menu->AppendItem(11, "Blue");
    }
    int updates = 0;
};

TEST(ButtonMenuTest, OwnerFillsTheMenuBeforeItOpens)
{
    QV_TestApp();
    // Declared before the control, so the button is destroyed after it.
    auto button = std::make_unique<QToolButton>();
    CQV_ControlButtonMenu control;
    ASSERT_TRUE(control.Attach(button.get()));
    control.SetOwnsImpl();
    MenuOwner owner;
    control.m_OnUpdateMenu.AddHandler(QV_NewDelegate(&owner, &MenuOwner::OnUpdate));
    ASSERT_NE(button->menu(), nullptr);
    // Emitting the signal runs the update path without showing a popup.
    emit button->menu()->aboutToShow();
    EXPECT_EQ(owner.updates, 1);
    CQVNS_ButtonMenu_Impl* menu = control.GetMenuImpl();
    EXPECT_EQ(menu->GetItemCount(), 3);
    // Separators count as positions: Red is 0, the separator 1 and Blue 2.
    EXPECT_EQ(menu->GetItemIndex(11), 2);
    // The menu has three items, so 11 cannot be a position; with false the number is taken as an
    // item's id.
    EXPECT_TRUE(menu->CheckItem(11, false, true));
    EXPECT_TRUE(menu->IsItemChecked(11, false));
    EXPECT_TRUE(menu->UncheckAllItems());
    EXPECT_FALSE(menu->IsItemChecked(11, false));
    EXPECT_TRUE(menu->SetItemText("Navy", 11, false));
    EXPECT_EQ(button->menu()->actions()[2]->text(), QString("Navy"));
    EXPECT_FALSE(menu->SetItemText("None", 99, false));
}

TEST(ButtonMenuTest, CommandsAndUnattachedBridge)
{
    QV_TestApp();
    CQV_ControlButtonMenu control;
    EXPECT_EQ(control.GetMenuImpl(), nullptr);
    EXPECT_TRUE(control.OnUpdateMenu()) << "no delegates: nothing happens";
    std::vector<unsigned long> seen;
    struct Sink {
        std::vector<unsigned long>* p;
        void On(unsigned long id) { p->push_back(id); }
    } sink{&seen};
    control.m_OnCommand.AddHandler(QV_NewDelegate(&sink, &Sink::On));
    // Commands go straight to the handlers, so this works with no button attached.
    EXPECT_TRUE(control.OnMenuCommand(42));
    EXPECT_EQ(seen, (std::vector<unsigned long>{42}));
    // The result is 0 and not the new state, which is read from m_bFlag.
    EXPECT_EQ(control.SetFlag(true), 0);
    EXPECT_TRUE(control.m_bFlag);
    // With no button there is no menu to count, search or extend.
    CQVNS_ButtonMenu_Impl bare(nullptr);
    EXPECT_EQ(bare.GetItemCount(), 0);
    EXPECT_EQ(bare.GetItemIndex(1), -1);
    EXPECT_FALSE(bare.AppendItem(1, "x"));
}

} // namespace

namespace {

// A menu that outlived its control once called into the deleted bridge when opened.
TEST(ButtonMenuTest, MenuOutlivingTheControlOpensSafely)
{
    QV_TestApp();
    auto button = std::make_unique<QToolButton>();
    {
        // The block ends the control's life while the button and its menu live on.
        CQV_ControlButtonMenu control;
        ASSERT_TRUE(control.Attach(button.get()));
        control.SetOwnsImpl();
    }
    emit button->menu()->aboutToShow();
    SUCCEED();
}

TEST(ButtonMenuTest, HoverPlateShowsUnderTheMenuPicture)
{
    QV_TestApp();
    QWidget* made = QV_CreateRegisteredWidget("CQVNS_MenuNSButton", nullptr);
    // Taken over before the checks, so that a failed ASSERT still frees the widget.
    std::unique_ptr<QWidget> owner(made);
    auto* button = dynamic_cast<CQVNS_MenuNSButton*>(made);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->HasImages());
    button->resize(24, 20);
    CQV_ControlButtonMenu control;
    ASSERT_TRUE(control.Attach(button));
    control.SetOwnsImpl();
    EXPECT_NE(button->menu(), nullptr);
    const QImage plain = button->grab().toImage();
    // Sent by hand, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->IsMouseOver());
    const QImage hovered = button->grab().toImage();
    // The plate is light grey where the picture leaves it bare; the arrow stays dark on both.
    EXPECT_EQ(hovered.pixel(3, 10) & 0xFFFFFF, 0xE1E1E1u);
    EXPECT_NE(plain.pixel(3, 10), hovered.pixel(3, 10));
    EXPECT_LT(qRed(hovered.pixel(12, 9)), 100);
    EXPECT_LT(qRed(plain.pixel(12, 9)), 100);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsMouseOver());
    // Compares the whole picture, so nothing of the hover plate may remain after the mouse leaves.
    EXPECT_EQ(button->grab().toImage(), plain);
}

} // namespace
