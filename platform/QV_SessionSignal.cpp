#include "platform/QV_SessionSignal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

bool QV_PostSessionSignal(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return false;
    const QString interface = QString::fromStdString(name.substr(0, dot));
    const QString member = QString::fromStdString(name.substr(dot + 1));
    const QString path = "/" + QString(interface).replace('.', '/');
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
    if (signal.type() != QDBusMessage::SignalMessage)
        return false;
    return bus.send(signal);
}
