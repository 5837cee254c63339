/*
 * Downloads an installer to save_path on a worker run, with at most one download per real target
 * path in the process. The first run for a key leads: it streams into a part file, checks the
 * announced length and the optional SHA-256, and commits. Later runs for the same key follow the
 * leader's SharedRun, re-emitting its progress and then its outcome. The registry holds weak_ptrs,
 * so an entry expires once no run holds it. claimOutcome lets exactly one of the joined runs take
 * the result. The destructor cancels and waits.
 */
#include "module/tools/DownAppUpdateThread.h"

#include "kit/core/Console.h"
#include "kit/core/Sha256.h"
#include "kit/http/HttpClient.h"
#include "module/tools/InstallerCheck.h"
#include "module/tools/InstallerPartFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

// What the download of one file tells the runs that joined it.
struct DownloaderExe::SharedRun {
    std::mutex mutex;
    std::condition_variable changed;
    // -1 before any data, so the first real percent, even 0, counts as a change for followers.
    int progress = -1;
    bool ended = false;
    bool succeeded = false;
    // Set by the first claimOutcome caller, so later callers get false.
    bool outcomeTaken = false;
};

namespace {

// The files being downloaded in this process, by real path.
struct RunningDownloads {
    std::mutex mutex;
    // Weak so the registry never keeps a finished download alive. An expired slot is taken over by
    // the next run.
    std::map<QString, std::weak_ptr<DownloaderExe::SharedRun>> byFile;
};

RunningDownloads &runningDownloads()
{
    static RunningDownloads downloads;
    return downloads;
}

// The announced length: a decimal whole number, optionally signed, with
// blanks around it.
std::optional<qint64> wholeNumber(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

int percentOf(qint64 received, qint64 total)
{
    // Multiplies before dividing: 50 of 200 bytes gives 25. total is never 0 here, because onData
    // rejects every piece when total is 0.
    return int(std::trunc(double(100 * received) / double(total)));
}

}  // namespace

DownloaderExe::DownloaderExe(const QString &url, const QString &save_path, Limits limits,
                             std::optional<QString> sha256)
    : url(url), save_path(save_path), limits(limits), sha256(std::move(sha256))
{
    const qsizetype slash = save_path.lastIndexOf(u'/');
    if (slash < 0)
        throw std::runtime_error("the installer path has no folder: " + save_path.toStdString());
    // "/a.exe" gives folder "/" and name "a.exe"; "dl/a.exe" gives "dl". A path without any slash
    // throws above.
    folder_ = slash == 0 ? QStringLiteral("/") : save_path.left(slash);
    name_ = save_path.mid(slash + 1);
    if (!QDir().mkpath(folder_))
        throw std::runtime_error("cannot make the folder " + folder_.toStdString());
    const QString real = QFileInfo(folder_).canonicalFilePath();
    // The canonical folder lets different spellings of one folder (symlinks, "..") share a
    // download. The cleaned absolute path is used when no canonical path exists.
    key_ = (real.isEmpty() ? QDir::cleanPath(QDir(folder_).absolutePath()) : real) + u'/' + name_;
}

DownloaderExe::~DownloaderExe()
{
    // Cancelling first makes a running download or follow loop return, so the wait that follows
    // isn't held up.
    cancel_.cancel();
    wait();
}

bool DownloaderExe::claimOutcome()
{
    std::shared_ptr<SharedRun> shared;
    {
        // shared_ is read under the registry mutex because run() writes it under that lock.
        std::lock_guard lock(runningDownloads().mutex);
        shared = shared_;
    }
    // false before this object's run has joined a download.
    if (!shared)
        return false;
    std::lock_guard lock(shared->mutex);
    if (shared->outcomeTaken)
        return false;
    shared->outcomeTaken = true;
    return true;
}

void DownloaderExe::run()
{
    std::shared_ptr<SharedRun> shared;
    bool leads = false;
    {
        RunningDownloads &downloads = runningDownloads();
        std::lock_guard lock(downloads.mutex);
        // operator[] creates an empty slot when none exists. An expired slot locks to null, and
        // this run then leads.
        std::weak_ptr<SharedRun> &slot = downloads.byFile[key_];
        shared = slot.lock();
        if (!shared) {
            shared = std::make_shared<SharedRun>();
            slot = shared;
            leads = true;
        }
        shared_ = shared;
    }
    if (!leads) {
        kora::consoleLine(QStringLiteral("同一安装程序已在下载，等待其结果：") + save_path);
        if (follow(*shared))
            emit finished(save_path);
        else
            emit down_error();
        return;
    }

    const bool succeeded = download(*shared);
    {
        RunningDownloads &downloads = runningDownloads();
        std::lock_guard lock(downloads.mutex);
        const auto it = downloads.byFile.find(key_);
        // The entry is removed before ended is set, so a run that starts after this point begins a
        // new download instead of joining one that is over. It is removed only while it still
        // points to this download.
        if (it != downloads.byFile.end() && it->second.lock() == shared)
            downloads.byFile.erase(it);
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
        shared->succeeded = succeeded;
    }
    // Notified after the lock is released, so waking followers can take the mutex at once.
    shared->changed.notify_all();
    if (succeeded)
        emit finished(save_path);
    else
        emit down_error();
}

bool DownloaderExe::follow(SharedRun &shared)
{
    int reported = -1;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        // The 200 ms timeout lets a cancellation be seen even though cancelling doesn't notify
        // this condition variable.
        shared.changed.wait_for(lock, std::chrono::milliseconds(200), [&] {
            return shared.ended || shared.progress != reported || cancel_.isCancelled();
        });
        if (cancel_.isCancelled())
            return false;
        if (shared.progress != reported) {
            reported = shared.progress;
            // Unlocked while emitting, so slow slots never block the leader's progress updates.
            lock.unlock();
            emit progress(reported);
            lock.lock();
            continue;
        }
        // Progress is checked before ended, so followers emit the last percent before the outcome.
        if (shared.ended)
            return shared.succeeded;
    }
}

