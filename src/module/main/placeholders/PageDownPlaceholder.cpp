/*
 * Downloads page whose jump calls only record the module name; its error tip shows the appInfo
 * text stored under downerrtips.
 */
#include "module/main/placeholders/PageDownPlaceholder.h"

#include "module/common/globals/koraglobals.h"
#include "module/tools/Messages.h"

namespace pagedown {

Widget::Widget(QWidget *parent)
    : PlaceholderPage(parent, QStringLiteral("pageDownMain"), QStringLiteral("已下载"))
{
}

void Widget::load_page_data() {}

void Widget::JumpDownIng(const QString &name)
{
    lastJumpName = name;
}

void Widget::JumpWaitDownIng(const QString &name)
{
    lastJumpName = name;
}

void Widget::down_error_tips()
{
    const auto &info = KoraGlobals.app_data["appInfo"];
    // value() gives an empty message when the appInfo object has no downerrtips entry.
    Messages.showMessage(QString::fromStdString(info.value("downerrtips", std::string())));
}

}  // namespace pagedown
