#pragma once
// A click of the user on the mat: a press and a release of the left button at a place
// of the document, as Qt delivers them to the mat's view.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

#include "app/ui/canvas/CQV_MivoControlMatUI.h"

namespace mivora_test {

// The place is in inches of the document.
inline void ClickMatAt(CQV_MivoControlMatUI* mat, double x, double y)
{
    double vx = 0, vy = 0;
    mat->DocumentToView(&vx, &vy, x, y);
    auto* view = static_cast<QWidget*>(mat->GetViewBridge()->GetNativeView());
    for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                 std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
        const QPointF at(vx, vy);
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    }
}

}  // namespace mivora_test
