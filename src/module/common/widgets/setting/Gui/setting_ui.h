/*
 * Builds the settings form's widget tree in uic style. setupUi creates each widget, assigns the
 * public pointers and nests the layouts, then calls retranslateUi to set the texts, which needs
 * those pointers and so cannot run first. The form stacks the title band, a separator, a container
 * with two cards and a bottom stretch. Each card pairs a text column, holding a heading and a
 * caption, with a fixed-width button column.
 */
#pragma once
// Form of the settings dialog's content: a title row with a close button, a
// one-pixel line and two cards, the results folder with "修改" and the
// window size with "恢复默认". Written in the style of uic's output.
#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace setting {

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
    fluent::SimpleCardWidget *SimpleCardWidget;
    QHBoxLayout *horizontalLayout_2;
    QWidget *widget_3;
    QVBoxLayout *verticalLayout_3;
    fluent::SubtitleLabel *SubtitleLabel;
    fluent::CaptionLabel *CaptionLabel_2;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout_4;
    fluent::PushButton *PushButton;
    fluent::SimpleCardWidget *SimpleCardWidget_2;
    QHBoxLayout *horizontalLayout_3;
    QWidget *widget_5;
    QVBoxLayout *verticalLayout_5;
    fluent::SubtitleLabel *SubtitleLabel_2;
    fluent::CaptionLabel *CaptionLabel;
    QWidget *widget_6;
    QVBoxLayout *verticalLayout_6;
    fluent::PushButton *PushButton_2;
    QSpacerItem *verticalSpacer;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        Form->resize(536, 564);
        // The fixed vertical policy keeps the form at its size-hint height while its width may
        // still follow the dialog.
        form::setPolicy(Form, QSizePolicy::Preferred, QSizePolicy::Fixed);
        Form->setMinimumSize(QSize(0, 0));
        // 16777215 is QWIDGETSIZE_MAX, so this lifts any maximum rather than setting one.
        Form->setMaximumSize(QSize(16777215, 16777215));
        // Both fonts are built once and shared: the heading font by the two card headings, and the
        // button font by both buttons.
        const QFont headingFont = form::font({QStringLiteral("Microsoft YaHei")}, 11, true);
        const QFont buttonFont = form::font({QStringLiteral("Microsoft YaHei")});
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");
        // There is no side or top margin and 10 px below, so the title band and the separator
        // reach the form's edges.
        verticalLayout->setContentsMargins(0, 0, 0, 10);

        // Copies the parts addTitleBand returns into the uic-named members, so the owner can set
        // the title's text and the close button's icon.
        const form::TitleBand band = form::addTitleBand(Form, verticalLayout, "widget", QMargins(18, -1, 11, 3));
        widget = band.band;
        horizontalLayout = band.layout;
        title = band.title;
        horizontalSpacer = band.spacer;
        close_button = band.closeButton;
        HorizontalSeparator = form::addSeparator(Form, verticalLayout, "HorizontalSeparator");

        widget_2 = new QWidget(Form);
        widget_2->setObjectName("widget_2");
        widget_2->setMinimumSize(QSize(0, 50));
        verticalLayout_2 = new QVBoxLayout(widget_2);
        verticalLayout_2->setSpacing(9);
        verticalLayout_2->setObjectName("verticalLayout_2");
        // In QLayout a negative margin means the style's default, so the sides keep the default,
        // the top is 0 and the bottom is 9 px.
        verticalLayout_2->setContentsMargins(-1, 0, -1, 9);

        SimpleCardWidget = new fluent::SimpleCardWidget(widget_2);
        SimpleCardWidget->setObjectName("SimpleCardWidget");
        horizontalLayout_2 = new QHBoxLayout(SimpleCardWidget);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        widget_3 = new QWidget(SimpleCardWidget);
        widget_3->setObjectName("widget_3");
        verticalLayout_3 = new QVBoxLayout(widget_3);
        verticalLayout_3->setObjectName("verticalLayout_3");
        SubtitleLabel = new fluent::SubtitleLabel(widget_3);
        SubtitleLabel->setObjectName("SubtitleLabel");
        SubtitleLabel->setFont(headingFont);
        form::setDarkColor(SubtitleLabel, 229, 229, 229);
        verticalLayout_3->addWidget(SubtitleLabel);
        CaptionLabel_2 = new fluent::CaptionLabel(widget_3);
        CaptionLabel_2->setObjectName("CaptionLabel_2");
        // Unlike the window-size caption, this caption is disabled and gets the same grey values
        // explicitly; its owner fills it with the results folder path.
        CaptionLabel_2->setEnabled(false);
        form::setLightColor(CaptionLabel_2, 102, 102, 102);
        form::setDarkColor(CaptionLabel_2, 208, 208, 208);
        verticalLayout_3->addWidget(CaptionLabel_2);
        horizontalLayout_2->addWidget(widget_3);
        widget_4 = new QWidget(SimpleCardWidget);
        widget_4->setObjectName("widget_4");
        // The fixed horizontal policy keeps the button column at its size hint and leaves the
        // card's remaining width to the text column.
        form::setPolicy(widget_4, QSizePolicy::Fixed, QSizePolicy::Preferred);
        verticalLayout_4 = new QVBoxLayout(widget_4);
        verticalLayout_4->setObjectName("verticalLayout_4");
        PushButton = new fluent::PushButton(widget_4);
        PushButton->setObjectName("PushButton");
        PushButton->setFont(buttonFont);
        verticalLayout_4->addWidget(PushButton);
        horizontalLayout_2->addWidget(widget_4);
        verticalLayout_2->addWidget(SimpleCardWidget);

        // The second card repeats the first card's structure with its own members, so a change to
        // one card's layout needs the same change in the other.
        SimpleCardWidget_2 = new fluent::SimpleCardWidget(widget_2);
        SimpleCardWidget_2->setObjectName("SimpleCardWidget_2");
        horizontalLayout_3 = new QHBoxLayout(SimpleCardWidget_2);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        widget_5 = new QWidget(SimpleCardWidget_2);
        widget_5->setObjectName("widget_5");
        verticalLayout_5 = new QVBoxLayout(widget_5);
        verticalLayout_5->setObjectName("verticalLayout_5");
        SubtitleLabel_2 = new fluent::SubtitleLabel(widget_5);
        SubtitleLabel_2->setObjectName("SubtitleLabel_2");
        SubtitleLabel_2->setFont(headingFont);
        form::setDarkColor(SubtitleLabel_2, 229, 229, 229);
        verticalLayout_5->addWidget(SubtitleLabel_2);
        CaptionLabel = new fluent::CaptionLabel(widget_5);
        CaptionLabel->setObjectName("CaptionLabel");
        form::setLightColor(CaptionLabel, 102, 102, 102);
        form::setDarkColor(CaptionLabel, 208, 208, 208);
        verticalLayout_5->addWidget(CaptionLabel);
        horizontalLayout_3->addWidget(widget_5);
        widget_6 = new QWidget(SimpleCardWidget_2);
        widget_6->setObjectName("widget_6");
        form::setPolicy(widget_6, QSizePolicy::Fixed, QSizePolicy::Preferred);
        verticalLayout_6 = new QVBoxLayout(widget_6);
        verticalLayout_6->setObjectName("verticalLayout_6");
        PushButton_2 = new fluent::PushButton(widget_6);
        PushButton_2->setObjectName("PushButton_2");
        PushButton_2->setFont(buttonFont);
        verticalLayout_6->addWidget(PushButton_2);
        horizontalLayout_3->addWidget(widget_6);
        verticalLayout_2->addWidget(SimpleCardWidget_2);

        verticalLayout->addWidget(widget_2);

        // The expanding spacer takes any extra height, so the cards stay at the top.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout->addItem(verticalSpacer);

        retranslateUi(Form);
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        // CaptionLabel_2 gets no text here, because its text is the folder path, set by the owner.
        title->setText(QCoreApplication::translate("Form", "设置", nullptr));
        SubtitleLabel->setText(QCoreApplication::translate("Form", "结果保存位置", nullptr));
        PushButton->setText(QCoreApplication::translate("Form", "修改", nullptr));
        SubtitleLabel_2->setText(QCoreApplication::translate("Form", "窗口尺寸", nullptr));
        CaptionLabel->setText(QCoreApplication::translate("Form", "恢复到默认窗口尺寸", nullptr));
        PushButton_2->setText(QCoreApplication::translate("Form", "恢复默认", nullptr));
    }
};

}  // namespace setting
