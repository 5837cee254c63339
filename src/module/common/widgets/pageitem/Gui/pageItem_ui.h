/*
 * Builds the row card's widget tree inside a card widget on the host and sets its placeholder
 * texts. setupUi goes from top to bottom: the title row, a one-pixel separator, the caption block,
 * and the bottom row, whose right part holds the tag pills made by makePill. Pills enter their
 * layout in the order they are made, so layout index 0 holds PillPushButton_5 and index 4 holds
 * PillPushButton_2; any code that fills pills by layout index follows that order. setupUi calls
 * retranslateUi once every widget exists.
 */
#pragma once
// Form of the row card of the favourites, installed and running lists:
// title row with the detail arrow, separator, caption, and a bottom row of
// three buttons, a short caption and five tag pills (added 5, 4, 3, 1, 2).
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

namespace pageitem {

// Pointers to the form's widgets, all parented to the host through the card; none is valid before
// setupUi.
class Ui_pageItem
{
public:
    fluent::ElevatedCardWidget *ElevatedCardWidget;
    QVBoxLayout *verticalLayout_2;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_3;
    fluent::PrimaryPushButton *sIndicator;
    fluent::StrongBodyLabel *Title;
    QSpacerItem *horizontalSpacer;
    fluent::TransparentToolButton *TransparentToolButton;
    fluent::HorizontalSeparator *HorizontalSeparator;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout;
    fluent::CaptionLabel *CaptionLabel;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout;
    QHBoxLayout *horizontalLayout_2;
    fluent::PrimaryPushButton *zhuButton;
    fluent::PushButton *ciButton;
    fluent::PushButton *ciButton_2;
    fluent::CaptionLabel *CaptionLabel_2;
    QSpacerItem *horizontalSpacer_3;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_4;
    fluent::PillPushButton *PillPushButton_5;
    fluent::PillPushButton *PillPushButton_4;
    fluent::PillPushButton *PillPushButton_3;
    fluent::PillPushButton *PillPushButton_1;
    fluent::PillPushButton *PillPushButton_2;

