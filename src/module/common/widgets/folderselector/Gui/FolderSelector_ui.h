/*
 * setupUi stacks, top to bottom, a heading band, a separator, the module row, the path row, the
 * free-space and error row, a second separator and the button row. retranslateUi then fills every
 * text, and slots are connected by name. Unlike the dialog forms, the heading band is built here
 * by hand, carries no close button and uses its own fonts. The host gets no size cap, only a fixed
 * vertical policy.
 */
#pragma once
// Form of the install-folder picker's content: heading, module row (picture,
// title, size), path row with browse button, free-space and error row, and
// the OK and Cancel buttons. Written in the style of uic's output.
#include "kit/fluent/Button.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/LineEdit.h"
#include "kit/fluent/Separator.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace folderselector {

class Ui_Form
{
public:
    QVBoxLayout *verticalLayout;
    QWidget *widget;
    QHBoxLayout *horizontalLayout;
    fluent::SubtitleLabel *title;
    QSpacerItem *horizontalSpacer;
    fluent::HorizontalSeparator *HorizontalSeparator_2;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout_5;
    QLabel *iconLabel;
    QWidget *widget_6;
    QVBoxLayout *verticalLayout_2;
    fluent::SubtitleLabel *title_3;
    fluent::CaptionLabel *CaptionLabel_5;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    fluent::CaptionLabel *CaptionLabel_4;
    fluent::LineEdit *LineEdit;
    fluent::PushButton *PushButton;
    QWidget *widget_4;
    QHBoxLayout *horizontalLayout_3;
    fluent::CaptionLabel *CaptionLabel_2;
    fluent::CaptionLabel *CaptionLabel_3;
    QSpacerItem *horizontalSpacer_3;
    fluent::HorizontalSeparator *HorizontalSeparator;
    QWidget *widget_5;
    QHBoxLayout *horizontalLayout_4;
    fluent::PrimaryPushButton *PrimaryPushButton;
    fluent::PushButton *PushButton_2;
    QSpacerItem *horizontalSpacer_2;

