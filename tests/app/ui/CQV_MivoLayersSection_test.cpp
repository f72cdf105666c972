// The Layers section in the real main window under the offscreen platform: its
// menu button, enabled anew each time it opens, whose items run the layer
// commands; the scroll view and header over the list; pictures to look at.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/properties/CQV_MivoControlLayers.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "platform/QV_Application.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/app/ui/LayersTestShape_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

namespace {

// Starts the real application once per test and keeps pointers to the current page, the Layers
// section and its root widget. The tests built on it change the page's objects or send Qt events
// to the list, run the event loop, and then compare widgets, pixels and document state. Those
// pointers are borrowed: apart from the delegate and the application object, the fixture deletes
// nothing it points to. The icon table test needs no window and works on bare objects instead.
class LayersSectionWindow : public mivora_test::AppStartupTest {
protected:
    void SetUp() override
    {
        mivora_test::AppStartupTest::SetUp();
        app = std::make_unique<QV_Application>(&delegate);
        app->DidFinishLaunching();
        // A failed ASSERT here only returns from SetUp. GoogleTest then skips the test body but
        // still calls TearDown, so TearDown has to cope with a half-built fixture.
        ASSERT_TRUE(WaitUntilRunning(*app));
        workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
        ASSERT_NE(workspace, nullptr);
        window = static_cast<QMainWindow*>(app->GetMainWindow());
        window->resize(1200, 800);
        window->show();
        // The code is four characters long, so the space after "new" belongs to it. The events are
        // run before the current page is asked for.
        QV_SendMainMenuCommand(QV_FourCC("new "));
        QCoreApplication::processEvents();
        page = workspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        // The section is chosen in the side bar before its pointer and its root widget are
        // fetched, and the events in between let the panel settle.
        workspace->m_SideBar.SelectSectionByCode(kMivoPropEntryLayers);
        QCoreApplication::processEvents();
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(workspace->GetPropertiesUI()->GetLayers());
        ASSERT_NE(section, nullptr);
        root = static_cast<QWidget*>(QV_GetDialogView(section));
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        // The workspace pointer is dropped before the application goes, and the application goes
        // before the base class takes down what its own SetUp prepared.
        workspace = nullptr;
        app.reset();
        mivora_test::AppStartupTest::TearDown();
    }
    QMenu* LayersMenu()
    {
        // The button is found by its tag, not by its place or text. A missing widget or one of
        // another class both give null here, because qobject_cast passes null through.
        auto* button = qobject_cast<QToolButton*>(QV_FindTaggedWidget(root, QV_FourCC("bMnu")));
        return button ? button->menu() : nullptr;
    }
    static QAction* Item(QMenu* menu, const char* code)
    {
        // Packs the first character into the highest byte: "mLyf" becomes 0x6D4C7966. The uint8_t
        // casts keep a negative char from spreading its sign into the upper bits. The code must
        // have at least four characters, since nothing checks its length.
        const uint64_t tag = (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
                             (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && QV_GetActionTag(a) == tag)
                return a;
        // Null means that no item carries the tag; separators were passed over without looking at
        // theirs.
        return nullptr;
    }
    static std::filesystem::path ShotDir()
    {
        const char* dirEnv = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path dir =
            dirEnv ? std::filesystem::path(dirEnv) : std::filesystem::temp_directory_path() / "mivora_sidebar_shots";
        // Creates missing parent directories too and accepts a directory that already exists, so
        // the tests that save pictures can share it in any order.
        std::filesystem::create_directories(dir);
        return dir;
    }

    // Declared before the application object, which is given its address. Members are destroyed in
    // reverse order, so the delegate outlives the application even when TearDown did not reset it.
    CQV_MivoAppDelegate delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
    QMainWindow* window = nullptr;
    CQV_MivoPage* page = nullptr;
    CQV_MivoPropertiesSectionUI4Layers* section = nullptr;
    QWidget* root = nullptr;
};

TEST_F(LayersSectionWindow, MenuItemsAreEnabledAnewEachTimeItOpens)
{
    QMenu* menu = LayersMenu();
    ASSERT_NE(menu, nullptr) << "the section has no layers menu button";
    ASSERT_NE(section->GetMenuButton(), nullptr);
    const char* codes[] = {"mLyf", "mLyc", "mLyd", "mLxE", "mLy0", "mLy1", "mLy2", "mLy3", "mLsw",
                           "mLhd", "mLvt", "mLlk", "mLun", "mLlt", "mLyv", "mLyp"};
    // EXPECT instead of ASSERT lets the loop run on, so a single run names every missing code.
    for (const char* code : codes)
        EXPECT_NE(Item(menu, code), nullptr) << code;

    CQV_MivoObject* shape = LayersTestShape(page, "Leaf", nullptr, 0);
    // Emitting the signal by hand runs what is connected to the menu's opening without showing a
    // popup, which would need a user to close it.
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(Item(menu, "mLyf")->isEnabled());
    EXPECT_TRUE(Item(menu, "mLsw")->isEnabled());
    EXPECT_FALSE(Item(menu, "mLyd")->isEnabled()) << "nothing is selected";
    EXPECT_FALSE(Item(menu, "mLyp")->isEnabled());

    // Selected now, with one page: the selection items open up, 'mLyv' stays off.
    page->m_Selection.Add(shape, false, true);
    // The same menu object is opened a second time, so the changed states below can only come from
    // this second round of enabling.
    Q_EMIT menu->aboutToShow();
    for (const char* code : {"mLyd", "mLyc", "mLy0", "mLy1", "mLy2", "mLy3", "mLyp"})
        EXPECT_TRUE(Item(menu, code)->isEnabled()) << code;
    EXPECT_FALSE(Item(menu, "mLyv")->isEnabled()) << "one page only";

    // Chosen items reach the workspace's handler and come back to the section.
    Item(menu, "mLyf")->trigger();
    QCoreApplication::processEvents();
    // Must stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(page->m_pRoot->m_Children.empty());
    // The new folder is expected as the last child of the root, which is the front of the page and
    // so the first row of the list.
    EXPECT_EQ(std::string(page->m_pRoot->m_Children.back()->m_Name.GetString()), "<Folder>");
    // Whatever the folder command left selected is removed, so that exactly one object is selected
    // before hiding and the count of 0 below shows a real change.
    page->m_Selection.Clear();
    page->m_Selection.Add(shape, false, true);
    Item(menu, "mLhd")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shape->IsVisible());
    EXPECT_EQ(page->m_Selection.GetCount(), 0) << "hiding all clears the selection";
}

TEST_F(LayersSectionWindow, TheListScrollsByRowsUnderItsHeader)
{
    std::vector<CQV_MivoObject*> shapes;
    for (int i = 0; i < 40; ++i)
        shapes.push_back(LayersTestShape(page, ("Shape " + std::to_string(i)).c_str(), nullptr, i % 8));
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();

    // The native handle is turned into a QWidget first; qobject_cast, used for the scroll area
    // below, needs a QObject pointer to check the real class.
    auto* list = static_cast<QWidget*>(section->m_LayerView.GetNativeHandle());
    ASSERT_NE(list, nullptr);
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(section->m_LayerScrollView.GetNativeHandle()));
    ASSERT_NE(area, nullptr) << "the list has no scroll view";
    EXPECT_EQ(area->widget(), list);
    QWidget* viewport = area->viewport();
    // Rows are 32 pixels high and the division drops a row shown in part: a viewport of 100 pixels
    // gives 3 full rows, and the scroll range is then 40 - 3 = 37.
    const int fit = viewport->height() / 32;
    ASSERT_GE(fit, 2) << "the list is too low to show rows";
    // One scroll step is one row: the range is the rows that do not fit.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 40 - fit);

