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

} // namespace mivora_test
