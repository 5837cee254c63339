#pragma once
// The row card of one favourite: the common row card with the module's action
// button and "取消收藏", which removes the favourite and hides the card.
#include "module/common/widgets/pageitem/pageCommonWidget.h"

#include "module/common/globals/ModuleRecord.h"

#include <QString>

namespace myFav {

class pageItem : public pageCommonWidget
{
    Q_OBJECT
public:
    explicit pageItem(QWidget *parent = nullptr);

    void update_content(const ModuleRecord &item, int index = 0);
    void _set_myDown_button();
    void open_zhu_button_click();
    void open_fav_button_click();

signals:
    // The user removed this favourite; the card's own object name.
    void del_fav_click(const QString &name);
};

}  // namespace myFav
