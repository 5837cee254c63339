#pragma once
// Counts what the module folders hold before they are removed, on a thread of
// its own: the number of entries (the deletion's total) and the size in whole
// gibibytes (for the question to the user).
#include <QString>
#include <QStringList>
#include <QThread>

namespace sweeper {

// Whether the text names a drive root: a volume root here ("/", a mount
// point, or a root of the volume list), written with at most two "/" behind it.
bool is_top_level_drive(const QString &path);

struct FolderDetails {
    qint64 entries = 0;  // files and folders at every depth below the folder
    qint64 bytes = 0;    // sizes of the files that are not links
};

class FolderSizeCalculator : public QThread {
    Q_OBJECT
public:
    explicit FolderSizeCalculator(QStringList paths);
    // Waits for a running count: a running thread is never destroyed.
    ~FolderSizeCalculator() override;

    static FolderDetails get_folder_details(const QString &folder_path);

    const QStringList paths;

signals:
    void result_ready(int total_files, int total_size_gb);

protected:
    void run() override;
};

}  // namespace sweeper
