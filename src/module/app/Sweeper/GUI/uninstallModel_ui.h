/*
 * Builds the remover's form widget by widget in setupUi, then sets every visible text in
 * retranslateUi so the texts can be set again without rebuilding. Each widget is created with a
 * parent inside the form's tree, so the form owns them and the raw pointers are only handles. The
 * pointers are valid only after setupUi has run. At the end, connectSlotsByName wires
 * on_<object>_<signal> slots of the form by these object names, so renaming an object changes what
 * gets connected.
 */
#pragma once
// Form of the remover window: the explanation, the settings check box and the
// keep/remove choice; the progress area (hidden until the deletion starts); a
// grey line and the button bar. Written in the style of uic's output.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace sweeper {

class Ui_Form
{
public:
    QVBoxLayout *verticalLayout_3;
    QWidget *widget;
    QVBoxLayout *verticalLayout_4;
    QLabel *label_2;
    QLabel *label_3;
    QCheckBox *checkBox;
    QSpacerItem *verticalSpacer_2;
    QGroupBox *groupBox;
    QVBoxLayout *verticalLayout_2;
    QRadioButton *radioButton;
    QRadioButton *radioButton_2;
    QFrame *frame_2;
    QVBoxLayout *verticalLayout_5;
    QGroupBox *groupBox_2;
    QVBoxLayout *verticalLayout_6;
    QProgressBar *progressBar_2;
    QGroupBox *groupBox_3;
    QVBoxLayout *verticalLayout_7;
    QLabel *label_4;
    QSpacerItem *verticalSpacer;
    QLabel *label;
    QFrame *frame;
    QHBoxLayout *horizontalLayout;
    QSpacerItem *horizontalSpacer;
    QPushButton *pushButton;
    QPushButton *pushButton_2;

