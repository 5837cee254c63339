/*
 * Fetches the pictures of a list into the cache folder on this thread, one at a time. An entry is
 * skipped when its name fails the safe-name check, its cache file already exists, or its URL is
 * empty or not http/https. set_down_imhlist stores the list and sets pending_ under mutex_. run()
 * copies the list and clears the flag, then goes round again if a new list arrived meanwhile.
 * restartIfPending, queued on QThread::finished, catches a list that came after run's last check.
 * Each fetched picture gets up to two attempts, and a finished attempt is announced on
 * DetailBus.image_downed.
 */
#include "module/tools/DownloadImagesThread.h"

#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"
#include "kit/http/HttpClient.h"
#include "module/common/signals/DetailBus.h"
#include "kit/core/Console.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/RecordFields.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Sent only on the first attempt; the retry in download_image goes out without any User-Agent
// header.
const QByteArray kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.82 Safari/537.36";

bool httpAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

using records::textAt;

}  // namespace

DownloadImagesThread::DownloadImagesThread() : download_path_(DataJsonFormat::cacheFolder())
{
    // A failed mkpath is only printed; each later picture then fails on its own in fetchOnce when
    // QSaveFile can't open its file.
    if (!QDir().mkpath(download_path_))
        kora::consoleLine(QStringLiteral("图片缓存目录创建失败：") + download_path_);
    // A list that came while the thread was already on its way out.
    connect(this, &QThread::finished, this, &DownloadImagesThread::restartIfPending, Qt::QueuedConnection);
}

DownloadImagesThread::~DownloadImagesThread()
{
    // Order matters: the flag stops pass between entries and keeps restartIfPending from starting
    // again, cancel ends the request in flight, and only then can wait return promptly.
    requestInterruption();
    cancel_.cancel();
    wait();
}

void DownloadImagesThread::setTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(mutex_);
    timeout_ = timeout;
}

void DownloadImagesThread::set_down_imhlist(const Json &list)
{
    std::lock_guard lock(mutex_);
    // Anything but an array becomes an empty list, so the pass over it fetches nothing and only
    // prints its completion line.
    images_list_ = list.is_array() ? list : Json::array();
    pending_ = true;
}

// Runs on the GUI thread after a pass ended. A list that came while the
// pass was already on its way out (its start() did nothing) starts a pass
// now. The GUI thread never waits here: while a pass runs, start() does
// nothing, and that pass takes the list itself.
void DownloadImagesThread::restartIfPending()
{
    bool again = false;
    {
        std::lock_guard lock(mutex_);
        again = pending_;
    }
    // Interruption means the destructor is running, so no new pass starts. isRunning covers a pass
    // that is still winding down, since that pass's run loop takes the list itself.
    if (again && !isInterruptionRequested() && !isRunning())
        start();
}

bool DownloadImagesThread::is_cached_and_valid(const QString &file_path)
{
    return QFileInfo::exists(file_path);
}

void DownloadImagesThread::run()
{
    // The flag is cleared in the same locked step that copies the list, so a list set during
    // pass() raises pending_ again and causes one more round. The break test also holds the lock.
    for (;;) {
        Json list;
        {
            std::lock_guard lock(mutex_);
            list = images_list_;
            pending_ = false;
        }
        pass(list);
        std::lock_guard lock(mutex_);
        if (!pending_ || isInterruptionRequested())
            break;
    }
}

void DownloadImagesThread::pass(const Json &list)
{
    for (const Json &entry : list) {
        if (isInterruptionRequested())
            return;
        const QString name = textAt(entry, "imgname");
        if (!kora::isSafePictureName(name))
            continue;
        const QString file_path = kora::joinPath(download_path_, name);
        // Existence is the whole cache test; it is enough because fetchOnce gives a file its final
        // name only after a full commit.
        if (is_cached_and_valid(file_path))
            continue;
        const QString url = textAt(entry, "imgurl");
        if (url.isEmpty())
            continue;
        if (!httpAddress(url)) {
            kora::consoleLine(QStringLiteral("图片地址不是 http/https，已跳过：") + name);
            continue;
        }
        kora::consoleLine(QStringLiteral("开始下载::") + file_path);
        if (!is_cached_and_valid(file_path))
            download_image(name, url, file_path);
    }
    kora::consoleLine(QStringLiteral("图片全部下载完成"));
}

QString DownloadImagesThread::fetchOnce(const QString &url, const QString &file_path, bool withAgent)
{
    kora::http::Request request;
    request.url = url;
    if (withAgent)
        request.headers = {{"User-Agent", kUserAgent}};
    {
        std::lock_guard lock(mutex_);
        request.connectTimeout = timeout_;
        request.idleTimeout = timeout_;
    }
    request.lowSpeedTime = std::chrono::seconds(0);
    // The whole answer is held in memory, capped at kMaxPictureBytes (32 MiB), before anything is
    // written to disk.
    request.maxBodyBytes = kMaxPictureBytes;
    // Picture hosts move files behind redirects; a 3xx answer is no picture.
    request.followRedirects = true;
    request.cancel = cancel_;
    kora::http::HttpClient client;
    const kora::http::Response response = client.send(request);
    // Returning here leaves any existing file at file_path as it was, because nothing has been
    // opened yet.
    if (!response.completed())
        return response.errorText;
    // Only statuses of 400 and above count as failures; any other completed answer is written out
    // as the picture, e.g. 404 gives "HTTP 404".
    if (response.status >= 400)
        return QStringLiteral("HTTP %1").arg(response.status);

    // QSaveFile writes into a temporary file and renames it on commit. cancelWriting discards a
    // short write, so file_path only ever holds a complete body.
    QSaveFile file(file_path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(response.body) != response.body.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void DownloadImagesThread::download_image(const QString &name, const QString &url, const QString &file_path)
{
    QString why = fetchOnce(url, file_path, true);
    if (why.isEmpty()) {
        emit DetailBus.image_downed(name, file_path);
        return;
    }
    kora::consoleLine(QStringLiteral("下载失败，重试一次") + name + QStringLiteral("：") + url + QStringLiteral(" 失败原因：") + why);
    // An interrupted run returns with no announcement at all, so listeners see neither a path nor
    // the empty failure text.
    if (isInterruptionRequested())
        return;
    why = fetchOnce(url, file_path, false);
    if (why.isEmpty()) {
        emit DetailBus.image_downed(name, file_path);
        return;
    }
    kora::consoleLine(QStringLiteral("重试失败") + name + QStringLiteral(" ：") + url + QStringLiteral(" 失败原因：") + why);
    // An empty path tells listeners that both attempts failed; the reasons are only printed to the
    // console.
    emit DetailBus.image_downed(name, QString());
}

#include "moc_DownloadImagesThread.cpp"
