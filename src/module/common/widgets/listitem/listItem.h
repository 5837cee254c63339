#pragma once
// The catalogue card of the home page: cover picture, badge, title,
// description, counts, up to six tags, the heart and the action button. The
// page reuses one card for many records; each fill replaces what the last
// one showed.
#include "module/common/globals/ModuleRecord.h"
#include "module/common/widgets/listitem/Gui/listItem_ui.h"
#include "module/tools/DataJsonFormat.h"

#include <QVBoxLayout>
#include <QWidget>

class listItem : public QWidget, public Ui_listItem
{
    Q_OBJECT
public:
    explicit listItem(QWidget *parent = nullptr);

    // Fills the card from the record it shares with the page. Missing
    // display fields fill as empty (with a console line); nothing throws.
    void update_content(const ModuleRecord &item, int index = 0);

    ModuleRecord item_data;
    QVBoxLayout *layoutlistitem;
    DataJsonFormat _DataJsonFormat;

    // Delay of the one look at the picture cache after a fill without a
    // cached picture; tests shorten it.
    static int repollDelayMs;

public slots:
    void check_imgurl();
    void on_image_downed(const QString &name, const QString &imgpath);
    void on_del_fav(const QString &name);
    void down_button_click();
    void buy_button_click();
    void fav_button_click();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showPicture(const QString &path);
};
