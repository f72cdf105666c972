#pragma once
// A key pressed and released on a window's jog pad ('uDir'), as the keyboard sends it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace mivora_test {

inline void PressJogPadKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* pad = w ? w->findChild<QWidget*>("uDir") : nullptr;
    ASSERT_NE(pad, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(pad, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(pad, &release);
}

// Jogs the head by (dx, dy) units of an HPGL-style pad whose plain step is one unit
// and whose Shift step is 16: Up and Down move x, Left and Right y.
inline void JogPadBy(QWidget* w, long dx, long dy)
{
    auto along = [w](long d, int plus, int minus) {
        const int key = d > 0 ? plus : minus;
        for (long n = d > 0 ? d : -d; n > 0;) {
            const bool big = n >= 16;
            PressJogPadKey(w, key, big ? Qt::ShiftModifier : Qt::NoModifier);
            n -= big ? 16 : 1;
        }
    };
    along(dx, Qt::Key_Up, Qt::Key_Down);
    along(dy, Qt::Key_Left, Qt::Key_Right);
}

} // namespace mivora_test