    area->verticalScrollBar()->setValue(10);
    QCoreApplication::processEvents();
    // The section and the list view both report the first row, and the two must agree after the
    // scroll bar moved.
    EXPECT_EQ(section->GetFirstVisibleRow(), 10);
    EXPECT_EQ(section->m_LayerView.GetFirstVisibleRow(), 10);
    // Rows run front first: row 10 is the eleventh from the last added.
    CQV_MivoObject* top = shapes[size_t(39 - 10)];
    // 39 - 10 picks shapes[29], "Shape 29", since row 0 is the last one added, shapes[39].
    EXPECT_EQ(section->m_LayerView.GetRowObject(10), top);
    const QImage shown = viewport->grab().toImage();
    // The point lies 4 pixels below the top of the first visible row, on its background. The mask
    // drops the alpha byte. The same point is read again after the click, when it must have the
    // selected colour.
    EXPECT_EQ(shown.pixelColor(150, 4).rgb() & 0xffffff, 0xc8c8c8u);

    // The wheel moves the list and its scroll bar by a row a notch.
    {
        // The point is in the list's own coordinates. At scroll value 10 the scroll area has moved
        // the list up by 10 pixels, one a step, so list y 50 is viewport y 40, inside the second
        // visible row.
        const QPointF at(150, 10 + 40);
        // Qt counts 120 units of angle as one notch, and negative is downwards: -240 is two
        // notches, which takes row 10 to row 12. The pixel delta is left empty, so only the angle
        // can move the list.
        QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        QCoreApplication::processEvents();
        EXPECT_EQ(section->GetFirstVisibleRow(), 12);
        EXPECT_EQ(area->verticalScrollBar()->value(), 12);
        // Puts row 10 back on top, because the click below expects to hit the object remembered
        // for that row.
        area->verticalScrollBar()->setValue(10);
        QCoreApplication::processEvents();
    }

