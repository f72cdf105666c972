// The design grid's widget under the offscreen platform: the keys held with a click
// are the mouse event's own, Ctrl standing for Command, whatever the keyboard says;
// the hover pop-up goes on the widget's own timer once the pointer has left.
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>

#include "tests/app/library/ThumbGridTest_p.h"

using namespace mivora_test;

namespace {

class ThumbGridWidgetTest : public ThumbGridTest {
protected:
    void Send(QEvent::Type type, long index, Qt::KeyboardModifiers keys)
    {
        const QPoint at = CellCentre(index);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(View()->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(View(), &event);
    }
    void ClickWith(long index, Qt::KeyboardModifiers keys)
    {
        Send(QEvent::MouseButtonPress, index, keys);
        Send(QEvent::MouseButtonRelease, index, keys);
    }
};

TEST_F(ThumbGridWidgetTest, TheKeysOfAClickComeFromItsMouseEvent)
{
    ShowGrid(MakeFolder(10));
    struct Click {
        long index;
        Qt::KeyboardModifiers keys;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<long> selected;
        size_t opened;
    } cases[] = {
        {"a plain click opens and selects nothing", {{2, Qt::NoModifier}}, {}, 1},
        {"ctrl toggles", {{2, Qt::ControlModifier}, {5, Qt::ControlModifier}, {2, Qt::ControlModifier}}, {5}, 0},
        {"shift twice takes the range", {{3, Qt::ShiftModifier}, {6, Qt::ShiftModifier}}, {3, 4, 5, 6}, 0},
        // Alt and the Meta key are not the Part's Command.
        {"alt is a plain click", {{4, Qt::AltModifier}}, {}, 1},
        {"meta is a plain click", {{4, Qt::MetaModifier}}, {}, 1},
    };
    for (const Case& c : cases) {
        m_pGrid->GetSelection()->Clear();
        m_Opened.clear();
        for (const Click& k : c.clicks)
            ClickWith(k.index, k.keys);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        EXPECT_EQ(m_Opened.size(), c.opened) << c.name;
    }
    // The keyboard holds nothing under the offscreen platform: a Ctrl-click still toggles.
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    m_pGrid->GetSelection()->Clear();
    ClickWith(7, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<long>{7}));
}

// The pop-up stays while the pointer is over the view and goes once it has left;
// nothing but the event loop drives it.
TEST_F(ThumbGridWidgetTest, TheHoverPopUpGoesOnItsTimerOnceThePointerHasLeft)
{
    ShowGrid(MakeFolder(6));
    const QPoint at = CellCentre(2);
    QCursor::setPos(View()->mapToGlobal(at));
    Send(QEvent::MouseMove, 2, Qt::NoModifier);
    ASSERT_EQ(m_pGrid->GetHoverEntry(), m_pGrid->GetEntry(2));
    mivora_test::WaitForEvents(1500);
    EXPECT_EQ(m_pGrid->GetHoverEntry(), m_pGrid->GetEntry(2)) << "the pointer is still over the view";
    QCursor::setPos(View()->mapToGlobal(QPoint(3000, 3000)));
    mivora_test::WaitForEventsUntil([this] { return m_pGrid->GetHoverEntry() == nullptr; }, 5000);
    EXPECT_EQ(m_pGrid->GetHoverEntry(), nullptr);
    EXPECT_EQ(m_pGrid->GetHoverTicks(), 0);
}

} // namespace
