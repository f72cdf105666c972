#pragma once
// Answers the windows a main-menu command opens, one step after another: each step
// waits until its window shows, then acts in it (inside the window's modal run when
// it has one). The event loop is pumped until a condition holds, never for a fixed time.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/WaitForEvents.h"
#include "toolkit/core/CQV_XmlWriter.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace mivora_test {

class WindowSteps {
public:
    struct Step {
        std::string name;
        std::function<QWidget*()> find;
        std::function<void(QWidget*)> act;
    };

    WindowSteps()
    {
        m_Poll.setInterval(20);
        QObject::connect(&m_Poll, &QTimer::timeout, [this] { Tick(); });
        m_Poll.start();
        m_Clock.start();
    }
    void Add(std::string name, std::function<QWidget*()> find, std::function<void(QWidget*)> act)
    {
        m_Steps.push_back({std::move(name), std::move(find), std::move(act)});
    }
    bool AllDone() const { return m_nNext >= m_Steps.size(); }
    // A step still waited on when the time ran out; the windows left were closed.
    bool TimedOut() const { return m_bTimedOut; }
    // The step waited on, for a failure's message.
    std::string Waiting() const { return AllDone() ? std::string("none") : m_Steps[m_nNext].name; }
    void Stop() { m_Poll.stop(); }

private:
    void Tick()
    {
        // A window that never comes to the state waited for, or stays after the last
        // step, must not hold the test. A progress window is left to end with its work:
        // closing it cancels the work, which on a loaded machine may still be running.
        // Only time the loop spent waiting counts: a gap between ticks longer than
        // kBusyGapMs is the main thread at work (a window's set-up over a large page
        // took most of the limit on a loaded machine before the window could show).
        const qint64 gap = m_Clock.restart();
        m_nWaitedMs += std::min<qint64>(gap, kBusyGapMs);
        if (m_nWaitedMs > kLimitMs) {
            m_bTimedOut = m_bTimedOut || !AllDone();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (w->windowType() == Qt::Dialog || w == QApplication::activeModalWidget()) &&
                    !IsProgressWindow(w))
                    w->close();
            return;
        }
        if (AllDone())
            return;
        Step& step = m_Steps[m_nNext];
        QWidget* w = step.find();
        if (!w)
            return;
        ++m_nNext;
        // Acted on after this tick: a step that runs a modal window of its own leaves
        // the poll free to answer the steps after it from inside that run.
        QTimer::singleShot(0, [act = step.act, window = QPointer<QWidget>(w)] {
            if (window)
                act(window);
        });
    }

    static bool IsProgressWindow(const QWidget* w)
    {
        return w->objectName().contains("Progress") || w->objectName().contains("PleaseWait");
    }

    static constexpr int kLimitMs = 15000;
    static constexpr qint64 kBusyGapMs = 250;
    QTimer m_Poll;
    QElapsedTimer m_Clock;  // since the last tick
    qint64 m_nWaitedMs = 0;
    std::vector<Step> m_Steps;
    size_t m_nNext = 0;
    bool m_bTimedOut = false;
};

// The command of the four letters at `code`, for codes kept in tables.
inline uint64_t CommandOf(const char* code)
{
    return (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) | (uint64_t(uint8_t(code[2])) << 8) |
           uint64_t(uint8_t(code[3]));
}

// Runs the event loop until `done` holds, for at most `ms`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 15000)
{
    return mivora_test::WaitForEventsUntil(done, ms);
}

// The visible top-level window made from the layout of that name.
inline QWidget* VisibleWindowNamed(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Clicks the button of that name in `w` as the user can: shown and enabled.
inline void ClickShown(QWidget* w, const char* name)
{
    auto* button = w ? w->findChild<QAbstractButton*>(name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

// The dialog window that shows over the main window, modal or not; a progress or
// please-wait window that a slow machine shows on the way is not it.
inline QWidget* VisibleDialog()
{
    auto wanted = [](QWidget* w) {
        return w && w->isVisible() && (w->windowType() == Qt::Dialog || w == QApplication::activeModalWidget()) &&
               w->findChild<QAbstractButton*>("bCancel") && !w->objectName().contains("Progress") &&
               !w->objectName().contains("PleaseWait");
    };
    if (wanted(QApplication::activeModalWidget()))
        return QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (wanted(w))
            return w;
    return nullptr;
}

// Sends the main-menu command; the steps answer its windows. True once they all ran
// and no modal window is left.
inline bool SendAndAnswer(uint64_t command, WindowSteps& steps)
{
    QV_SendMainMenuCommand(command);
    const bool done = PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 10000);
    steps.Stop();
    EXPECT_TRUE(done) << "waiting for: " << steps.Waiting();
    return done;
}

// Hundredths of a place, held within a long: a hostile shape's bounds reach 1e300.
inline int64_t HundredthsWithinALong(double v)
{
    const double h = v * 100;
    return h == h ? int64_t(std::clamp(h, -9.0e18, 9.0e18)) : int64_t(0);
}

// Every object of the tree with its kind, place and size, to see that a window changed it.
inline void DescribeTree(std::ostringstream& out, const CQV_MivoObject* object)
{
    if (!object)
        return;
    const CQV_Rect<double>& b = object->m_Bounds;
    const auto hundredths = HundredthsWithinALong;
    out << '[' << object->m_Type << ' ' << hundredths(b.left) << ' ' << hundredths(b.top) << ' '
        << hundredths(b.right) << ' ' << hundredths(b.bottom) << ' ' << object->m_Visible;
    for (const CQV_MivoObject* child : object->m_Children)
        DescribeTree(out, child);
    out << ']';
}

inline std::string DescribeTree(const CQV_MivoObject* object)
{
    std::ostringstream out;
    DescribeTree(out, object);
    return out.str();
}

// The page as its file has it, byte for byte.
inline std::string PageBytes(CQV_MivoWorkspaceUI& workspace)
{
    std::unique_ptr<CQV_MivoUndoFormat> format(g_MivoNewUndoFormat(workspace.GetCurrentData()));
    CQV_XmlWriterMemory writer;
    writer.Open(CQV_FileWriterSettings());
    format->WritePage(workspace.GetCurrentPage(), writer);
    writer.Close();
    return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
}

// File > New Project, then File > Import of the file at `path` through the scripted
// panel; true once the import selected what it added.
inline bool NewProjectWithImport(CQV_MivoWorkspaceUI& workspace, ScriptedFileDialogs& panels, const std::string& path)
{
    QV_SendMainMenuCommand(QV_FourCC("new "));
    if (!workspace.GetCurrentPage())
        return false;
    panels.Queue({path});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    return PumpUntil([&] { return workspace.GetCurrentPage()->m_Selection.GetCount() > 0; }, 5000);
}

// The imported objects out of the layer folders the import made, all selected: the
// folders picked as in the layers list, Ungroup, then Select All (which takes the
// objects inside folders, never a folder).
inline void UnfoldLayerFolders(CQV_MivoWorkspaceUI& workspace)
{
    CQV_MivoPage* page = workspace.GetCurrentPage();
    if (!page || !page->m_pRoot)
        return;
    page->m_Selection.Clear();
    for (CQV_MivoObject* layer : page->m_pRoot->m_Children)
        if (layer->IsFolder())
            page->m_Selection.Add(layer, false, false);
    workspace.OnSelectionEdited(&page->m_Selection, 0);
    QV_SendMainMenuCommand(QV_FourCC("mObu"));
    QV_SendMainMenuCommand(QV_FourCC("sall"));
}

}  // namespace mivora_test
