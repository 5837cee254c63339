/*
 * Fills the row card shared by the list pages and reports clicks on its chevron.
 * set_page_common_data stores the record, name and index, hides every button, pill and tip, and
 * then shows the title, caption and tags. set_action_buttons needs a record from an earlier fill
 * and then shows the buttons a list wants. detail_button_click sends the record's name on
 * DetailBus.
 */
#include "module/common/widgets/pageitem/pageCommonWidget.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/signals/DetailBus.h"
#include "kit/core/Console.h"
#include "module/tools/RecordFields.h"

#include <QLayoutItem>

namespace {

using records::text;
using records::textAt;

}  // namespace

pageCommonWidget::pageCommonWidget(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // A fixed grey that stays the same in both themes.
    TransparentToolButton->setIcon(fluent::FluentIcon(fluent::FluentIcon::CHEVRON_RIGHT).icon(QColor("#999999")));
    connect(TransparentToolButton, &QAbstractButton::clicked, this, &pageCommonWidget::detail_button_click);
    layoutPageCommon = new QVBoxLayout(this);
    layoutPageCommon->setObjectName("layoutPageCommon");
    // Once in this widget's layout, the card's geometry is managed by that layout.
    layoutPageCommon->addWidget(ElevatedCardWidget);
}

void pageCommonWidget::set_page_common_data(const ModuleRecord &item, int index)
{
    item_index = index;
    item_data = item;
    const nlohmann::ordered_json &record = *item;
    // Display fields the server left out fill as empty, as on the catalogue card.
    _name = textAt(record, "name");
    // Static so the reference below stays valid; a missing or non-object btninfo reads as empty.
    static const nlohmann::ordered_json noButton = nlohmann::ordered_json::object();
    const auto btninfoField = record.is_object() ? record.find("btninfo") : record.end();
    const nlohmann::ordered_json &btninfo =
        btninfoField != record.end() && btninfoField->is_object() ? *btninfoField : noButton;
    Title->setText(textAt(btninfo, "title"));
    CaptionLabel->setText(textAt(btninfo, "desc"));
    // Everything optional is hidden on every fill, so a reused card shows nothing left over from
    // the previous record.
    zhuButton->hide();
    ciButton->hide();
    ciButton_2->hide();
    for (QWidget *pill : {PillPushButton_1, PillPushButton_2, PillPushButton_3, PillPushButton_4, PillPushButton_5})
        pill->hide();
    CaptionLabel_2->hide();

    const auto tags = record.is_object() ? record.find("tags") : record.end();
    const int tagCount = tags != record.end() && tags->is_array() ? static_cast<int>(tags->size()) : 0;
    // Example: 7 tags and 5 pills show the first 5, with the first tag on PillPushButton_5 because
    // of the layout order.
    const int shown = std::min(tagCount, horizontalLayout_4->count());
    for (int k = 0; k < shown; ++k) {
        auto *pill = static_cast<QAbstractButton *>(horizontalLayout_4->itemAt(k)->widget());
        pill->setText(text(tags->at(k)));
        pill->show();
    }
}

void pageCommonWidget::detail_button_click()
{
    if (!item_data)
        return;
    // Read without throwing: this runs from a click.
    const auto found = item_data->find("name");
    // Falls back to the name stored at fill time when the record no longer holds a string name.
    const QString name = found != item_data->end() && found->is_string() ? text(*found) : _name;
    kora::consoleLine(QStringLiteral("详情页被点击 item_index:") + name);
    emit DetailBus.show_click(name);
}

void pageCommonWidget::set_action_buttons(const fluent::IconValue &ownIcon, const QString &ownText)
{
    using records::field;
    const nlohmann::ordered_json &btninfo = field(*item_data, "btninfo");
    // Type "update" takes zhuButton and anything else takes ciButton; the other one stays hidden
    // from the fill, and ciButton_2 is always shown.
    fluent::PushButton *button = text(field(btninfo, "type")) == QStringLiteral("update") ? zhuButton : ciButton;
    button->show();
    const std::optional<fluent::FluentIcon> icon = fluent::FluentIcon::fromName(text(field(btninfo, "icon")));
    button->setIcon(icon ? fluent::IconValue(*icon) : fluent::IconValue());
    button->setIconSize(QSize(14, 14));
    button->setText(text(field(btninfo, "btntitle")));
    ciButton_2->show();
    ciButton_2->setIcon(ownIcon);
    ciButton_2->setIconSize(QSize(14, 14));
    ciButton_2->setText(ownText);
}

#include "moc_pageCommonWidget.cpp"
