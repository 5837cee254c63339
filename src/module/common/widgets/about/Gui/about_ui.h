/*
 * setupUi builds the tree under the host widget. A zero-margin outer layout holds a card; inside
 * the card sit a fixed-height column of entries, a one-pixel separator and a body label with theme
 * colours. retranslateUi then sets the texts. The entries are toggle buttons made into plain
 * clickable ones by entry, which adds each to verticalLayout, so that layout must exist before the
 * first call. setupUi must run before retranslateUi or any other use of these pointers, since it
 * creates every one of them.
 */
#pragma once
// Form of the About menu's content: a card with a column of six text entries
// (the second one unused), a separator and the information text.
#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

namespace about {

class Ui_Widget
{
public:
    // Outer layout on the host, without margins, so the card fills the host.
    QVBoxLayout *verticalLayout_2;
    fluent::SimpleCardWidget *SimpleCardWidget;
    QVBoxLayout *verticalLayout_3;
    // The column of entries; its size policy fixes its height.
    QWidget *widget;
    QVBoxLayout *verticalLayout;
    fluent::TransparentTogglePushButton *TransparentTogglePushButton;
    fluent::TransparentTogglePushButton *TransparentTogglePushButton_2;
    fluent::TransparentTogglePushButton *TransparentTogglePushButton_3;
    fluent::TransparentTogglePushButton *TransparentTogglePushButton_4;
    fluent::TransparentTogglePushButton *TransparentTogglePushButton_5;
    fluent::TransparentTogglePushButton *TransparentTogglePushButton_6;
    fluent::HorizontalSeparator *HorizontalSeparator;
    // Holds the body label below the separator.
    QWidget *widget_2;
    QVBoxLayout *verticalLayout_4;
    fluent::BodyLabel *BodyLabel_4;

    void setupUi(QWidget *Widget)
    {
        namespace form = fluent::form;
        form::nameHost(Widget, "Widget");
        // Starts at 300 by 333; the fixed vertical policy holds the height at the layout's size
        // hint, while the width may grow from the 300 minimum.
        Widget->resize(300, 333);
        form::setPolicy(Widget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        Widget->setMinimumSize(QSize(300, 0));
        verticalLayout_2 = new QVBoxLayout(Widget);
        verticalLayout_2->setObjectName("verticalLayout_2");
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        SimpleCardWidget = new fluent::SimpleCardWidget(Widget);
        SimpleCardWidget->setObjectName("SimpleCardWidget");
        verticalLayout_3 = new QVBoxLayout(SimpleCardWidget);
        verticalLayout_3->setObjectName("verticalLayout_3");

        widget = new QWidget(SimpleCardWidget);
        widget->setObjectName("widget");
        form::setPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName("verticalLayout");
        // Only the left margin is dropped: the style's top, right and bottom margins are read back
        // and kept, so the entries start flush with the column's left edge.
        const QMargins entryMargins = verticalLayout->contentsMargins();
        verticalLayout->setContentsMargins(0, entryMargins.top(), entryMargins.right(), entryMargins.bottom());
        // The order of these calls is the order of the entries from top to bottom.
        TransparentTogglePushButton = entry(widget, "TransparentTogglePushButton");
        TransparentTogglePushButton_2 = entry(widget, "TransparentTogglePushButton_2");
        TransparentTogglePushButton_3 = entry(widget, "TransparentTogglePushButton_3");
        TransparentTogglePushButton_4 = entry(widget, "TransparentTogglePushButton_4");
        TransparentTogglePushButton_5 = entry(widget, "TransparentTogglePushButton_5");
        TransparentTogglePushButton_6 = entry(widget, "TransparentTogglePushButton_6");
        verticalLayout_3->addWidget(widget);

        HorizontalSeparator = new fluent::HorizontalSeparator(SimpleCardWidget);
        HorizontalSeparator->setObjectName("HorizontalSeparator");
        HorizontalSeparator->setMinimumSize(QSize(0, 1));
        // 16777215 is Qt's maximum widget size, so the separator can stretch to any width while
        // staying exactly one pixel high.
        HorizontalSeparator->setMaximumSize(QSize(16777215, 1));
        verticalLayout_3->addWidget(HorizontalSeparator);

        widget_2 = new QWidget(SimpleCardWidget);
        widget_2->setObjectName("widget_2");
        verticalLayout_4 = new QVBoxLayout(widget_2);
        verticalLayout_4->setSpacing(6);
        verticalLayout_4->setObjectName("verticalLayout_4");
        BodyLabel_4 = new fluent::BodyLabel(widget_2);
        BodyLabel_4->setObjectName("BodyLabel_4");
        form::setPolicy(BodyLabel_4, QSizePolicy::Preferred, QSizePolicy::Fixed);
        // At least 260 wide so the information text is not squeezed; its height stays at its hint.
        BodyLabel_4->setMinimumSize(QSize(260, 0));
        BodyLabel_4->setMaximumSize(QSize(16777215, 16777215));
        // Links in the text react to the mouse, but the text can be neither selected nor edited.
        BodyLabel_4->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Grey text on the light theme, light grey on the dark theme.
        form::setLightColor(BodyLabel_4, 102, 102, 102);
        form::setDarkColor(BodyLabel_4, 214, 214, 214);
        verticalLayout_4->addWidget(BodyLabel_4);
        verticalLayout_3->addWidget(widget_2);

        verticalLayout_2->addWidget(SimpleCardWidget);

        retranslateUi(Widget);
        // Connects any slot of the host named on_<objectName>_<signal>, which relies on the object
        // names given above.
        QMetaObject::connectSlotsByName(Widget);
    }

    void retranslateUi(QWidget *Widget)
    {
        // Only the window title and the six entries get texts here; the body label is left for the
        // owner to fill.
        Widget->setWindowTitle(QCoreApplication::translate("Widget", "Form"));
        TransparentTogglePushButton->setText(QCoreApplication::translate("Widget", "联系我们"));
        TransparentTogglePushButton_2->setText(QCoreApplication::translate("Widget", "反馈建议"));
        TransparentTogglePushButton_3->setText(QCoreApplication::translate("Widget", "使用协议"));
        TransparentTogglePushButton_4->setText(QCoreApplication::translate("Widget", "隐私政策"));
        TransparentTogglePushButton_5->setText(QCoreApplication::translate("Widget", "检查更新"));
        TransparentTogglePushButton_6->setText(QCoreApplication::translate("Widget", "设置"));
    }

private:
    // One entry of the column: text only, keeps its natural size.
    fluent::TransparentTogglePushButton *entry(QWidget *column, const char *name)
    {
        // Parented to the column, so it is destroyed along with it.
        auto *button = new fluent::TransparentTogglePushButton(column);
        button->setObjectName(name);
        fluent::form::setPolicy(button, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Not checkable, so a click fires clicked without leaving the button toggled on.
        button->setCheckable(false);
        verticalLayout->addWidget(button);
        return button;
    }
};

}  // namespace about
