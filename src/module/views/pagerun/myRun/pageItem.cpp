/*
 * Runs one running-module card. update_content fills the common card, keeps the module name from
 * btninfo.name, and turns the main button into a stop button. A click asks for confirmation and
 * then emits RunExeList.runProcessSignal with that name.
 */
#include "module/views/pagerun/myRun/pageItem.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/runexe_globals.h"
#include "kit/core/Console.h"
#include "module/tools/Messages.h"

namespace myRun {

pageItem::pageItem(QWidget *parent) : pageCommonWidget(parent)
{
    connect(zhuButton, &QAbstractButton::clicked, this, &pageItem::stop_run);
}

void pageItem::update_content(const nlohmann::ordered_json &item, int index)
{
    set_page_common_data(makeModuleRecord(item), index);
    // at() throws when btninfo or name is missing, and get<std::string> throws when name is not a
    // string.
    name = QString::fromStdString(item.at("btninfo").at("name").get<std::string>());
    _set_myDown_button();
}

void pageItem::_set_myDown_button()
{
    zhuButton->setIcon(fluent::FluentIcon(fluent::FluentIcon::REMOVE_FROM));
    zhuButton->setIconSize(QSize(14, 14));
    zhuButton->setText(QStringLiteral("停止运行"));
    zhuButton->show();
}

void pageItem::stop_run()
{
    kora::consoleLine(QStringLiteral("停止运行:") + name);
    // A declined confirmation leaves the button and the module as they were.
    if (!Messages.showMessage(QStringLiteral("确定要停止运行吗？")))
        return;
    // The text stays until the next update_content resets it through _set_myDown_button.
    zhuButton->setText(QStringLiteral("正在停止"));
    emit RunExeList.runProcessSignal(name);
}

}  // namespace myRun

#include "moc_pageItem.cpp"
