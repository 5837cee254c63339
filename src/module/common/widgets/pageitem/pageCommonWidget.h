#pragma once
// The row card of the favourites, installed and running lists: title,
// caption, up to five tags and a grey chevron that opens the detail page.
// The lists derive their own cards from it and show the buttons they need
// after the base fill, which always leaves them hidden.
#include "module/common/widgets/pageitem/Gui/pageItem_ui.h"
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

    QVBoxLayout *layoutPageCommon;
    ModuleRecord item_data;
    int item_index = 0;
    QString _name;

public slots:
    void detail_button_click();
};
