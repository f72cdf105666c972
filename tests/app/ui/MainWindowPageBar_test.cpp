// The page bar under the mat in the real main window, used with the mouse: the add
// button makes "Page N" in one undo step, a double click renames and recolours a
// page (no undo step) and the tab and the Page menu follow, the page window's colour
// button opens its picker from the keyboard too, a tab dragged past the
// middle of the next moves after it, a click in a tab's close zone asks first.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QMouseEvent>

#include <cstdlib>
#include <string>

#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/shell/CQV_MivoControlPageBar.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlColorButton.h"

using mivora_test::ClickShown;
using mivora_test::PumpUntil;
using mivora_test::TypeInto;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_page_bar {

// Passed to `VisibleWindowNamed`, so that `WithPageWindow` answers this window and no other.
constexpr const char* kPage = "CQVNS_MivoPageWindowController";
// Half of the 24 pixel height that `SetUp` asserts, so each synthetic mouse event lands on the
// bar's middle row.
constexpr int kBarY = 12;

// Drives the real bar with synthetic mouse events. Every x is worked out from the tabs' right
// edges as last painted, so a test that changes the pages has to read `Rights()` again before it
// aims at a tab that moved or is new.
class MainWindowPageBar : public mivora_test::MainWindowDesignTest {
protected:
    void SetUp() override
    {
        MainWindowDesignTest::SetUp();
        StartWithShapes(true);
        // The layout's placeholder may still wait for its deletion beside the real view.
        for (QWidget* view : m_pWindow->findChildren<QWidget*>("uPgb"))
            if (auto* bar = dynamic_cast<CQV_MivoControlPageBar*>(QV_GetCPPControl(view))) {
                // A view of the same name whose control is not a page bar fails the cast and is
                // passed over. Should several pass, the last one found is kept.
                m_pBarView = view;
                m_pBar = bar;
            }
        // A fatal failure in `SetUp` keeps the test body from running, so the tests use `m_pBar`
        // and `m_pBarView` without checking them.
        ASSERT_NE(m_pBar, nullptr) << "the page bar's view is bound to the page bar";
        ASSERT_EQ(m_pBar, m_pWorkspace->GetPageBar());
        ASSERT_GE(m_pBarView->width(), 300);
        // The tests also read pixels at row 20, which lies inside the bar only at this height.
        ASSERT_EQ(m_pBarView->height(), 24);
    }
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // What the user sees of the bar now; the tabs' edges follow that paint.
    QImage Shown(const char* shot = nullptr)
    {
        // Grabbing makes the view paint, and that paint is what brings `GetTabRights()` up to
        // date. The tests index the image with view coordinates as they are, which presumes a
        // device pixel ratio of 1.
        QImage image = m_pBarView->grab().toImage();
        if (shot) {
            // Without the variable the pictures go to the current directory. A folder that is
            // absent or can't be written fails the test, as saving does not create it.
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            EXPECT_TRUE(image.save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + shot)));
        }
        return image;
    }
    std::vector<int64_t> Rights()
    {
        // Paints first; otherwise the edges would be those of the last paint, from before a page
        // was added, moved or deleted.
        Shown();
        return m_pBar->GetTabRights();
    }
    // `button` is the one that caused the event and `held` those down after it. A press therefore
    // has left in both, a drag move has no button but left held, and a release has left with none
    // held.
    void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at(x, kBarY);
        QMouseEvent event(type, at, m_pBarView->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(m_pBarView, &event);
    }
    void Click(int x)
    {
        Mouse(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
    }
    // Sends the whole sequence Qt delivers for a double click: press, release, double click,
    // release. Events sent directly are not combined into a double click, so the third has to be
    // made by hand.
    void DoubleClick(int x)
    {
        Click(x);
        Mouse(QEvent::MouseButtonDblClick, x, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
    }
    // The page window the action opens, answered by `act`.
    void WithPageWindow(const std::function<void()>& open, std::function<void(QWidget*)> act)
    {
        // The answer is registered before `open()` runs, because a modal window can keep `open()`
        // from returning until it is closed.
        WindowSteps steps;
        steps.Add(kPage, [] { return VisibleWindowNamed(kPage); }, std::move(act));
        open();
        // Waits up to 10 seconds for the answer to have run and for no modal window to be left, so
        // the caller goes on with the window gone.
        const bool done = PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 10000);
        // Stopped before the assertion, which would return from here on failure and leave the
        // steps running.
        steps.Stop();
        ASSERT_TRUE(done) << "waiting for: " << steps.Waiting();
    }
    // Gives null when the view is not there or its control is of another type, so callers check
    // before using it.
    static CQV_ControlColorButton* ColourButton(QWidget* w)
    {
        auto* view = w->findChild<QWidget*>("bPgc");
        return view ? dynamic_cast<CQV_ControlColorButton*>(QV_GetCPPControl(view)) : nullptr;
    }
    // Accepts the proposed name and colour. Starting from "Page 1", two calls give "Page 2" and
    // "Page 3".
    void AddPageByMenu()
    {
        WithPageWindow([&] { Pick("mPgn"); }, [](QWidget* w) { ClickShown(w, "bOk"); });
    }
    std::vector<std::string> PageNames() const
    {
        std::vector<std::string> names;
        for (int64_t i = 0; i < Document()->GetPageCount(); ++i)
            names.push_back(Document()->GetPage(i)->m_Name.GetString());
        return names;
    }
    std::vector<std::string> PageMenuNames()
    {
        std::vector<std::string> names;
        // The menu is the outer loop, so the names come out in the menu's order and a comparison
        // also checks that order. Items that match no page are dropped; two pages of one name
        // would list each matching item twice.
        for (QAction* a : MenuItems({"Page"}))
            for (const std::string& name : PageNames())
                if (a->text().toStdString() == name)
                    names.push_back(name);
        return names;
    }

    QWidget* m_pBarView = nullptr;
    CQV_MivoControlPageBar* m_pBar = nullptr;
};

