#include "module/common/widgets/myuser/myuserWidget.h"

#include "kit/core/Console.h"
#include "kit/core/JsonTruth.h"
#include "kit/flyout/Flyout.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/utils/ProcessExample.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/Messages.h"

#include <QHBoxLayout>
#include <QPointer>

#include <exception>

namespace myuser {

CustomFlyoutView::CustomFlyoutView(QWidget *parent) : FlyoutViewBase(parent)
{
    setupUi(this);
    AvatarWidget->setImage(QStringLiteral(":/images/logo"));
    AvatarWidget->setRadius(26);
    PrimaryPushButton->hide();
    // Exactly as they arrive: a nick holding markup must not be rendered.
    StrongBodyLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setTextFormat(Qt::PlainText);
    // The first missing value ends the step; a label not reached keeps the
    // form's text and the menu works all the same.
    try {
        const nlohmann::ordered_json &userInfo = KoraGlobals.app_data.at("userInfo");
        StrongBodyLabel->setText(kora::textAt(userInfo, "nick"));
        CaptionLabel->setText(kora::textAt(userInfo, "mobile"));
    } catch (const std::exception &error) {
        kora::consoleLine(QStringLiteral("设置用户名出错：") + QString::fromUtf8(error.what()));
    }
    connect(HyperlinkButton, &QAbstractButton::clicked, this, &CustomFlyoutView::click_logout);
    connect(PrimaryPushButton, &QAbstractButton::clicked, this, &CustomFlyoutView::click_sure_close);
}

void CustomFlyoutView::click_logout()
{
    HyperlinkButton->hide();
    PrimaryPushButton->show();
}

void CustomFlyoutView::click_sure_close()
{
    // On disk before the program ends, so the next start asks for a login.
    if (!RegWindowSettings.removeValue(QStringLiteral("token"))) {
        // Ending now would log the user in again at the next start.
        const QPointer<CustomFlyoutView> self(this);
        Messages.showMessage(QStringLiteral("注销失败：无法删除保存的登录信息，下次启动仍会自动登录。"
                                            "请确认设置文件可以写入后重试：\n")
                             + RegWindowSettings.fileName());
        if (self) {
            PrimaryPushButton->hide();
            HyperlinkButton->show();
        }
        return;
    }
    // No module program outlives the program that started it.
    ProcessExample::endAllNow();
    kora::endProcess(0);
}

void MyUserWidget(QWidget *parent, QWidget *parent2)
{
    auto *view = new CustomFlyoutView();
    flyout::Flyout *w =
        flyout::Flyout::make(view, parent, parent2, flyout::FlyoutAnimationType::SLIDE_RIGHT);
    w->setPosSizeMap(120);
    // After the placement, which used the default top margin: the window
    // grows 128 px downward from the top edge it was given.
    w->hBoxLayout->setContentsMargins(15, 136, 15, 20);
}

}  // namespace myuser

#include "moc_myuserWidget.cpp"