    // A click at the top of the visible part selects the row shown there.
    const QPointF at(150, 10 + 16);
    // List y 26 less the scroll offset of 10 is viewport y 16, the middle of the top row.
    QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    // The last button argument is the state after the event: the left button is still held at the
    // press, and none is held at the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list, &release);
    QCoreApplication::processEvents();
    // Guards the access to the first selected object in the next line.
    ASSERT_EQ(page->m_Selection.GetCount(), 1);
    EXPECT_EQ(page->m_Selection.m_Objects[0], top);
    EXPECT_EQ(viewport->grab().toImage().pixelColor(150, 4).rgb() & 0xffffff, 0xb5d5ffu);

    // The header strip over the list: its upper half is the darker grey.
    auto* header = static_cast<QWidget*>(section->m_LayerHeader.GetNativeHandle());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    const QImage strip = header->grab().toImage();
    // With at least 8 rows of pixels the two samples fall in different halves: at height 8 they
    // are y 3 and y 5, on either side of the middle at 4.
    ASSERT_GE(strip.height(), 8);
    EXPECT_EQ(strip.pixelColor(100, 3).rgb() & 0xffffff, 0x878787u);
    EXPECT_EQ(strip.pixelColor(150, strip.height() - 3).rgb() & 0xffffff, 0x969696u);

    const std::filesystem::path dir = ShotDir();
    root->grab().save(QString::fromStdString((dir / "layers_section_scrolled.png").string()));
    std::printf("layers pictures in %s\n", dir.string().c_str());

    // Fewer rows afterwards: the list goes back so that its last rows show.
    for (int i = 0; i < 35; ++i) {
        // The 35 oldest shapes go, which are the bottom rows; "Shape 35" to "Shape 39" stay.
        CQV_MivoObject* gone = shapes[size_t(i)];
        // The order matters: the selection is emptied first so that it holds no pointer to the
        // object, then the object is taken out of its parent, and only then deleted.
        page->m_Selection.Clear();
        gone->RemoveFromParent();
        delete gone;
    }
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    // Five rows are left while the list stood at row 10. With 3 rows fitting it must go back to
    // row 2; with 5 or more fitting it shows everything from row 0.
    EXPECT_EQ(section->GetFirstVisibleRow(), std::max(0, 5 - fit));
}

TEST_F(LayersSectionWindow, ToolKeysTypedInTheListReachTheMat)
{
    LayersTestShape(page, "Leaf", nullptr, 0);
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    auto* list = static_cast<QWidget*>(section->m_LayerView.GetNativeHandle());
    ASSERT_NE(list, nullptr);
    CQV_MivoData* document = workspace->GetCurrentData();
    ASSERT_NE(document, nullptr);
    // If the Hand tool were already active, the last check would pass without the key doing
    // anything.
    ASSERT_NE(document->m_ToolData.m_nTool, int(CQV_MivoToolData::Hand));
    // 'h' is no key of the character handler: it goes on as a tool key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    // The event goes straight to the list widget, so keyboard focus plays no part in the result.
    QApplication::sendEvent(list, &press);
    QCoreApplication::processEvents();
    EXPECT_EQ(document->m_ToolData.m_nTool, int(CQV_MivoToolData::Hand));
}

