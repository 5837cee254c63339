#pragma once
// The tab "正在运行": one card per running module, in the order of the
// running-modules map. Cards are kept and found again by object name; a
// dropped card stays hidden until its module runs again.
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"

#include <nlohmann/json_fwd.hpp>

#include <QMap>
#include <QString>
#include <QWidget>

namespace myRun {

class pageItem;

class Widget : public QWidget, public pagemodule::Ui_WidgetMain {
    Q_OBJECT
public:
    // parent: the running-modules page, told of every completed fill
    // through its widget_addItems_done slot.
    explicit Widget(QWidget *parent = nullptr);

    QWidget *_parent;
    QMap<QString, pageItem *> widget_refs;
    QString ObjectName;

    // data: module name -> module record, or null for nothing.
    void addItems(const nlohmann::ordered_json *data);
    void del_favwidget(const QString &name);
    void show_empty_data();

private:
    QString cardName(const QString &moduleName) const;
};

}  // namespace myRun
