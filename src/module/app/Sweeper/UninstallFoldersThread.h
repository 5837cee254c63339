#pragma once
// Deletes the module folders on a thread of its own, bottom-up, reporting
// each new whole percentage of the counted entries with the path just
// handled; then the per-user data folder. Never touches a drive root, and
// leaves alone a folder whose path lacks the module keyword.
#include <QString>
#include <QStringList>
#include <QThread>

namespace sweeper {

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

    int files_deleted = 0;
    int last_progress = 0;
};

}  // namespace sweeper
