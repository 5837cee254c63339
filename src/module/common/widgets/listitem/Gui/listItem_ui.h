/*
 * Builds the card's widget tree in a fixed order: each section is created inside
 * ElevatedCardWidget and stacked in verticalLayout. setupUi must run before anything else, because
 * makeTag relies on widget_5 and horizontalLayout_4, and makeCount on ElevatedCardWidget and
 * horizontalLayout_3, already existing. retranslateUi runs at the end to write the fixed texts.
 * The caller fills in the pictures, title, caption, tags, counts and buy text afterwards.
 */
#pragma once
// Form of the catalogue card: picture row with the corner badge, title and
// description, six tag pills, a separator and a bottom row with three counts,
// the heart and the two action buttons.
#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/IconWidget.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// Holds only raw pointers; every widget and layout ends up parented inside listItem, so Qt's
// parent ownership deletes them and this class frees nothing.
class Ui_listItem
{
public:
    fluent::ElevatedCardWidget *ElevatedCardWidget;
    QVBoxLayout *verticalLayout;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_5;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    QLabel *iconLabel;
    QSpacerItem *horizontalSpacer_3;
    QWidget *widget_4;
    QVBoxLayout *verticalLayout_3;
    QLabel *jiaobiaoimg;
    QWidget *widget_2;
    QVBoxLayout *verticalLayout_2;
    fluent::SubtitleLabel *SubtitleLabel;
    fluent::CaptionLabel *CaptionLabel;
    QWidget *widget_5;
    QHBoxLayout *horizontalLayout_4;
    fluent::PillPushButton *tag_1;
    fluent::PillPushButton *tag_2;
    fluent::PillPushButton *tag_3;
    fluent::PillPushButton *tag_4;
    fluent::PillPushButton *tag_5;
    fluent::PillPushButton *tag_6;
    fluent::HorizontalSeparator *HorizontalSeparator_2;
    QHBoxLayout *horizontalLayout_3;
    QHBoxLayout *horizontalLayout;
    fluent::IconWidget *IconWidget_1;
    fluent::CaptionLabel *CaptionLabel_1;
    QHBoxLayout *horizontalLayout_10;
    fluent::IconWidget *IconWidget_2;
    fluent::CaptionLabel *CaptionLabel_2;
    QHBoxLayout *horizontalLayout_11;
    fluent::IconWidget *IconWidget_3;
    fluent::CaptionLabel *CaptionLabel_3;
    QSpacerItem *horizontalSpacer;
    fluent::TransparentToolButton *TransparentToolButton;
    fluent::PushButton *DownButton;
    fluent::PrimaryPushButton *BuyButton;

