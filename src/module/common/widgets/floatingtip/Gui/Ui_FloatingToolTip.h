/*
 * setupUi alone builds the panel: an outer layout holds one styled panel whose row splits into a
 * text column and a fixed-width close column. There is no retranslateUi and nothing is connected.
 * FloatingToolTip sets the icons, ring colour, texts and button handler after setupUi, and decides
 * whether the icon or the ring shows.
 */
#pragma once
// Form of the start tip: a purple rounded panel with a status row (icon or
// spinning ring, status text), the module's title and a close button.
#include "kit/fluent/Button.h"
#include "kit/fluent/IconWidget.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/ProgressBar.h"

#include <QColor>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace floatingtip {

class Ui_Form
{
public:
    QVBoxLayout *verticalLayout_2;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_3;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout;
    fluent::IconWidget *IconWidget;
    fluent::IndeterminateProgressRing *IndeterminateProgressRing;
    fluent::BodyLabel *BodyLabel_2;
    fluent::BodyLabel *BodyLabel;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    fluent::TransparentToolButton *TransparentToolButton;

    void setupUi(QWidget *Form)
    {
        // An object name the host already has is kept.
        if (Form->objectName().isEmpty())
            Form->setObjectName("Form");
        Form->resize(318, 80);
        verticalLayout_2 = new QVBoxLayout(Form);
        verticalLayout_2->setObjectName("verticalLayout_2");

        widget = new QWidget(Form);
        widget->setObjectName("widget");
        widget->setMinimumSize(QSize(300, 0));
        // A style sheet without a selector also reaches the panel's child widgets, so they get the
        // purple fill and 10 px corners unless they set their own.
        widget->setStyleSheet(QString::fromUtf8("background-color: rgb(137, 89, 244);\n"
                                                "border-radius: 10px;"));
        horizontalLayout_3 = new QHBoxLayout(widget);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        horizontalLayout_3->setContentsMargins(0, 0, 0, 0);

        widget_4 = new QWidget(widget);
        widget_4->setObjectName("widget_4");
        verticalLayout = new QVBoxLayout(widget_4);
        verticalLayout->setObjectName("verticalLayout");
        const QMargins columnMargins = verticalLayout->contentsMargins();
        // Keeps the style's side margins, drops the top one and sets 9 px at the bottom, so the
        // status row sits at the panel's top edge.
        verticalLayout->setContentsMargins(columnMargins.left(), 0, columnMargins.right(), 9);

        widget_2 = new QWidget(widget_4);
        widget_2->setObjectName("widget_2");
        horizontalLayout = new QHBoxLayout(widget_2);
        horizontalLayout->setObjectName("horizontalLayout");
        const QMargins rowMargins = horizontalLayout->contentsMargins();
        // No left margin, so the icon starts at the same left edge as the title label below; the
        // bottom margin is dropped too.
        horizontalLayout->setContentsMargins(0, rowMargins.top(), rowMargins.right(), 0);

        IconWidget = new fluent::IconWidget(widget_2);
        IconWidget->setObjectName("IconWidget");
        IconWidget->setMinimumSize(QSize(16, 16));
        IconWidget->setMaximumSize(QSize(16, 16));
        horizontalLayout->addWidget(IconWidget);

        // The ring takes the same 16×16 place as the icon, and FloatingToolTip shows only one of
        // them at a time.
        IndeterminateProgressRing = new fluent::IndeterminateProgressRing(widget_2);
        IndeterminateProgressRing->setObjectName("IndeterminateProgressRing");
        IndeterminateProgressRing->setMinimumSize(QSize(16, 16));
        IndeterminateProgressRing->setMaximumSize(QSize(16, 16));
        IndeterminateProgressRing->setStrokeWidth(3);
        horizontalLayout->addWidget(IndeterminateProgressRing);

        BodyLabel_2 = new fluent::BodyLabel(widget_2);
        BodyLabel_2->setObjectName("BodyLabel_2");
        BodyLabel_2->setProperty("lightColor", QColor(255, 255, 255));
        horizontalLayout->addWidget(BodyLabel_2);
        verticalLayout->addWidget(widget_2);

        BodyLabel = new fluent::BodyLabel(widget_4);
        BodyLabel->setObjectName("BodyLabel");
        BodyLabel->setProperty("lightColor", QColor(255, 255, 255));
        verticalLayout->addWidget(BodyLabel);
        horizontalLayout_3->addWidget(widget_4);

        widget_3 = new QWidget(widget);
        widget_3->setObjectName("widget_3");
        // The fixed width keeps the close column at its hint, so the text column takes all the
        // spare width.
        QSizePolicy fixedWidth(QSizePolicy::Fixed, QSizePolicy::Preferred);
        fixedWidth.setHorizontalStretch(0);
        fixedWidth.setVerticalStretch(0);
        widget_3->setSizePolicy(fixedWidth);
        horizontalLayout_2 = new QHBoxLayout(widget_3);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        TransparentToolButton = new fluent::TransparentToolButton(widget_3);
        TransparentToolButton->setObjectName("TransparentToolButton");
        TransparentToolButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_2->addWidget(TransparentToolButton);
        horizontalLayout_3->addWidget(widget_3);

        verticalLayout_2->addWidget(widget);
    }
};

}  // namespace floatingtip
