// The requirements check of the detail page: each of the four rows compares
// one requirement of the module with this machine, on its own.
#include "module/common/globals/koraglobals.h"
#include "module/tools/RecordFields.h"
#include "module/views/pagedetail/DetailValues.h"
#include "module/views/pagedetail/pageDetail.h"

namespace pagedetail {

namespace {

// Returns the object at key, or null when map is not an object, the key is missing or its value is
// not an object. For example, {"GPU": "x"} gives null for "GPU".
const nlohmann::ordered_json *entryOf(const nlohmann::ordered_json &map, const QString &key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key.toStdString());
    return it == map.end() || !it->is_object() ? nullptr : &*it;
}

}  // namespace

void Widget::set_run_system()
{
    // check_device holds this machine's values, keyed like the module's "peizhi".
    const Json &device = KoraGlobals.check_device;
    const Json &record = *datainfo;
    static const Json none;
    // A record without "peizhi" is checked against a null config, so all four rows hide.
    const Json &config = record.is_object() && record.contains("peizhi") ? record["peizhi"] : none;
    _check_and_update_ui(QStringLiteral("OS"), config, device, IconWidget, CaptionLabel_13, CaptionLabel_9, widget_5);
    _check_and_update_ui(QStringLiteral("GPU"), config, device, IconWidget_2, CaptionLabel_14, CaptionLabel_10, widget_6);
    _check_and_update_ui(QStringLiteral("CUDA"), config, device, IconWidget_3, CaptionLabel_15, CaptionLabel_11, widget_7);
    _check_and_update_ui(QStringLiteral("NVCC"), config, device, IconWidget_4, CaptionLabel_16, CaptionLabel_12, widget_8);
}

void Widget::_check_and_update_ui(const QString &hardware_key, const Json &config, const Json &device,
                                  fluent::IconWidget *icon_widget, fluent::CaptionLabel *label_widget,
                                  fluent::CaptionLabel *tips_widget, QWidget *hide_widget)
{
    // A requirement that can't be read hides its row, so no verdict of an
    // earlier module stays on show.
    const Json *required = entryOf(config, hardware_key);
    if (!required || !DataJsonFormat::isSet(required->value("show", Json())) || !required->contains("tips")
        || !(*required)["tips"].is_string()) {
        hide_widget->hide();
        return;
    }
    // A size that yields no number hides the row, just like a missing entry.
    const std::optional<double> least = requirementNumber(required->value("size", Json()));
    if (!least) {
        hide_widget->hide();
        return;
    }
    tips_widget->setText(QString::fromStdString((*required)["tips"].get<std::string>()));

    const Json *machine = entryOf(device, hardware_key);
    // Example: a required size of 8 against a machine size of 6 fails, and 8 against 8 passes,
    // since the test is >=. A machine without the key shows the name "无" and fails.
    const std::optional<double> have = machine ? requirementNumber(machine->value("size", Json())) : std::nullopt;
    QString deviceName = machine ? records::text(machine->value("name", Json())) : QString();
    if (deviceName.isEmpty())
        deviceName = QStringLiteral("无");
    // A machine value that can't be read is not enough.
    _update_ui_elements(have && *have >= *least, deviceName, icon_widget, label_widget);
    hide_widget->show();
}

void Widget::_update_ui_elements(bool is_compatible, const QString &device_name, fluent::IconWidget *icon_widget,
                                 fluent::CaptionLabel *label_widget)
{
    // A compatible row gets the app colour and the completed glyph; any other row gets red and the
    // info glyph.
    const QColor colour(is_compatible ? KoraGlobals.app_color : KoraGlobals.app_color_red);
    const fluent::FluentIcon glyph(is_compatible ? fluent::FluentIcon::COMPLETED : fluent::FluentIcon::INFO);
    icon_widget->setIcon(glyph.icon(colour));
    label_widget->setText(device_name);
    // Both colour properties get the same value, so the label shows the verdict colour whichever
    // of the two is in use.
    label_widget->setProperty("lightColor", colour);
    label_widget->setProperty("darkColor", colour);
}

}  // namespace pagedetail