    void setupUi(QWidget *Form)
    {
        // The form's own name is set only when it is empty, so a name given by the caller is kept.
        if (Form->objectName().isEmpty())
            Form->setObjectName("Form");
        Form->resize(563, 502);
        Form->setStyleSheet(QString::fromUtf8("background-color: rgb(255, 255, 255);"));
        verticalLayout_3 = new QVBoxLayout(Form);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setObjectName("verticalLayout_3");
        // -1 keeps the style's default top margin. Left, right and bottom are zero, so the grey
        // line and the button bar reach the edges.
        verticalLayout_3->setContentsMargins(0, -1, 0, 0);

        widget = new QWidget(Form);
        widget->setObjectName("widget");
        verticalLayout_4 = new QVBoxLayout(widget);
        verticalLayout_4->setSpacing(9);
        verticalLayout_4->setObjectName("verticalLayout_4");
        label_2 = new QLabel(widget);
        label_2->setObjectName("label_2");
        verticalLayout_4->addWidget(label_2);
        label_3 = new QLabel(widget);
        label_3->setObjectName("label_3");
        verticalLayout_4->addWidget(label_3);
        checkBox = new QCheckBox(widget);
        checkBox->setObjectName("checkBox");
        // A Minimum horizontal policy keeps the check box from shrinking below its text width, and
        // it is at least 40 pixels high.
        QSizePolicy sizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        sizePolicy.setHorizontalStretch(0);
        sizePolicy.setVerticalStretch(0);
        sizePolicy.setHeightForWidth(checkBox->sizePolicy().hasHeightForWidth());
        checkBox->setSizePolicy(sizePolicy);
        checkBox->setMinimumSize(QSize(0, 40));
        verticalLayout_4->addWidget(checkBox);
        // A fixed 10-pixel gap between the check box and the choice group.
        verticalSpacer_2 = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
        verticalLayout_4->addItem(verticalSpacer_2);
        groupBox = new QGroupBox(widget);
        groupBox->setObjectName("groupBox");
        groupBox->setCheckable(false);
        verticalLayout_2 = new QVBoxLayout(groupBox);
        verticalLayout_2->setSpacing(10);
        verticalLayout_2->setObjectName("verticalLayout_2");
        verticalLayout_2->setContentsMargins(-1, 9, -1, -1);
        radioButton = new QRadioButton(groupBox);
        radioButton->setObjectName("radioButton");
        radioButton->setEnabled(true);
        // The keep choice starts checked. Both radio buttons share groupBox as their parent, which
        // makes them exclusive, so exactly one is chosen.
        radioButton->setChecked(true);
        verticalLayout_2->addWidget(radioButton);
        radioButton_2 = new QRadioButton(groupBox);
        radioButton_2->setObjectName("radioButton_2");
        verticalLayout_2->addWidget(radioButton_2);
        verticalLayout_4->addWidget(groupBox);
        verticalLayout_3->addWidget(widget);

        // The progress area: a progress bar and a log label, each in its own group box.
        frame_2 = new QFrame(Form);
        frame_2->setObjectName("frame_2");
        frame_2->setStyleSheet(QString::fromUtf8("QFrame{\n	background-color: rgb(255, 255, 255);\n}"));
        frame_2->setFrameShape(QFrame::StyledPanel);
        frame_2->setFrameShadow(QFrame::Raised);
        verticalLayout_5 = new QVBoxLayout(frame_2);
        verticalLayout_5->setObjectName("verticalLayout_5");
        // A 19-pixel top margin above the progress group; the -1 sides keep the style's defaults.
        verticalLayout_5->setContentsMargins(-1, 19, -1, -1);
        groupBox_2 = new QGroupBox(frame_2);
        groupBox_2->setObjectName("groupBox_2");
        groupBox_2->setCheckable(false);
        verticalLayout_6 = new QVBoxLayout(groupBox_2);
        verticalLayout_6->setSpacing(20);
        verticalLayout_6->setObjectName("verticalLayout_6");
        progressBar_2 = new QProgressBar(groupBox_2);
        progressBar_2->setObjectName("progressBar_2");
        // Height is capped at 20; 16777215 is Qt's largest widget size, so the width has no limit.
        progressBar_2->setMaximumSize(QSize(16777215, 20));
        progressBar_2->setValue(0);
        // The bar starts at 0 and shows no percentage text.
        progressBar_2->setTextVisible(false);
        verticalLayout_6->addWidget(progressBar_2);
        verticalLayout_5->addWidget(groupBox_2);
        groupBox_3 = new QGroupBox(frame_2);
        groupBox_3->setObjectName("groupBox_3");
        groupBox_3->setCheckable(false);
        verticalLayout_7 = new QVBoxLayout(groupBox_3);
        verticalLayout_7->setSpacing(20);
        verticalLayout_7->setObjectName("verticalLayout_7");
        label_4 = new QLabel(groupBox_3);
        label_4->setObjectName("label_4");
        label_4->setStyleSheet(QString::fromUtf8("color: rgb(102, 102, 102);"));
        verticalLayout_7->addWidget(label_4);
        verticalLayout_5->addWidget(groupBox_3);
        verticalLayout_3->addWidget(frame_2);

        // This expanding spacer takes all spare height, which keeps the grey line and the button
        // bar at the bottom.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_3->addItem(verticalSpacer);

        label = new QLabel(Form);
        label->setObjectName("label");
        // A label one pixel high with a grey background draws the separating line; retranslateUi
        // clears its text.
        label->setMaximumSize(QSize(16777215, 1));
        label->setStyleSheet(QString::fromUtf8("background-color: rgb(160, 160, 160);"));
        verticalLayout_3->addWidget(label);

        frame = new QFrame(Form);
        frame->setObjectName("frame");
        // The button bar's height is fixed at 46 pixels.
        frame->setMinimumSize(QSize(0, 46));
        frame->setMaximumSize(QSize(16777215, 46));
        frame->setStyleSheet(QString::fromUtf8("background-color: rgb(240, 240, 240);"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setSpacing(9);
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setContentsMargins(-1, 0, -1, 0);
        // An expanding spacer ahead of the buttons pushes both to the right edge.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        pushButton = new QPushButton(frame);
        pushButton->setObjectName("pushButton");
        pushButton->setStyleSheet(QString());
        horizontalLayout->addWidget(pushButton);
        pushButton_2 = new QPushButton(frame);
        pushButton_2->setObjectName("pushButton_2");
        pushButton_2->setEnabled(true);
        pushButton_2->setStyleSheet(QString());
        horizontalLayout->addWidget(pushButton_2);
        verticalLayout_3->addWidget(frame);

        // Texts are set only after every widget exists, since retranslateUi uses each pointer.
        retranslateUi(Form);

        QMetaObject::connectSlotsByName(Form);
    }

    void retranslateUi(QWidget *Form)
    {
        // Every text goes through the "Form" context, so a loaded translation replaces it; with
        // none loaded, the texts stay as written.
        Form->setWindowTitle(QCoreApplication::translate("Form", "Form", nullptr));
        label_2->setText(QCoreApplication::translate(
            "Form", "请选择是否删除所有已安装的模块，若保留模块。再次安装则继续使用已安装的模块。", nullptr));
        label_3->setText(QCoreApplication::translate("Form", "若卸载所有模块，则彻底删除已安装的模块。", nullptr));
        checkBox->setText(QCoreApplication::translate("Form", "同时删除本机上的配置及设置信息", nullptr));
        groupBox->setTitle(QCoreApplication::translate("Form", "模块选项", nullptr));
        radioButton->setText(QCoreApplication::translate("Form", "保留模块 继续卸载", nullptr));
        radioButton_2->setText(QCoreApplication::translate("Form", "删除所有模块 并继续卸载", nullptr));
        groupBox_2->setTitle(QCoreApplication::translate("Form", "模块卸载进度", nullptr));
        groupBox_3->setTitle(QCoreApplication::translate("Form", "卸载日志", nullptr));
        label_4->setText(QCoreApplication::translate("Form", "logs", nullptr));
        label->setText(QString());
        pushButton->setText(QCoreApplication::translate("Form", "下一步", nullptr));
        pushButton_2->setText(QCoreApplication::translate("Form", "取消卸载", nullptr));
    }
};

}  // namespace sweeper
