/*
 * Hands library files to the desktop by three routes: Qt's trash, the default opener, and a D-Bus
 * request to the file manager. Revealing falls back on the opener with the file's folder, at once
 * when there is no session bus and later when the call comes back with an error.
 */
#include "app/library/CQVNS_MivoMyLibraryTrash.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QUrl>

bool QV_MoveToTrash(const std::string& path)
{
    return !path.empty() && QFile::moveToTrash(QString::fromStdString(path));
}

bool QV_OpenLibraryFile(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    if (path.empty() || !file.exists())
        return false;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    // Where the window system offers no opener, the desktop's own command does; no shell.
    return QDesktopServices::openUrl(url) || QProcess::startDetached("xdg-open", {url.toString()});
}

bool QV_RevealInFileManager(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    if (path.empty() || !file.exists())
        return false;
    // Kept as a string of its own, because the reply handler copies it and runs after this
    // function has returned.
    const std::string folder = file.absolutePath().toStdString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QV_OpenLibraryFile(folder);
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // The interface takes URIs: spaces and letters beyond ASCII go percent-encoded.
    call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent to delete it, so the handler does that once the reply is in.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* w) {
        if (w->isError())
            QV_OpenLibraryFile(folder);
        w->deleteLater();
    });
    // True means that the request went out, not that a window appeared.
    return true;
}
