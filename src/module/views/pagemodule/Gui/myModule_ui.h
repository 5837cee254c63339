/*
 * Builds the tabbed pages' widget tree in setupUi. The host column verticalLayout_2 stacks
 * widget_content above widget_loading. Inside widget_content, a zero-spacing column holds three
 * rows: widget_tab (Pivot, an expanding spacer, then the action and reload buttons), widget_line
 * with the separator, and widget_list. makeTabStack gives its stack widget_list as parent but adds
 * it to verticalLayout, so the stack sits after widget_list in that column. setupUi must run once
 * before any member pointer is used.
 */
#pragma once
// Form of the tabbed pages (my modules, downloads, running): a header row
// with the tab bar, an action button and a reload button, a separator row,
// an empty list area that the page fills with its stack of tab lists, and a
// loading area that replaces all of it while the page loads.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Pivot.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace pagemodule {

// The members are set by setupUi. The pages and TabStack reach Pivot, verticalLayout and
// widget_list through them.
class Ui_Widget
{
public:
    QVBoxLayout *verticalLayout_2;
    QWidget *widget_content;
    QVBoxLayout *verticalLayout;
    QWidget *widget_tab;
    QHBoxLayout *horizontalLayout;
    fluent::Pivot *Pivot;
    QSpacerItem *horizontalSpacer;
    fluent::PushButton *PushButton;
    fluent::ToolButton *ToolButton_reload;
    QWidget *widget_line;
    QVBoxLayout *verticalLayout_3;
    fluent::HorizontalSeparator *HorizontalSeparator_2;
    QWidget *widget_list;
    QVBoxLayout *verticalLayout_4;
    QWidget *widget_loading;
    QHBoxLayout *horizontalLayout_2;

    void setupUi(QWidget *Widget)
    {
        namespace form = fluent::form;
        form::nameHost(Widget, "Widget");
        Widget->resize(1200, 908);
        form::setPolicy(Widget, QSizePolicy::Preferred, QSizePolicy::Preferred);
        Widget->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));

        verticalLayout_2 = new QVBoxLayout(Widget);
        verticalLayout_2->setObjectName("verticalLayout_2");
        // A -1 margin keeps the style's default for the top and bottom, while the sides are zero.
        verticalLayout_2->setContentsMargins(0, -1, 0, -1);

        widget_content = new QWidget(Widget);
        widget_content->setObjectName("widget_content");
        form::setPolicy(widget_content, QSizePolicy::Preferred, QSizePolicy::Preferred);
        widget_content->setMinimumSize(QSize(0, 0));
        verticalLayout = new QVBoxLayout(widget_content);
        // Zero spacing makes the tab row, the separator row and the lists meet without gaps.
        verticalLayout->setSpacing(0);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        widget_tab = new QWidget(widget_content);
        widget_tab->setObjectName("widget_tab");
        form::setPolicy(widget_tab, QSizePolicy::Preferred, QSizePolicy::Fixed);
        widget_tab->setMinimumSize(QSize(0, 0));
        widget_tab->setMaximumSize(QSize(16777215, 16777215));
        horizontalLayout = new QHBoxLayout(widget_tab);
        horizontalLayout->setObjectName("horizontalLayout");
        // The right margin is 18; the others stay at zero or at the style default.
        horizontalLayout->setContentsMargins(-1, 0, 18, 0);
        Pivot = new fluent::Pivot(widget_tab);
        Pivot->setObjectName("Pivot");
        // The Pivot has a Fixed horizontal policy and is at least 210×44, so it keeps its own
        // width and the spacer takes the rest.
        form::setPolicy(Pivot, QSizePolicy::Fixed, QSizePolicy::Preferred);
        Pivot->setMinimumSize(QSize(210, 44));
        horizontalLayout->addWidget(Pivot);
        // The expanding spacer pushes the action button and the reload button to the right end of
        // the row.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        PushButton = new fluent::PushButton(widget_tab);
        PushButton->setObjectName("PushButton");
        PushButton->setFont(form::font({QStringLiteral("Microsoft YaHei UI")}, 9, false));
        horizontalLayout->addWidget(PushButton);
        ToolButton_reload = new fluent::ToolButton(widget_tab);
        ToolButton_reload->setObjectName("ToolButton_reload");
        form::setPolicy(ToolButton_reload, QSizePolicy::Fixed, QSizePolicy::Fixed);
        ToolButton_reload->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout->addWidget(ToolButton_reload);
        verticalLayout->addWidget(widget_tab);

        widget_line = new QWidget(widget_content);
        widget_line->setObjectName("widget_line");
        form::setPolicy(widget_line, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout_3 = new QVBoxLayout(widget_line);
        verticalLayout_3->setObjectName("verticalLayout_3");
        // There is no bottom margin, so the separator sits directly above the list area.
        verticalLayout_3->setContentsMargins(9, 9, 9, 0);
        HorizontalSeparator_2 = new fluent::HorizontalSeparator(widget_line);
        HorizontalSeparator_2->setObjectName("HorizontalSeparator_2");
        HorizontalSeparator_2->setMinimumSize(QSize(0, 1));
        verticalLayout_3->addWidget(HorizontalSeparator_2);
        verticalLayout->addWidget(widget_line);

        widget_list = new QWidget(widget_content);
        widget_list->setObjectName("widget_list");
        verticalLayout_4 = new QVBoxLayout(widget_list);
        verticalLayout_4->setObjectName("verticalLayout_4");
        // Only the top margin is zeroed, so the lists start right under the separator.
        verticalLayout_4->setContentsMargins(-1, 0, -1, -1);
        verticalLayout->addWidget(widget_list);

        verticalLayout_2->addWidget(widget_content);

        widget_loading = new QWidget(Widget);
        widget_loading->setObjectName("widget_loading");
        form::setPolicy(widget_loading, QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout_2 = new QHBoxLayout(widget_loading);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        verticalLayout_2->addWidget(widget_loading);

        retranslateUi(Widget);
        // Slots on the host named on_<object>_<signal>, such as one for PushButton, are connected
        // here by object name.
        QMetaObject::connectSlotsByName(Widget);
    }

    void retranslateUi(QWidget *Widget)
    {
        Widget->setWindowTitle(QCoreApplication::translate("Widget", "Form"));
        // Only the action button gets a text here; the reload button gets none.
        PushButton->setText(QCoreApplication::translate("Widget", "失败说明"));
    }
};

}  // namespace pagemodule
