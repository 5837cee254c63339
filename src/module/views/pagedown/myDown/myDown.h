#pragma once
// The installed modules list, the downloads page's tab "我下载的": one
// installed module card per record, reused by position across fills
// ("myDown_list_widget_<i>"), the end text below them, or the empty picture
// when no filled card is left. Every fill is reported to the parent page by
// calling its widget_addItems_done(QString) slot by name.
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"

#include <nlohmann/json_fwd.hpp>

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace myDown {

class Widget : public QWidget, public pagemodule::Ui_WidgetMain
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);

    const QString ObjectName = QStringLiteral("myDown");
    QPointer<QObject> _parent;
    // The filled cards on show: object name to the position of their record.
    QMap<QString, int> widget_refs;

    // data: the completed records of the installed modules, in order; empty
    // (or no list) shows the empty picture.
    void addItems(const nlohmann::ordered_json &data);
    // A card finished an uninstall: drops it from the books (unless a later
    // fill showed it again) and shows the empty picture when none is left.
    void del_favwidget(const QString &widget_objname);
    void show_empty_data();
};

}  // namespace myDown
