/*
 * Builds the download card's widget tree in code. setupUi creates every widget and layout as
 * children of the host, and retranslateUi sets their starting texts. The members are raw pointers
 * to Qt children, so the host owns them through parenting and they live as long as it does. Two
 * helpers give caption labels a fixed light colour with a per-role dark grey, and give action
 * buttons a minimum size and a hand cursor. setupUi must run once before any member is read.
 */
#pragma once
// Form of one download card: title row, rule, progress row and bottom row with
// the step counter, sizes, the four action buttons, the status and the install
// timer. The card builds it on itself and does all filling and wiring.
#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/ProgressBar.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace myDownIng {

class Ui_Widget
{
public:
    // The card holding the whole form; every row below is stacked in verticalLayout_2.
    fluent::ElevatedCardWidget *ElevatedCardWidget;
    QVBoxLayout *verticalLayout_2;
    // The title row, held at exactly 40 pixels high.
    QWidget *widget;
    QHBoxLayout *horizontalLayout_3;
    // The left tool button of the title row; retranslateUi gives it an empty text.
    fluent::TransparentToolButton *TransparentToolButton_2;
    fluent::StrongBodyLabel *Title;
    QSpacerItem *horizontalSpacer;
    // The right tool button, pushed to the far end by horizontalSpacer.
    fluent::TransparentToolButton *TransparentToolButton;
    fluent::HorizontalSeparator *HorizontalSeparator;
    // The progress row: a speed label, the bar and a percent label.
    QWidget *widget_4;
    QHBoxLayout *horizontalLayout_4;
    fluent::HyperlinkLabel *HyperlinkLabel;
    fluent::ProgressBar *ProgressBar;
    fluent::HyperlinkLabel *HyperlinkLabel_2;
    // The bottom row. horizontalLayout_2 is nested inside horizontalLayout, which supplies the
    // 9-pixel margins.
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout;
    QHBoxLayout *horizontalLayout_2;
    // The step counter group, which starts as "Step: 1/1" spread over CaptionLabel_8, _5, _6 and
    // _7.
    QWidget *widget_5;
    QHBoxLayout *horizontalLayout_6;
    fluent::CaptionLabel *CaptionLabel_8;
    fluent::CaptionLabel *CaptionLabel_5;
    fluent::CaptionLabel *CaptionLabel_6;
    fluent::CaptionLabel *CaptionLabel_7;
    // The caption after the counter, which starts as ">>依赖包".
    fluent::CaptionLabel *CaptionLabel_9;
    fluent::VerticalSeparator *VerticalSeparator;
    // The size group: CaptionLabel_2, _3 and _4 start as "0.0MB", "/" and empty.
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_5;
    fluent::CaptionLabel *CaptionLabel_2;
    fluent::CaptionLabel *CaptionLabel_3;
    fluent::CaptionLabel *CaptionLabel_4;
    QSpacerItem *horizontalSpacer_2;
    // The bottom-row buttons, in order, start as "继续安装", "取消队列", "确定停止" and "停止下载".
    fluent::PrimaryPushButton *PrimaryPushButton_2;
    fluent::PushButton *PushButton_2;
    fluent::PrimaryPushButton *PrimaryPushButton;
    fluent::PushButton *PushButton;
    // The status caption, the one label that uses the kStatusDark grey; it gets no starting text.
    fluent::CaptionLabel *CaptionLabel;
    // The timer group: a separator and HyperlinkLabel_3, which starts at "0s".
    QWidget *widget_6;
    QHBoxLayout *horizontalLayout_7;
    fluent::VerticalSeparator *VerticalSeparator_2;
    fluent::HyperlinkLabel *HyperlinkLabel_3;

