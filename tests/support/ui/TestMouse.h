#pragma once
// A left-button press and release at a point of a widget, sent as Qt delivers them.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mivora_test {

inline void ClickAt(QWidget* view, const QPointF& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

}  // namespace mivora_test
