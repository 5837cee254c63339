// The single-instance guard and the restore channel between instances.
#include "platform/NamedMutex.h"
#include "platform/RestoreChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <gtest/gtest.h>

using platform::NamedMutex;

TEST(NamedMutex, SecondHolderSeesItExistsAndTheTestTakesNothing)
{
    const QString name = QStringLiteral("##||KORAAI_MAIN_MUTEX||##");
    // Probing before any holder exists must not create a lock that a later holder would trip over.
    EXPECT_FALSE(NamedMutex::isHeld(name));
    {
        NamedMutex first(name);
        ASSERT_TRUE(first.held()) << first.error().toStdString();
        EXPECT_FALSE(first.alreadyExists());
        EXPECT_TRUE(NamedMutex::isHeld(name));
        // A second object in the same process is refused, so the lock belongs to the object and
        // not to the process.
        NamedMutex second(name);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.alreadyExists());
        // The file name carries none of the name's odd characters and stays owner-only.
        const QFileInfo file(NamedMutex::lockFilePath(name));
        EXPECT_FALSE(file.fileName().contains(u'|'));
        EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    }
    EXPECT_FALSE(NamedMutex::isHeld(name));
    // Testing never blocks a later holder.
    EXPECT_FALSE(NamedMutex::isHeld(name));
    // The first holder's scope has ended, so its lock is released and a new holder gets it.
    NamedMutex again(name);
    EXPECT_TRUE(again.held());
    EXPECT_FALSE(NamedMutex::isHeld(QStringLiteral("another name")));
}

TEST(RestoreChannel, OnlyTheRestoreCommandCounts)
{
    // No server is listening, so nothing is sent.
    EXPECT_FALSE(platform::sendRestore(200).sent);  // nobody listens
    platform::RestoreServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    int restores = 0;
    QObject::connect(&server, &platform::RestoreServer::restoreRequested, [&] { ++restores; });

    QLocalSocket other;
    other.connectToServer(platform::RestoreServer::socketPath());
    ASSERT_TRUE(other.waitForConnected(1000));
    // A command other than restore must not raise restoreRequested.
    other.write("quit\n");
    other.waitForBytesWritten(1000);
    EXPECT_TRUE(platform::sendRestore().sent);
    QElapsedTimer timer;
    timer.start();
    // The loop polls events for up to 3000 ms until the first restore arrives. The extra
    // processing afterwards gives a second emission time to show up, so the count must be exactly
    // 1.
    while (restores == 0 && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(restores, 1);
    // The socket file must not be readable or writable by the group or by others.
    EXPECT_EQ(QFileInfo(platform::RestoreServer::socketPath()).permissions()
                  & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              0);
}