TEST_F(MainWindowPageBar, AddButtonMakesTheProposedPageInOneUndoStep)
{
    const std::vector<int64_t> before = Rights();
    ASSERT_EQ(before.size(), 1u);
    const int64_t steps = UndoSteps();
    std::string proposed;
    CQV_Color colour;
    // Ten pixels past the last tab's right edge is on the add button.
    WithPageWindow([&] { Click(int(before.back() + 10)); },
                   [&](QWidget* w) {
                       proposed = w->findChild<QLineEdit*>("ePgn")->text().toStdString();
                       // The colour is read before OK, while the window exists, to be compared
                       // with the page's own below.
                       if (CQV_ControlColorButton* button = ColourButton(w))
                           button->GetColor(&colour);
                       ClickShown(w, "bOk");
                   });
    EXPECT_EQ(proposed, "Page 2");
    ASSERT_EQ(Document()->GetPageCount(), 2);
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Page 1", "Page 2"}));
    // The two sets start out different, so a `GetRGB` that wrote nothing would fail the comparison
    // instead of passing it.
    double r0 = 0, g0 = 0, b0 = 0, r1 = 1, g1 = 1, b1 = 1;
    colour.GetRGB(&r0, &g0, &b0);
    Document()->GetPage(1)->m_Color.GetRGB(&r1, &g1, &b1);
    EXPECT_EQ(r0, r1);
    EXPECT_EQ(g0, g1);
    EXPECT_EQ(b0, b1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(UndoWords(), "Undo (New Page)");
    const QImage shown = Shown("main_window_page_bar_added.png");
    // Read straight after the grab above, so these edges belong to the very picture whose pixels
    // are checked.
    const std::vector<int64_t> rights = m_pBar->GetTabRights();
    ASSERT_EQ(rights.size(), 2u) << "the new page has its tab";
    // The new tab is the current one (gray 235 low in its body), the first is not.
    EXPECT_EQ(qRed(shown.pixel(int(rights[0]) + 3, 20)), 235);
    EXPECT_EQ(qRed(shown.pixel(3, 20)), 150);
    // Its swatch shows the page's colour.
    const int swatchX = int(rights[1] - 48 + 16);
    // The swatch is sampled 32 pixels left of the tab's right edge: with an edge at 200, x is 168.
    // The tolerance of 1 covers rounding a 0 to 1 component to a byte.
    EXPECT_NEAR(qRed(shown.pixel(swatchX, 12)), r1 * 255, 1);
    EXPECT_NEAR(qGreen(shown.pixel(swatchX, 12)), g1 * 255, 1);
    EXPECT_NEAR(qBlue(shown.pixel(swatchX, 12)), b1 * 255, 1);
    Send("undV");
    EXPECT_EQ(Document()->GetPageCount(), 1);
    EXPECT_EQ(Rights().size(), 1u);
    ExpectNoMessages();
}

TEST_F(MainWindowPageBar, DoubleClickRenamesAndRecoloursWithoutAnUndoStep)
{
    const int64_t steps = UndoSteps();
    const std::string undo = UndoWords();
    ASSERT_EQ(Rights().size(), 1u);
    WithPageWindow([&] { DoubleClick(10); },
                   [&](QWidget* w) {
                       EXPECT_EQ(w->findChild<QLineEdit*>("ePgn")->text().toStdString(), "Page 1");
                       TypeInto(w, "ePgn", "Back side");
                       CQV_ControlColorButton* button = ColourButton(w);
                       ASSERT_NE(button, nullptr);
                       CQV_Color red;
                       red.SetRGB(1, 0, 0);
                       button->SetColor(red, true);
                       ClickShown(w, "bOk");
                   });
    EXPECT_EQ(PageNames(), std::vector<std::string>{"Back side"});
    // Starts as the opposite of red in each component, so values left unwritten can't pass.
    double r = 0, g = 1, b = 1;
    Page()->m_Color.GetRGB(&r, &g, &b);
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(UndoSteps(), steps);
    // The count alone would miss a step that replaced another; the words show that the top step is
    // the same one.
    EXPECT_EQ(UndoWords(), undo);
    EXPECT_EQ(PageMenuNames(), std::vector<std::string>{"Back side"}) << "the Page menu follows";
    const QImage shown = Shown("main_window_page_bar_renamed.png");
    const std::vector<int64_t> rights = m_pBar->GetTabRights();
    ASSERT_EQ(rights.size(), 1u);
    const int swatchX = int(rights[0] - 48 + 16);
    // The mask drops the alpha byte, leaving 0xRRGGBB.
    EXPECT_EQ(shown.pixel(swatchX, 12) & 0xffffff, 0xff0000u) << "the swatch is red";

    // An empty name is refused in words and the page keeps its name.
    WithPageWindow([&] { DoubleClick(10); },
                   [&](QWidget* w) {
                       TypeInto(w, "ePgn", "");
                       ClickShown(w, "bOk");
                       EXPECT_TRUE(w->isVisible()) << "refused: the window stays";
                       // The refused window is still open and has to be cancelled, or
                       // `WithPageWindow` would wait until its time ran out.
                       ClickShown(w, "bCancel");
                   });
    EXPECT_EQ(PageNames(), std::vector<std::string>{"Back side"});
    // The refusal is an expected message, so this test checks for exactly one and does not end
    // with `ExpectNoMessages()`.
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "Type a name for the page.");
}

