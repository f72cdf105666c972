#pragma once
// Finds the progress window of work running behind the main window.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

namespace mivora_test {

// The progress window that shows (the one holding the bar, which may sit inside another
// window whose own Cancel would close that window) and its Cancel when enabled.
inline QPushButton* ProgressWindowCancel(QWidget** progressOut = nullptr)
{
    for (QWidget* t : QApplication::topLevelWidgets()) {
        QWidget* bar = t->isVisible() ? t->findChild<QWidget*>("pbCt") : nullptr;
        QWidget* progress = bar ? bar->window() : nullptr;
        auto* cancel = progress && progress->isVisible() ? progress->findChild<QPushButton*>("bCancel") : nullptr;
        if (!cancel || !cancel->isEnabled())
            continue;
        if (progressOut)
            *progressOut = progress;
        return cancel;
    }
    return nullptr;
}

} // namespace mivora_test
