#pragma once
// The row card of the favourites, installed and running lists: title,
// caption, up to five tags and a grey chevron that opens the detail page.
// The lists derive their own cards from it and show the buttons they need
// after the base fill, which always leaves them hidden.
#include "module/common/widgets/pageitem/Gui/pageItem_ui.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/ModuleRecord.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

class pageCommonWidget : public QWidget, public pageitem::Ui_pageItem
{
    Q_OBJECT
public:
    explicit pageCommonWidget(QWidget *parent = nullptr);

    // Fills the card from the record. A record without name, btninfo
    // (title, desc) or tags throws nlohmann::json::exception at that step;
    // the steps before it keep their effect.
    void set_page_common_data(const ModuleRecord &item, int index = 0);
    // After a fill, for the installed and favourites lists: the record's
    // action (btninfo type, icon, btntitle) on the main button for an update,
    // else on the secondary one; the third button shows the list's own action.
    // A record without those fields throws RecordError.
    void set_action_buttons(const fluent::IconValue &ownIcon, const QString &ownText);

    QVBoxLayout *layoutPageCommon;
    ModuleRecord item_data;
    int item_index = 0;
    QString _name;

public slots:
    void detail_button_click();
};
