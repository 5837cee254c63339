#pragma once
// Deletes the module folders on a thread of its own, bottom-up through open
// folder handles, reporting each new whole percentage of the counted entries
// with the path just handled; then the per-user data folder. Never touches a
// drive root, leaves alone a folder whose path lacks the module keyword, and
// notes what stayed.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <vector>

namespace sweeper {

// A folder that is still there after its deletion, with the files left in it
// (links count as files).
struct LeftFolder {
    QString folder;
    qint64 files = 0;  // -1: it could not be entered
};

class UninstallFoldersThread : public QThread {
    Q_OBJECT
public:
    UninstallFoldersThread(QStringList folders_dict, int total_files);
    // Waits for a running deletion: it can't be stopped, and a running thread
    // is never destroyed.
    ~UninstallFoldersThread() override;

    // The percentage after `deleted` of `total` entries: whole, at most 100;
    // 100 when nothing was counted.
    static int percentOf(int deleted, int total);
    // What stayed of the listed folders; complete once finished has been emitted.
    std::vector<LeftFolder> leftovers() const;

    const QStringList folders_dict;
    const int total_files;
    const double up_yuzhi = 0.5;
    const QString datapath;

signals:
    void progress_changed(int progress, const QString &path);
    // All work done, the data folder included (not the thread's own end).
    void finished();

protected:
    void run() override;

private:
    void deleteFolder(const QString &folder);
    void countOne(const QString &path);
    // Notes what is still in a listed folder, each sub-folder on its own.
    void noteLeftover(const QString &folder);

    int files_deleted = 0;
    int last_progress = 0;
    mutable QMutex leftoversLock_;
    std::vector<LeftFolder> leftovers_;
};

}  // namespace sweeper
