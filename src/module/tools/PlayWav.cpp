/*
 * Plays one WAV file on a thread of its own. run() logs the path and calls playOnce(), which
 * checks the file, reads its length from the RIFF header and then plays it through a QSoundEffect
 * inside a local event loop. That loop ends when playback stops, the effect reports an error,
 * interruption is requested, or a deadline passes. stop() sets the interruption flag that a 50 ms
 * poll picks up, then waits. PlayWav() holds the single static thread and registers a post routine
 * that stops it when the application object goes away.
 */
#include "module/tools/PlayWav.h"

#include "kit/core/Console.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace {

// Length of a PCM WAV file in milliseconds, or -1 when it is not one.
qint64 wavLengthMs(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The first 12 bytes must be "RIFF", a 4-byte size and "WAVE"; a shorter file or other tags
    // give -1.
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Each chunk header is a 4-byte tag plus a little-endian size, and chunk bodies are padded to
    // an even length, hence the added size & 1 when skipping.
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // The byte rate sits at offset 8 of the fmt body, so 12 bytes are enough; at most 16
            // are read and the rest is skipped below.
            const QByteArray fmt = f.read(qMin<quint32>(size, 16));
            if (fmt.size() < 12)
                return -1;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            f.seek(f.pos() + (size - quint32(fmt.size())) + (size & 1));
        } else if (chunk.startsWith("data")) {
            // A "data" chunk met before any "fmt " chunk has no byte rate to divide by, so the
            // file is rejected.
            if (byteRate == 0)
                return -1;
            // Example: 176400 data bytes at a byte rate of 176400 give 1000 ms.
            return qint64(size) * 1000 / byteRate;
        } else {
            f.seek(f.pos() + size + (size & 1));
        }
    }
    return -1;
}

// The deadline is load time + sound length + grace, capped at 600000 ms; a 1000 ms sound gets 8000
// ms.
const int kLoadTimeoutMs = 5000;
const int kPlayGraceMs = 2000;

}  // namespace

PlayWavThread::PlayWavThread(QObject *parent, std::optional<QString> wavpath)
    : QThread(parent), _wavpath(wavpath.value_or(QStringLiteral("static/res/install_ok.wav")))
{
}

PlayWavThread::~PlayWavThread()
{
    stop();
}

void PlayWavThread::stop()
{
    // A thread that was never started or has already finished makes wait() return at once.
    requestInterruption();
    wait();
}

void PlayWavThread::run()
{
    kora::consoleLine(QStringLiteral("播放地址：") + _wavpath);
    const QString failure = playOnce();
    if (!failure.isEmpty())
        kora::consoleLine(QStringLiteral("播放失败：") + failure);
}

QString PlayWavThread::playOnce()
{
    if (_wavpath.isEmpty())
        return QStringLiteral("没有声音文件路径");
    const QFileInfo file(_wavpath);
    if (!file.isFile())
        return QStringLiteral("文件不存在：") + _wavpath;
    const qint64 length = wavLengthMs(file.absoluteFilePath());
    if (length < 0)
        return QStringLiteral("不是可播放的WAV文件：") + _wavpath;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return QStringLiteral("没有可用的音频输出设备");

    // The effect, loop and timers all live on the stack of this thread, so the lambdas below may
    // capture them by reference while loop.exec() runs.
    QSoundEffect effect;
    effect.setAudioDevice(device);
    QEventLoop loop;
    QString failure;
    bool started = false;
    // Ready can arrive by signal or already be set after setSource below; started makes sure
    // play() is called once either way.
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error) {
            failure = QStringLiteral("无法播放该声音文件：") + _wavpath;
            loop.quit();
        } else if (effect.status() == QSoundEffect::Ready && !started) {
            started = true;
            effect.play();
        }
    });
    // Playing turning false after the start is the normal end of the sound.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (started && !effect.isPlaying())
            loop.quit();
    });
    // Nothing may keep the thread for good: the program's end asks it to
    // stop, and a device that never answers runs into the deadline.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (isInterruptionRequested())
            loop.quit();
    });
    poll.start(50);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        failure = QStringLiteral("播放超时");
        loop.quit();
    });
    deadline.start(int(qMin<qint64>(kLoadTimeoutMs + length + kPlayGraceMs, 600000)));

    effect.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // The source may load at once without a later status signal, so Ready is checked here too.
    if (effect.status() == QSoundEffect::Ready && !started) {
        started = true;
        effect.play();
    }
    // If loading has already failed, no signal would end the loop, so it is not entered.
    if (effect.status() != QSoundEffect::Error)
        loop.exec();
    else
        failure = QStringLiteral("无法播放该声音文件：") + _wavpath;
    effect.stop();
    return failure;
}

namespace {

void stopPlayWav()
{
    // Runs as a post routine, so it must not depend on the application object still being alive.
    PlayWav().stop();
}

}  // namespace

PlayWavThread &PlayWav()
{
    static PlayWavThread thread;
    // The lambda runs only at the first call, since static initialisation happens once, so the
    // post routine is added only once.
    static const bool hooked = [] {
        // Ask for the devices once on this (the GUI) thread, so the media
        // back end is set up here and not on the sound thread.
        if (QCoreApplication::instance())
            QMediaDevices::audioOutputs();
        qAddPostRoutine(stopPlayWav);
        return true;
    }();
    Q_UNUSED(hooked);
    return thread;
}

#include "moc_PlayWav.cpp"
