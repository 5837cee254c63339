#pragma once
// The remover's window: keep the installed modules (forgetting only the stored
// login and window size) or remove them all after a question that states their
// size, with progress, followed by the data folders and the record of
// installed modules (but for modules whose folders stayed, which the user is
// shown before the end). The process ends on every way out: 0 when kept or
// done, 66 when cancelled, answered No or closed.
#include "module/app/Sweeper/FolderSizeCalculator.h"
#include "module/app/Sweeper/GUI/uninstallModel_ui.h"
#include "module/app/Sweeper/UninstallFoldersThread.h"

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <vector>

namespace sweeper {

class Sweeper : public QWidget, public Ui_Form {
    Q_OBJECT
public:
    explicit Sweeper(QWidget *parent = nullptr);
    ~Sweeper() override;

    // The module folders of the stored base folders, each once: "modules" in
    // every base that exists, is absolute, is no link and is named
    // "…KoraAImodules", provided that "modules" is no link or file (a drive
    // root stands for its "KoraAImodules").
    static QStringList moduleFolders(const QVariantMap &pathlist);

    void UnInstallModel();
    void UnCannel();
    void getFolderDone(int total_files, int total_size_gb);
    bool showDialog(const QString &message);
    void update_progress(int progress, const QString &filepath = QString());
    static QString _geshihua_show_log(const QString &filepath);
    void on_delete_finished();
    void delete_checkBox();

    QString datapath;
    QVariantMap pathlist;
    QStringList final_paths;
    std::unique_ptr<FolderSizeCalculator> _FolderSizeCalculator;
    std::unique_ptr<UninstallFoldersThread> delete_thread;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void endWith(int code);
    // The modules of pathlist whose install folder is still on disk.
    QStringList modulesStillThere() const;
    // The "…KoraAImodules" folders above the deleted module folders, when empty.
    void removeEmptiedBases();
    // Tells the user which folders stayed, with the files left in each.
    void showLeftovers(const std::vector<LeftFolder> &left, bool recordsKept);

    bool ended_ = false;  // the process end was asked for: later reports are dropped
    bool finishing_ = false;  // the records and data folders are being cleared
};

}  // namespace sweeper