    void setupUi(QWidget *pageItem)
    {
        namespace form = fluent::form;
        form::nameHost(pageItem, "pageItem");
        // Design sizes only: the host size and the card's fixed geometry below hold until a layout
        // takes over the card.
        pageItem->resize(1094, 810);

        ElevatedCardWidget = new fluent::ElevatedCardWidget(pageItem);
        ElevatedCardWidget->setObjectName("ElevatedCardWidget");
        ElevatedCardWidget->setGeometry(QRect(100, 207, 841, 150));
        form::setPolicy(ElevatedCardWidget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Caps the card at 150 px high, and the fixed vertical policy keeps every row card the
        // same height.
        ElevatedCardWidget->setMaximumSize(QSize(16777215, 150));
        verticalLayout_2 = new QVBoxLayout(ElevatedCardWidget);
        // Zero spacing stacks the parts with no gaps, leaving the separator as the only divider.
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setObjectName("verticalLayout_2");

        widget = new QWidget(ElevatedCardWidget);
        widget->setObjectName("widget");
        // The title row is exactly 40 px high.
        widget->setMinimumSize(QSize(0, 40));
        widget->setMaximumSize(QSize(16777215, 40));
        horizontalLayout_3 = new QHBoxLayout(widget);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        horizontalLayout_3->setContentsMargins(9, 0, 9, 5);
        sIndicator = new fluent::PrimaryPushButton(widget);
        sIndicator->setObjectName("sIndicator");
        // A 3 by 18 button with empty text, drawn as a thin coloured bar before the title.
        sIndicator->setMinimumSize(QSize(3, 18));
        sIndicator->setMaximumSize(QSize(3, 18));
        horizontalLayout_3->addWidget(sIndicator);
        Title = new fluent::StrongBodyLabel(widget);
        Title->setObjectName("Title");
        Title->setFont(form::font({QStringLiteral("Microsoft YaHei")}, 11, true));
        form::setDarkColor(Title, 229, 229, 229);
        horizontalLayout_3->addWidget(Title);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer);
        // An empty-text tool button at the right end of the title row; the hand cursor marks it as
        // clickable, and the card that uses the form sets its icon.
        TransparentToolButton = new fluent::TransparentToolButton(widget);
        TransparentToolButton->setObjectName("TransparentToolButton");
        TransparentToolButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_3->addWidget(TransparentToolButton);
        verticalLayout_2->addWidget(widget);

        HorizontalSeparator = new fluent::HorizontalSeparator(ElevatedCardWidget);
        HorizontalSeparator->setObjectName("HorizontalSeparator");
        // One pixel high at any width.
        HorizontalSeparator->setMinimumSize(QSize(0, 1));
        HorizontalSeparator->setMaximumSize(QSize(16777215, 1));
        verticalLayout_2->addWidget(HorizontalSeparator);

        widget_4 = new QWidget(ElevatedCardWidget);
        widget_4->setObjectName("widget_4");
        form::setPolicy(widget_4, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout = new QVBoxLayout(widget_4);
        verticalLayout->setObjectName("verticalLayout");
        // A value of -1 keeps the style's default left and right margins; the caption gets 5 px
        // above and 9 px below.
        verticalLayout->setContentsMargins(-1, 5, -1, 9);
        CaptionLabel = new fluent::CaptionLabel(widget_4);
        CaptionLabel->setObjectName("CaptionLabel");
        form::setPolicy(CaptionLabel, QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Wrapping lets a long description take more lines within the card's 150 px cap.
        CaptionLabel->setWordWrap(true);
        form::setDarkColor(CaptionLabel, 218, 218, 218);
        verticalLayout->addWidget(CaptionLabel);
        verticalLayout_2->addWidget(widget_4);

        widget_2 = new QWidget(ElevatedCardWidget);
        widget_2->setObjectName("widget_2");
        form::setPolicy(widget_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The bottom row is at most 50 px high.
        widget_2->setMaximumSize(QSize(16777215, 50));
        horizontalLayout = new QHBoxLayout(widget_2);
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setContentsMargins(9, 0, 9, 9);
        // No parent here; the addLayout call below makes it a child of horizontalLayout, and it
        // keeps 10 px between the buttons.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setSpacing(10);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        zhuButton = new fluent::PrimaryPushButton(widget_2);
        zhuButton->setObjectName("zhuButton");
        form::setPolicy(zhuButton, QSizePolicy::Preferred, QSizePolicy::Fixed);
        zhuButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_2->addWidget(zhuButton);
        ciButton = new fluent::PushButton(widget_2);
        ciButton->setObjectName("ciButton");
        form::setPolicy(ciButton, QSizePolicy::Preferred, QSizePolicy::Fixed);
        ciButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_2->addWidget(ciButton);
        ciButton_2 = new fluent::PushButton(widget_2);
        ciButton_2->setObjectName("ciButton_2");
        form::setPolicy(ciButton_2, QSizePolicy::Preferred, QSizePolicy::Fixed);
        ciButton_2->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_2->addWidget(ciButton_2);
        CaptionLabel_2 = new fluent::CaptionLabel(widget_2);
        CaptionLabel_2->setObjectName("CaptionLabel_2");
        horizontalLayout_2->addWidget(CaptionLabel_2);
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        // The expanding spacer pushes the pill block to the far right of the row.
        horizontalLayout_2->addItem(horizontalSpacer_3);
        horizontalLayout->addLayout(horizontalLayout_2);

        widget_3 = new QWidget(widget_2);
        widget_3->setObjectName("widget_3");
        // With a fixed horizontal policy, the pill block takes its size hint and no more.
        form::setPolicy(widget_3, QSizePolicy::Fixed, QSizePolicy::Maximum);
        horizontalLayout_4 = new QHBoxLayout(widget_3);
        horizontalLayout_4->setObjectName("horizontalLayout_4");
        horizontalLayout_4->setContentsMargins(-1, 0, -1, 0);
        // The call order decides the layout order 5, 4, 3, 1, 2. For example, a record with two
        // tags fills PillPushButton_5 and then PillPushButton_4.
        PillPushButton_5 = makePill(widget_3, "PillPushButton_5");
        PillPushButton_4 = makePill(widget_3, "PillPushButton_4");
        PillPushButton_3 = makePill(widget_3, "PillPushButton_3");
        PillPushButton_1 = makePill(widget_3, "PillPushButton_1");
        PillPushButton_2 = makePill(widget_3, "PillPushButton_2");
        horizontalLayout->addWidget(widget_3);
        verticalLayout_2->addWidget(widget_2);

        retranslateUi(pageItem);
        QMetaObject::connectSlotsByName(pageItem);
    }

    void retranslateUi(QWidget *pageItem)
    {
        pageItem->setWindowTitle(QCoreApplication::translate("pageItem", "Form"));
        sIndicator->setText(QString());
        Title->setText(QCoreApplication::translate("pageItem", "软件名字"));
        TransparentToolButton->setText(QString());
        CaptionLabel->setText(QCoreApplication::translate("pageItem", "Caption label"));
        zhuButton->setText(QCoreApplication::translate("pageItem", "收藏"));
        ciButton->setText(QCoreApplication::translate("pageItem", "下载"));
        ciButton_2->setText(QCoreApplication::translate("pageItem", "下载"));
        CaptionLabel_2->setText(QCoreApplication::translate("pageItem", "tips"));
        // Every pill starts with the same placeholder text.
        for (fluent::PillPushButton *pill :
             {PillPushButton_5, PillPushButton_4, PillPushButton_3, PillPushButton_1, PillPushButton_2})
            pill->setText(QCoreApplication::translate("pageItem", "标签"));
    }

private:
    // Needs horizontalLayout_4 to exist already, and each call appends at its end. Pills are made
    // disabled, so they emit no clicks.
    fluent::PillPushButton *makePill(QWidget *row, const char *name)
    {
        auto *pill = new fluent::PillPushButton(row);
        pill->setObjectName(name);
        pill->setEnabled(false);
        fluent::form::setPolicy(pill, QSizePolicy::Preferred, QSizePolicy::Preferred);
        // 9 point regular, smaller than the 11 point bold title.
        pill->setFont(fluent::form::font({QStringLiteral("Microsoft YaHei")}, 9, false));
        horizontalLayout_4->addWidget(pill);
        return pill;
    }
};

}  // namespace pageitem
