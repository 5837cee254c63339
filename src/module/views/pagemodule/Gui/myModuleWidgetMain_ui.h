/*
 * Builds one tab list's widget tree in setupUi. The host's column holds a content block and, below
 * it, widget_empty with the centred empty_icon. In the content block, a smooth scroll area wraps a
 * contents widget that holds widget_scroll, whose verticalLayout receives the cards, above
 * end_text. setupUi must run before any member pointer is used. scrollAreaWidgetContents starts
 * without a parent and becomes the scroll area's child through setWidget. retranslateUi sets the
 * end text and clears the icon label's text.
 */
#pragma once
// Form of one tab list: a borderless scrolling column for the list's cards,
// closed by the end text, and an empty block with a picture below it. The
// lists decide which block shows and put their cards into widget_scroll.
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/ScrollArea.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

namespace pagemodule {

// Each pointer is valid only after setupUi and belongs to the widget tree of the host passed in.
class Ui_WidgetMain
{
public:
    QVBoxLayout *verticalLayout_2;
    QWidget *widget_content;
    QVBoxLayout *verticalLayout_5;
    fluent::SmoothScrollArea *SmoothScrollArea;
    QWidget *scrollAreaWidgetContents;
    QVBoxLayout *verticalLayout_3;
    QWidget *widget_scroll;
    // cardOrNew appends cards to this layout and hideCardsFrom walks it by index, so any other
    // widget put here would count as a card position.
    QVBoxLayout *verticalLayout;
    fluent::CaptionLabel *end_text;
    QWidget *widget_empty;
    QHBoxLayout *horizontalLayout_5;
    QLabel *empty_icon;

    void setupUi(QWidget *WidgetMain)
    {
        namespace form = fluent::form;
        form::nameHost(WidgetMain, "WidgetMain");
        WidgetMain->resize(1200, 896);
        // The host's height policy is Fixed, unlike widget_content inside it.
        form::setPolicy(WidgetMain, QSizePolicy::Preferred, QSizePolicy::Fixed);
        WidgetMain->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));

        verticalLayout_2 = new QVBoxLayout(WidgetMain);
        verticalLayout_2->setObjectName("verticalLayout_2");
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        widget_content = new QWidget(WidgetMain);
        widget_content->setObjectName("widget_content");
        form::setPolicy(widget_content, QSizePolicy::Preferred, QSizePolicy::Preferred);
        widget_content->setMinimumSize(QSize(0, 50));
        // 16777215 is Qt's largest widget size, so the content block has no upper bound.
        widget_content->setMaximumSize(QSize(16777215, 16777215));
        verticalLayout_5 = new QVBoxLayout(widget_content);
        verticalLayout_5->setObjectName("verticalLayout_5");
        verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        SmoothScrollArea = new fluent::SmoothScrollArea(widget_content);
        SmoothScrollArea->setObjectName("SmoothScrollArea");
        form::setPolicy(SmoothScrollArea, QSizePolicy::Preferred, QSizePolicy::Preferred);
        SmoothScrollArea->setStyleSheet(QStringLiteral("border: none;"));
        // A resizable widget lets the scroll area size the contents widget to fit, so the 1200×74
        // geometry below is only a starting size.
        SmoothScrollArea->setWidgetResizable(true);

        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 1200, 74));
        form::setPolicy(scrollAreaWidgetContents, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout_3 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_3->setObjectName("verticalLayout_3");
        widget_scroll = new QWidget(scrollAreaWidgetContents);
        widget_scroll->setObjectName("widget_scroll");
        form::setPolicy(widget_scroll, QSizePolicy::Preferred, QSizePolicy::Preferred);
        widget_scroll->setMinimumSize(QSize(0, 0));
        widget_scroll->setMaximumSize(QSize(16777215, 16777215));
        verticalLayout = new QVBoxLayout(widget_scroll);
        verticalLayout->setObjectName("verticalLayout");
        // With zero margins, the cards line up with the edges of the column.
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        verticalLayout_3->addWidget(widget_scroll);
        end_text = new fluent::CaptionLabel(scrollAreaWidgetContents);
        end_text->setObjectName("end_text");
        form::setPolicy(end_text, QSizePolicy::Preferred, QSizePolicy::Fixed);
        end_text->setMinimumSize(QSize(0, 50));
        end_text->setStyleSheet(QString());
        end_text->setAlignment(Qt::AlignCenter);
        // Separate grey text colours for the light and dark themes.
        form::setLightColor(end_text, 102, 102, 102);
        form::setDarkColor(end_text, 177, 177, 177);
        verticalLayout_3->addWidget(end_text);
        // This comes after the contents' layout is complete, and it reparents
        // scrollAreaWidgetContents to the scroll area.
        SmoothScrollArea->setWidget(scrollAreaWidgetContents);
        verticalLayout_5->addWidget(SmoothScrollArea);
        verticalLayout_2->addWidget(widget_content);

        widget_empty = new QWidget(WidgetMain);
        widget_empty->setObjectName("widget_empty");
        // widget_empty grows vertically to take the free room when showEmptyPicture shows it.
        form::setPolicy(widget_empty, QSizePolicy::Preferred, QSizePolicy::Expanding);
        widget_empty->setMinimumSize(QSize(0, 50));
        widget_empty->setMaximumSize(QSize(16777215, 16777215));
        horizontalLayout_5 = new QHBoxLayout(widget_empty);
        horizontalLayout_5->setObjectName("horizontalLayout_5");
        empty_icon = new QLabel(widget_empty);
        empty_icon->setObjectName("empty_icon");
        // Equal minimum and maximum fix the label at 200×308. Because contents are not scaled, a
        // larger pixmap is not shrunk into it.
        empty_icon->setMinimumSize(QSize(200, 308));
        empty_icon->setMaximumSize(QSize(200, 308));
        empty_icon->setScaledContents(false);
        empty_icon->setAlignment(Qt::AlignCenter);
        horizontalLayout_5->addWidget(empty_icon);
        verticalLayout_2->addWidget(widget_empty);

        retranslateUi(WidgetMain);
        // Slots on the host named on_<object>_<signal> are connected to these objects by their
        // object names.
        QMetaObject::connectSlotsByName(WidgetMain);
    }

    void retranslateUi(QWidget *WidgetMain)
    {
        WidgetMain->setWindowTitle(QCoreApplication::translate("WidgetMain", "Form"));
        end_text->setText(QCoreApplication::translate("WidgetMain", "没有了"));
        empty_icon->setText(QString());
    }
};

}  // namespace pagemodule
