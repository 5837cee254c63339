#pragma once
// The download queue, content of the downloads page's tab "正在下载": one card
// per queued module in queue order, exactly one of them downloading. The list
// starts the head card and moves on when that card reports its end through
// DownProgress; cancelled cards are skipped when their turn comes.
#include "module/common/globals/downProgress.h"
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace myDownIng {

class WidgetItem;

class Widget : public QWidget, public pagemodule::Ui_WidgetMain {
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);

    void load_downIng_data(const QString &name);
    void start_down_item();
    void on_downing_done();
    void show_empty_data();
    void add_waitdown_list(const QString &name);

    // Quit: asks the running card to stop its step or install and waits for
    // its workers up to limit. True when none is left running.
    bool stopForQuit(std::chrono::milliseconds limit);

    // The queue in start order (tests).
    QStringList queuedNames() const;
    const std::optional<QString> &headName() const { return isDownName; }
    bool downloading() const { return isDownIng; }

    const QString ObjectName = QStringLiteral("myDownIng");

private:
    WidgetItem *queued(const QString &name) const;
    void storeCard(const QString &name, WidgetItem *card);

    // Module name -> card, in the order each name was first stored.
    std::vector<std::pair<QString, QPointer<WidgetItem>>> downingWidgets;
    std::optional<QString> isDownName;
    bool isDownIng = false;
};

}  // namespace myDownIng

// The downloads page's name for the queue list.
using myDownIngMain = myDownIng::Widget;
