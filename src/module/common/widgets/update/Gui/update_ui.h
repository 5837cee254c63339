/*
 * Builds the update dialog's widget tree into a host widget and keeps a pointer to each part, so
 * the dialog can set texts, hide the bar and connect buttons. setupUi gives every widget a parent
 * in the tree, so Qt deletes them with the host. Call setupUi once, before any pointer is used.
 * retranslateUi only sets the window title.
 */
#pragma once
// Form of the update dialog's content: a title row with a close button, a
// one-pixel line, the description, the progress bar and one wide action
// button. Written in the style of uic's output; the dialog fills the texts.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/ProgressBar.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace update {

// All fields are non-owning pointers with no initial value; they point at nothing valid until
// setupUi has run.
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
    QWidget *widget_3;
    QVBoxLayout *verticalLayout_3;
    fluent::CaptionLabel *CaptionLabel;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout_4;
    fluent::ProgressBar *ProgressBar;
    QWidget *widget_5;
    QHBoxLayout *horizontalLayout_2;
    QSpacerItem *horizontalSpacer_2;
    fluent::PrimaryPushButton *PrimaryPushButton;
    QSpacerItem *horizontalSpacer_3;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        // Starts at 400 by 288 and is capped at 500 by 470, so the shell can't stretch the content
        // past that.
        Form->resize(400, 288);
        Form->setMinimumSize(QSize(0, 0));
        Form->setMaximumSize(QSize(500, 470));
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");
        // Only a bottom margin of 10; the zero sides let the title band and separator reach the
        // window edges.
        verticalLayout->setContentsMargins(0, 0, 0, 10);

        // The band struct hands back its parts, which are copied into this form's own fields so
        // callers reach them by the usual names.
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
        // A margin of -1 keeps the style's default bottom margin; the top is 0 so the body sits
        // right under the separator.
        verticalLayout_2->setContentsMargins(9, 0, 9, -1);

        widget_3 = new QWidget(widget_2);
        widget_3->setObjectName("widget_3");
        verticalLayout_3 = new QVBoxLayout(widget_3);
        verticalLayout_3->setObjectName("verticalLayout_3");
        CaptionLabel = new fluent::CaptionLabel(widget_3);
        CaptionLabel->setObjectName("CaptionLabel");
        CaptionLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        // Two colour sets for the description, one used under the light theme and one under the
        // dark.
        form::setLightColor(CaptionLabel, 70, 70, 70);
        form::setDarkColor(CaptionLabel, 216, 216, 216);
        verticalLayout_3->addWidget(CaptionLabel);
        verticalLayout_2->addWidget(widget_3);

        widget_4 = new QWidget(widget_2);
        widget_4->setObjectName("widget_4");
        // Fixed height keeps the progress row at its own size, so spare height goes to the
        // description block above it instead.
        form::setPolicy(widget_4, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout_4 = new QVBoxLayout(widget_4);
        verticalLayout_4->setObjectName("verticalLayout_4");
        ProgressBar = new fluent::ProgressBar(widget_4);
        ProgressBar->setObjectName("ProgressBar");
        verticalLayout_4->addWidget(ProgressBar);
        verticalLayout_2->addWidget(widget_4);

        widget_5 = new QWidget(widget_2);
        widget_5->setObjectName("widget_5");
        form::setPolicy(widget_5, QSizePolicy::Preferred, QSizePolicy::Fixed);
        horizontalLayout_2 = new QHBoxLayout(widget_5);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        // Fixed 40-pixel spacers on both sides inset the button; its Minimum policy lets it grow
        // across the width between them.
        horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_2);
        PrimaryPushButton = new fluent::PrimaryPushButton(widget_5);
        PrimaryPushButton->setObjectName("PrimaryPushButton");
        form::setPolicy(PrimaryPushButton, QSizePolicy::Minimum, QSizePolicy::Minimum);
        // At least 35 pixels high, whatever the style's own button height.
        PrimaryPushButton->setMinimumSize(QSize(0, 35));
        horizontalLayout_2->addWidget(PrimaryPushButton);
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_3);
        verticalLayout_2->addWidget(widget_5);

        verticalLayout->addWidget(widget_2);

        retranslateUi(Form);
        // Connects any slot of the host named on_objectName_signal, by Qt's naming rule.
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        // The host's title uses "Form" as both the translation context and the source text.
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
    }
};

}  // namespace update
