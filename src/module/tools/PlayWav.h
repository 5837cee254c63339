#pragma once
// The success sound. Playing blocks until the sound has ended, so it runs on
// a thread of its own; a start while it still plays is dropped.
#include <QThread>

#include <optional>

class PlayWavThread : public QThread
{
    Q_OBJECT
public:
    // No path: "static/res/install_ok.wav" below the working folder. An
    // empty path stays empty (and fails when played).
    explicit PlayWavThread(QObject *parent = nullptr, std::optional<QString> wavpath = std::nullopt);
    // Stops a sound that still plays and waits for the thread.
    ~PlayWavThread() override;

    QString wavPath() const { return _wavpath; }
    // Ends a running play early and waits for the thread.
    void stop();

protected:
    void run() override;

private:
    // The failure text, empty when the sound played (or was stopped).
    QString playOnce();

    const QString _wavpath;
};

// The program's one sound thread. It is stopped and waited for when the
// application object goes away.
PlayWavThread &PlayWav();
