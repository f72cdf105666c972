#pragma once
// What the tests of the cut window's drawn lists share: pixel checks of the drawn
// rows, and mouse events sent to a list's view in the pixels of its visible area.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

namespace mivora_test {

inline bool CutListNear(QRgb a, int r, int g, int b, int tolerance = 4)
{
    return std::abs(qRed(a) - r) <= tolerance && std::abs(qGreen(a) - g) <= tolerance &&
           std::abs(qBlue(a) - b) <= tolerance;
}

// How many pixels of the rectangle are strongly red (the include icon's dashed line).
inline int CutListRedPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
        }
    return count;
}

// A press, move or release of the left button at (x, y) of the visible area.
inline void CutListMouse(QWidget* view, const CQVNS_NSScrollView* area, QEvent::Type type, int x, int y,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!view || !area)
        return;
    const QPoint scroll = area->GetScrollPos();
    const QPointF local(x + scroll.x(), y + scroll.y());
    QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &event);
}

// A window with a scroll view of the size given, the list bound to it as its pane
// binds it; false when the list does not take the view.
struct CutListHost {
    QWidget window;
    CQV_ControlScrollView scroll;
    CQVNS_NSScrollView* area = nullptr;

    bool Bind(CQV_ControlScrollViewContent& list, uint64_t tag, int width, int height)
    {
        window.resize(width + 20, height + 20);
        area = new CQVNS_NSScrollView(&window);
        area->setGeometry(10, 10, width, height);
        scroll.Attach(area);
        scroll.SetOwnsImpl();
        area->SetCPPControl(&scroll);
        list.AttachToScrollView(&scroll);
        return list.Attach(area) && list.Init(tag, 0, 0);
    }
};

}  // namespace mivora_test