TEST_F(LayersSectionWindow, ArrowKeysTypedInTheListNudgeAsOnTheMat)
{
    CQV_MivoObject* shape = LayersTestShape(page, "Leaf", nullptr, 0);
    page->m_Selection.Add(shape, false, true);
    // The workspace is told of the new selection by hand, before the list is refreshed and before
    // any key is sent.
    workspace->OnSelectionChanged(&page->m_Selection, true);
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    auto* list = static_cast<QWidget*>(section->m_LayerView.GetNativeHandle());
    ASSERT_NE(list, nullptr);
    // Copied by value before the keys are sent, as the nudge changes the bounds in the object
    // itself.
    const double left = shape->m_Bounds.left, top = shape->m_Bounds.top;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(list, &right);
    QCoreApplication::processEvents();
    EXPECT_GT(shape->m_Bounds.left, left) << "Right did not move the selection";
    // Right must be a purely horizontal step. Below, Down must make the top larger, since y grows
    // downwards.
    EXPECT_DOUBLE_EQ(shape->m_Bounds.top, top);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    QCoreApplication::processEvents();
    EXPECT_GT(shape->m_Bounds.top, top) << "Down did not move the selection";
}

TEST(LayerRowIconsTable, EachKindShowsItsNamedIcon)
{
    // The expander column counts only where hasExpander is true; in the other cases it is a filler
    // that the loop does not compare.
    struct Case {
        const char* name;
        int type;
        bool expanded;
        QV_LAYER_ICON icon;
        bool hasExpander;
        QV_LAYER_ICON expander;
    };
    const Case cases[] = {
        {"group, collapsed", kMivoTypeGroup, false, kLayerIconFolderG, true, kLayerIconArrow},
        {"group, expanded", kMivoTypeGroup, true, kLayerIconFolderGOpen, true, kLayerIconArrow2},
        {"layer folder, collapsed", kMivoTypeFolder, false, kLayerIconFolder, true, kLayerIconArrow},
        {"layer folder, expanded", kMivoTypeFolder, true, kLayerIconFolderOpen, true, kLayerIconArrow2},
        {"clipping group", 19, true, kLayerIconFolderOpen, true, kLayerIconArrow2},
        {"container 23", 23, false, kLayerIconFolder, true, kLayerIconArrow},
        {"container 24", 24, false, kLayerIconFolder, true, kLayerIconArrow},
        {"text, even with the flag", kMivoTypeText, true, kLayerIconText, false, kLayerIconSingle},
        {"shape", 2, false, kLayerIconSingle, false, kLayerIconSingle},
    };
    for (const Case& c : cases) {
        // One class stands in for every kind: only the type number and the expanded flag are
        // changed, so the icon has to follow from those two. The text case shows that the flag
        // alone gives no expander.
        CQV_MivoObjectGroup object;
        object.m_Type = c.type;
        object.m_Expanded = c.expanded;
        EXPECT_EQ(QV_LayerRowIcon(&object), c.icon) << c.name;
        QV_LAYER_ICON expander = kLayerIconSingle;
        EXPECT_EQ(QV_LayerRowExpander(&object, &expander), c.hasExpander) << c.name;
        if (c.hasExpander) {
            EXPECT_EQ(expander, c.expander) << c.name;
        }
    }
}

