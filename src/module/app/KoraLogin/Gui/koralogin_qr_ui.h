/*
 * Builds the login panel's widget tree on a given widget. setupUi creates each child, names it,
 * and sets its size limits, fonts and style. It nests the children through layouts, then fills in
 * the texts with retranslateUi and links slots by name. The members hold nothing before setupUi
 * runs; afterwards each points at a widget, layout or spacer owned by its Qt parent, so Ui_Form
 * owns and deletes none of them. Everything sits in one column, widget_right: the title row
 * widget_2, the login area widget_3 and the update area widget_4, top to bottom.
 */
#pragma once
// Form of the login panel: the title row, the login area (logo, welcome and
// prompt lines, the QR square with its refresh overlay and start picture, the
// toast row, the help link) and the update area (logo and progress line).
// Written in the style of uic's output.
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace KoraLogin {

// Copying a Ui_Form copies only the pointers, never the widgets.
class Ui_Form
{
public:
    QHBoxLayout *horizontalLayout_5;
    QWidget *widget_right;
    QVBoxLayout *verticalLayout;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout_2;
    QSpacerItem *horizontalSpacer;
    QPushButton *pushButton_min;
    QPushButton *pushButton_close;
    QWidget *widget_3;
    QVBoxLayout *verticalLayout_3;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_6;
    QLabel *label_5;
    QWidget *widget_5;
    QVBoxLayout *verticalLayout_4;
    QLabel *label_6;
    QLabel *label_7;
    QWidget *widget_11;
    QHBoxLayout *horizontalLayout_4;
    QWidget *widget_6;
    QPushButton *pushButton_qr;
    QPushButton *pushButton_zhezhao;
    QPushButton *pushButton_start;
    QSpacerItem *verticalSpacer;
    QWidget *widget_10;
    QHBoxLayout *horizontalLayout_3;
    QSpacerItem *horizontalSpacer_3;
    QLabel *label_toast;
    QSpacerItem *horizontalSpacer_4;
    QWidget *widget_8;
    QVBoxLayout *verticalLayout_6;
    QPushButton *pushButton_4;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout_2;
    QFrame *frame;
    QHBoxLayout *horizontalLayout;
    QLabel *label_8;
    QLabel *label_9;

    // Meant for one call per Form; a second call creates a second set of children and repoints
    // every member to them.
    void setupUi(QWidget *Form)
    {
        // Keeps a name the caller already gave the form, so style sheets written for that name
        // still match.
        if (Form->objectName().isEmpty())
            Form->setObjectName("Form");
        // Starting size only; with no real limit set below, the window can still be resized.
        Form->resize(639, 762);
        Form->setMinimumSize(QSize(0, 0));
        // 16777215 is Qt's largest widget size, so these maximums lift any limit; the same value
        // appears on several widgets below.
        Form->setMaximumSize(QSize(16777215, 16777215));
        Form->setStyleSheet(QString::fromUtf8(""));
        horizontalLayout_5 = new QHBoxLayout(Form);
        horizontalLayout_5->setObjectName("horizontalLayout_5");
        widget_right = new QWidget(Form);
        widget_right->setObjectName("widget_right");
        // The column never grows past 440 high, however tall the form is.
        widget_right->setMaximumSize(QSize(16777215, 440));
        widget_right->setStyleSheet(QString::fromUtf8(""));
        verticalLayout = new QVBoxLayout(widget_right);
        verticalLayout->setObjectName("verticalLayout");
        // Zero margins let the title row and both areas reach the column's edges.
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        widget_2 = new QWidget(widget_right);
        widget_2->setObjectName("widget_2");
        // Equal minimum and maximum pin the title row at 40 high.
        widget_2->setMinimumSize(QSize(0, 40));
        widget_2->setMaximumSize(QSize(16777215, 40));
        horizontalLayout_2 = new QHBoxLayout(widget_2);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        // A margin of -1 keeps the style's default for that side; only the top and right are
        // zeroed here, so the buttons sit in the corner.
        horizontalLayout_2->setContentsMargins(-1, 0, 0, -1);
        // The expanding spacer takes all free width, pushing the two 40 by 40 buttons to the right
        // end.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer);
        pushButton_min = new QPushButton(widget_2);
        pushButton_min->setObjectName("pushButton_min");
        pushButton_min->setMinimumSize(QSize(40, 40));
        pushButton_min->setMaximumSize(QSize(40, 40));
        // 18-pixel icons inside 40-pixel squares; retranslateUi gives these buttons no text.
        pushButton_min->setIconSize(QSize(18, 18));
        horizontalLayout_2->addWidget(pushButton_min);
        pushButton_close = new QPushButton(widget_2);
        pushButton_close->setObjectName("pushButton_close");
        pushButton_close->setMinimumSize(QSize(40, 40));
        pushButton_close->setMaximumSize(QSize(40, 40));
        pushButton_close->setIconSize(QSize(18, 18));
        horizontalLayout_2->addWidget(pushButton_close);
        verticalLayout->addWidget(widget_2);

        widget_3 = new QWidget(widget_right);
        widget_3->setObjectName("widget_3");
        verticalLayout_3 = new QVBoxLayout(widget_3);
        verticalLayout_3->setObjectName("verticalLayout_3");
        verticalLayout_3->setContentsMargins(-1, 0, -1, 9);
        widget = new QWidget(widget_3);
        widget->setObjectName("widget");
        // One policy with a fixed height is built here and reused for widget_5, so both rows keep
        // their size hint's height and leave spare height to the spacer below.
        QSizePolicy sizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        sizePolicy.setHorizontalStretch(0);
        sizePolicy.setVerticalStretch(0);
        // Carries over the widget's existing height-for-width flag before the new policy replaces
        // its own.
        sizePolicy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
        widget->setSizePolicy(sizePolicy);
        horizontalLayout_6 = new QHBoxLayout(widget);
        horizontalLayout_6->setObjectName("horizontalLayout_6");
        horizontalLayout_6->setContentsMargins(-1, -1, -1, 9);
        label_5 = new QLabel(widget);
        label_5->setObjectName("label_5");
        label_5->setMaximumSize(QSize(182, 40));
        // The logo label scales its picture to fill the label, up to 182 by 40.
        label_5->setScaledContents(true);
        label_5->setAlignment(Qt::AlignCenter);
        horizontalLayout_6->addWidget(label_5);
        verticalLayout_3->addWidget(widget);

        widget_5 = new QWidget(widget_3);
        widget_5->setObjectName("widget_5");
        sizePolicy.setHeightForWidth(widget_5->sizePolicy().hasHeightForWidth());
        widget_5->setSizePolicy(sizePolicy);
        verticalLayout_4 = new QVBoxLayout(widget_5);
        verticalLayout_4->setObjectName("verticalLayout_4");
        verticalLayout_4->setContentsMargins(-1, 9, -1, -1);
        label_6 = new QLabel(widget_5);
        label_6->setObjectName("label_6");
        // This 9-point font is also shared by label_7, pushButton_4 and label_9; setFont copies
        // it, so later changes to font don't reach them.
        QFont font;
        font.setFamilies({QString::fromUtf8("Microsoft YaHei")});
        font.setPointSize(9);
        label_6->setFont(font);
        label_6->setStyleSheet(QString::fromUtf8("color: rgb(102, 102, 102);"));
        label_6->setAlignment(Qt::AlignCenter);
        verticalLayout_4->addWidget(label_6);
        label_7 = new QLabel(widget_5);
        label_7->setObjectName("label_7");
        label_7->setFont(font);
        label_7->setStyleSheet(QString::fromUtf8("color: rgb(102, 102, 102);"));
        label_7->setAlignment(Qt::AlignCenter);
        verticalLayout_4->addWidget(label_7);
        verticalLayout_3->addWidget(widget_5);

        widget_11 = new QWidget(widget_3);
        widget_11->setObjectName("widget_11");
        // At least 180 square, around the fixed 170-square holder widget_6.
        widget_11->setMinimumSize(QSize(180, 180));
        widget_11->setMaximumSize(QSize(16777215, 16777215));
        widget_11->setStyleSheet(QString::fromUtf8(""));
        horizontalLayout_4 = new QHBoxLayout(widget_11);
        horizontalLayout_4->setObjectName("horizontalLayout_4");
        horizontalLayout_4->setContentsMargins(-1, 0, -1, -1);
        widget_6 = new QWidget(widget_11);
        widget_6->setObjectName("widget_6");
        // Fixed at 170 by 170 and given no layout, so the three buttons inside keep the positions
        // their setGeometry calls give them.
        widget_6->setMinimumSize(QSize(170, 170));
        widget_6->setMaximumSize(QSize(170, 170));
        widget_6->setStyleSheet(QString::fromUtf8(""));
        pushButton_qr = new QPushButton(widget_6);
        pushButton_qr->setObjectName("pushButton_qr");
        pushButton_qr->setEnabled(true);
        // Pinned to 150 square, at (9, 10) inside widget_6.
        pushButton_qr->setGeometry(QRect(9, 10, 150, 150));
        QSizePolicy sizePolicy1(QSizePolicy::Minimum, QSizePolicy::Preferred);
        sizePolicy1.setHorizontalStretch(0);
        sizePolicy1.setVerticalStretch(0);
        sizePolicy1.setHeightForWidth(pushButton_qr->sizePolicy().hasHeightForWidth());
        pushButton_qr->setSizePolicy(sizePolicy1);
        pushButton_qr->setMinimumSize(QSize(150, 150));
        pushButton_qr->setMaximumSize(QSize(150, 150));
        QFont font1;
        font1.setFamilies({QString::fromUtf8("Microsoft YaHei UI")});
        pushButton_qr->setFont(font1);
        pushButton_qr->setCursor(QCursor(Qt::ArrowCursor));
        pushButton_qr->setIconSize(QSize(150, 150));
        // Created after pushButton_qr, so as a later sibling it is stacked above it wherever they
        // overlap.
        pushButton_zhezhao = new QPushButton(widget_6);
        pushButton_zhezhao->setObjectName("pushButton_zhezhao");
        // Starting at x 60 with width 150, it overlaps pushButton_qr from 60 to 159 and reaches
        // past widget_6's 170-pixel width, where it is clipped.
        pushButton_zhezhao->setGeometry(QRect(60, 10, 150, 150));
        sizePolicy1.setHeightForWidth(pushButton_zhezhao->sizePolicy().hasHeightForWidth());
        pushButton_zhezhao->setSizePolicy(sizePolicy1);
        pushButton_zhezhao->setMinimumSize(QSize(150, 150));
        pushButton_zhezhao->setMaximumSize(QSize(150, 150));
        pushButton_zhezhao->setFont(font1);
        pushButton_zhezhao->setCursor(QCursor(Qt::PointingHandCursor));
        pushButton_zhezhao->setIconSize(QSize(32, 32));
        // Created last, so it lies on top of both earlier buttons; it reuses sizePolicy1,
        // re-reading only the height-for-width flag.
        pushButton_start = new QPushButton(widget_6);
        pushButton_start->setObjectName("pushButton_start");
        // At x 100, only its first 70 pixels fall inside widget_6.
        pushButton_start->setGeometry(QRect(100, 10, 150, 150));
        sizePolicy1.setHeightForWidth(pushButton_start->sizePolicy().hasHeightForWidth());
        pushButton_start->setSizePolicy(sizePolicy1);
        pushButton_start->setMinimumSize(QSize(150, 150));
        pushButton_start->setMaximumSize(QSize(150, 150));
        pushButton_start->setFont(font1);
        pushButton_start->setCursor(QCursor(Qt::ArrowCursor));
        pushButton_start->setIconSize(QSize(150, 150));
        horizontalLayout_4->addWidget(widget_6);
        verticalLayout_3->addWidget(widget_11);

        // This expanding spacer claims spare height ahead of rows with the default policy, pushing
        // the toast and help rows down.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_3->addItem(verticalSpacer);

        widget_10 = new QWidget(widget_3);
        widget_10->setObjectName("widget_10");
        // The toast row is pinned at 36 high, with zero top and bottom margins.
        widget_10->setMinimumSize(QSize(0, 36));
        widget_10->setMaximumSize(QSize(16777215, 36));
        horizontalLayout_3 = new QHBoxLayout(widget_10);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        horizontalLayout_3->setContentsMargins(-1, 0, -1, 0);
        // Matching expanding spacers on both sides keep the toast centred at its own width.
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer_3);
        label_toast = new QLabel(widget_10);
        label_toast->setObjectName("label_toast");
        label_toast->setMinimumSize(QSize(0, 0));
        // It shows the login service's own messages: as rich text those could make Qt read files.
        label_toast->setTextFormat(Qt::PlainText);
        QFont font2;
        font2.setFamilies({QString::fromUtf8("Microsoft YaHei")});
        label_toast->setFont(font2);
        // Padding and rounded corners make the toast a dark box of white text; the alpha of 200
        // lets the panel show through.
        label_toast->setStyleSheet(QString::fromUtf8("background-color: rgba(0, 0, 0, 200);\n"
                                                     "padding:8px;\n"
                                                     "border-radius:8px;\n"
                                                     "color: rgb(255, 255, 255);"));
        horizontalLayout_3->addWidget(label_toast);
        horizontalSpacer_4 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer_4);
        verticalLayout_3->addWidget(widget_10);

        widget_8 = new QWidget(widget_3);
        widget_8->setObjectName("widget_8");
        verticalLayout_6 = new QVBoxLayout(widget_8);
        verticalLayout_6->setObjectName("verticalLayout_6");
        // Side margins of 70 narrow the help-link button; -1 keeps the default top margin.
        verticalLayout_6->setContentsMargins(70, -1, 70, 9);
        pushButton_4 = new QPushButton(widget_8);
        pushButton_4->setObjectName("pushButton_4");
        pushButton_4->setFont(font);
        pushButton_4->setCursor(QCursor(Qt::PointingHandCursor));
        pushButton_4->setStyleSheet(QString::fromUtf8("color: rgb(153, 153, 153);"));
        verticalLayout_6->addWidget(pushButton_4);
        verticalLayout_3->addWidget(widget_8);
        verticalLayout->addWidget(widget_3);

        widget_4 = new QWidget(widget_right);
        widget_4->setObjectName("widget_4");
        widget_4->setMinimumSize(QSize(0, 0));
        verticalLayout_2 = new QVBoxLayout(widget_4);
        verticalLayout_2->setObjectName("verticalLayout_2");
        // Margins of 40 on top and 30 at the bottom; the sides keep the style default.
        verticalLayout_2->setContentsMargins(-1, 40, -1, 30);
        frame = new QFrame(widget_4);
        frame->setObjectName("frame");
        // StyledPanel with Raised lets the style draw the frame's border.
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setContentsMargins(-1, -1, -1, 20);
        label_8 = new QLabel(frame);
        label_8->setObjectName("label_8");
        label_8->setMaximumSize(QSize(182, 40));
        label_8->setScaledContents(true);
        label_8->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(label_8);
        verticalLayout_2->addWidget(frame);
        label_9 = new QLabel(widget_4);
        label_9->setObjectName("label_9");
        label_9->setFont(font);
        label_9->setStyleSheet(QString::fromUtf8("color: rgb(102, 102, 102);"));
        label_9->setAlignment(Qt::AlignCenter);
        verticalLayout_2->addWidget(label_9);
        verticalLayout->addWidget(widget_4);

        horizontalLayout_5->addWidget(widget_right);

        // Texts are set last, once every widget they touch exists.
        retranslateUi(Form);

        // Connects Form's slots named on_<objectName>_<signal>, so renaming a widget above
        // silently breaks such a connection.
        QMetaObject::connectSlotsByName(Form);
    }

    // Can be called again, for example after a new translator is installed, to refresh only the
    // texts; the empty strings clear the icon-only buttons and logo labels.
    void retranslateUi(QWidget *Form)
    {
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        pushButton_min->setText(QString());
        pushButton_close->setText(QString());
        label_5->setText(QString());
        // Each text goes through the translator under the context "Form", so a translation keyed
        // on these exact strings replaces them.
        label_6->setText(QCoreApplication::translate("Form", "欢迎使用柯拉AI", nullptr));
        label_7->setText(QCoreApplication::translate("Form", "微信扫码关注公众号自动登录", nullptr));
        pushButton_qr->setText(QString());
        pushButton_zhezhao->setText(QString());
        pushButton_start->setText(QString());
        label_toast->setText(QCoreApplication::translate("Form", "提示", nullptr));
        pushButton_4->setText(QCoreApplication::translate("Form", "遇到问题？访问官网寻求帮助。", nullptr));
        label_8->setText(QString());
        label_9->setText(QCoreApplication::translate("Form", "正在更新中", nullptr));
    }
};

}  // namespace KoraLogin
