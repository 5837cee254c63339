/*
 * Builds the web-text dialog's form in uic style. setupUi creates every widget under Form and
 * assigns the public pointers, then calls retranslateUi to set the texts, which relies on those
 * pointers. The form stacks three parts: the title band, a loading area whose layout starts empty,
 * and a transparent scroll area. The scroll area holds one word-wrapping caption label for the
 * page. The owning dialog later clears the title, puts a loading widget in the empty area and
 * swaps that area for the scroll area when text arrives.
 */
#pragma once
// Form of the web-text dialog: a header band with title and close button, a
// loading area, and a scroll area with one word-wrapping label for the page
// text. Written in the style of uic's output.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/ScrollArea.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace pageweb {

class Ui_Form
{
public:
    QVBoxLayout *verticalLayout;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout;
    fluent::SubtitleLabel *title;
    QSpacerItem *horizontalSpacer;
    fluent::TransparentToolButton *close_button;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_2;
    fluent::SmoothScrollArea *SmoothScrollArea;
    QWidget *scrollAreaWidgetContents;
    QVBoxLayout *verticalLayout_4;
    fluent::CaptionLabel *CaptionLabel;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        Form->resize(678, 536);
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");

        // addTitleBand returns the band's parts, which are copied into the uic-named members so
        // the owner can reach the title and the close button.
        const form::TitleBand band = form::addTitleBand(Form, verticalLayout, "widget_2", QMargins(9, 3, 9, 3));
        widget_2 = band.band;
        horizontalLayout = band.layout;
        title = band.title;
        horizontalSpacer = band.spacer;
        close_button = band.closeButton;

        widget = new QWidget(Form);
        widget->setObjectName("widget");
        // Keeps the area at least 100 px high even though its own layout adds nothing to it.
        widget->setMinimumSize(QSize(0, 100));
        horizontalLayout_2 = new QHBoxLayout(widget);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        verticalLayout->addWidget(widget);

        SmoothScrollArea = new fluent::SmoothScrollArea(Form);
        SmoothScrollArea->setObjectName("SmoothScrollArea");
        // The fully transparent background and zero-width border let the scroll area blend into
        // the dialog.
        SmoothScrollArea->setStyleSheet(
            QString::fromUtf8("background-color: rgba(255, 255, 255, 0);\nborder: solid 0 #ffffff;"));
        // With widget resizing on, the contents widget follows the viewport's width, so the
        // word-wrapping label reflows instead of scrolling sideways.
        SmoothScrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
        // This is only an initial geometry; the resizable setting replaces it once the area lays
        // out.
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 660, 366));
        verticalLayout_4 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_4->setObjectName("verticalLayout_4");
        CaptionLabel = new fluent::CaptionLabel(scrollAreaWidgetContents);
        CaptionLabel->setObjectName("CaptionLabel");
        form::setPolicy(CaptionLabel, QSizePolicy::Preferred, QSizePolicy::Preferred);
        CaptionLabel->setWordWrap(true);
        verticalLayout_4->addWidget(CaptionLabel);
        SmoothScrollArea->setWidget(scrollAreaWidgetContents);
        verticalLayout->addWidget(SmoothScrollArea);

        retranslateUi(Form);
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        title->setText(QCoreApplication::translate("Form", "意见反馈", nullptr));
        CaptionLabel->setText(QCoreApplication::translate("Form", "asd", nullptr));
    }
};

}  // namespace pageweb
