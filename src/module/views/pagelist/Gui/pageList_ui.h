/*
 * Builds the catalogue home page by hand in the shape of a Qt Designer form. setupUi creates every
 * widget and layout as a child of the host, so Qt's parent ownership frees them, and retranslateUi
 * fills in the fixed texts. The host is split into widget_content, holding the header, sort bar
 * and scroll area, and widget_loading below it for the loading indicator. Each element gets an
 * object name that connectSlotsByName and style sheets rely on. setupUi must run once before any
 * pointer is used; until then they are uninitialised.
 */
#pragma once
// Form of the catalogue home page: header title and caption, the sort bar
// ("排序", tabs, reload), a scroll area with the card grid and the end text,
// and the loading area below.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Pivot.h"
#include "kit/fluent/ScrollArea.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace pagelist {

// Holds only raw pointers; the widgets belong to the host passed to setupUi.
class Ui_Widget
{
public:
    QVBoxLayout *verticalLayout;
    QWidget *widget_content;
    QVBoxLayout *verticalLayout_3;
    QVBoxLayout *verticalLayout_4;
    fluent::TitleLabel *TitleLabel;
    fluent::CaptionLabel *CaptionLabel;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_13;
    fluent::BodyLabel *BodyLabel_12;
    fluent::Pivot *Pivot;
    QSpacerItem *horizontalSpacer_12;
    fluent::ToolButton *ToolButton_reload;
    QGridLayout *gridLayout;
    fluent::SmoothScrollArea *SmoothScrollArea;
    QWidget *scrollAreaWidgetContents_3;
    QGridLayout *gridLayout_6;
    QFrame *frame_pagelist;
    QGridLayout *gridLayout_7;
    QFrame *frame_3;
    QVBoxLayout *verticalLayout_12;
    fluent::CaptionLabel *CaptionLabel_30;
    QSpacerItem *verticalSpacer_17;
    QWidget *widget_loading;
    QHBoxLayout *horizontalLayout_3;