bool DownloaderExe::download(SharedRun &shared)
{
    installer::PartFile part(folder_, name_);
    kora::Sha256 digest;
    qint64 total = 0;
    qint64 received = 0;
    bool refused = false;  // status or length unusable: no error line
    QString failure;       // why the run failed on our side

    // An invalid hash text sets failure, so no request is sent and the run ends through the
    // discard and log below.
    if (sha256 && !installer::isSha256Text(*sha256))
        failure = QStringLiteral("the offered SHA-256 is not 64 hex digits: ") + *sha256;

    kora::http::Request request;
    request.url = url;
    request.followRedirects = true;
    request.connectTimeout = limits.connect;
    request.lowSpeedTime = limits.lowSpeedTime;
    request.lowSpeedLimit = limits.lowSpeedBytes;
    request.idleTimeout = limits.silence;
    request.receiveBufferBytes = kPieceBytes;
    request.cancel = cancel_;
    request.onHead = [&](const kora::http::Response &head) {
        kora::consoleLine(QStringLiteral("开始下载：") + url);
        // A non-200 status sets refused without a failure text. run then ends quietly before any
        // part file is created.
        if (head.status != 200) {
            refused = true;
            return false;
        }
        const std::optional<QByteArray> length = head.header("content-length");
        kora::consoleLine(QStringLiteral("开始下载==total_length：")
                          + (length ? QString::fromLatin1(*length) : QStringLiteral("None")));
        if (!length) {
            refused = true;
            return false;
        }
        const std::optional<qint64> value = wholeNumber(*length);
        // Negative or non-numeric lengths fail. "+100" and " 100 " are accepted.
        if (!value || *value < 0) {
            failure = QStringLiteral("not a length: ") + QString::fromLatin1(*length);
            return false;
        }
        total = *value;
        const std::optional<qint64> room = part.freeBytes();
        // When the free space is unknown, the check is skipped.
        if (room && total > *room) {
            failure = QStringLiteral("%1 bytes announced, %2 bytes free in %3").arg(total).arg(*room).arg(folder_);
            return false;
        }
        if (!part.create()) {
            failure = part.error();
            return false;
        }
        return true;
    };
    request.onData = [&](QByteArrayView chunk) {
        while (!chunk.isEmpty()) {
            // Chunks are split into pieces of at most kPieceBytes, so the overflow check, digest
            // and progress work piece by piece.
            const QByteArrayView piece = chunk.first(std::min(chunk.size(), kPieceBytes));
            chunk = chunk.sliced(piece.size());
            // For example, with total 100 and received 90, a 20-byte piece fails before anything
            // is written.
            if (piece.size() > total - received) {
                failure = QStringLiteral("more than the announced %1 bytes").arg(total);
                return false;
            }
            if (!part.write(piece)) {
                failure = part.error();
                return false;
            }
            digest.update(piece);
            received += piece.size();
            const int percent = percentOf(received, total);
            emit progress(percent);
            {
                std::lock_guard lock(shared.mutex);
                shared.progress = percent;
            }
            shared.changed.notify_all();
        }
        return true;
    };

    if (failure.isEmpty()) {
        kora::http::HttpClient client;
        const kora::http::Response response = client.send(request);
        // refused is checked first, whatever the transport outcome, and at that point no part file
        // exists yet.
        if (refused)
            return false;
        if (failure.isEmpty() && !response.completed())
            failure = response.errorText;
        // A body that ends early, such as 90 of 100 bytes, fails here even if the transfer itself
        // completed.
        if (failure.isEmpty() && received != total)
            failure = QStringLiteral("the answer ended after %1 of %2 bytes").arg(received).arg(total);
    }
    // Hex case is ignored. The message shows the expected hash in lower case.
    if (failure.isEmpty() && sha256 && digest.hex().compare(*sha256, Qt::CaseInsensitive) != 0)
        failure = QStringLiteral("安装程序的 SHA-256 不符：%1，应为 %2").arg(digest.hex(), sha256->toLower());
    // commit is the last step, reached only after the transfer, length and digest checks have all
    // passed.
    if (failure.isEmpty() && !part.commit())
        failure = part.error();
    if (!failure.isEmpty()) {
        // Every failure, including a failed commit, discards the part file.
        part.discard();
        kora::consoleLine(QStringLiteral("下载出错：") + failure);
        return false;
    }
    return true;
}

#include "moc_DownAppUpdateThread.cpp"
