#pragma once
// The card of one installed module: the common row card with the module's
// action button (start, or update when a newer version is offered) and
// "卸载", which deletes the install folder on the card's own worker while the
// button counts the share up, then forgets the installed version, announces
// the uninstall (upDataBus.unModel with the card's object name) and hides
// the card. The module name is captured at the start, so a fill that arrives
// meanwhile is held until the uninstall is over.
#include "module/common/globals/ModuleRecord.h"
#include "module/common/utils/DeleteFolderThread.h"
#include "module/common/widgets/pageitem/pageCommonWidget.h"

#include <QString>

#include <memory>
#include <optional>

namespace myDown {

class pageItem : public pageCommonWidget
{
    Q_OBJECT
public:
    explicit pageItem(QWidget *parent = nullptr);
    // Waits for a running deletion before the worker goes.
    ~pageItem() override;

    void update_content(const ModuleRecord &item = nullptr, int index = 0);
    void _set_myDown_button();
    void open_zhu_button_click();
    void click_uninstall();
    void update_progress(int progress);
    void on_delete_finished();

    // The module whose folder is being deleted, while an uninstall runs.
    std::optional<QString> uninstalling() const { return uninstalling_; }

    std::unique_ptr<DeleteFolderThread> delete_thread;

private:
    // Shows the buttons of Shown again: the held fill, or the current record.
    void restoreButtons();
    void endUninstall();

    std::optional<QString> uninstalling_;
    bool workerRuns_ = false;
    std::optional<std::pair<ModuleRecord, int>> heldFill_;
};

}  // namespace myDown
