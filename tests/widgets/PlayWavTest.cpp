/*
 * Tests the WAV player thread: its default and given paths, the console lines it prints on
 * failure, and its behaviour without an audio output. It also checks that Messages.playSuccess
 * starts playback without blocking the caller. Output is caught from stdout with googletest's
 * capture helpers while the thread runs to its end.
 */
#include "module/tools/Messages.h"
#include "module/tools/PlayWav.h"

#include <QDir>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Plays on its own thread and returns what the thread wrote to the console.
QString playAndCapture(PlayWavThread &thread)
{
    // Capture starts before the thread so its first line is caught; each play is given at most 20
    // seconds to end.
    testing::internal::CaptureStdout();
    thread.start();
    const bool ended = thread.wait(20000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ended) << "the sound thread did not end";
    return QString::fromStdString(out);
}

}  // namespace

TEST(PlayWav, DefaultPathIsTheShippedSoundBelowTheWorkingFolder)
{
    EXPECT_EQ(PlayWavThread().wavPath(), QStringLiteral("static/res/install_ok.wav"));
    // An explicit empty path stays empty instead of falling back to the default.
    EXPECT_EQ(PlayWavThread(nullptr, QString()).wavPath(), QString());
    EXPECT_EQ(PlayWavThread(nullptr, QStringLiteral("a.wav")).wavPath(), QStringLiteral("a.wav"));
}

TEST(PlayWav, MissingEmptyOrUnplayableFilesReportTheFailure)
{
    QTemporaryDir dir;
    QFile notSound(dir.filePath("note.wav"));
    ASSERT_TRUE(notSound.open(QIODevice::WriteOnly));
    notSound.write("just some text, not a sound");
    notSound.close();
    // Each of the three paths must give exactly two lines: the path line, then a failure line.
    for (const QString &path : {dir.filePath("missing.wav"), QString(), notSound.fileName()}) {
        PlayWavThread thread(nullptr, path);
        const QStringList lines = playAndCapture(thread).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << path.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("播放地址：") + path);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("播放失败："))) << lines[1].toStdString();
    }
}

TEST(PlayWav, WithoutASoundDeviceTheThreadEndsWithAFailureLine)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has a sound device";
    // The file comes from the KORA_SOUND_FILE macro; with no output device, a failure line is
    // still expected.
    PlayWavThread thread(nullptr, QStringLiteral(KORA_SOUND_FILE));
    const QString out = playAndCapture(thread);
    EXPECT_TRUE(out.contains(QStringLiteral("播放失败："))) << out.toStdString();
}

TEST(PlayWav, SuccessSoundStartsWithoutWaitingAndTheThreadCanBeStopped)
{
    // Run from a folder without the sound: the play fails quietly, the caller goes on.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The working folder becomes an empty temporary one, so the relative default path
    // static/res/install_ok.wav does not resolve.
    QDir::setCurrent(dir.path());
    testing::internal::CaptureStdout();
    Messages.playSuccess();
    Messages.playSuccess();  // while the first still runs: dropped
    // stop on the object PlayWav() returns ends the playing thread before the captured output is
    // read; isRunning below checks that it has ended.
    PlayWav().stop();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    QDir::setCurrent(previous);
    EXPECT_FALSE(PlayWav().isRunning());
    // At least one path line is required; the second call may be dropped, so the count is not
    // fixed at two.
    EXPECT_GE(out.count(QStringLiteral("播放地址：static/res/install_ok.wav")), 1);
}
