#pragma once
// Print and Cut in the running program: the menu command with steps answering its
// windows, the reading window in front and ready, its Next button's title, and a
// count of the windows of one name that showed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

#include <regex>
#include <string>

#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace mivora_test {

// Cutter > Print and Cut... (or another command); true once every step ran, no window
// is modal and the send is over.
inline bool RunPrint2CutThroughTheMenu(CQV_MivoWorkspaceDialog5& workspace, WindowSteps& steps,
                                       const ScriptedMessageBoxes& boxes, uint64_t command = QV_FourCC("mP2c"))
{
    QV_SendMainMenuCommand(command);
    const bool done = PumpUntil([&] {
        return steps.AllDone() && !QApplication::activeModalWidget() &&
               !(workspace.m_pCutUI && workspace.m_pCutUI->IsBusy());
    });
    steps.Stop();
    std::string shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown += " " + w->objectName().toStdString();
    EXPECT_TRUE(done) << steps.Waiting() << "; windows:" << shown << "; messages: " << boxes.GetCount()
                      << (boxes.GetCount() ? " " + boxes.GetShown()[0].text : std::string());
    return done;
}

inline std::string NextTitle(QWidget* w)
{
    auto* b = w ? w->findChild<QAbstractButton*>("bNxt") : nullptr;
    return b ? b->text().toStdString() : "";
}

// The window of that name in front with its Next usable (the cutter has answered).
inline QWidget* ReadingOnTop(const char* name)
{
    QWidget* w = VisibleWindowNamed(name);
    auto* next = w ? w->findChild<QAbstractButton*>("bNxt") : nullptr;
    return w && QApplication::activeModalWidget() == w && next && next->isEnabled() ? w : nullptr;
}

// Waits until the bytes a fake received past `seen` (kept in `sent`, which the match
// points into) hold a match of the pattern; then `seen` is all that arrived. False
// when none came within five seconds.
template <typename Line>
bool WaitForNewMatch(const Line& line, const std::regex& pattern, size_t* seen, std::string* sent, std::smatch* match)
{
    PumpUntil([&] {
        *sent = line.Received();
        return sent->size() > *seen && std::regex_search(sent->cbegin() + long(*seen), sent->cend(), *match, pattern);
    }, 20000);
    if (match->empty())
        return false;
    *seen = sent->size();
    return true;
}

// Counts the windows of one name that show while it lives.
class ShownWindowCount : public QObject {
public:
    explicit ShownWindowCount(const char* name) : m_Name(name) { qApp->installEventFilter(this); }
    ~ShownWindowCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && w && w->isWindow() && w->objectName() == m_Name)
            ++m_nCount;
        return false;
    }
    int m_nCount = 0;

private:
    QString m_Name;
};

}  // namespace mivora_test
