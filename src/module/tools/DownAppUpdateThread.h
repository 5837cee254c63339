#pragma once
// Fetches an offered installer into one file on a thread of its own, with
// whole-percent progress, and ends each run with exactly one of finished or
// down_error. The bytes go to save_path + ".part", which becomes save_path
// only once complete and closed: a file at save_path is always a whole
// download, and a failed run leaves the ".part" and never touches save_path.
// Redirects are followed (on https only, from https); too long a connect or
// silence (Limits) is a failure like any other.
//
//   auto d = std::make_unique<DownloaderExe>(url, path);  // makes path's folder, or throws
//   connect(d.get(), qOverload<const QString &>(&DownloaderExe::finished), ...);
//   connect(d.get(), &DownloaderExe::progress, ...);
//   connect(d.get(), &DownloaderExe::down_error, ...);
//   d->start();
//
// finished(QString) is this class's own signal; it hides QThread::finished(),
// which fires after every run and which no caller uses.
#include "kit/http/HttpTypes.h"

#include <QString>
#include <QThread>

#include <chrono>

// How long the connect and a stretch without a byte may take.
struct InstallerDownloadLimits {
    std::chrono::seconds connect{30};
    std::chrono::seconds silence{60};
};

class DownloaderExe : public QThread {
    Q_OBJECT
public:
    // Largest piece written and reported at once.
    static constexpr qsizetype kPieceBytes = 8192;

    using Limits = InstallerDownloadLimits;

    // Keeps both texts as given and makes the folder of save_path with its
    // parents; std::runtime_error when save_path has no folder part or the
    // folder can't be made.
    DownloaderExe(const QString &url, const QString &save_path, Limits limits = {});
    // A running download is cancelled and waited for.
    ~DownloaderExe() override;

    const QString url;
    const QString save_path;
    const Limits limits;

signals:
    void finished(const QString &path);
    void progress(int value);
    void down_error();

protected:
    void run() override;

private:
    kora::http::CancelToken cancel_;
};