TEST_F(LayersSectionWindow, RowsShowThumbnailsNumbersAndTheDragLine)
{
    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->SetName(CQV_String("Flowers"));
    // Open, so that Petal and Stem get rows of their own. Bunch keeps its default state further
    // down, and its two shapes Bud and Leaf are not among the five rows.
    folder->m_Expanded = true;
    page->AddObject(folder, 0, nullptr);
    LayersTestShape(page, "Stem", folder, 0);
    CQV_MivoObject* petal = LayersTestShape(page, "Petal", folder, 2);
    // Label is a closed square, filled red, so its thumbnail shows it.
    CQV_MivoObject* label = Mivo_TestSquareInches(1, 1, 2, 1);
    label->SetName(CQV_String("Label"));
    // Red sits in the lowest byte of this colour value, so 0x0000FF is pure red and not blue.
    label->m_FillColor = CQV_Color(0x0000FFu);
    label->m_StrokeColor = CQV_Color(0x0000FFu);
    page->AddObject(label, 0, nullptr);
    auto* group = new CQV_MivoObjectGroup();
    group->SetName(CQV_String("Bunch"));
    page->AddObject(group, 0, nullptr);
    LayersTestShape(page, "Bud", group, 1);
    LayersTestShape(page, "Leaf", group, 3);
    petal->SetLocked(true);
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();

    // Rows: Bunch, Label, Flowers, Petal, Stem; each object knows its row.
    CQV_MivoControlLayers& list = section->m_LayerView;
    ASSERT_EQ(list.GetRowCount(), 5);
    for (int64_t row = 0; row < list.GetRowCount(); ++row)
        EXPECT_EQ(list.GetRowObject(row)->m_LayerRow, row) << row;

    auto* view = static_cast<QWidget*>(list.GetNativeHandle());
    ASSERT_NE(view, nullptr);
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(section->m_LayerScrollView.GetNativeHandle()));
    ASSERT_NE(area, nullptr);
    QImage shown = area->viewport()->grab().toImage();
    // Five rows need 160 pixels; the samples below reach into the fourth row and would otherwise
    // fall outside the picture.
    ASSERT_GE(shown.height(), 5 * 32);
    // Label's thumbnail (depth 0): a black frame at (60, 3), white inside, and its triangle drawn in it.
    const int top = 32;
    // Label is row 1, so its row starts at y 32 and the top edge of the frame is read at y 35.
    EXPECT_LT(qGray(shown.pixel(60, top + 3)), 0x80) << "no dark frame";
    int red = 0, white = 0;
    // Covers 22 by 22 pixels inside the frame, 484 in all. The limits of 100 white and 50 red
    // leave room for blended edges, and a comparison adds 1 when true.
    for (int y = top + 5; y < top + 27; ++y)
        for (int x = 62; x < 84; ++x) {
            const QColor c = shown.pixelColor(x, y);
            white += (c.rgb() & 0xffffff) == 0xffffff;
            red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(white, 100) << "no white thumbnail";
    EXPECT_GT(red, 50) << "the red square is not drawn in its thumbnail";
    // Petal (row 3, depth 1) is locked: the lock covers its placeholder cross.
    int lockInk = 0;
    // Petal's row starts at y 96. Of the 140 pixels looked at, more than 40 must be pure black,
    // which is what the lock is drawn in.
    for (int y = 3 * 32 + 9; y < 3 * 32 + 23; ++y)
        for (int x = 23; x < 33; ++x)
            lockInk += (shown.pixel(x, y) & 0xffffff) == 0;
    EXPECT_GT(lockInk, 40);

    // A drag draws the drop line on the copy of the row buffer only.
    auto mouse = [&](QEvent::Type type, QPoint at) {
        // The list is not scrolled here, so the row under a point is simply y / 32, and list,
        // viewport and row buffer share the same y.
        const QPointF local(at);
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    };
    // The press takes hold of row 0, Bunch. The first move leaves the press point and the second
    // goes to y 90, 26 pixels into row 2, Flowers. That is in the row's lower part, so the drop
    // slot is 3, just below it.
    mouse(QEvent::MouseButtonPress, QPoint(200, 16));
    mouse(QEvent::MouseMove, QPoint(200, 40));
    mouse(QEvent::MouseMove, QPoint(200, 2 * 32 + 26));
    ASSERT_EQ(list.GetTrackingState(), CQV_MivoControlLayers::kTrackDragging);
    ASSERT_NE(list.GetDragOverlay(), nullptr);
    EXPECT_EQ(list.GetOverlay(), 1);
    const QV_LAYER_DROP_SLOT slot = list.GetDropSlot();
    EXPECT_EQ(slot.index, 3);
    // Slot 3 gives y 96, the edge between Flowers and Petal, where the line must be black.
    const int lineY = int(32 * slot.index);
    auto pixelOf = [](cairo_surface_t* surface, int x, int y) {
        // Cairo asks for a flush before the pixels are read directly, or pending drawing could be
        // missing. Lines are stepped by the stride in bytes, which may be more than four times the
        // width.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xffffff;
    };
    EXPECT_EQ(pixelOf(list.GetDragOverlay(), 300, lineY), 0u);
    EXPECT_NE(pixelOf(list.GetRowBuffer(), 300, lineY), 0u);
    shown = area->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(200, lineY) & 0xffffff, 0u) << "the view does not show the drop line";
    const std::filesystem::path dir = ShotDir();
    root->grab().save(QString::fromStdString((dir / "layers_section_drag.png").string()));

    // The drop moves the group into the folder, and the refresh takes the line away.
    mouse(QEvent::MouseButtonRelease, QPoint(200, 2 * 32 + 26));
    EXPECT_EQ(list.GetOverlay(), 0);
    // Flowers is open, so the slot right below its row counts as a place inside it and not as one
    // beside it on the page.
    EXPECT_EQ(group->m_pParent, folder);
    shown = area->viewport()->grab().toImage();
    EXPECT_NE(shown.pixel(200, lineY) & 0xffffff, 0u);
    root->grab().save(QString::fromStdString((dir / "layers_section_dropped.png").string()));
}

