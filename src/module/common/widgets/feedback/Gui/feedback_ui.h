/*
 * setupUi builds the form onto the host and copies the parts made by the fluent::form and sendform
 * helpers into the members. It then fills the texts through retranslateUi and connects slots by
 * name. The thanks row and the submit button live in the same body as the two fields. The owner
 * therefore shows the sent state by hiding the fields and the button rather than swapping panels.
 */
#pragma once
// Form of the feedback dialog: title band with close button, a separator and
// a body with the feedback text, the reply contact, the thanks row and the
// submit button. Written in the style of uic's output.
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

namespace feedback {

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
    fluent::TextEdit *TextEdit;
    fluent::LineEdit *LineEdit;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    QSpacerItem *horizontalSpacer_2;
    fluent::IconWidget *IconWidget;
    fluent::HyperlinkLabel *HyperlinkLabel;
    QSpacerItem *horizontalSpacer_3;
    QSpacerItem *verticalSpacer;
    fluent::PrimaryPushButton *PrimaryPushButton;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        Form->resize(400, 350);
        Form->setMinimumSize(QSize(0, 0));
        Form->setMaximumSize(QSize(500, 470));
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");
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
        // 18 px at the sides, none at the top and the style's default at the bottom.
        verticalLayout_2->setContentsMargins(18, 0, 18, -1);
        TextEdit = new fluent::TextEdit(widget_2);
        TextEdit->setObjectName("TextEdit");
        // A fixed vertical policy with a 140 px cap keeps the text box from taking the dialog's
        // spare height.
        form::setPolicy(TextEdit, QSizePolicy::Preferred, QSizePolicy::Fixed);
        TextEdit->setMinimumSize(QSize(0, 0));
        TextEdit->setMaximumSize(QSize(16777215, 140));
        verticalLayout_2->addWidget(TextEdit);
        LineEdit = new fluent::LineEdit(widget_2);
        LineEdit->setObjectName("LineEdit");
        // The field itself caps the contact at 30 characters.
        LineEdit->setMaxLength(30);
        verticalLayout_2->addWidget(LineEdit);
        // The thanks row sits between the contact field and the submit button. FeedbackUI hides it
        // at start and later hides everything around it.
        const sendform::SentRow sent = sendform::addSentRow(widget_2, verticalLayout_2, QMargins(-1, -1, -1, -1));
        widget_3 = sent.row;
        horizontalLayout_2 = sent.layout;
        horizontalSpacer_2 = sent.leading;
        IconWidget = sent.icon;
        HyperlinkLabel = sent.text;
        horizontalSpacer_3 = sent.trailing;
        // Added after the sent row, so the button stays last in the body.
        const sendform::SubmitButton submit = sendform::addSubmitButton(widget_2, verticalLayout_2);
        verticalSpacer = submit.spacer;
        PrimaryPushButton = submit.button;
        verticalLayout->addWidget(widget_2);

        retranslateUi(Form);
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        // FeedbackUI replaces this title and the text box's placeholder right after setupUi.
        title->setText(QCoreApplication::translate("Form", "意见反馈", nullptr));
        TextEdit->setPlaceholderText(QCoreApplication::translate("Form", "请输入你的问题", nullptr));
        LineEdit->setPlaceholderText(QCoreApplication::translate("Form", "请输入你的邮箱/微信/QQ", nullptr));
        HyperlinkLabel->setText(QCoreApplication::translate("Form", "感谢您提交宝贵的反馈！", nullptr));
        PrimaryPushButton->setText(QCoreApplication::translate("Form", "提交", nullptr));
    }
};

}  // namespace feedback
