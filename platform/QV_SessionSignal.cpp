#include "platform/QV_SessionSignal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace {

constexpr const char* kNoticeConnection = "mivora-session-notice";

} // namespace

bool QV_PostSessionSignal(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return false;
    const QString interface = QString::fromStdString(name.substr(0, dot));
    const QString member = QString::fromStdString(name.substr(dot + 1));
    const QString path = "/" + QString(interface).replace('.', '/');
    bool sent = false;
    {
        // A connection of its own for each notice: the bus of the session as it is
        // now, and nothing kept open between notices.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kNoticeConnection);
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
        if (bus.isConnected() && signal.type() == QDBusMessage::SignalMessage && bus.send(signal)) {
            // The bus answers in order: once it answers this, it has taken the signal.
            const QDBusMessage ping = QDBusMessage::createMethodCall(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping");
            sent = bus.call(ping, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
        }
    }
    QDBusConnection::disconnectFromBus(kNoticeConnection);
    return sent;
}
