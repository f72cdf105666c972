#pragma once
// Sends the current document through the workspace's Cut command and the cut window,
// as the user does; shared by the end-to-end cut tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "toolkit/ui/CQV_Control.h"

namespace mivora_test {

// The cut window of the send, once it shows: a visible top-level window with the
// panes' tabs and the Cut button.
inline QWidget* VisibleCutWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QTabWidget*>("tbCt") && w->findChild<QPushButton*>("bCut"))
            return w;
    return nullptr;
}

// The cut window once nothing of its own is over it: it stays visible under the
// windows it opens, and a step that clicked it then would press what the user cannot
// reach while that window is up.
inline QWidget* CutWindowInFront()
{
    QWidget* cut = VisibleCutWindow();
    if (!cut)
        return nullptr;
    // Two visible top-level windows hold the cut window's tabs (the named dialog and an unnamed one), so neither counts as over it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != cut && w->isVisible() && w->windowType() == Qt::Dialog && !w->findChild<QTabWidget*>("tbCt") &&
            !w->objectName().contains("Progress") && !w->objectName().contains("PleaseWait"))
            return nullptr;
    return cut;
}

// The cut window's Tiles tab in front with cutting in tiles on, as the user sets it.
inline void ShowTilesTabWithTilesOn(QWidget* w)
{
    auto* tabs = w->findChild<QTabWidget*>("tbCt");
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i).remove('&') == "Tiles")
            tabs->setCurrentIndex(i);
    QApplication::processEvents();
    auto* option = w->findChild<QCheckBox*>("cTil");
    ASSERT_NE(option, nullptr);
    if (!option->isChecked())
        option->click();
}

// Runs the workspace's Cut command; `answer` acts in the cut window once it shows,
// inside the window's modal run. False when the window never showed.
inline bool CutThroughTheWindow(CQV_MivoWorkspaceUI& workspace, const std::function<void(QWidget*)>& answer)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = VisibleCutWindow();
        if (!window || shown)
            return;
        shown = true;
        poll.stop();
        answer(window);
    });
    poll.start();
    int64_t result = 0;
    workspace.OnCommand(QV_FourCC("mCut"), &result);
    poll.stop();
    return shown;
}

}  // namespace mivora_test