    void setupUi(QWidget *Form)
    {
        namespace form = fluent::form;
        form::nameHost(Form, "Form");
        Form->resize(520, 271);
        // With a fixed vertical policy, the host's height follows the layout's hint instead of
        // stretching.
        form::setPolicy(Form, QSizePolicy::Preferred, QSizePolicy::Fixed);
        QFont font;
        font.setPointSize(21);
        // 21 pt becomes the host font, which children take on unless they set their own; both
        // titles here do.
        Form->setFont(font);
        verticalLayout = new QVBoxLayout(Form);
        verticalLayout->setObjectName("verticalLayout");
        // The style's default at the sides, none at the top so the heading band meets the edge,
        // and 9 px at the bottom.
        verticalLayout->setContentsMargins(-1, 0, -1, 9);

        // A fixed 40 px band without a close button: not the dialogs' title band.
        widget = new QWidget(Form);
        widget->setObjectName("widget");
        form::setPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        widget->setMinimumSize(QSize(0, 40));
        // Held at 40 px high; 16777215 is Qt's widget size limit, so only the height is pinned.
        widget->setMaximumSize(QSize(16777215, 40));
        horizontalLayout = new QHBoxLayout(widget);
        horizontalLayout->setObjectName("horizontalLayout");
        // 9 px at the sides and 3 px below, with the style's default above.
        horizontalLayout->setContentsMargins(9, -1, 9, 3);
        title = new fluent::SubtitleLabel(widget);
        title->setObjectName("title");
        // A fixed policy keeps the title at its text's width, and the spacer after it takes the
        // rest of the band.
        form::setPolicy(title, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Its own font from form::font with the Microsoft YaHei family, so the 21 pt host font
        // does not apply.
        title->setFont(form::font({QStringLiteral("Microsoft YaHei")}, 12, true));
        horizontalLayout->addWidget(title);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        verticalLayout->addWidget(widget);

        HorizontalSeparator_2 = form::addSeparator(Form, verticalLayout, "HorizontalSeparator_2");

        widget_2 = new QWidget(Form);
        widget_2->setObjectName("widget_2");
        form::setPolicy(widget_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout_5 = new QHBoxLayout(widget_2);
        horizontalLayout_5->setObjectName("horizontalLayout_5");
        // The style's margins on every side except the top, which is 0, so the row follows the
        // separator closely.
        horizontalLayout_5->setContentsMargins(-1, 0, -1, -1);
        iconLabel = new QLabel(widget_2);
        iconLabel->setObjectName("iconLabel");
        iconLabel->setMinimumSize(QSize(75, 50));
        // Fixed at 75×50. With scaled contents, a picture is stretched to exactly that box,
        // whatever its own proportions.
        iconLabel->setMaximumSize(QSize(75, 50));
        iconLabel->setSizeIncrement(QSize(0, 0));
        iconLabel->setScaledContents(true);
        horizontalLayout_5->addWidget(iconLabel);
        widget_6 = new QWidget(widget_2);
        widget_6->setObjectName("widget_6");
        verticalLayout_2 = new QVBoxLayout(widget_6);
        verticalLayout_2->setObjectName("verticalLayout_2");
        title_3 = new fluent::SubtitleLabel(widget_6);
        title_3->setObjectName("title_3");
        form::setPolicy(title_3, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Same font call as the heading, so the module title also ignores the 21 pt host font.
        title_3->setFont(form::font({QStringLiteral("Microsoft YaHei")}, 12, true));
        verticalLayout_2->addWidget(title_3);
        CaptionLabel_5 = new fluent::CaptionLabel(widget_6);
        CaptionLabel_5->setObjectName("CaptionLabel_5");
        verticalLayout_2->addWidget(CaptionLabel_5);
        horizontalLayout_5->addWidget(widget_6);
        verticalLayout->addWidget(widget_2);

        widget_3 = new QWidget(Form);
        widget_3->setObjectName("widget_3");
        form::setPolicy(widget_3, QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout_2 = new QHBoxLayout(widget_3);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        // No top or bottom margin, keeping the path row tight between the module row and the
        // free-space row.
        horizontalLayout_2->setContentsMargins(-1, 0, -1, 0);
        CaptionLabel_4 = new fluent::CaptionLabel(widget_3);
        CaptionLabel_4->setObjectName("CaptionLabel_4");
        form::setLightColor(CaptionLabel_4, 102, 102, 102);
        // Grey in both themes, lighter in the dark one.
        form::setDarkColor(CaptionLabel_4, 181, 181, 181);
        horizontalLayout_2->addWidget(CaptionLabel_4);
        LineEdit = new fluent::LineEdit(widget_3);
        LineEdit->setObjectName("LineEdit");
        horizontalLayout_2->addWidget(LineEdit);
        PushButton = new fluent::PushButton(widget_3);
        PushButton->setObjectName("PushButton");
        PushButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_2->addWidget(PushButton);
        verticalLayout->addWidget(widget_3);

        widget_4 = new QWidget(Form);
        widget_4->setObjectName("widget_4");
        horizontalLayout_3 = new QHBoxLayout(widget_4);
        // 9 px between the free-space text and the red error text. The spacer after them keeps
        // both at the left.
        horizontalLayout_3->setSpacing(9);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        horizontalLayout_3->setContentsMargins(-1, -1, -1, 0);
        CaptionLabel_2 = new fluent::CaptionLabel(widget_4);
        CaptionLabel_2->setObjectName("CaptionLabel_2");
        form::setPolicy(CaptionLabel_2, QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout_3->addWidget(CaptionLabel_2);
        CaptionLabel_3 = new fluent::CaptionLabel(widget_4);
        CaptionLabel_3->setObjectName("CaptionLabel_3");
        form::setLightColor(CaptionLabel_3, 255, 0, 0);
        // Red in light and dark themes alike, setting it apart from the grey captions.
        form::setDarkColor(CaptionLabel_3, 255, 0, 0);
        horizontalLayout_3->addWidget(CaptionLabel_3);
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer_3);
        verticalLayout->addWidget(widget_4);

        HorizontalSeparator = form::addSeparator(Form, verticalLayout, "HorizontalSeparator");

        widget_5 = new QWidget(Form);
        widget_5->setObjectName("widget_5");
        horizontalLayout_4 = new QHBoxLayout(widget_5);
        // 15 px between OK and Cancel. The trailing spacer keeps both buttons at the left.
        horizontalLayout_4->setSpacing(15);
        horizontalLayout_4->setObjectName("horizontalLayout_4");
        PrimaryPushButton = new fluent::PrimaryPushButton(widget_5);
        PrimaryPushButton->setObjectName("PrimaryPushButton");
        // Both buttons are at least 80 px wide, however short their text.
        PrimaryPushButton->setMinimumSize(QSize(80, 0));
        PrimaryPushButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_4->addWidget(PrimaryPushButton);
        PushButton_2 = new fluent::PushButton(widget_5);
        PushButton_2->setObjectName("PushButton_2");
        PushButton_2->setMinimumSize(QSize(80, 0));
        horizontalLayout_4->addWidget(PushButton_2);
        horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_4->addItem(horizontalSpacer_2);
        verticalLayout->addWidget(widget_5);

        retranslateUi(Form);
        // Connects any slot named on_<object>_<signal> on the host; only the object names set
        // above can match.
        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        title->setText(QCoreApplication::translate("Form", "选择安装路径", nullptr));
        iconLabel->setText(QString());
        title_3->setText(QCoreApplication::translate("Form", "人脸融合模块", nullptr));
        CaptionLabel_5->setText(QCoreApplication::translate("Form", "文件大小：8.5GB", nullptr));
        CaptionLabel_4->setText(QCoreApplication::translate("Form", "下载到", nullptr));
        PushButton->setText(QCoreApplication::translate("Form", "浏览", nullptr));
        CaptionLabel_2->setText(QCoreApplication::translate("Form", "E盘剩余空间：455GB", nullptr));
        CaptionLabel_3->setText(QCoreApplication::translate("Form", "空间不足", nullptr));
        PrimaryPushButton->setText(QCoreApplication::translate("Form", "确定", nullptr));
        PushButton_2->setText(QCoreApplication::translate("Form", "取消", nullptr));
    }
};

}  // namespace folderselector
