#pragma once
// Fetches an offered installer into one file on a thread of its own, with
// whole-percent progress, and ends each run with exactly one of finished or
// down_error. The bytes go to save_path + ".part", made anew without
// following a link, which becomes save_path only once complete, closed and,
// when a digest was given, found to have it: a file at save_path is always a
// whole download that passed, and a failed run removes its ".part" and never
// touches save_path. Redirects are followed (on https only, from https).
//
// Bounds: a length larger than the free space of the folder's volume is
// refused before anything is written; more bytes than announced end the run;
// so do too long a connect, a stretch without a byte, and a pace below the
// low-speed limit for its whole time (Limits).
//
// One download per file in a process: a run started while another one writes
// the same save_path joins it instead of writing, reports its progress and
// ends as it ends. Of the runs that end together, claimOutcome() is true for
// one only, so one receiver acts on the result.
//
//   auto d = std::make_unique<DownloaderExe>(url, path, limits, sha256);  // makes path's folder, or throws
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
#include <memory>
#include <optional>

// How long the connect and a stretch without a byte may take, and the pace
// below which a download ends: fewer than lowSpeedBytes a second for all of
// lowSpeedTime.
struct InstallerDownloadLimits {
    std::chrono::seconds connect{30};
    std::chrono::seconds silence{60};
    long lowSpeedBytes = 1024;
    std::chrono::seconds lowSpeedTime{60};
};

class DownloaderExe : public QThread {
    Q_OBJECT
public:
    // Largest piece written and reported at once.
    static constexpr qsizetype kPieceBytes = 8192;

    using Limits = InstallerDownloadLimits;

    // Keeps the texts as given and makes the folder of save_path with its
    // parents; std::runtime_error when save_path has no folder part or the
    // folder can't be made. With sha256, only a download with that digest
    // (64 hex digits, any case) becomes save_path.
    DownloaderExe(const QString &url, const QString &save_path, Limits limits = {},
                  std::optional<QString> sha256 = std::nullopt);
    // A running download is cancelled and waited for.
    ~DownloaderExe() override;

    const QString url;
    const QString save_path;
    const Limits limits;
    const std::optional<QString> sha256;

    // True for the first caller among the runs that shared the last run's
    // download (always, for a run that nobody joined); call it on the end
    // signal.
    bool claimOutcome();

    struct SharedRun;

signals:
    void finished(const QString &path);
    void progress(int value);
    void down_error();

protected:
    void run() override;

private:
    bool download(SharedRun &shared);
    bool follow(SharedRun &shared);

    QString folder_;
    QString name_;
    QString key_;  // the file's real path, one download each
    kora::http::CancelToken cancel_;
    std::shared_ptr<SharedRun> shared_;
};
