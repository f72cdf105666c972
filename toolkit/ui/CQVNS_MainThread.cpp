#include "toolkit/ui/CQVNS_MainThread.h"

#include <QCoreApplication>
#include <QThread>

bool QV_IsMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void QV_RunOnMainThread(std::function<void()> work, bool wait)
{
    if (!work)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QV_IsMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}
