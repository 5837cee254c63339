/*
 * Builds the widget tree of the user menu on a host widget and fills it with placeholder texts.
 * setupUi creates the nested layouts from the outside in, then calls retranslateUi for the texts
 * and connects slots by name. The logout link and the confirm button share one row; the view that
 * uses this form shows one of them and hides the other. No member may be read before setupUi has
 * run.
 */
#pragma once
// Form of the user menu: the avatar and, beside it, the nick name above a
// row with the mobile number and, at its right end, the logout link or its
// confirm button.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/ImageLabel.h"
#include "kit/fluent/Label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace myuser {

// Pointers to the widgets setupUi creates; each widget is parented to the host, which owns it.
class Ui_Widget
{
public:
    QVBoxLayout *verticalLayout_2;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout;
    fluent::AvatarWidget *AvatarWidget;
    QWidget *widget;
    QVBoxLayout *verticalLayout;
    fluent::StrongBodyLabel *StrongBodyLabel;
    QHBoxLayout *horizontalLayout_3;
    fluent::CaptionLabel *CaptionLabel;
    QSpacerItem *horizontalSpacer;
    fluent::HyperlinkButton *HyperlinkButton;
    fluent::PrimaryPushButton *PrimaryPushButton;

    void setupUi(QWidget *Widget)
    {
        namespace form = fluent::form;
        form::nameHost(Widget, "Widget");
        form::setPolicy(Widget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout_2 = new QVBoxLayout(Widget);
        verticalLayout_2->setObjectName("verticalLayout_2");
        // No side or bottom margins, and 9 px above the content.
        verticalLayout_2->setContentsMargins(0, 9, 0, 0);

        widget_3 = new QWidget(Widget);
        widget_3->setObjectName("widget_3");
        form::setPolicy(widget_3, QSizePolicy::Preferred, QSizePolicy::Fixed);
        horizontalLayout_2 = new QHBoxLayout(widget_3);
        horizontalLayout_2->setObjectName("horizontalLayout_2");

        widget_2 = new QWidget(widget_3);
        widget_2->setObjectName("widget_2");
        form::setPolicy(widget_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout = new QHBoxLayout(widget_2);
        horizontalLayout->setObjectName("horizontalLayout");
        // The layout's default margins are kept on the left and bottom only, so the avatar sits
        // flush with the top and right of its box.
        const QMargins avatarMargins = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(avatarMargins.left(), 0, 0, avatarMargins.bottom());
        AvatarWidget = new fluent::AvatarWidget(widget_2);
        AvatarWidget->setObjectName("AvatarWidget");
        // A fixed 50 by 50 box; scaled contents make any avatar image fit it.
        AvatarWidget->setMinimumSize(QSize(50, 50));
        AvatarWidget->setMaximumSize(QSize(50, 50));
        AvatarWidget->setScaledContents(true);
        horizontalLayout->addWidget(AvatarWidget);
        horizontalLayout_2->addWidget(widget_2);

        widget = new QWidget(widget_3);
        widget->setObjectName("widget");
        form::setPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The text column stays between 70 and 80 px high, and 16777215 is Qt's largest widget
        // size, so the width is left free.
        widget->setMinimumSize(QSize(0, 70));
        widget->setMaximumSize(QSize(16777215, 80));
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName("verticalLayout");
        StrongBodyLabel = new fluent::StrongBodyLabel(widget);
        StrongBodyLabel->setObjectName("StrongBodyLabel");
        form::setPolicy(StrongBodyLabel, QSizePolicy::Fixed, QSizePolicy::Preferred);
        verticalLayout->addWidget(StrongBodyLabel);

        // Made without a parent; the addLayout call below makes it a child of verticalLayout.
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        CaptionLabel = new fluent::CaptionLabel(widget);
        CaptionLabel->setObjectName("CaptionLabel");
        form::setPolicy(CaptionLabel, QSizePolicy::Fixed, QSizePolicy::Preferred);
        // Grey text in the light theme and a lighter grey in the dark theme.
        form::setLightColor(CaptionLabel, 102, 102, 102);
        form::setDarkColor(CaptionLabel, 207, 207, 207);
        horizontalLayout_3->addWidget(CaptionLabel);
        // The expanding spacer pushes the link and the confirm button to the right end of the row.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer);
        HyperlinkButton = new fluent::HyperlinkButton(widget);
        HyperlinkButton->setObjectName("HyperlinkButton");
        form::setPolicy(HyperlinkButton, QSizePolicy::Fixed, QSizePolicy::Preferred);
        // Both buttons are at least 32 px high, so the row keeps its height when one button
        // replaces the other.
        HyperlinkButton->setMinimumSize(QSize(0, 32));
        horizontalLayout_3->addWidget(HyperlinkButton);
        PrimaryPushButton = new fluent::PrimaryPushButton(widget);
        PrimaryPushButton->setObjectName("PrimaryPushButton");
        PrimaryPushButton->setMinimumSize(QSize(0, 32));
        horizontalLayout_3->addWidget(PrimaryPushButton);
        verticalLayout->addLayout(horizontalLayout_3);
        horizontalLayout_2->addWidget(widget);

        verticalLayout_2->addWidget(widget_3);

        retranslateUi(Widget);
        // Connects host slots named on_<object>_<signal>, which relies on the object names set
        // above.
        QMetaObject::connectSlotsByName(Widget);
    }

    // Runs only after every label exists; the nick and mobile texts set here are placeholders the
    // view overwrites.
    void retranslateUi(QWidget *Widget)
    {
        Widget->setWindowTitle(QCoreApplication::translate("Widget", "Form"));
        StrongBodyLabel->setText(QCoreApplication::translate("Widget", "用户昵称"));
        CaptionLabel->setText(QCoreApplication::translate("Widget", "手机号码"));
        HyperlinkButton->setText(QCoreApplication::translate("Widget", "注销登录"));
        PrimaryPushButton->setText(QCoreApplication::translate("Widget", "确定退出"));
    }
};

}  // namespace myuser
