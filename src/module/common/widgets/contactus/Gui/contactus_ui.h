/*
 * setupUi stacks a title band, a separator and a body under the host. The body holds four rows
 * built by setupRow and an expanding spacer below them. retranslateUi then writes the window
 * title, the title and each caption and value. setupRow takes references to the member pointers,
 * so each call fills the fields of its own row directly. widget_2 and verticalLayout_2 must exist
 * before the first setupRow call, because it parents each row to the one and appends it to the
 * other.
 */
#pragma once
// Form of the contact dialog: title band with close button, a separator and
// four rows (e-mail, web site, public account, user group), each a caption
// and a value. Written in the style of uic's output.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace contactus {

class Ui_Form
{
public:
    QVBoxLayout *verticalLayout;
    // These five members are copied from the TitleBand that form::addTitleBand returns.
    QWidget *widget;
    QHBoxLayout *horizontalLayout;
    fluent::SubtitleLabel *title;
    QSpacerItem *horizontalSpacer;
    fluent::TransparentToolButton *close_button;
    fluent::HorizontalSeparator *HorizontalSeparator;
    // Body holding the four rows and the spacer below them.
    QWidget *widget_2;
    QVBoxLayout *verticalLayout_2;
    // Each row is a widget, its layout, a caption, a value and a spacer, in that field order.
    QWidget *widget_5;
    QHBoxLayout *horizontalLayout_4;
    fluent::BodyLabel *BodyLabel_3;
    fluent::HyperlinkLabel *HyperlinkLabel;
    QSpacerItem *horizontalSpacer_2;
    QWidget *widget_6;
    QHBoxLayout *horizontalLayout_5;
    fluent::BodyLabel *BodyLabel_4;
    fluent::HyperlinkLabel *HyperlinkLabel_2;
    QSpacerItem *horizontalSpacer_3;
    QWidget *widget_9;
    QHBoxLayout *horizontalLayout_8;
    fluent::BodyLabel *BodyLabel_7;
    fluent::HyperlinkLabel *HyperlinkLabel_5;
    QSpacerItem *horizontalSpacer_6;
    QWidget *widget_10;
    QHBoxLayout *horizontalLayout_9;
    fluent::BodyLabel *BodyLabel_8;
    fluent::HyperlinkLabel *HyperlinkLabel_6;
    QSpacerItem *horizontalSpacer_7;
    QSpacerItem *verticalSpacer;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        // Starts at 400 by 248 and can grow to at most 500 by 470.
        Form->resize(400, 248);
        Form->setMinimumSize(QSize(0, 0));
        Form->setMaximumSize(QSize(500, 470));
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setContentsMargins(0, 0, 0, 10);

        // The helper builds the band and adds it to the layout; its parts are copied into members
        // so the rest of the code can reach them by name.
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
        // -1 leaves the bottom margin at the style's default, as a negative margin does for any Qt
        // layout.
        verticalLayout_2->setContentsMargins(9, 0, 9, -1);
        // Rows appear from top to bottom in call order (e-mail, web site, public account, user
        // group), matching the captions in retranslateUi.
        setupRow(widget_5, horizontalLayout_4, BodyLabel_3, HyperlinkLabel, horizontalSpacer_2, "widget_5",
                 "horizontalLayout_4", "BodyLabel_3", "HyperlinkLabel");
        setupRow(widget_6, horizontalLayout_5, BodyLabel_4, HyperlinkLabel_2, horizontalSpacer_3, "widget_6",
                 "horizontalLayout_5", "BodyLabel_4", "HyperlinkLabel_2");
        setupRow(widget_9, horizontalLayout_8, BodyLabel_7, HyperlinkLabel_5, horizontalSpacer_6, "widget_9",
                 "horizontalLayout_8", "BodyLabel_7", "HyperlinkLabel_5");
        setupRow(widget_10, horizontalLayout_9, BodyLabel_8, HyperlinkLabel_6, horizontalSpacer_7, "widget_10",
                 "horizontalLayout_9", "BodyLabel_8", "HyperlinkLabel_6");
        // Takes any spare height, keeping the rows packed at the top.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_2->addItem(verticalSpacer);
        verticalLayout->addWidget(widget_2);

        retranslateUi(Form);
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        // The value texts set here are only defaults: ContactusUI overwrites the e-mail value and
        // replaces or hides the other three rows from the start-up data.
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        title->setText(QCoreApplication::translate("Form", "联系我们", nullptr));
        BodyLabel_3->setText(QCoreApplication::translate("Form", "邮箱：", nullptr));
        HyperlinkLabel->setText(QCoreApplication::translate("Form", "service@example.com", nullptr));
        BodyLabel_4->setText(QCoreApplication::translate("Form", "官网：", nullptr));
        HyperlinkLabel_2->setText(QCoreApplication::translate("Form", "https://www.example.com", nullptr));
        BodyLabel_7->setText(QCoreApplication::translate("Form", "公众号：", nullptr));
        HyperlinkLabel_5->setText(QCoreApplication::translate("Form", "公众号名称", nullptr));
        BodyLabel_8->setText(QCoreApplication::translate("Form", "交流群：", nullptr));
        HyperlinkLabel_6->setText(QCoreApplication::translate("Form", "123456", nullptr));
    }

private:
    // One caption-and-value row of the body, added to verticalLayout_2.
    void setupRow(QWidget *&row, QHBoxLayout *&layout, fluent::BodyLabel *&caption, fluent::HyperlinkLabel *&value,
                  QSpacerItem *&spacer, const char *rowName, const char *layoutName, const char *captionName,
                  const char *valueName)
    {
        namespace form = fluent::form;
        row = new QWidget(widget_2);
        row->setObjectName(rowName);
        // A fixed vertical policy keeps each row at its hint height and leaves spare height to the
        // spacer below the rows.
        form::setPolicy(row, QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout = new QHBoxLayout(row);
        layout->setObjectName(layoutName);
        caption = new fluent::BodyLabel(row);
        caption->setObjectName(captionName);
        // A fixed width keeps the caption at the width of its text.
        form::setPolicy(caption, QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->addWidget(caption);
        value = new fluent::HyperlinkLabel(row);
        value->setObjectName(valueName);
        layout->addWidget(value);
        // Takes the leftover width so that caption and value stay packed to the left.
        spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        layout->addItem(spacer);
        // Appended after the items already there, so rows land in call order.
        verticalLayout_2->addWidget(row);
    }
};

}  // namespace contactus