    void setupUi(QWidget *listItem)
    {
        namespace form = fluent::form;
        form::nameHost(listItem, "listItem");
        // The card is placed by setGeometry rather than by a layout of listItem, so it stays at
        // 441×301 at (160,147) when the host resizes.
        listItem->resize(931, 759);
        form::setPolicy(listItem, QSizePolicy::Expanding, QSizePolicy::Expanding);

        ElevatedCardWidget = new fluent::ElevatedCardWidget(listItem);
        ElevatedCardWidget->setObjectName("ElevatedCardWidget");
        ElevatedCardWidget->setGeometry(QRect(160, 147, 441, 301));
        form::setPolicy(ElevatedCardWidget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        ElevatedCardWidget->setMinimumSize(QSize(320, 0));
        ElevatedCardWidget->setCursor(QCursor(Qt::ArrowCursor));
        verticalLayout = new QVBoxLayout(ElevatedCardWidget);
        verticalLayout->setSpacing(0);
        verticalLayout->setObjectName("verticalLayout");
        // With zero spacing and no top margin, the sections stack flush; only 6 px is left below
        // the bottom row.
        verticalLayout->setContentsMargins(0, 0, 0, 6);

        // Picture row.
        widget = new QWidget(ElevatedCardWidget);
        widget->setObjectName("widget");
        form::setPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Preferred);
        // 16777215 is Qt's maximum widget size, so only the height of the picture row is capped,
        // at 120.
        widget->setMaximumSize(QSize(16777215, 120));
        horizontalLayout_5 = new QHBoxLayout(widget);
        horizontalLayout_5->setObjectName("horizontalLayout_5");
        // A value of -1 keeps the style's default margin on that side.
        horizontalLayout_5->setContentsMargins(-1, 0, 0, 0);
        widget_3 = new QWidget(widget);
        widget_3->setObjectName("widget_3");
        horizontalLayout_2 = new QHBoxLayout(widget_3);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        horizontalLayout_2->setContentsMargins(-1, 18, -1, -1);
        iconLabel = new QLabel(widget_3);
        iconLabel->setObjectName("iconLabel");
        // The box is fixed at 150×100, and scaled contents stretch any pixmap to it without
        // keeping the aspect ratio.
        iconLabel->setMinimumSize(QSize(150, 100));
        iconLabel->setMaximumSize(QSize(150, 100));
        iconLabel->setScaledContents(true);
        horizontalLayout_2->addWidget(iconLabel);
        horizontalLayout_5->addWidget(widget_3);
        // The expanding spacer pushes the corner badge to the right edge of the picture row.
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_5->addItem(horizontalSpacer_3);
        widget_4 = new QWidget(widget);
        widget_4->setObjectName("widget_4");
        form::setPolicy(widget_4, QSizePolicy::Preferred, QSizePolicy::Preferred);
        verticalLayout_3 = new QVBoxLayout(widget_4);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setObjectName("verticalLayout_3");
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        jiaobiaoimg = new QLabel(widget_4);
        jiaobiaoimg->setObjectName("jiaobiaoimg");
        form::setPolicy(jiaobiaoimg, QSizePolicy::Preferred, QSizePolicy::Preferred);
        jiaobiaoimg->setMinimumSize(QSize(118, 118));
        jiaobiaoimg->setMaximumSize(QSize(118, 118));
        jiaobiaoimg->setScaledContents(true);
        verticalLayout_3->addWidget(jiaobiaoimg);
        horizontalLayout_5->addWidget(widget_4);
        verticalLayout->addWidget(widget);

        // Title and description.
        widget_2 = new QWidget(ElevatedCardWidget);
        widget_2->setObjectName("widget_2");
        widget_2->setCursor(QCursor(Qt::ArrowCursor));
        verticalLayout_2 = new QVBoxLayout(widget_2);
        verticalLayout_2->setSpacing(6);
        verticalLayout_2->setObjectName("verticalLayout_2");
        verticalLayout_2->setContentsMargins(15, 5, 15, 6);
        SubtitleLabel = new fluent::SubtitleLabel(widget_2);
        SubtitleLabel->setObjectName("SubtitleLabel");
        form::setPolicy(SubtitleLabel, QSizePolicy::Preferred, QSizePolicy::Fixed);
        SubtitleLabel->setMinimumSize(QSize(0, 40));
        SubtitleLabel->setFont(form::font({QStringLiteral("微软雅黑")}, 15, false));
        form::setDarkColor(SubtitleLabel, 229, 229, 229);
        verticalLayout_2->addWidget(SubtitleLabel);
        CaptionLabel = new fluent::CaptionLabel(widget_2);
        CaptionLabel->setObjectName("CaptionLabel");
        form::setPolicy(CaptionLabel, QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height is fixed at 34 px even though the text wraps, so wrapped lines beyond that
        // height are not shown.
        CaptionLabel->setMinimumSize(QSize(0, 34));
        CaptionLabel->setMaximumSize(QSize(16777215, 34));
        CaptionLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        CaptionLabel->setWordWrap(true);
        form::setLightColor(CaptionLabel, 65, 65, 65);
        form::setDarkColor(CaptionLabel, 218, 218, 218);
        verticalLayout_2->addWidget(CaptionLabel);
        verticalLayout->addWidget(widget_2);

        // Tags.
        widget_5 = new QWidget(ElevatedCardWidget);
        widget_5->setObjectName("widget_5");
        // A fixed horizontal policy keeps the tag row at its size hint instead of stretching it
        // with the card.
        form::setPolicy(widget_5, QSizePolicy::Fixed, QSizePolicy::Preferred);
        horizontalLayout_4 = new QHBoxLayout(widget_5);
        horizontalLayout_4->setSpacing(10);
        horizontalLayout_4->setObjectName("horizontalLayout_4");
        horizontalLayout_4->setContentsMargins(-1, 3, -1, 9);
        // The tags are added to horizontalLayout_4 in call order, so tag_1 is leftmost.
        tag_1 = makeTag("tag_1");
        tag_2 = makeTag("tag_2");
        tag_3 = makeTag("tag_3");
        tag_4 = makeTag("tag_4");
        tag_5 = makeTag("tag_5");
        tag_6 = makeTag("tag_6");
        verticalLayout->addWidget(widget_5);

        HorizontalSeparator_2 = new fluent::HorizontalSeparator(ElevatedCardWidget);
        HorizontalSeparator_2->setObjectName("HorizontalSeparator_2");
        HorizontalSeparator_2->setMinimumSize(QSize(0, 1));
        HorizontalSeparator_2->setMaximumSize(QSize(16777215, 1));
        verticalLayout->addWidget(HorizontalSeparator_2);

        // Bottom row: counts, heart and action buttons.
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setSpacing(15);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        horizontalLayout_3->setContentsMargins(15, 8, 15, 5);
        // The first count icon is 12 px square; the other two are 13 px.
        horizontalLayout = makeCount("horizontalLayout", IconWidget_1, "IconWidget_1", 12, CaptionLabel_1, "CaptionLabel_1");
        horizontalLayout_10 =
            makeCount("horizontalLayout_10", IconWidget_2, "IconWidget_2", 13, CaptionLabel_2, "CaptionLabel_2");
        horizontalLayout_11 =
            makeCount("horizontalLayout_11", IconWidget_3, "IconWidget_3", 13, CaptionLabel_3, "CaptionLabel_3");
        // Everything after this spacer (the heart and both buttons) is pushed to the right end of
        // the row.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer);
        TransparentToolButton = new fluent::TransparentToolButton(ElevatedCardWidget);
        TransparentToolButton->setObjectName("TransparentToolButton");
        // The heart keeps the arrow cursor, while the two action buttons show the pointing hand.
        TransparentToolButton->setCursor(QCursor(Qt::ArrowCursor));
        horizontalLayout_3->addWidget(TransparentToolButton);
        DownButton = new fluent::PushButton(ElevatedCardWidget);
        DownButton->setObjectName("DownButton");
        DownButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_3->addWidget(DownButton);
        BuyButton = new fluent::PrimaryPushButton(ElevatedCardWidget);
        BuyButton->setObjectName("BuyButton");
        form::setPolicy(BuyButton, QSizePolicy::Minimum, QSizePolicy::Preferred);
        BuyButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_3->addWidget(BuyButton);
        verticalLayout->addLayout(horizontalLayout_3);

        // Runs last because it writes into iconLabel, jiaobiaoimg and DownButton, which must
        // already exist.
        retranslateUi(listItem);
    }

    void retranslateUi(QWidget * /*listItem*/)
    {
        // QLabel::setText clears any previous content, including a pixmap, so pictures have to be
        // set after setupUi returns.
        iconLabel->setText(QString());
        jiaobiaoimg->setText(QString());
        // Only the download button gets a fixed text; BuyButton, the labels and the tags stay
        // empty for the caller.
        DownButton->setText(QCoreApplication::translate("listItem", "下载"));
    }

private:
    fluent::PillPushButton *makeTag(const char *name)
    {
        auto *tag = new fluent::PillPushButton(widget_5);
        tag->setObjectName(name);
        // Disabled tags take no clicks and serve only as labels.
        tag->setEnabled(false);
        tag->setFont(fluent::form::font({QStringLiteral("Microsoft YaHei")}, 9, false));
        horizontalLayout_4->addWidget(tag);
        return tag;
    }

    // The icon and label are returned through the references so that the named members are
    // assigned. Both are parented to the card, not to a sub-widget, and the returned pair layout
    // is stored as well.
    QHBoxLayout *makeCount(const char *layoutName, fluent::IconWidget *&icon, const char *iconName, int iconSize,
                           fluent::CaptionLabel *&label, const char *labelName)
    {
        namespace form = fluent::form;
        auto *pair = new QHBoxLayout();
        pair->setSpacing(4);
        pair->setObjectName(layoutName);
        pair->setContentsMargins(0, 0, 0, 0);
        icon = new fluent::IconWidget(ElevatedCardWidget);
        icon->setObjectName(iconName);
        form::setPolicy(icon, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Equal minimum and maximum sizes fix the icon as a square of iconSize.
        icon->setMinimumSize(QSize(iconSize, iconSize));
        icon->setMaximumSize(QSize(iconSize, iconSize));
        pair->addWidget(icon);
        label = new fluent::CaptionLabel(ElevatedCardWidget);
        label->setObjectName(labelName);
        form::setPolicy(label, QSizePolicy::Fixed, QSizePolicy::Preferred);
        form::setLightColor(label, 102, 102, 102);
        // Both themes use the same grey, so the counts do not change colour with the theme.
        form::setDarkColor(label, 102, 102, 102);
        pair->addWidget(label);
        // The pairs are appended in call order, so the three counts appear left to right as they
        // are built.
        horizontalLayout_3->addLayout(pair);
        return pair;
    }
};
