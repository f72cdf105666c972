/*
 * Drives CQV_Menu against real Qt menus and checks what owners see: item lookup, picks, custom
 * drawing, submenus, menu files and the opening notice. The fixture binds one CQV_Menu to a QMenu,
 * and the tests then reach past it to the native actions, triggering them in code instead of with
 * a mouse. Free callbacks have no object to write to, so picks and drawn indexes land in two
 * function-local static lists that outlive a test and must be cleared before use. The later tests
 * run without the fixture and start the application object themselves. OpeningCases feeds one test
 * with four ways to bind and show a menu, all expected to behave alike.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>

#include <memory>
#include <QComboBox>
#include <QWidgetAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlButtonMenu.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Menu.h"

namespace {

// The list is shared by all tests in the process. The fixture empties it in SetUp; a plain TEST
// has to empty it itself, or picks left by an earlier test are counted.
std::vector<unsigned long>& Picks()
{
    static std::vector<unsigned long> s_Picks;
    return s_Picks;
}

void RecordPick(unsigned long id)
{
    Picks().push_back(id);
}

std::vector<int64_t>& DrawnIndexes()
{
    static std::vector<int64_t> s_Indexes;
    return s_Indexes;
}

// Notes the index it was called with, then fills the whole item in pure red. The rectangle starts
// at 0,0 and takes its width and height from rect[2] and rect[3], so a test can sample one pixel
// and know that the handler painted it.
void DrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo, void*)
{
    DrawnIndexes().push_back(pInfo->index);
    cairo_set_source_rgb(pInfo->pContext, 1, 0, 0);
    cairo_rectangle(pInfo->pContext, 0, 0, double(pInfo->rect[2]), double(pInfo->rect[3]));
    cairo_fill(pInfo->pContext);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object must exist before the first QWidget is built.
        QV_TestApp();
        Picks().clear();
        DrawnIndexes().clear();
        m_pOwner = std::make_unique<QWidget>();
        m_pNative = new QMenu(m_pOwner.get());
        // The title doubles as the menu's name: the context-menu case further down binds by this
        // same string.
        m_pNative->setTitle("IDR_CMENU_TEST");
        m_Menu.AttachNativeMenu(m_pNative);
    }
    // Declared before m_Menu, so it is destroyed after it. The native menu is a child of this
    // widget and therefore still exists while m_Menu lets go of it.
    std::unique_ptr<QWidget> m_pOwner;
    QMenu* m_pNative = nullptr;
    CQV_Menu m_Menu;
};

TEST_F(MenuTest, UnboundMenusAnswerNeutralValues)
{
    // A local menu that is attached to nothing; the fixture's bound m_Menu plays no part here.
    CQV_Menu menu;
    EXPECT_FALSE(menu.IsLoaded());
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    EXPECT_EQ(menu.GetMenuItemIndex(1), -1);
    // The answers differ by call and are pinned as they are: without a native menu AppendMenu
    // reports false while AppendMenuText reports true, and removing or unchecking everything
    // succeeds while disabling everything does not.
    EXPECT_FALSE(menu.AppendMenu(1, CQV_String("x"), 0, 0, 0, false));
    EXPECT_TRUE(menu.AppendMenuText(1, "x", 0, 0, 0, false));
    EXPECT_TRUE(menu.RemoveAllMenuItems());
    EXPECT_TRUE(menu.UncheckAllMenuItems());
    EXPECT_FALSE(menu.DisableAllMenuItems());
    EXPECT_FALSE(menu.DestroyMenu());
    EXPECT_FALSE(menu.LoadMenu(nullptr, "IDR_CMENU_TEST", nullptr));
    EXPECT_EQ(menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, nullptr), -1);
}

TEST_F(MenuTest, ItemsByIdAndByPosition)
{
    EXPECT_EQ(m_Menu.GetMenuItemIndex(QV_FourCC("mOne")), -1) << "an empty menu";
    m_Menu.AppendMenuText(QV_FourCC("mOne"), "One", 0, 0, 0, false);
    m_Menu.AppendSeparator();
    m_Menu.AppendMenuText(QV_FourCC("mTwo"), "Two", 0, 0, 0, false);
    // Inserting at position 0 shifts the rest, giving Zero 0, One 1, separator 2, Two 3. The
    // separator counts as an item, hence the count of 4 and index 3 for mTwo.
    m_Menu.InsertMenuText(0, QV_FourCC("mZer"), "Zero", 0, 0, 0);
    EXPECT_EQ(m_Menu.GetMenuItemCount(), 4);
    EXPECT_EQ(m_Menu.GetMenuItemIndex(QV_FourCC("mTwo")), 3);
    CQV_String text;
    // The last argument chooses how the item is named: true means by position, false by id. The
    // calls below mix both to show that they reach the same items.
    EXPECT_TRUE(m_Menu.GetItemText(&text, 0, true));
    EXPECT_STREQ(text.GetString(), "Zero");
    EXPECT_TRUE(m_Menu.SetItemText("Eins", QV_FourCC("mOne"), false));
    EXPECT_TRUE(m_Menu.GetItemText(&text, QV_FourCC("mOne"), false));
    EXPECT_STREQ(text.GetString(), "Eins");
    EXPECT_FALSE(m_Menu.SetItemText("x", QV_FourCC("none"), false)) << "a tag no item carries";
    EXPECT_TRUE(m_Menu.EnableMenuItem(QV_FourCC("mTwo"), false, false));
    EXPECT_FALSE(m_Menu.IsMenuItemEnabled(QV_FourCC("mTwo"), false));
    // Undoes the disabling of mTwo two lines up; the check then reads the same item through its
    // position, 3.
    EXPECT_TRUE(m_Menu.EnableAllMenuItems(true));
    EXPECT_TRUE(m_Menu.IsMenuItemEnabled(3, true));
    EXPECT_TRUE(m_Menu.CheckMenuItem(QV_FourCC("mOne"), false, true));
    EXPECT_TRUE(m_Menu.IsMenuItemChecked(1, true));
    EXPECT_TRUE(m_Menu.UncheckAllMenuItems());
    EXPECT_FALSE(m_Menu.IsMenuItemChecked(1, true));
    // The last item is Two, so Zero, One and the separator remain.
    EXPECT_TRUE(m_Menu.RemoveLastMenuItem());
    EXPECT_EQ(m_Menu.GetMenuItemCount(), 3);
    EXPECT_TRUE(m_Menu.RemoveMenu(QV_FourCC("mZer"), false));
    // The id went with the first removal, so a second one finds no item and must say so.
    EXPECT_FALSE(m_Menu.RemoveMenu(QV_FourCC("mZer"), false));
    EXPECT_TRUE(m_Menu.RemoveAllMenuItems());
    EXPECT_EQ(m_Menu.GetMenuItemCount(), 0);
    // Names are cut at 255 characters: 300 go in, 255 come back.
    m_Menu.SetName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::strlen(m_Menu.GetName()), 255u);
}

TEST_F(MenuTest, EachPopUpDeliversOnePickToItsDelegate)
{
    m_Menu.AppendMenuText(QV_FourCC("mOne"), "One", 0, 0, 0, false);
    // TrackPopupMenu returns while the menu is still open, which is why the pick can be made on
    // the next line.
    m_Menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, QV_NewDelegate(&RecordPick));
    m_pNative->actions()[0]->trigger();
    // Reopened without a new delegate, a second pick reaches nobody.
    m_Menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, nullptr);
    m_pNative->actions()[0]->trigger();
    m_pNative->close();
    // Two triggers, one recorded pick: the delegate of the first pop-up must not live on into the
    // second.
    EXPECT_EQ(Picks(), (std::vector<unsigned long>{QV_FourCC("mOne")}));
}

// A second pop-up must not connect the items again: one pick would fire twice.
TEST_F(MenuTest, ReopeningDoesNotDoubleTheItemsTargets)
{
    m_Menu.AppendMenuText(QV_FourCC("mOne"), "One", 0, 0, 0, false);
    // The first showing has no delegate. If it left a connection behind, the trigger after the
    // second showing would record two picks instead of one.
    m_Menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, nullptr);
    m_Menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, QV_NewDelegate(&RecordPick));
    m_pNative->actions()[0]->trigger();
    m_pNative->close();
    EXPECT_EQ(Picks().size(), 1u);
}

TEST_F(MenuTest, CustomDrawnItemsDrawWithTheirIndex)
{
    // Three plain items come first so that the drawn one has index 3 but id 4. A handler given the
    // id instead of the index would then be noticed.
    for (int i = 0; i < 3; ++i)
        m_Menu.AppendMenuText(uint64_t(i + 1), "plain", 0, 0, 0, false);
    m_Menu.AppendMenuText(4, "drawn", 0, 0, 0, true);
    m_Menu.SetDrawHandler(&DrawItem, nullptr);
    // The custom-drawn flag makes the native action a CQVNS_NSMenuItem whose default widget is the
    // drawing view. The casts give null for another kind, and the ASSERTs stop the test before
    // such a pointer is used.
    auto* action = dynamic_cast<CQVNS_NSMenuItem*>(m_pNative->actions()[3]);
    ASSERT_NE(action, nullptr);
    auto* view = dynamic_cast<CQVNS_NSMenuItemNSView*>(action->defaultWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(action->m_CustomDrawNSView, view);
    EXPECT_EQ(view->size(), QSize(300, 20));
    // Render paints the view into an image without the menu being opened, so the handler runs
    // here, once, and the list holds a single 3.
    QImage image = view->Render();
    EXPECT_EQ(DrawnIndexes(), (std::vector<int64_t>{3}));
    // The middle of the 300 by 20 item, well inside the red rectangle.
    EXPECT_EQ(QColor(image.pixel(150, 10)), QColor(255, 0, 0));
    EXPECT_FALSE(m_Menu.SetMenuItemImage("x", 0)) << "no draw data";
}

// The drawn item is highlighted only while the mouse is on it; without a
// handler the owner's OnDrawItem paints it, and sees the highlight.
class DrawingMenu : public CQV_Menu {
public:
    void OnDrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo) override
    {
        // Noted whether highlighted or not, so the list counts the paint calls.
        m_Indexes.push_back(pInfo->index);
        if (!pInfo->highlighted) {
            cairo_set_source_rgb(pInfo->pContext, 0, 0, 1);
            // Covers just the left half. In a 300 pixel wide item, x = 50 turns blue and x = 250
            // keeps the background. While highlighted nothing is painted at all, so the highlight
            // shows through at both points.
            cairo_rectangle(pInfo->pContext, 0, 0, double(pInfo->rect[2]) / 2, double(pInfo->rect[3]));
            cairo_fill(pInfo->pContext);
        }
    }
    std::vector<int64_t> m_Indexes;
};

TEST_F(MenuTest, DrawnItemsAreHighlightedOnlyUnderTheMouse)
{
    DrawingMenu menu;
    // A second CQV_Menu takes over the fixture's native menu, because the test needs the
    // overridden OnDrawItem. No draw handler is set.
    menu.AttachNativeMenu(m_pNative);
    for (int i = 0; i < 3; ++i)
        menu.AppendMenuText(uint64_t(i + 1), "plain", 0, 0, 0, false);
    menu.AppendMenuText(4, "drawn", 0, 0, 0, true);
    auto* action = dynamic_cast<CQVNS_NSMenuItem*>(m_pNative->actions()[3]);
    ASSERT_NE(action, nullptr);
    CQVNS_NSMenuItemNSView* view = action->m_CustomDrawNSView;
    ASSERT_NE(view, nullptr);
    // Taken from the view's palette, since the highlight colour depends on the style the tests run
    // under.
    const QColor highlight = view->palette().color(QPalette::Highlight);
    QImage plain = view->Render();
    EXPECT_EQ(QColor(plain.pixel(50, 10)), QColor(0, 0, 255));
    EXPECT_NE(QColor(plain.pixel(250, 10)), highlight);
    // The event is made by hand and delivered straight to the view; sendEvent returns after it is
    // handled, so the next Render already sees the new state and no real pointer is needed.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(view, &enter);
    QImage lit = view->Render();
    EXPECT_EQ(QColor(lit.pixel(50, 10)), highlight);
    EXPECT_EQ(QColor(lit.pixel(250, 10)), highlight);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    // Once the mouse has left, the right half must look as it did in the first image.
    EXPECT_EQ(QColor(view->Render().pixel(250, 10)), QColor(plain.pixel(250, 10)));
    // Three renders, three calls, each with index 3.
    EXPECT_EQ(menu.m_Indexes, (std::vector<int64_t>{3, 3, 3}));
}

TEST_F(MenuTest, MainMenuSubmenusByTagAndPosition)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu("File");
    // The tag sits on the submenu's menuAction, which stands for it in the bar. Edit gets none and
    // is reached by position below.
    QV_SetActionTag(file->menuAction(), QV_FourCC("mFil"));
    file->addAction("Open");
    QMenu* edit = bar.addMenu("Edit");
    edit->addAction("Cut");
    edit->addAction("Copy");
    // The bar is registered process-wide, and both Create and LoadMainMenu below rely on it.
    QV_SetMainMenuBar(&bar);
    CQV_MenuBar main;
    ASSERT_TRUE(main.Create(nullptr));
    CQV_Menu target;
    ASSERT_TRUE(main.GetSubMenu(&target, QV_FourCC("mFil")));
    EXPECT_EQ(target.GetMenuItemCount(), 1);
    EXPECT_FALSE(main.GetSubMenu(&target, QV_FourCC("none")));
    CQVNS_MenuBar_Impl impl;
    impl.LoadMainMenu();
    CQV_Menu second;
    // Positions count from 0, so 1 is Edit with its two items, Cut and Copy.
    ASSERT_TRUE(impl.GetSubMenuAt(&second, 1));
    EXPECT_EQ(second.GetMenuItemCount(), 2);
    // The bar is a local; the registration is cleared before it goes, so later tests don't find a
    // dead pointer.
    QV_SetMainMenuBar(nullptr);
}

TEST_F(MenuTest, ControlsFindTheMenusOfTheirLayout)
{
    CQV_Dialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    CQV_ControlButton button;
    ASSERT_TRUE(dialog.AttachControl(QV_NameToTag("bMen"), &button));
    CQV_Menu menu;
    // The button leads to the menus that came with its dialog's layout, and the name picks one of
    // them. A name the layout lacks gives false, as the last check shows.
    EXPECT_TRUE(menu.LoadMenuFromControl("IDR_CMENU_GALLERY", &button));
    EXPECT_STREQ(menu.GetName(), "IDR_CMENU_GALLERY");
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    CQV_Menu other;
    EXPECT_FALSE(other.LoadMenuFromControl("IDR_CMENU_OTHER", &button));
}

TEST_F(MenuTest, BrokenMenuFilesMakeNoMenus)
{
    // Three ways to get no menu: a file that exists but is a dialog layout, a path that doesn't
    // exist, and a real menu file without an owner widget. The answer is 0 each time.
    EXPECT_EQ(QV_LoadMenuFile((std::string(MIVORA_TEST_DATA) + "/resources/ui/en/CQVNS_GalleryController.ui").c_str(), m_pOwner.get(), "x"), 0);
    EXPECT_EQ(QV_LoadMenuFile("/nonexistent/x.menus.xml", m_pOwner.get(), "x"), 0);
    EXPECT_EQ(QV_LoadMenuFile((std::string(MIVORA_TEST_DATA) + "/resources/ui/en/CQVNS_GalleryController.menus.xml").c_str(), nullptr, "x"), 0);
}

TEST_F(MenuTest, MenuFileItemsCarryTheirKeys)
{
    mivora_test::TempDir dir;
    // Two items that differ in the key attribute: "Ctrl+S" must become a real shortcut, and a
    // missing key must leave the shortcut empty.
    const std::string path = dir.Write("keys.menus.xml", "<menus><menu title=\"File\" id=\"1000\">"
                           "<item text=\"Save\" tag=\"save\" key=\"Ctrl+S\"/>"
                           "<item text=\"Revert\" tag=\"rvrt\"/></menu></menus>");
    const std::vector<QMenu*> menus = QV_LoadMenuFileMenus(path, m_pOwner.get(), "x");
    ASSERT_EQ(menus.size(), 1u);
    const QList<QAction*> items = menus[0]->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(items[1]->shortcut().isEmpty());
}

TEST(DropListMenu, DrawnItemsGoThroughTheListsMenu)
{
    // No fixture here, so the application object is started by hand.
    QV_TestApp();
    QComboBox combo;
    CQV_ControlDropList list;
    ASSERT_TRUE(list.Attach(&combo));
    list.SetOwnsImpl();
    list.AddString("Plain");
    // The row is still added at index 1, but nothing reaches the menu: after the next drawn item,
    // the menu's count is 1, not 2.
    EXPECT_EQ(list.AddString("Lost", true), 1) << "drawn items need the draw handler first";
    list.SetDrawHandler(&DrawItem, nullptr);
    EXPECT_EQ(list.m_Menu.GetOwnerDropList(), &list);
    // Row 2 of the list is item 0 of its menu, because plain rows are not in the menu. The two
    // indexes must not be mixed up.
    EXPECT_EQ(list.AddString("Drawn", true), 2);
    EXPECT_EQ(list.m_Menu.GetMenuItemCount(), 1);
    // Items of a drop list's menu carry no action of their own.
    CQV_Menu& menu = list.m_Menu;
    menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, QV_NewDelegate(&RecordPick));
    // Picks may still hold entries of earlier tests, so it is emptied before the trigger.
    Picks().clear();
    menu.GetImpl()->GetNativeMenu()->actions()[0]->trigger();
    menu.GetImpl()->GetNativeMenu()->close();
    EXPECT_TRUE(Picks().empty());

    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 8);
    EXPECT_EQ(list.AddImageItem(picture, "ignored"), 3);
    // Releases the test's own reference as soon as the item is added; the list is used further
    // without it.
    cairo_surface_destroy(picture);
    // A drawn row shows a single space as text, and its picture is carried by the icon.
    EXPECT_EQ(combo.itemText(2), " ");
    EXPECT_FALSE(combo.itemIcon(2).isNull());
    EXPECT_EQ(list.AddSeparator(), 4) << "a separator is an item of the list";
    EXPECT_EQ(list.DeleteString(3), 3);
    EXPECT_EQ(list.ResetContent(), 0);
    EXPECT_EQ(list.GetCurSel(), -1);
}

// An owner that sets its items' state as its menu opens, as the workspace does.
class TickingMenu : public CQV_Menu {
public:
    void OnInitMenu() override
    {
        // Counts the openings; the opening tests compare it before and after each showing.
        ++m_Inits;
        CheckMenuItem(QV_FourCC("mOne"), false, true);
        EnableMenuItem(QV_FourCC("mTwo"), false, false);
    }
    int m_Inits = 0;
};

// Keeps mOne at position 0 and mTwo at 1, which the opening test relies on when it reads the
// second native action directly.
void FillTwoItems(CQV_Menu& menu)
{
    menu.AppendMenuText(QV_FourCC("mOne"), "One", 0, 0, 0, false);
    menu.AppendMenuText(QV_FourCC("mTwo"), "Two", 0, 0, 0, false);
}

// Shows a native menu the way its control does and closes it again; a menu
// run modally (a menu button's) is closed from the event loop.
void ShowAndClose(QMenu* pMenu, const std::function<void()>& show)
{
    // The timer is queued before show, because show may block until the menu closes; the menu's
    // own event loop then fires it. Where show returns at once, the close below does the work and
    // the late timer finds a closed menu. With pMenu as context, the timer is dropped if the menu
    // is destroyed first.
    QTimer::singleShot(0, pMenu, [pMenu] { pMenu->close(); });
    show();
    pMenu->close();
}

struct OpeningCase {
    const char* name;
    // Binds the menu to a native menu of the kind and answers a way to show it.
    std::function<std::function<void()>(TickingMenu&, QWidget& owner, QMenu*& native)> bind;
};

std::vector<OpeningCase> OpeningCases()
{
    return {
        {"context menu of a layout",
         [](TickingMenu& menu, QWidget& owner, QMenu*& native) -> std::function<void()> {
             native = new QMenu(&owner);
             native->setTitle("IDR_CMENU_TEST");
             // The menu is found by its title among the owner's children, so the title has to be
             // set first.
             EXPECT_TRUE(QV_BindContextMenu(&menu, &owner, "IDR_CMENU_TEST"));
             FillTwoItems(menu);
             return [&menu] { menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr, nullptr); };
         }},
        {"main-menu submenu",
         [](TickingMenu& menu, QWidget& owner, QMenu*& native) -> std::function<void()> {
             auto* bar = new QMenuBar(&owner);
             native = bar->addMenu("Edit");
             QV_SetActionTag(native->menuAction(), QV_FourCC("mEdt"));
             QV_SetMainMenuBar(bar);
             CQV_MenuBar main;
             EXPECT_TRUE(main.Create(nullptr));
             EXPECT_TRUE(main.GetSubMenu(&menu, QV_FourCC("mEdt")));
             // The bar was registered just for this lookup. The local CQV_MenuBar ends with the
             // function too, while the menu stays bound to the native submenu.
             QV_SetMainMenuBar(nullptr);
             FillTwoItems(menu);
             QMenu* shown = native;
             return [shown] { shown->popup(QPoint(0, 0)); };
         }},
        {"menu of a menu button",
         [](TickingMenu& menu, QWidget& owner, QMenu*& native) -> std::function<void()> {
             auto* button = new QToolButton(&owner);
             // The control has to outlive this function, so it lives on the heap and is deleted
             // when the button is destroyed, which happens with the owner.
             auto* control = new CQV_ControlButtonMenu;
             EXPECT_TRUE(control->Attach(button));
             control->SetOwnsImpl();
             QObject::connect(button, &QObject::destroyed, [control] { delete control; });
             // The test never gives the button a menu; it is there once the control is attached.
             native = button->menu();
             menu.AttachNativeMenu(native);
             FillTwoItems(menu);
             return [button] { button->showMenu(); };
         }},
        {"menu of a drop list",
         [](TickingMenu& menu, QWidget& owner, QMenu*& native) -> std::function<void()> {
             auto* combo = new QComboBox(&owner);
             auto* list = new CQV_ControlDropList;
             EXPECT_TRUE(list->Attach(combo));
             list->SetOwnsImpl();
             QObject::connect(combo, &QObject::destroyed, [list] { delete list; });
             list->AddString("Plain");
             list->SetDrawHandler(&DrawItem, nullptr);
             native = list->GetMenuImpl()->GetNativeMenu();
             menu.SetOwnerDropList(list);
             menu.AttachNativeMenu(native);
             FillTwoItems(menu);
             // The combo box's popup is what opens here, not the native menu. It is hidden in the
             // same step because closing the native menu would not close it.
             return [combo] {
                 combo->showPopup();
                 combo->hidePopup();
             };
         }},
    };
}

TEST(MenuOpening, OwnersSetTheirItemsEveryTimeTheMenuOpens)
{
    QV_TestApp();
    for (const OpeningCase& c : OpeningCases()) {
        SCOPED_TRACE(c.name);
        // Declared before the menu, so the menu is destroyed first and the widget tree with the
        // native menu after it.
        QWidget owner;
        owner.show();
        QMenu* native = nullptr;
        TickingMenu menu;
        std::function<void()> show = c.bind(menu, owner, native);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(menu.m_Inits, 0) << "binding alone opens nothing";
        ShowAndClose(native, show);
        EXPECT_EQ(menu.m_Inits, 1);
        EXPECT_TRUE(menu.IsMenuItemChecked(QV_FourCC("mOne"), false));
        // Read from the native action, not through CQV_Menu, to prove that the state set in
        // OnInitMenu reached what the user sees.
        EXPECT_FALSE(native->actions()[1]->isEnabled()) << "an item disabled there shows disabled";
        ShowAndClose(native, show);
        EXPECT_EQ(menu.m_Inits, 2) << "once before every showing";
        // Unbinds before the widgets of this case are torn down.
        menu.DestroyMenu();
    }
}

// A temporary menu bound to the same native menu must hand it back when it goes,
// not leave the opening pointed at a dead object.
TEST(MenuOpening, ATemporaryBindingHandsTheMenuBack)
{
    QV_TestApp();
    QWidget owner;
    auto* native = new QMenu(&owner);
    TickingMenu kept;
    kept.AttachNativeMenu(native);
    FillTwoItems(kept);
    {
        // While both are bound to the same native menu, the later binding gets the opening:
        // passing counts 1 and kept nothing, which is why kept stands at 1, not 2, after the next
        // showing.
        TickingMenu passing;
        passing.AttachNativeMenu(native);
        ShowAndClose(native, [native] { native->popup(QPoint(0, 0)); });
        EXPECT_EQ(passing.m_Inits, 1);
    }
    ShowAndClose(native, [native] { native->popup(QPoint(0, 0)); });
    EXPECT_EQ(kept.m_Inits, 1);
    // Bound to another menu, the first no longer reaches it.
    auto* other = new QMenu(&owner);
    kept.AttachNativeMenu(other);
    ShowAndClose(native, [native] { native->popup(QPoint(0, 0)); });
    // Still 1: showing the old native menu must not reach an owner that has moved to another.
    EXPECT_EQ(kept.m_Inits, 1);
}

} // namespace