    void setupUi(QWidget *Widget)
    {
        namespace form = fluent::form;
        form::nameHost(Widget, "Widget");
        // The host's starting size; the card inside keeps its own fixed geometry.
        Widget->resize(1094, 810);

        ElevatedCardWidget = new fluent::ElevatedCardWidget(Widget);
        ElevatedCardWidget->setObjectName("ElevatedCardWidget");
        // The host has no layout here, so the card sits at this position and size, and the Fixed
        // vertical policy keeps its height.
        ElevatedCardWidget->setGeometry(70, 145, 961, 171);
        form::setPolicy(ElevatedCardWidget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout_2 = new QVBoxLayout(ElevatedCardWidget);
        verticalLayout_2->setSpacing(6);
        verticalLayout_2->setObjectName("verticalLayout_2");
        // A margin of -1 keeps the style's default on that side; only the top margin is set, to 6.
        verticalLayout_2->setContentsMargins(-1, 6, -1, -1);

        widget = new QWidget(ElevatedCardWidget);
        widget->setObjectName("widget");
        form::setPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Preferred);
        widget->setMinimumSize(QSize(0, 40));
        // 16777215 is QWIDGETSIZE_MAX, so only the height is capped, at 40.
        widget->setMaximumSize(QSize(16777215, 40));
        horizontalLayout_3 = new QHBoxLayout(widget);
        horizontalLayout_3->setSpacing(0);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        // Only a 9-pixel right margin, so the left tool button touches the card's edge.
        horizontalLayout_3->setContentsMargins(0, 0, 9, 0);
        TransparentToolButton_2 = new fluent::TransparentToolButton(widget);
        TransparentToolButton_2->setObjectName("TransparentToolButton_2");
        TransparentToolButton_2->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_3->addWidget(TransparentToolButton_2);
        Title = new fluent::StrongBodyLabel(widget);
        Title->setObjectName("Title");
        Title->setFont(form::font({QStringLiteral("Microsoft YaHei")}, 11, true));
        horizontalLayout_3->addWidget(Title);
        // The expanding spacer takes the free width between the title and the right tool button.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer);
        TransparentToolButton = new fluent::TransparentToolButton(widget);
        TransparentToolButton->setObjectName("TransparentToolButton");
        TransparentToolButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_3->addWidget(TransparentToolButton);
        verticalLayout_2->addWidget(widget);

        HorizontalSeparator = new fluent::HorizontalSeparator(ElevatedCardWidget);
        HorizontalSeparator->setObjectName("HorizontalSeparator");
        HorizontalSeparator->setMinimumSize(QSize(0, 1));
        HorizontalSeparator->setMaximumSize(QSize(16777215, 1));
        verticalLayout_2->addWidget(HorizontalSeparator);

        widget_4 = new QWidget(ElevatedCardWidget);
        widget_4->setObjectName("widget_4");
        form::setPolicy(widget_4, QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout_4 = new QHBoxLayout(widget_4);
        horizontalLayout_4->setSpacing(9);
        horizontalLayout_4->setObjectName("horizontalLayout_4");
        horizontalLayout_4->setContentsMargins(-1, 9, -1, 0);
        HyperlinkLabel = new fluent::HyperlinkLabel(widget_4);
        HyperlinkLabel->setObjectName("HyperlinkLabel");
        HyperlinkLabel->setMinimumSize(QSize(100, 0));
        // Held at exactly 100 pixels wide, so a longer speed text does not shift the bar.
        HyperlinkLabel->setMaximumSize(QSize(100, 16777215));
        horizontalLayout_4->addWidget(HyperlinkLabel);
        ProgressBar = new fluent::ProgressBar(widget_4);
        ProgressBar->setObjectName("ProgressBar");
        ProgressBar->setMinimumSize(QSize(0, 8));
        // The bar is held at exactly 8 pixels high.
        ProgressBar->setMaximumSize(QSize(16777215, 8));
        ProgressBar->setValue(1);
        ProgressBar->setInvertedAppearance(false);
        // The inherited value and the fluent setVal both start at 1.
        ProgressBar->setVal(1.0f);
        horizontalLayout_4->addWidget(ProgressBar);
        HyperlinkLabel_2 = new fluent::HyperlinkLabel(widget_4);
        HyperlinkLabel_2->setObjectName("HyperlinkLabel_2");
        horizontalLayout_4->addWidget(HyperlinkLabel_2);
        verticalLayout_2->addWidget(widget_4);

        widget_2 = new QWidget(ElevatedCardWidget);
        widget_2->setObjectName("widget_2");
        form::setPolicy(widget_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The bottom row never grows past 60 pixels high.
        widget_2->setMaximumSize(QSize(16777215, 60));
        horizontalLayout = new QHBoxLayout(widget_2);
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setContentsMargins(9, 9, 9, 9);
        // Created without a parent; addLayout at the end hands it to horizontalLayout, which then
        // owns it.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setSpacing(10);
        horizontalLayout_2->setObjectName("horizontalLayout_2");

        widget_5 = new QWidget(widget_2);
        widget_5->setObjectName("widget_5");
        horizontalLayout_6 = new QHBoxLayout(widget_5);
        horizontalLayout_6->setSpacing(0);
        horizontalLayout_6->setObjectName("horizontalLayout_6");
        // Zero side margins and zero spacing make the four step parts read as one text.
        horizontalLayout_6->setContentsMargins(0, -1, 0, -1);
        CaptionLabel_8 = makeCaption(widget_5, "CaptionLabel_8", kLabelDark);
        horizontalLayout_6->addWidget(CaptionLabel_8);
        CaptionLabel_5 = makeCaption(widget_5, "CaptionLabel_5", kLabelDark);
        horizontalLayout_6->addWidget(CaptionLabel_5);
        CaptionLabel_6 = makeCaption(widget_5, "CaptionLabel_6", kLabelDark);
        horizontalLayout_6->addWidget(CaptionLabel_6);
        CaptionLabel_7 = makeCaption(widget_5, "CaptionLabel_7", kLabelDark);
        horizontalLayout_6->addWidget(CaptionLabel_7);
        horizontalLayout_2->addWidget(widget_5);

        CaptionLabel_9 = makeCaption(widget_2, "CaptionLabel_9", kLabelDark);
        horizontalLayout_2->addWidget(CaptionLabel_9);

        VerticalSeparator = new fluent::VerticalSeparator(widget_2);
        VerticalSeparator->setObjectName("VerticalSeparator");
        VerticalSeparator->setMinimumSize(QSize(1, 0));
        // At most 1 by 14, a thin divider between the step caption and the sizes.
        VerticalSeparator->setMaximumSize(QSize(1, 14));
        horizontalLayout_2->addWidget(VerticalSeparator);

        widget_3 = new QWidget(widget_2);
        widget_3->setObjectName("widget_3");
        horizontalLayout_5 = new QHBoxLayout(widget_3);
        horizontalLayout_5->setSpacing(0);
        horizontalLayout_5->setObjectName("horizontalLayout_5");
        // Zero left margin, so the size text starts right after the separator.
        horizontalLayout_5->setContentsMargins(0, -1, -1, -1);
        CaptionLabel_2 = makeCaption(widget_3, "CaptionLabel_2", kLabelDark);
        horizontalLayout_5->addWidget(CaptionLabel_2);
        CaptionLabel_3 = makeCaption(widget_3, "CaptionLabel_3", kLabelDark);
        horizontalLayout_5->addWidget(CaptionLabel_3);
        CaptionLabel_4 = makeCaption(widget_3, "CaptionLabel_4", kLabelDark);
        horizontalLayout_5->addWidget(CaptionLabel_4);
        horizontalLayout_2->addWidget(widget_3);

        // The expanding spacer right-aligns the buttons, the status and the timer group.
        horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_2);

        // All four buttons are created by makeButton, so they share the same minimum size and
        // cursor.
        PrimaryPushButton_2 = makeButton<fluent::PrimaryPushButton>(widget_2, "PrimaryPushButton_2");
        horizontalLayout_2->addWidget(PrimaryPushButton_2);
        PushButton_2 = makeButton<fluent::PushButton>(widget_2, "PushButton_2");
        horizontalLayout_2->addWidget(PushButton_2);
        PrimaryPushButton = makeButton<fluent::PrimaryPushButton>(widget_2, "PrimaryPushButton");
        horizontalLayout_2->addWidget(PrimaryPushButton);
        PushButton = makeButton<fluent::PushButton>(widget_2, "PushButton");
        horizontalLayout_2->addWidget(PushButton);

        CaptionLabel = makeCaption(widget_2, "CaptionLabel", kStatusDark);
        horizontalLayout_2->addWidget(CaptionLabel);

        widget_6 = new QWidget(widget_2);
        widget_6->setObjectName("widget_6");
        horizontalLayout_7 = new QHBoxLayout(widget_6);
        horizontalLayout_7->setSpacing(9);
        horizontalLayout_7->setObjectName("horizontalLayout_7");
        // Zero top and bottom margins keep the timer group within the row's 60-pixel cap.
        horizontalLayout_7->setContentsMargins(-1, 0, -1, 0);
        VerticalSeparator_2 = new fluent::VerticalSeparator(widget_6);
        VerticalSeparator_2->setObjectName("VerticalSeparator_2");
        // The second divider is allowed up to 3 by 16, unlike the 1 by 14 one before the sizes.
        VerticalSeparator_2->setMaximumSize(QSize(3, 16));
        horizontalLayout_7->addWidget(VerticalSeparator_2);
        HyperlinkLabel_3 = new fluent::HyperlinkLabel(widget_6);
        HyperlinkLabel_3->setObjectName("HyperlinkLabel_3");
        horizontalLayout_7->addWidget(HyperlinkLabel_3);
        horizontalLayout_2->addWidget(widget_6);

        // The nested row is attached last, so the whole bottom row ends up inside widget_2.
        horizontalLayout->addLayout(horizontalLayout_2);
        verticalLayout_2->addWidget(widget_2);

        // Texts are set only after every widget exists, since retranslateUi touches the members
        // directly.
        retranslateUi(Widget);
        // Connects any host slot named on_<objectName>_<signal> to the object names set above.
        QMetaObject::connectSlotsByName(Widget);
    }

    void retranslateUi(QWidget *Widget)
    {
        Widget->setWindowTitle(tr("Form"));
        // The left tool button gets an explicitly empty text.
        TransparentToolButton_2->setText(QString());
        HyperlinkLabel->setText(tr("0KB/S"));
        HyperlinkLabel_2->setText(tr("0%"));
        CaptionLabel_8->setText(tr("Step: "));
        CaptionLabel_5->setText(tr("1"));
        CaptionLabel_6->setText(tr("/"));
        CaptionLabel_7->setText(tr("1"));
        CaptionLabel_9->setText(tr(">>依赖包"));
        CaptionLabel_2->setText(tr("0.0MB"));
        CaptionLabel_3->setText(tr("/"));
        PrimaryPushButton_2->setText(tr("继续安装"));
        PushButton_2->setText(tr("取消队列"));
        PrimaryPushButton->setText(tr("确定停止"));
        PushButton->setText(tr("停止下载"));
        HyperlinkLabel_3->setText(tr("0s"));
    }

private:
    // Dark-theme grey levels: 198 for the data captions and 211 for the status caption.
    static constexpr int kLabelDark = 198;
    static constexpr int kStatusDark = 211;

    // Translations are looked up under the "Widget" context, so translation files must use that
    // context.
    static QString tr(const char *text) { return QCoreApplication::translate("Widget", text); }

    // Caption labels are #666666 in the light theme and a light grey of this level in the dark one.
    static fluent::CaptionLabel *makeCaption(QWidget *parent, const char *name, int darkLevel)
    {
        auto *label = new fluent::CaptionLabel(parent);
        label->setObjectName(name);
        // A level of 102 on each channel is #666666, the same for every caption in the light
        // theme.
        fluent::form::setLightColor(label, 102, 102, 102);
        fluent::form::setDarkColor(label, darkLevel, darkLevel, darkLevel);
        return label;
    }

    template <typename Button>
    static Button *makeButton(QWidget *parent, const char *name)
    {
        auto *button = new Button(parent);
        button->setObjectName(name);
        // At least 100 by 35 pixels, so short button texts still give buttons of one common size.
        button->setMinimumSize(QSize(100, 35));
        button->setCursor(QCursor(Qt::PointingHandCursor));
        return button;
    }
};

}  // namespace myDownIng
