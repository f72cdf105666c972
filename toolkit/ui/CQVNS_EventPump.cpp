#include "toolkit/ui/CQVNS_EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

bool CQVNS_ProcessPendingEvents(int nMaxMs)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        QThread::msleep(nMaxMs > 0 ? nMaxMs : 0);
        return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, nMaxMs);
    // processEvents returns at once when nothing is pending: do not spin.
    QThread::msleep(2);
    return true;
}
