// A stand-in for the desktop's file manager on a test's own session bus: it owns the name
// org.freedesktop.FileManager1, answers ShowItems and writes each URI it was asked to show to
// the file named by its one argument, a line each; "ready" on its output once it is there.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

class FileManager final : public QDBusVirtualObject {
  public:
    explicit FileManager(QString log) : log_(std::move(log)) {}

    QString introspect(const QString&) const override {
        return "<interface name=\"org.freedesktop.FileManager1\"><method name=\"ShowItems\">"
               "<arg type=\"as\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
               "</method></interface>";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.FileManager1" ||
            message.member() != "ShowItems" || message.arguments().size() != 2)
            return false;
        QFile log(log_);
        if (log.open(QIODevice::Append | QIODevice::Text))
            for (const QString& uri : message.arguments().at(0).toStringList())
                log.write((uri + "\n").toUtf8());
        connection.send(message.createReply());
        return true;
    }

  private:
    QString log_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    FileManager manager(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerVirtualObject("/org/freedesktop/FileManager1", &manager) ||
        !bus.registerService("org.freedesktop.FileManager1"))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return application.exec();
}
