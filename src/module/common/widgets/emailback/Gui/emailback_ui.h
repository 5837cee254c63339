/*
 * setupUi builds the form onto the host it is given. Parts that come from the fluent::form and
 * sendform helpers are copied into the members, so the owning widget reaches them by name. It then
 * fills the texts through retranslateUi and connects slots by name. The input panel (widget_2) and
 * the sent row (widget_3) are siblings in the top layout. The owner switches the form's state by
 * hiding one and showing the other.
 */
#pragma once
// Form of the e-mail subscription dialog: title band with close button, a
// separator, the input panel (explanation, address field, submit button) and
// the sent panel (icon and "订阅成功！"). Written in the style of uic's output.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/IconWidget.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/LineEdit.h"
#include "kit/fluent/Separator.h"
#include "module/common/widgets/sendform/Gui/SendFormParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace emailback {

class Ui_Form
{
public:
    QVBoxLayout *verticalLayout;
    QWidget *widget;
    QHBoxLayout *horizontalLayout;
    fluent::SubtitleLabel *title;
    QSpacerItem *horizontalSpacer;
    fluent::TransparentToolButton *close_button;
    fluent::HorizontalSeparator *HorizontalSeparator;
    QWidget *widget_2;
    QVBoxLayout *verticalLayout_2;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout_3;
    fluent::BodyLabel *BodyLabel;
    fluent::LineEdit *LineEdit;
    QSpacerItem *verticalSpacer;
    fluent::PrimaryPushButton *PrimaryPushButton;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    QSpacerItem *horizontalSpacer_2;
    fluent::IconWidget *IconWidget;
    fluent::HyperlinkLabel *HyperlinkLabel;
    QSpacerItem *horizontalSpacer_3;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        // Starts at 400×451 and may grow to at most 500×470. The 0×0 minimum leaves the lower
        // bound to the layout.
        Form->resize(400, 451);
        Form->setMinimumSize(QSize(0, 0));
        Form->setMaximumSize(QSize(500, 470));
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");
        // No outer margins, so the title band and separator run edge to edge; each panel below
        // sets its own margins.
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        const form::TitleBand band = form::addTitleBand(Form, verticalLayout, "widget", QMargins(18, -1, 11, 3));
        widget = band.band;
        horizontalLayout = band.layout;
        title = band.title;
        horizontalSpacer = band.spacer;
        close_button = band.closeButton;
        HorizontalSeparator = form::addSeparator(Form, verticalLayout, "HorizontalSeparator");

        widget_2 = new QWidget(Form);
        widget_2->setObjectName("widget_2");
        form::setPolicy(widget_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        verticalLayout_2 = new QVBoxLayout(widget_2);
        verticalLayout_2->setObjectName("verticalLayout_2");
        // 18 px at the sides and bottom, none at the top, so the panel starts right under the
        // separator.
        verticalLayout_2->setContentsMargins(18, 0, 18, 18);
        widget_4 = new QWidget(widget_2);
        widget_4->setObjectName("widget_4");
        form::setPolicy(widget_4, QSizePolicy::Preferred, QSizePolicy::Minimum);
        verticalLayout_3 = new QVBoxLayout(widget_4);
        verticalLayout_3->setSpacing(10);
        verticalLayout_3->setObjectName("verticalLayout_3");
        // 10 px between the explanation and the field, with 9 px above and below the column.
        verticalLayout_3->setContentsMargins(0, 9, 0, 9);
        BodyLabel = new fluent::BodyLabel(widget_4);
        BodyLabel->setObjectName("BodyLabel");
        form::setPolicy(BodyLabel, QSizePolicy::Preferred, QSizePolicy::Preferred);
        form::setLightColor(BodyLabel, 102, 102, 102);
        form::setDarkColor(BodyLabel, 234, 234, 234);
        verticalLayout_3->addWidget(BodyLabel);
        LineEdit = new fluent::LineEdit(widget_4);
        LineEdit->setObjectName("LineEdit");
        LineEdit->setMinimumSize(QSize(0, 40));
        // The field is held at 40 px high. 16777215 is Qt's widget size limit, so only the height
        // is pinned.
        LineEdit->setMaximumSize(QSize(16777215, 40));
        verticalLayout_3->addWidget(LineEdit);
        verticalLayout_2->addWidget(widget_4);
        // The spacer and primary button go inside widget_2, below the column, so hiding widget_2
        // hides the submit button too.
        const sendform::SubmitButton submit = sendform::addSubmitButton(widget_2, verticalLayout_2);
        verticalSpacer = submit.spacer;
        PrimaryPushButton = submit.button;
        verticalLayout->addWidget(widget_2);

        // The sent row is added to the top layout after widget_2, with 24 passed for its bottom
        // margin. EmailBackUI hides it at start and shows it in place of widget_2 once the answer
        // is taken.
        const sendform::SentRow sent = sendform::addSentRow(Form, verticalLayout, QMargins(-1, -1, -1, 24));
        widget_3 = sent.row;
        horizontalLayout_2 = sent.layout;
        horizontalSpacer_2 = sent.leading;
        IconWidget = sent.icon;
        HyperlinkLabel = sent.text;
        horizontalSpacer_3 = sent.trailing;

        // retranslateUi writes into title, BodyLabel, LineEdit, PrimaryPushButton and
        // HyperlinkLabel, so it must run after they exist. connectSlotsByName then hooks any slot
        // named on_<object>_<signal> on the host.
        retranslateUi(Form);
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        title->setText(QCoreApplication::translate("Form", "消息订阅", nullptr));
        BodyLabel->setText(QCoreApplication::translate("Form", "我们将在模块上线时第一时间通知到你的邮件。", nullptr));
        LineEdit->setPlaceholderText(QCoreApplication::translate("Form", "请输入你的邮箱", nullptr));
        PrimaryPushButton->setText(QCoreApplication::translate("Form", "提交", nullptr));
        HyperlinkLabel->setText(QCoreApplication::translate("Form", "订阅成功！", nullptr));
    }
};

}  // namespace emailback
