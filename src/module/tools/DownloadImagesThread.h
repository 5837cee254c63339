#pragma once
// Fills the picture cache from a catalogue answer's picture list, one picture
// at a time, and announces each fetched picture on DetailBus.image_downed
// (path of the cache file, or empty when both attempts failed). Pictures
// already cached are passed over without a request.
//
// A picture reaches its final name only once it is complete (written to a
// temporary file, then renamed), so a broken download never counts as cached.
// A list handed over while a pass runs is kept and fetched when that pass ends.
#include "kit/http/HttpTypes.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QThread>

#include <chrono>
#include <mutex>

class DownloadImagesThread : public QThread {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Largest picture accepted.
    static constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

    DownloadImagesThread();
    // Stops the running pass (the current download is cancelled) and waits for it.
    ~DownloadImagesThread() override;

    // The picture list ([{imgname, imgurl}, ...]) of the next pass.
    void set_down_imhlist(const Json &list);

    static bool is_cached_and_valid(const QString &file_path);
    // Fetches one picture with one retry and announces the outcome.
    void download_image(const QString &name, const QString &url, const QString &file_path);

    QString download_path() const { return download_path_; }
    // Time-out for connecting and for each wait on the answer (20 s unless changed).
    void setTimeout(std::chrono::milliseconds timeout);

protected:
    void run() override;

private:
    void pass(const Json &list);
    // An empty text on success, else why it failed.
    QString fetchOnce(const QString &url, const QString &file_path, bool withAgent);
    void restartIfPending();

    QString download_path_;
    std::mutex mutex_;
    Json images_list_ = Json::array();
    bool pending_ = false;
    std::chrono::milliseconds timeout_{std::chrono::seconds(20)};
    kora::http::CancelToken cancel_;
};