TEST_F(LayersSectionWindow, ResizingGrowsTheListAndKeepsHeaderAndButtons)
{
    for (int i = 0; i < 60; ++i)
        LayersTestShape(page, ("Shape " + std::to_string(i)).c_str(), nullptr, i % 8);
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(section->m_LayerScrollView.GetNativeHandle()));
    auto* header = static_cast<QWidget*>(section->m_LayerHeader.GetNativeHandle());
    QWidget* newFolder = QV_FindTaggedWidget(root, QV_FourCC("bLfl"));
    ASSERT_TRUE(area && header && newFolder);
    const QRect areaBefore = area->geometry(), headerBefore = header->geometry();
    // Measured from the lower edge, so the button may move with the section but must keep its
    // distance from the bottom.
    const int buttonGap = root->height() - newFolder->geometry().top();
    const int rangeBefore = area->verticalScrollBar()->maximum();

    // 128 pixels are exactly four rows, so the number of full rows grows by 4 whatever was left
    // over: 100 pixels hold 3 rows and 228 hold 7. With 60 shapes there is enough left to scroll.
    root->resize(root->width() + 40, root->height() + 128);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->geometry().top(), areaBefore.top());
    EXPECT_EQ(area->height(), areaBefore.height() + 128);
    EXPECT_EQ(area->width(), areaBefore.width() + 40);
    EXPECT_EQ(header->geometry().topLeft(), headerBefore.topLeft());
    EXPECT_EQ(header->height(), headerBefore.height());
    EXPECT_EQ(root->height() - newFolder->geometry().top(), buttonGap) << "the buttons left the bottom";
    // Four more rows fit, so four fewer are left to scroll to.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), rangeBefore - 4);
}

// Shrunk below its layout's size, the section squeezed its list to nothing and
// pushed the buttons over the header; it now stays at the size of its layout.
TEST_F(LayersSectionWindow, ShrinkingBelowTheLayoutSizeKeepsTheListAtItsLayoutSize)
{
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(section->m_LayerScrollView.GetNativeHandle()));
    auto* header = static_cast<QWidget*>(section->m_LayerHeader.GetNativeHandle());
    QWidget* newFolder = QV_FindTaggedWidget(root, QV_FourCC("bLfl"));
    ASSERT_TRUE(area && header && newFolder);
    // The height the section's layout gives it.
    const int layoutHeight = 100;
    root->resize(root->width(), layoutHeight);
    QCoreApplication::processEvents();
    ASSERT_EQ(root->height(), layoutHeight);
    // The reference positions are taken at the layout height itself, not at the size the window
    // happened to give the section.
    const QRect areaAtLayout = area->geometry(), buttonAtLayout = newFolder->geometry();
    ASSERT_GT(areaAtLayout.height(), 0);

    // Each request is below 100, down to nothing at all. They follow one another without a reset,
    // so an error that builds up from step to step would show as well.
    for (const int shrunk : {80, 40, 0}) {
        root->resize(root->width(), shrunk);
        QCoreApplication::processEvents();
        EXPECT_EQ(root->height(), layoutHeight) << shrunk;
        EXPECT_EQ(area->geometry(), areaAtLayout) << shrunk;
        EXPECT_EQ(newFolder->geometry(), buttonAtLayout) << shrunk;
        EXPECT_GE(newFolder->geometry().top(), header->geometry().bottom()) << shrunk;
    }
    // Growing again from there grows the list by the whole growth.
    root->resize(root->width(), layoutHeight + 64);
    // The last request was 0, yet the list must grow by 64 and not by 164: growth counts from the
    // size the section really kept.
    QCoreApplication::processEvents();
    EXPECT_EQ(area->height(), areaAtLayout.height() + 64);
}

