#pragma once
// Deletes a module's folder on a thread of its own, bottom-up through open
// folder handles (no link met on the way is followed), reporting the share of
// entries handled. Two guards: nothing at all is deleted in a volume
// root, and the entries of a folder whose path holds neither "koraaimodules"
// nor "modules" are left alone (the closing removal of the folder itself makes
// both tests too).
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <optional>

// Whether path is the root of a drive (on Linux: a volume root, Volumes.h).
bool is_top_level_drive(const QString &path);

class DeleteFolderThread : public QThread {
    Q_OBJECT
public:
    DeleteFolderThread();
    // Waits for a running deletion: it can't be stopped, and a running thread
    // is never destroyed.
    ~DeleteFolderThread() override;

    void set_folder_path(const QString &folder_path);
    // Entries below path at every depth (files and folders, links not entered).
    int get_total_files(const QString &path) const;
    // After finished: whether nothing is left at the folder's path.
    bool folder_gone() const { return folderGone_.load(); }

    // The modules whose folders are being deleted, process-wide (install and
    // uninstall of one module must not overlap).
    static bool isDeleting(const QString &moduleName);
    static void markDeleting(const QString &moduleName, bool deleting);

    std::optional<QString> folder_path;
    QStringList folders_dict;

signals:
    void progress_changed(int progress);

protected:
    void run() override;

private:
    void countOne();

    int total_files_ = 0;
    int files_deleted_ = 0;
    int last_progress_ = 0;
    std::atomic<bool> folderGone_{false};
};
