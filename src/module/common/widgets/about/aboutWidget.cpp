#include "module/common/widgets/about/aboutWidget.h"

#include "kit/core/Console.h"
#include "kit/core/JsonTruth.h"
#include "kit/fluent/InfoBadge.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/SignalBus.h"
#include "module/tools/Messages.h"
// contact dialog
#include "module/common/widgets/contactus/contactusWidget.h"
// settings dialog
#include "module/common/widgets/setting/settingWidget.h"
// update dialog
#include "module/common/widgets/update/updateWidget.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace about {

closeBusSignal &closeBus()
{
    static closeBusSignal instance;
    return instance;
}

closeBusSignal &CustomCloseWidget = closeBus();

aboutGui::aboutGui(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // Missing or not a text: the menu is not built and the failure goes to
    // whoever opened it. Links can be pointed at but open nothing.
    BodyLabel_4->setText(kora::textAt(aboutInfo(), "text"));

    // An entry's failure (an address or flag the start-up data lacks) comes
    // after the menu has closed and goes to the handler of unexpected errors.
    const auto onClick = [this](QAbstractButton *entry, void (aboutGui::*action)()) {
        connect(entry, &QAbstractButton::clicked, this, [this, action] { guarded([&] { (this->*action)(); }); });
    };
    onClick(TransparentTogglePushButton, &aboutGui::button_contactus);
    TransparentTogglePushButton_2->hide();
    onClick(TransparentTogglePushButton_3, &aboutGui::button_url_terms);
    onClick(TransparentTogglePushButton_4, &aboutGui::button_url_privacy);
    onClick(TransparentTogglePushButton_5, &aboutGui::button_checkverup);
    onClick(TransparentTogglePushButton_6, &aboutGui::button_pagesetting);

    const nlohmann::ordered_json &update = updateinfo();
    if (kora::isTruthy(update) && kora::truthOf(update, "red"))
        info_badge = fluent::InfoBadge::error(QStringLiteral("1"), this, TransparentTogglePushButton_5,
                                              fluent::InfoBadgePosition::RIGHT);
}

nlohmann::ordered_json &aboutGui::aboutInfo()
{
    return KoraGlobals.app_data.at("aboutInfo");
}

nlohmann::ordered_json &aboutGui::updateinfo()
{
    return KoraGlobals.app_data.at("appUpdate");
}

void aboutGui::_close()
{
    emit CustomCloseWidget.closewid();
}

void aboutGui::button_contactus()
{
    _close();
    contactus::ContactusWidget();
}

void aboutGui::button_url_terms()
{
    _close();
    emit signalBus.showWebUrl(kora::textAt(aboutInfo(), "terms"), QStringLiteral("使用协议"));
}

void aboutGui::button_url_privacy()
{
    _close();
    emit signalBus.showWebUrl(kora::textAt(aboutInfo(), "privacy"), QStringLiteral("隐私政策"));
}

void aboutGui::button_checkverup()
{
    _close();
    if (info_badge) {
        emit signalBus.RedDotSignal(QStringLiteral("nav_about"), false);
        updateinfo()["red"] = false;
        info_badge->close();
    }
    // The start-up data's flag decides; no versions are compared.
    if (kora::isTruthy(updateinfo().at("show")))
        button_update();
    else
        Messages.showToast(QStringLiteral("当前已是最新版本！"));
}

void aboutGui::button_pagesetting()
{
    _close();
    SettingWidget();
}

void aboutGui::button_update()
{
    _close();
    UpdateAppWidget();
}

CustomMessageBox::CustomMessageBox(QWidget *parent) : FlyoutViewBase(parent)
{
    vBoxLayout = new QVBoxLayout(this);
    userWidget = new aboutGui(this);
    vBoxLayout->addWidget(userWidget);
    connect(&CustomCloseWidget, &closeBusSignal::closewid, this, &QWidget::close);
}

CustomFlyout::CustomFlyout(flyout::FlyoutViewBase *view, QWidget *parent, bool isDeleteOnClose)
    : Flyout(view, parent, isDeleteOnClose)
{
    hBoxLayout->setContentsMargins(15, 110, 15, 20);
    connect(&CustomCloseWidget, &closeBusSignal::closewid, this, &QWidget::close);
}

void CustomFlyout::closeEvent(QCloseEvent *event)
{
    stop_donghua();
    kora::consoleLine(QStringLiteral("正在关闭 CustomFlyout"));
    Flyout::closeEvent(event);
}

AboutWidget::AboutWidget(QWidget *parent) : QObject(parent)
{
    // Each opening left a hidden flyout behind that every later entry closed
    // again; the older menus (closed by now) go with their flyouts.
    if (parent)
        for (AboutWidget *older : parent->findChildren<AboutWidget *>(Qt::FindDirectChildrenOnly))
            if (older != this) {
                if (older->flyout_ && older->flyout_->isVisible())
                    older->flyout_->close();
                older->deleteLater();
            }
    auto *view = new CustomMessageBox();
    flyout_ = flyout::Flyout::make<CustomFlyout>(view, parent, parent, flyout::FlyoutAnimationType::SLIDE_RIGHT,
                                                 false);
    flyout_->setPosSizeMap(100);
}

AboutWidget::~AboutWidget()
{
    delete flyout_.data();
}

}  // namespace about

#include "moc_aboutWidget.cpp"
