#pragma once
// The favourites list: one favourite card per module, reused by object name
// across fills ("myFav_list_widget_<i>"), with the end text below them, or
// the empty picture when no favourite is left. Every fill is reported to the
// page with the list's name.
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"

#include <nlohmann/json_fwd.hpp>

#include <QSet>
#include <QString>
#include <QWidget>

namespace pagemodule {
class Widget;
}

namespace myFav {

class Widget : public QWidget, public pagemodule::Ui_WidgetMain
{
    Q_OBJECT
public:
    explicit Widget(pagemodule::Widget *parent);

    const QString ObjectName = QStringLiteral("myFav");
    pagemodule::Widget *_parent;
    // Names of the cards on show.
    QSet<QString> widget_refs;

    // data: the completed favourite records in order; empty or no list shows
    // the empty picture.
    void addItems(const nlohmann::ordered_json &data);
    void del_favwidget(const QString &name);
    void show_empty_data();
};

}  // namespace myFav