    void setupUi(QWidget *Widget)
    {
        namespace form = fluent::form;
        form::nameHost(Widget, "Widget");
        Widget->resize(1093, 908);
        // Fixed policies on both axes make the page's size hint binding, so parent layouts neither
        // stretch nor shrink it.
        form::setPolicy(Widget, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Alpha 0 makes the page's own background transparent, so whatever lies behind it shows
        // through.
        Widget->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
        verticalLayout = new QVBoxLayout(Widget);
        verticalLayout->setObjectName("verticalLayout");
        // Only vertical margins of 9; the page's parts set their own side margins.
        verticalLayout->setContentsMargins(0, 9, 0, 9);

        widget_content = new QWidget(Widget);
        widget_content->setObjectName("widget_content");
        widget_content->setMinimumSize(QSize(0, 100));
        verticalLayout_3 = new QVBoxLayout(widget_content);
        // Spacing 0 stacks header, sort bar and grid without gaps; all spacing comes from each
        // part's own margins.
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setObjectName("verticalLayout_3");
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);

        // Header.
        verticalLayout_4 = new QVBoxLayout();
        verticalLayout_4->setSpacing(8);
        verticalLayout_4->setObjectName("verticalLayout_4");
        // A right margin of -1 means the style's default; the left margin of 20 indents the title
        // and caption.
        verticalLayout_4->setContentsMargins(20, 8, -1, 0);
        TitleLabel = new fluent::TitleLabel(widget_content);
        TitleLabel->setObjectName("TitleLabel");
        // Title in the named font at 20 points, bold.
        TitleLabel->setFont(form::font({QStringLiteral("Microsoft YaHei")}, 20, true));
        verticalLayout_4->addWidget(TitleLabel);
        CaptionLabel = new fluent::CaptionLabel(widget_content);
        CaptionLabel->setObjectName("CaptionLabel");
        // Separate grey tones for the light and dark themes keep the caption readable on both.
        form::setLightColor(CaptionLabel, 102, 102, 102);
        form::setDarkColor(CaptionLabel, 180, 180, 180);
        verticalLayout_4->addWidget(CaptionLabel);
        verticalLayout_3->addLayout(verticalLayout_4);

        // Sort bar.
        widget = new QWidget(widget_content);
        widget->setObjectName("widget");
        horizontalLayout_13 = new QHBoxLayout(widget);
        horizontalLayout_13->setObjectName("horizontalLayout_13");
        // -1 again takes the style default for the left margin; 18 on the right aligns the reload
        // button with the grid edge.
        horizontalLayout_13->setContentsMargins(-1, 6, 18, 9);
        BodyLabel_12 = new fluent::BodyLabel(widget);
        BodyLabel_12->setObjectName("BodyLabel_12");
        form::setPolicy(BodyLabel_12, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Fixed policy with a minimum width of 50 keeps "排序" at one width while the tabs change.
        BodyLabel_12->setMinimumSize(QSize(50, 0));
        BodyLabel_12->setAlignment(Qt::AlignCenter);
        form::setLightColor(BodyLabel_12, 141, 141, 141);
        form::setDarkColor(BodyLabel_12, 213, 213, 213);
        horizontalLayout_13->addWidget(BodyLabel_12);
        Pivot = new fluent::Pivot(widget);
        Pivot->setObjectName("Pivot");
        form::setPolicy(Pivot, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A default-family font at 14 points for the sort tabs.
        QFont pivotFont;
        pivotFont.setPointSize(14);
        Pivot->setFont(pivotFont);
        horizontalLayout_13->addWidget(Pivot);
        // The expanding spacer pushes the reload button to the far right of the bar.
        horizontalSpacer_12 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_13->addItem(horizontalSpacer_12);
        ToolButton_reload = new fluent::ToolButton(widget);
        ToolButton_reload->setObjectName("ToolButton_reload");
        // The arrow cursor overrides any cursor the button or its parents would otherwise show.
        ToolButton_reload->setCursor(QCursor(Qt::ArrowCursor));
        horizontalLayout_13->addWidget(ToolButton_reload);
        verticalLayout_3->addWidget(widget);

        // Card grid and end text in the scroll area; rows 0 to 2 of the outer
        // grid stay empty.
        gridLayout = new QGridLayout();
        gridLayout->setObjectName("gridLayout");
        gridLayout->setContentsMargins(0, 0, 0, 0);
        SmoothScrollArea = new fluent::SmoothScrollArea(widget_content);
        SmoothScrollArea->setObjectName("SmoothScrollArea");
        SmoothScrollArea->setStyleSheet(QStringLiteral("border: solid 0 #ffffff;"));
        // Resizable contents follow the scroll area's width, so the card grid reflows instead of
        // scrolling sideways.
        SmoothScrollArea->setWidgetResizable(true);
        SmoothScrollArea->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        scrollAreaWidgetContents_3 = new QWidget();
        scrollAreaWidgetContents_3->setObjectName("scrollAreaWidgetContents_3");
        // Only an initial geometry; once the scroll area is shown, it resizes the contents.
        scrollAreaWidgetContents_3->setGeometry(QRect(0, 0, 1091, 311));
        gridLayout_6 = new QGridLayout(scrollAreaWidgetContents_3);
        gridLayout_6->setObjectName("gridLayout_6");
        gridLayout_6->setContentsMargins(0, 0, 0, 0);
        frame_pagelist = new QFrame(scrollAreaWidgetContents_3);
        frame_pagelist->setObjectName("frame_pagelist");
        frame_pagelist->setMinimumSize(QSize(0, 50));
        frame_pagelist->setStyleSheet(QString());
        frame_pagelist->setFrameShape(QFrame::StyledPanel);
        frame_pagelist->setFrameShadow(QFrame::Raised);
        gridLayout_7 = new QGridLayout(frame_pagelist);
        gridLayout_7->setObjectName("gridLayout_7");
        // Row 1 holds the card grid; gridLayout_7 is left empty for the page to fill, and row 0
        // stays unused.
        gridLayout_6->addWidget(frame_pagelist, 1, 0, 1, 1);
        frame_3 = new QFrame(scrollAreaWidgetContents_3);
        frame_3->setObjectName("frame_3");
        frame_3->setMinimumSize(QSize(0, 50));
        frame_3->setStyleSheet(QString());
        frame_3->setFrameShape(QFrame::StyledPanel);
        frame_3->setFrameShadow(QFrame::Raised);
        verticalLayout_12 = new QVBoxLayout(frame_3);
        verticalLayout_12->setSpacing(0);
        verticalLayout_12->setObjectName("verticalLayout_12");
        verticalLayout_12->setContentsMargins(0, 0, 0, 0);
        CaptionLabel_30 = new fluent::CaptionLabel(frame_3);
        CaptionLabel_30->setObjectName("CaptionLabel_30");
        CaptionLabel_30->setStyleSheet(QString());
        CaptionLabel_30->setAlignment(Qt::AlignCenter);
        form::setLightColor(CaptionLabel_30, 102, 102, 102);
        form::setDarkColor(CaptionLabel_30, 177, 177, 177);
        verticalLayout_12->addWidget(CaptionLabel_30);
        // Row 2 holds the end text "没有了", below the cards.
        gridLayout_6->addWidget(frame_3, 2, 0, 1, 1);
        verticalSpacer_17 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        // The expanding spacer in row 3 absorbs extra height, so the cards and end text stay at
        // the top.
        gridLayout_6->addItem(verticalSpacer_17, 3, 0, 1, 1);
        SmoothScrollArea->setWidget(scrollAreaWidgetContents_3);
        gridLayout->addWidget(SmoothScrollArea, 3, 0, 1, 1);
        verticalLayout_3->addLayout(gridLayout);
        verticalLayout->addWidget(widget_content);

        widget_loading = new QWidget(Widget);
        widget_loading->setObjectName("widget_loading");
        form::setPolicy(widget_loading, QSizePolicy::Preferred, QSizePolicy::Expanding);
        // A minimum height of 100 matches widget_content, so the loading area keeps room when it
        // is shown alone.
        widget_loading->setMinimumSize(QSize(0, 100));
        horizontalLayout_3 = new QHBoxLayout(widget_loading);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        verticalLayout->addWidget(widget_loading);

        retranslateUi(Widget);
        // Runs after every object name has been set, so the host's on_<name>_<signal> slots find
        // their senders.
        QMetaObject::connectSlotsByName(Widget);
    }

    // Only sets texts, so it can be called again to re-apply them, for example after a language
    // change.
    void retranslateUi(QWidget *Widget)
    {
        Widget->setWindowTitle(QCoreApplication::translate("Widget", "Form"));
        // The texts are translation source strings in context "Widget"; without a loaded
        // translation they show as written.
        TitleLabel->setText(QCoreApplication::translate("Widget", "柯拉AI模块商店"));
        CaptionLabel->setText(QCoreApplication::translate("Widget", "模块介绍"));
        BodyLabel_12->setText(QCoreApplication::translate("Widget", "排序"));
        CaptionLabel_30->setText(QCoreApplication::translate("Widget", "没有了"));
    }
};

}  // namespace pagelist