// Thirty layers scrolled through: after each repaint only the rows drawn in it and at
// most ten others keep their thumbnails; the rest were let go.
TEST_F(LayersSectionWindow, ThumbnailsAreKeptForDrawnRowsAndTenOthers)
{
    std::vector<CQV_MivoObject*> shapes;
    for (int i = 0; i < 30; ++i)
        shapes.push_back(LayersTestShape(page, ("Layer " + std::to_string(i)).c_str(), nullptr, i % 8));
    workspace->RefreshLayersPanel(false);
    QCoreApplication::processEvents();
    auto* area = qobject_cast<QScrollArea*>(static_cast<QWidget*>(section->m_LayerScrollView.GetNativeHandle()));
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    const int fit = viewport->height() / 32;
    ASSERT_GE(fit, 2);
    // With 6 rows fitting, 24 are out of view, more than the ten that may keep their thumbnails,
    // so some have to be released.
    ASSERT_GT(30 - fit, 10) << "too few rows off the list to release any";
    const int last = area->verticalScrollBar()->maximum();
    std::set<CQV_MivoObject*> everDrawn;
    // Goes from the top to the middle and the end and back to the top, so rows whose thumbnails
    // were let go are also drawn again.
    for (int first : {0, last / 2, last, 0}) {
        SCOPED_TRACE(first);
        area->verticalScrollBar()->setValue(first);
        QCoreApplication::processEvents();
        // The picture is thrown away; grabbing is what forces the repaint, and the checks below
        // look at the thumbnails it leaves behind.
        viewport->grab();
        ASSERT_EQ(section->m_LayerView.GetFirstVisibleRow(), first);
        int drawnHeld = 0, othersHeld = 0;
        for (int row = 0; row < 30; ++row) {
            CQV_MivoObject* object = section->m_LayerView.GetRowObject(row);
            // Counts full rows only. A row cut off at the lower edge falls under the others, which
            // is why 11 of those are allowed and not 10.
            const bool drawn = row >= first && row < first + fit;
            if (drawn) {
                EXPECT_NE(object->m_pThumbnail, nullptr) << "row " << row << " was drawn";
                everDrawn.insert(object);
            }
            if (object->m_pThumbnail)
                ++(drawn ? drawnHeld : othersHeld);
        }
        EXPECT_EQ(drawnHeld, fit);
        // The row under the last full one may show in part.
        EXPECT_LE(othersHeld, 11);
        // The cache's own count must keep to the same limit as the pointers held by the objects.
        EXPECT_LE(int64_t(section->m_LayerView.GetThumbnailCache().GetCount()), fit + 11);
    }
    // Makes sure more rows were drawn than may be kept. With 7 rows fitting, the stops 0, 11 and
    // 23 draw 21 different rows against a limit of 18; the set counts the second visit to the top
    // only once.
    ASSERT_GT(everDrawn.size(), size_t(fit + 11));
    size_t released = 0;
    for (CQV_MivoObject* object : everDrawn)
        released += object->m_pThumbnail == nullptr;
    // In that example at least 21 - 18 = 3 of the rows drawn must have lost their thumbnail again.
    EXPECT_GE(released, everDrawn.size() - size_t(fit + 11)) << "rows drawn earlier were let go";
}

} // namespace