TEST_F(MainWindowPageBar, FirstTabDraggedPastTheMiddleOfTheSecondMovesAfterIt)
{
    AddPageByMenu();
    AddPageByMenu();
    ASSERT_EQ(PageNames(), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    std::vector<int64_t> rights = Rights();
    ASSERT_EQ(rights.size(), 3u);
    // Short of the middle of the second tab: the line stands between the two.
    const int64_t middle = rights[0] + (rights[1] - rights[0]) / 2;
    Mouse(QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Page(), Document()->GetPage(0)) << "the press makes the page current";
    // With right edges at 80 and 180 the middle is 130, so this move goes to 127 and the next to
    // 133, one on each side of the point where the drop index changes.
    Mouse(QEvent::MouseMove, int(middle - 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(m_pBar->IsDragging());
    // The index counts gaps, not tabs: 1 is the gap after the first tab, 2 the gap after the
    // second.
    EXPECT_EQ(m_pBar->GetDropIndex(), 1);
    // Past it: the line moves to the second tab's right end.
    Mouse(QEvent::MouseMove, int(middle + 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_pBar->GetDropIndex(), 2);
    EXPECT_EQ(m_pBar->GetShownBuffer(), 1);
    const QImage dragging = Shown("main_window_page_bar_dragging.png");
    EXPECT_EQ(dragging.pixel(int(rights[1]), 12) & 0xffffff, 0u) << "the drop line";
    Mouse(QEvent::MouseButtonRelease, int(middle + 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(m_pBar->IsDragging());
    EXPECT_EQ(m_pBar->GetShownBuffer(), 0);
    // Gap 2 was counted with the dragged page still in place. Once "Page 1" is taken out, it goes
    // back in at position 1, between the other two.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Page 2", "Page 1", "Page 3"}));
    EXPECT_EQ(PageMenuNames(), (std::vector<std::string>{"Page 2", "Page 1", "Page 3"}));
    EXPECT_EQ(Rights().size(), 3u);

    // A press and release without a move moves nothing.
    const std::vector<std::string> order = PageNames();
    // Thirty pixels from the right edge is inside the second tab and clear of its close zone, so
    // the click only selects.
    Click(int(Rights()[1] - 30));
    EXPECT_EQ(PageNames(), order);
    EXPECT_EQ(Page(), Document()->GetPage(1));
    ExpectNoMessages();
}

TEST_F(MainWindowPageBar, ClickInTheCloseZoneAsksBeforeDeleting)
{
    AddPageByMenu();
    const std::vector<int64_t> rights = Rights();
    ASSERT_EQ(rights.size(), 2u);
    // The answer is queued first because the question comes up while the click is being handled.
    m_Boxes.Queue({QV_RESULT_NOT});
    Click(int(rights[1] - 5));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "Delete the page \"Page 2\"? Edit > Undo brings it back.");
    EXPECT_EQ(Document()->GetPageCount(), 2);
    EXPECT_EQ(Page(), Document()->GetPage(1)) << "the click made the page current";
    // Just left of the zone selects without asking.
    Click(int(rights[0] - 19));
    // Boxes shown are counted from the start of the test, so still 1 means that this click asked
    // nothing; the confirmed delete below makes it 2.
    EXPECT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(Page(), Document()->GetPage(0));
    m_Boxes.Queue({QV_RESULT_OK});
    // The edges read at the start still hold, since the first delete was refused and both tabs are
    // unchanged.
    Click(int(rights[1] - 5));
    ASSERT_EQ(m_Boxes.GetCount(), 2u);
    EXPECT_EQ(PageNames(), std::vector<std::string>{"Page 1"});
    EXPECT_EQ(Rights().size(), 1u);
    Shown("main_window_page_bar_deleted.png");
}

// The page window's colour button, reached by the keyboard, opens the picker on Space,
// Return or Enter as a click does; the colour chosen there is the new page's.
TEST_F(MainWindowPageBar, ColourButtonOpensItsPickerFromTheKeyboard)
{
    // `hex` is typed into the picker and `r`, `g`, `b` are the same colour as fractions: 80FF00
    // has 0x80 = 128, so red is 128 / 255.
    struct Case {
        const char* name;
        Qt::Key key;
        const char* hex;
        double r, g, b;
    };
    const Case cases[] = {
        {"space", Qt::Key_Space, "80FF00", 128 / 255.0, 1, 0},
        {"return", Qt::Key_Return, "0040C0", 0, 64 / 255.0, 192 / 255.0},
        {"enter", Qt::Key_Enter, "C00020", 192 / 255.0, 0, 32 / 255.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also the index of the page about to be added, since pages count from 0 and the new one
        // goes last.
        const int64_t pages = Document()->GetPageCount();
        int pickers = 0;
        bool focusable = false;
        WithPageWindow([&] { Pick("mPgn"); }, [&](QWidget* w) {
            auto* view = w->findChild<QPushButton*>("bPgc");
            ASSERT_NE(view, nullptr);
            focusable = (view->focusPolicy() & Qt::TabFocus) != 0;
            view->setFocus(Qt::TabFocusReason);
            // Set before the key is sent, because the modal picker holds up `sendEvent` until it
            // closes. The timer then fires in the picker's own event loop and answers it from
            // there.
            QTimer::singleShot(0, [&] {
                QWidget* picker = QApplication::activeModalWidget();
                // If another window or none is active, this returns without counting, and the
                // check for one picker below fails.
                if (!picker || picker->objectName() != "CQVNS_ColorPickerWindowController")
                    return;
                ++pickers;
                auto* hex = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(picker, QV_NameToTag("eHex")));
                ASSERT_NE(hex, nullptr);
                hex->setText(c.hex);
                // `setText` does not emit this signal, so it is raised by hand to stand for the
                // user leaving the field.
                emit hex->editingFinished();
                ClickShown(picker, "bOk");
            });
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
            QApplication::sendEvent(view, &release);
            // The release is sent only after the picker has closed, so this checks that the button
            // did not stay pressed from the key that opened it.
            EXPECT_FALSE(view->isDown()) << "the button is not left held down";
            const QImage swatch = view->grab().toImage();
            const QColor middle = swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
            // `QColor::name()` gives "#rrggbb" in lower case, hence the upper-casing before the
            // comparison.
            EXPECT_EQ(middle.name().toUpper().toStdString(), std::string("#") + c.hex) << "the swatch shows it";
            if (const char* keep = std::getenv("MIVORA_TEST_SHOTS"))
                EXPECT_TRUE(w->grab().save(QString(keep) + "/page_window_colour_by_" + c.name + ".png"));
            ClickShown(w, "bOk");
        });
        EXPECT_TRUE(focusable) << "the button is reached by Tab";
        EXPECT_EQ(pickers, 1) << "the key opens the picker once";
        ASSERT_EQ(Document()->GetPageCount(), pages + 1);
        double r = -1, g = -1, b = -1;
        Document()->GetPage(pages)->m_Color.GetRGB(&r, &g, &b);
        // The tolerance is far below one byte step, 1 / 255 or about 0.004, so a component off by
        // one would fail.
        EXPECT_NEAR(r, c.r, 1e-6);
        EXPECT_NEAR(g, c.g, 1e-6);
        EXPECT_NEAR(b, c.b, 1e-6);
    }
    ExpectNoMessages();
}

}  // namespace main_window_page_bar
