// Showing a file goes to the desktop's file-manager service on the session
// bus, else to the desktop opener on the folder. A private bus daemon stands
// in for the session bus; the service is a real object on a connection of its own.
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown() const
    {
        QMutexLocker guard(&lock_);
        return shown_;
    }

public slots:
    void ShowItems(const QStringList &uris, const QString &)
    {
        QMutexLocker guard(&lock_);
        shown_ += uris;
    }

private:
    mutable QMutex lock_;
    QStringList shown_;
};

namespace {

class ShowInFileManager : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // No service folders: asking for a missing service must not start a real file manager.
        config = new QTemporaryDir;
        QFile file(config->filePath(QStringLiteral("bus.conf")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:tmpdir=" + QFile::encodeName(config->path()) + "</listen>"
                   "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        bus = new QProcess;
        bus->start(daemon, {QStringLiteral("--config-file=") + file.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
        if (!bus->waitForStarted() || !bus->waitForReadyRead(10000))
            return;
        address = QString::fromUtf8(bus->readLine().trimmed());
        // Set before the first use of the session bus in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }

    static void TearDownTestSuite()
    {
        if (bus) {
            bus->kill();
            bus->waitForFinished();
            delete bus;
            bus = nullptr;
        }
        delete config;
        config = nullptr;
    }

    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no bus daemon to stand in for the session bus";
        // The desktop opener writes its arguments down, and the name of each
        // of our settings it inherited as "kora:<name>".
        const QString bin = tmp.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile opener(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
                     " env | sed -n 's/^\\(KORA_[A-Za-z0-9_]*\\)=.*/kora:\\1/p'; } >> '"
                     + QFile::encodeName(calls()) + "'\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
    }

    void TearDown() override
    {
        if (!savedPath.isEmpty())
            qputenv("PATH", savedPath);
    }

    QString calls() const { return tmp.filePath(QStringLiteral("calls.txt")); }
    QByteArray openerCalls() const
    {
        QFile file(calls());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString makeFile(const QString &relative)
    {
        const QString path = tmp.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    static inline QTemporaryDir *config = nullptr;
    static inline QProcess *bus = nullptr;
    static inline QString address;
    QTemporaryDir tmp;
    QByteArray savedPath;
};

}  // namespace

// The opener gets the folder, and none of our settings.
TEST_F(ShowInFileManager, WithoutTheServiceTheOpenerGetsTheFolder)
{
    qputenv("KORA_AES_KEY", "0123456789abcdef");
    qputenv("KORA_DEV_TOKEN", "dev-token");
    const QString file = makeFile(QStringLiteral("my folder/a b.txt"));
    QString error;
    EXPECT_TRUE(platform::showInFileManager(file, &error)) << error.toStdString();
    EXPECT_EQ(openerCalls(), "[" + QFile::encodeName(tmp.filePath(QStringLiteral("my folder"))) + "]\n");
}

TEST_F(ShowInFileManager, TheServiceIsAskedToSelectTheFile)
{
    // The service answers on a thread of its own while the caller blocks.
    QThread serviceThread;
    serviceThread.start();
    auto service = std::make_unique<FakeFileManager>();
    service->moveToThread(&serviceThread);
    QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("fake-file-manager"));
    ASSERT_TRUE(connection.isConnected());
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), service.get(),
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    const QString file = makeFile(QStringLiteral("my folder/a b.txt"));
    EXPECT_TRUE(platform::showInFileManager(file));
    EXPECT_EQ(service->shown(), QStringList{QUrl::fromLocalFile(file).toString()});
    EXPECT_TRUE(openerCalls().isEmpty()) << "the opener is not started as well";

    connection.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    connection.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
    serviceThread.quit();
    serviceThread.wait();
}

#include "FileManagerTest.moc"
