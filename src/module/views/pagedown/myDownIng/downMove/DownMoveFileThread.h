#pragma once
// The install worker: unpacks and moves the fetched steps of a module's
// download plan into a temporary folder, and only when every step has
// succeeded merges that folder into the install folder. It reports exactly
// once per run through movefinished. Archives, folders and the install
// folder are never touched outside the guarded module and download folders.
#include "kit/archive/SevenZip.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QThread>

#include <atomic>

class DownMoveFileThread : public QThread {
    Q_OBJECT
public:
    explicit DownMoveFileThread(QObject *parent = nullptr);
    // Cancels a running install and waits for it: a thread is never destroyed running.
    ~DownMoveFileThread() override;

    // The plan (array of step records), the install folder
    // (<base>/modules/<name>) and the download folder
    // (<base>/modules/cachedowns/down_<seconds>). Call before start().
    void set_data(const nlohmann::ordered_json &downlist, const QString &file_dir, const QString &cache_dir);

    // From any thread: ends a running 7zz and the run (which then reports false).
    void cancel();

    // Unpacks one archive step into extract_to_path (or, for "torchlibs",
    // into its folder of the shared torch folder); false when it failed.
    // Throws downstep::StepError for a missing or unsafe key.
    bool start_zip_file(const nlohmann::ordered_json &it, const QString &extract_to_path);
    // Moves and merges AtoPath into BtoPath; on an update a top-level
    // "config" stays out. Throws when a folder or move fails.
    virtual void start_move(const QString &AtoPath, const QString &BtoPath);

    nlohmann::ordered_json downlist = nlohmann::ordered_json::array();
    QString file_dir;
    QString cache_dir;
    bool is_update = false;

signals:
    // True when the module is installed; false for every failure.
    void movefinished(bool ok);

protected:
    void run() override;

private:
    // Why the two folders can't be worked in, or empty.
    QString folderGuardViolation() const;
    // Unpacks and moves every step into extractTo; false at the first failure.
    bool handleSteps(const QString &extractTo);
    // Replaces (or on an update, merges into) the install folder.
    void installFrom(const QString &extractTo);
    void throwIfCancelled() const;

    archive::SevenZip sevenZip_;
    std::atomic<bool> cancelled_{false};
};
