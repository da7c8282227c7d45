// The file manager asked over D-Bus, else the folder handed to xdg-open.
#include "toolkit/qt/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace duduziv::qt {

namespace {

// Long enough for a file manager that the bus starts for the call.
constexpr int kCallTimeoutMs = 5000;

bool ask_file_manager(const QString& file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // The items as URIs, and no startup notification id.
    call << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString();
    return bus.call(call, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

bool show_file_in_folder(const std::string& path) {
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    if (ask_file_manager(file)) return true;
    return QProcess::startDetached("xdg-open", {QFileInfo(file).absolutePath()});
}

}  // namespace duduziv::qt
