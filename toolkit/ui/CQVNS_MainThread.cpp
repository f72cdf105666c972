#include "toolkit/ui/CQVNS_MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Qt may leave the last reference to a queued call with the posting thread, which then
// destroys the call after the main thread ran it. What the work holds (a window and its
// widgets) must go on the main thread, so the work is moved out and ends there.
void QueueOnMainThread(QCoreApplication* app, std::function<void()> work, Qt::ConnectionType type)
{
    auto box = std::make_shared<std::function<void()>>(std::move(work));
    QMetaObject::invokeMethod(
        app,
        [box] {
            std::function<void()> run = std::move(*box);
            *box = nullptr;
            run();
        },
        type);
}

} // namespace

bool QV_IsMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool QV_HasMainLoop() { return QCoreApplication::instance() != nullptr; }

void QV_RunOnMainThread(std::function<void()> work, bool wait)
{
    if (!work)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QV_IsMainThread()) {
        work();
        return;
    }
    QueueOnMainThread(app, std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void QV_PostToMainThread(std::function<void()> work)
{
    if (!work)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    QueueOnMainThread(app, std::move(work), Qt::QueuedConnection);
}

void QV_RunWhenMainLoopIdle(std::function<void()> work) { QV_RunOnMainLoopAfter(0, std::move(work)); }

void QV_RunOnMainLoopAfter(int milliseconds, std::function<void()> work)
{
    if (!work)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    if (!QV_IsMainThread()) {
        QueueOnMainThread(app,
                          [milliseconds, w = std::move(work)]() mutable {
                              QV_RunOnMainLoopAfter(milliseconds, std::move(w));
                          },
                          Qt::QueuedConnection);
        return;
    }
    // A timer of no interval runs when the loop is idle (a zero single shot would be a
    // post again).
    auto* timer = new QTimer(app);
    timer->setSingleShot(true);
    auto box = std::make_shared<std::function<void()>>(std::move(work));
    QObject::connect(timer, &QTimer::timeout, app, [timer, box] {
        timer->deleteLater();
        std::function<void()> run = std::move(*box);
        *box = nullptr;
        run();
    });
    timer->start(std::max(milliseconds, 0));
}

CQV_MainThreadGate::CQV_MainThreadGate() : m_pState(std::make_shared<State>()) {}

void CQV_MainThreadGate::Open()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->closed = false;
}

void CQV_MainThreadGate::Close()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->closed = true;
    m_pState->changed.notify_all();
}

bool CQV_MainThreadGate::Run(std::function<void()> work)
{
    if (!work)
        return false;
    std::shared_ptr<State> state = m_pState;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QV_IsMainThread()) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->closed)
                return false;
        }
        work();
        return true;
    }
    auto done = std::make_shared<bool>(false);
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->closed)
            return false;
    }
    QueueOnMainThread(
        app,
        [state, done, work = std::move(work)] {
            // Close also runs on the main thread, so the window cannot end between this check and the work.
            bool closed = false;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                closed = state->closed;
            }
            if (!closed)
                work();
            std::lock_guard<std::mutex> lock(state->mutex);
            *done = !closed;
            state->changed.notify_all();
            // A dropped job still wakes its worker, through the closed flag.
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(state->mutex);
    state->changed.wait(lock, [&] { return *done || state->closed; });
    return *done;
}
