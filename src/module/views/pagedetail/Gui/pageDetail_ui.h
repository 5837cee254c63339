/*
 * Builds the whole page tree in setupUi: a transparent host holds a card with a smooth scroll area
 * and, below the card, an empty loading widget. The scroll content is filled top to bottom by
 * setupHeader, setupRequirements and setupDescriptions, and each of them appends to
 * verticalLayout_4. Small static helpers create the repeated pieces, while setupRow, setupSection
 * and makeCounter write the widgets they create straight into the members through reference
 * parameters. The members stay uninitialized until setupUi runs, and retranslateUi dereferences
 * them, so setupUi must come first.
 */
#pragma once
// Form of the module detail page, written by hand in the form compiler's
// style: one member per widget, layout and spacer, named by its object name.
#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/FormSupport.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/IconWidget.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Pivot.h"
#include "kit/fluent/ScrollArea.h"
#include "kit/fluent/Separator.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace pagedetail {

// Holds only non-owning pointers. Each widget, layout and spacer is either created with a parent
// in Widget's tree or handed to a layout or scroll area that takes it, so Qt deletes them with
// Widget and this object needs no destructor.
class Ui_Widget
{
public:
    QVBoxLayout *verticalLayout;
    // Card around the scroll area; together with widget_loading it is one of the two items of the
    // host's layout.
    fluent::SimpleCardWidget *widget_content;
    QVBoxLayout *verticalLayout_6;
    fluent::SmoothScrollArea *SmoothScrollArea;
    // Scroll content widget. It is made without a parent and joins the tree only when setupUi
    // hands it to the scroll area.
    QWidget *scrollAreaWidgetContents;
    QVBoxLayout *verticalLayout_4;
    // Header.
    QWidget *widget_head;
    QHBoxLayout *horizontalLayout_3;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_4;
    // Fixed 210 x 140 picture at the left of the header; retranslateUi clears its text.
    QLabel *iconLabel;
    QWidget *widget_2;
    QVBoxLayout *verticalLayout_13;
    QWidget *widget;
    QHBoxLayout *horizontalLayout;
    fluent::SubtitleLabel *SubtitleLabel;
    QSpacerItem *horizontalSpacer_4;
    // Pushed to the right end of the title row by horizontalSpacer_4. Here it gets a What's This
    // text but no visible text.
    fluent::TransparentToolButton *Back_Return;
    QWidget *widget_11;
    QHBoxLayout *horizontalLayout_10;
    QWidget *widget_9;
    QVBoxLayout *verticalLayout_12;
    QWidget *widget_14;
    QHBoxLayout *horizontalLayout_17;
    // Six disabled pills in one row; retranslateUi gives all of them the same text.
    fluent::PillPushButton *tag_1;
    fluent::PillPushButton *tag_2;
    fluent::PillPushButton *tag_3;
    fluent::PillPushButton *tag_4;
    fluent::PillPushButton *tag_5;
    fluent::PillPushButton *tag_6;
    // Action row and main button.
    QWidget *widget_12;
    QHBoxLayout *horizontalLayout_8;
    // Holds PillPushButton_4 together with its own separator, so hiding this one widget takes both
    // out of the action row at once.
    QWidget *widget_uninstall;
    QHBoxLayout *horizontalLayout_11;
    fluent::PillPushButton *PillPushButton_4;
    fluent::VerticalSeparator *VerticalSeparator_5;
    fluent::PillPushButton *PillPushButton;
    fluent::VerticalSeparator *VerticalSeparator_2;
    QHBoxLayout *horizontalLayout_12;
    fluent::IconWidget *IconWidget_1;
    fluent::CaptionLabel *CaptionLabel_1;
    QHBoxLayout *horizontalLayout_16;
    fluent::IconWidget *IconWidget_5;
    fluent::CaptionLabel *CaptionLabel_5;
    QSpacerItem *horizontalSpacer_2;
    QWidget *widget_13;
    QHBoxLayout *horizontalLayout_13;
    // Main button at the right of the header, kept there by the expanding horizontalSpacer_2.
    fluent::PrimaryPushButton *zhuPushButton;
    // Separator line, tab row and requirements card.
    QWidget *widget_line;
    QVBoxLayout *verticalLayout_3;
    fluent::HorizontalSeparator *HorizontalSeparator;
    QWidget *widget_tab;
    QHBoxLayout *horizontalLayout_2;
    QSpacerItem *horizontalSpacer_3;
    fluent::Pivot *Pivot;
    QSpacerItem *horizontalSpacer;
    // Requirements card: a heading and five rows. Each row is built by setupRow; the first four
    // end in a tips label and the fifth in HyperlinkLabel.
    QWidget *widget_content_check;
    QVBoxLayout *verticalLayout_10;
    fluent::SubtitleLabel *content_item_title_4;
    QWidget *widget_5;
    QHBoxLayout *horizontalLayout_7;
    fluent::CaptionLabel *CaptionLabel_4;
    QSpacerItem *horizontalSpacer_6;
    fluent::VerticalSeparator *VerticalSeparator;
    QSpacerItem *horizontalSpacer_7;
    fluent::IconWidget *IconWidget;
    fluent::CaptionLabel *CaptionLabel_13;
    QSpacerItem *horizontalSpacer_20;
    // Tips label of the first row; CaptionLabel_10 to CaptionLabel_12 fill the same place in the
    // next three rows.
    fluent::CaptionLabel *CaptionLabel_9;
    QWidget *widget_6;
    QHBoxLayout *horizontalLayout_9;
    fluent::CaptionLabel *CaptionLabel_6;
    QSpacerItem *horizontalSpacer_10;
    fluent::VerticalSeparator *VerticalSeparator_3;
    QSpacerItem *horizontalSpacer_11;
    fluent::IconWidget *IconWidget_2;
    fluent::CaptionLabel *CaptionLabel_14;
    QSpacerItem *horizontalSpacer_21;
    fluent::CaptionLabel *CaptionLabel_10;
    QWidget *widget_7;
    QHBoxLayout *horizontalLayout_14;
    fluent::CaptionLabel *CaptionLabel_7;
    QSpacerItem *horizontalSpacer_12;
    fluent::VerticalSeparator *VerticalSeparator_4;
    QSpacerItem *horizontalSpacer_13;
    fluent::IconWidget *IconWidget_3;
    fluent::CaptionLabel *CaptionLabel_15;
    QSpacerItem *horizontalSpacer_22;
    fluent::CaptionLabel *CaptionLabel_11;
    QWidget *widget_8;
    QHBoxLayout *horizontalLayout_15;
    fluent::CaptionLabel *CaptionLabel_8;
    QSpacerItem *horizontalSpacer_14;
    fluent::VerticalSeparator *VerticalSeparator_8;
    QSpacerItem *horizontalSpacer_15;
    fluent::IconWidget *IconWidget_4;
    fluent::CaptionLabel *CaptionLabel_16;
    QSpacerItem *horizontalSpacer_23;
    fluent::CaptionLabel *CaptionLabel_12;
    QWidget *widget_10;
    QHBoxLayout *horizontalLayout_19;
    fluent::CaptionLabel *CaptionLabel_17;
    QSpacerItem *horizontalSpacer_16;
    fluent::VerticalSeparator *VerticalSeparator_9;
    QSpacerItem *horizontalSpacer_17;
    fluent::IconWidget *IconWidget_6;
    fluent::CaptionLabel *CaptionLabel_18;
    QSpacerItem *horizontalSpacer_24;
    // Takes the place of a tips label in the fifth row.
    fluent::HyperlinkLabel *HyperlinkLabel;
    // Preview and descriptions.
    QWidget *content_images;
    QVBoxLayout *verticalLayout_5;
    fluent::SubtitleLabel *content_item_body_4;
    QWidget *widget_4;
    QHBoxLayout *horizontalLayout_5;
    // Plain QLabel with the same 285 x 200 cap, pointing cursor, scaling and centring that
    // CustomPixmapLabel's setUp applies.
    QLabel *imageLabel;
    QWidget *widget_content_list;
    QVBoxLayout *verticalLayout_2;
    QWidget *widget_content_item;
    QVBoxLayout *verticalLayout_7;
    fluent::SubtitleLabel *content_item_title;
    fluent::CaptionLabel *content_item_body;
    QWidget *widget_content_item_2;
    QVBoxLayout *verticalLayout_8;
    fluent::SubtitleLabel *content_item_title_2;
    fluent::CaptionLabel *content_item_body_2;
    QWidget *widget_content_item_3;
    QVBoxLayout *verticalLayout_9;
    fluent::SubtitleLabel *content_item_title_3;
    fluent::CaptionLabel *content_item_body_3;
    // Empty box with no minimum height, placed after the description list and before the final
    // spacer.
    QWidget *widget_more;
    // Last item of the scroll content. It expands to take the spare height, so the sections stay
    // packed at the top.
    QSpacerItem *verticalSpacer;
    // Sits below the card in the host's layout, at least 100 px high, with an empty horizontal
    // layout.
    QWidget *widget_loading;
    QHBoxLayout *horizontalLayout_6;

    void setupUi(QWidget *Widget)
    {
        fluent::form::nameHost(Widget, "Widget");
        // The size is only a starting value. With a Fixed policy in both directions, a parent
        // layout holds the page at its size hint and never stretches it.
        Widget->resize(1093, 1181);
        setPolicy(Widget, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A stylesheet with no selector applies to Widget and to every descendant, so all children
        // start with a fully transparent background unless they set their own.
        Widget->setStyleSheet(QString::fromUtf8("background-color: rgba(255, 255, 255, 0);"));
        verticalLayout = new QVBoxLayout(Widget);
        // Zero spacing and zero margins let the card and the loading widget fill the host edge to
        // edge.
        verticalLayout->setSpacing(0);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        widget_content = new fluent::SimpleCardWidget(Widget);
        widget_content->setObjectName("widget_content");
        widget_content->setMinimumSize(QSize(0, 100));
        verticalLayout_6 = new QVBoxLayout(widget_content);
        verticalLayout_6->setObjectName("verticalLayout_6");
        verticalLayout_6->setContentsMargins(0, 0, 0, 9);
        SmoothScrollArea = new fluent::SmoothScrollArea(widget_content);
        SmoothScrollArea->setObjectName("SmoothScrollArea");
        // This rule has no selector either, so the scroll area's viewport and its children lose
        // their borders too.
        SmoothScrollArea->setStyleSheet(QString::fromUtf8("border: none;"));
        // With a resizable widget, the scroll area fits the content to the viewport as far as the
        // content's size limits allow, so the geometry set below is only an initial value.
        SmoothScrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 1093, 1072));
        verticalLayout_4 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_4->setObjectName("verticalLayout_4");

        // Each builder appends to verticalLayout_4, so their call order is the top-to-bottom order
        // on the page. setupDescriptions must stay last because it closes the layout with the
        // stretching spacer.
        setupHeader();
        setupRequirements();
        setupDescriptions();

        // Called after the content is built. setWidget reparents scrollAreaWidgetContents into the
        // scroll area, which then owns it.
        SmoothScrollArea->setWidget(scrollAreaWidgetContents);
        verticalLayout_6->addWidget(SmoothScrollArea);
        verticalLayout->addWidget(widget_content);

        widget_loading = new QWidget(Widget);
        widget_loading->setObjectName("widget_loading");
        widget_loading->setMinimumSize(QSize(0, 100));
        horizontalLayout_6 = new QHBoxLayout(widget_loading);
        horizontalLayout_6->setObjectName("horizontalLayout_6");
        verticalLayout->addWidget(widget_loading);

        // Runs only after every member exists, since it writes text into them without null checks.
        retranslateUi(Widget);

        // Called last so that every named child already exists. Qt connects any slot of Widget
        // named on_<objectName>_<signal> to the matching signal of the child with that name.
        QMetaObject::connectSlotsByName(Widget);
    }

    void retranslateUi(QWidget *Widget)
    {
        // Sets each text through the "Widget" translation context. Calling it again overwrites any
        // text the page has set since.
        Widget->setWindowTitle(QCoreApplication::translate("Widget", "Form", nullptr));
        iconLabel->setText(QString());
        SubtitleLabel->setWhatsThis(QString());
        SubtitleLabel->setText(QCoreApplication::translate("Widget", "视频AI软件", nullptr));
        // Back_Return gets only a What's This text, in rich-text form; no label or icon is set
        // here.
        Back_Return->setWhatsThis(QCoreApplication::translate("Widget", "<html><head/><body><p>返回上一页</p></body></html>", nullptr));
        // All six tags take the same text. The brace list is an initializer_list of the member
        // pointers, which setupUi must already have set.
        for (fluent::PillPushButton *tag : {tag_1, tag_2, tag_3, tag_4, tag_5, tag_6})
            tag->setText(QCoreApplication::translate("Widget", "标签", nullptr));
        PillPushButton_4->setText(QCoreApplication::translate("Widget", "卸载", nullptr));
        PillPushButton->setText(QCoreApplication::translate("Widget", "取消收藏", nullptr));
        CaptionLabel_1->setText(QCoreApplication::translate("Widget", "15222", nullptr));
        CaptionLabel_5->setText(QCoreApplication::translate("Widget", "15222", nullptr));
        zhuPushButton->setText(QCoreApplication::translate("Widget", "安装", nullptr));
        content_item_title_4->setText(QCoreApplication::translate("Widget", "运行环境", nullptr));
        // retranslateRow fills a row's caption and value. The tips labels are set on their own
        // lines, and the fifth row has HyperlinkLabel instead of tips.
        retranslateRow(CaptionLabel_4, CaptionLabel_13, "系统", "win8以上");
        CaptionLabel_9->setText(QCoreApplication::translate("Widget", "系统", nullptr));
        retranslateRow(CaptionLabel_6, CaptionLabel_14, "显卡", "win8以上");
        CaptionLabel_10->setText(QCoreApplication::translate("Widget", "系统", nullptr));
        retranslateRow(CaptionLabel_7, CaptionLabel_15, "CUDA版本", "win8以上");
        CaptionLabel_11->setText(QCoreApplication::translate("Widget", "系统", nullptr));
        retranslateRow(CaptionLabel_8, CaptionLabel_16, "NVCC版本", "win8以上");
        CaptionLabel_12->setText(QCoreApplication::translate("Widget", "系统", nullptr));
        retranslateRow(CaptionLabel_17, CaptionLabel_18, "依赖库", "未安装");
        HyperlinkLabel->setText(QCoreApplication::translate("Widget", "一键安装", nullptr));
        content_item_body_4->setText(QCoreApplication::translate("Widget", "预览", nullptr));
        imageLabel->setText(QString());
        content_item_title->setText(QCoreApplication::translate("Widget", "简介", nullptr));
        // A five-line text. The body wraps because setupSection enabled word wrap, and its Fixed
        // vertical policy keeps it at its size-hint height.
        content_item_body->setText(QCoreApplication::translate(
            "Widget", "Caption label\nCaption label\nCaption label\nCaption label\nCaption label", nullptr));
        content_item_title_2->setText(QCoreApplication::translate("Widget", "预留", nullptr));
        content_item_body_2->setText(QCoreApplication::translate("Widget", "Caption label", nullptr));
        content_item_title_3->setText(QCoreApplication::translate("Widget", "预留", nullptr));
        content_item_body_3->setText(QCoreApplication::translate("Widget", "Caption label", nullptr));
    }

private:
    static QFont fontOf(const char *family, int pointSize, bool bold)
    {
        // Wraps the single family name in the one-element brace list that fluent::form::font
        // takes.
        return fluent::form::font({QString::fromUtf8(family)}, pointSize, bold);
    }

    static void setPolicy(QWidget *w, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    {
        fluent::form::setPolicy(w, horizontal, vertical);
    }

    static void retranslateRow(QLabel *caption, QLabel *value, const char *captionText, const char *valueText)
    {
        // Uses the same "Widget" context as every other text here, so one translation file covers
        // the whole form.
        caption->setText(QCoreApplication::translate("Widget", captionText, nullptr));
        value->setText(QCoreApplication::translate("Widget", valueText, nullptr));
    }

    static fluent::PillPushButton *makeTag(QWidget *parent, const char *name)
    {
        // Tags are disabled, so they show their text but ignore clicks. They use the Latin family
        // name, where the other helpers use the Chinese one.
        auto *tag = new fluent::PillPushButton(parent);
        tag->setObjectName(name);
        tag->setEnabled(false);
        tag->setFont(fontOf("Microsoft YaHei", 9, false));
        return tag;
    }

    static fluent::PillPushButton *makePill(QWidget *parent, const char *name)
    {
        // Clickable counterpart of makeTag: enabled, with a pointing cursor, an empty icon and no
        // checkable state, so each press is a plain click that toggles nothing.
        auto *pill = new fluent::PillPushButton(parent);
        pill->setObjectName(name);
        pill->setFont(fontOf("微软雅黑", 9, false));
        pill->setCursor(QCursor(Qt::PointingHandCursor));
        QIcon icon;
        pill->setIcon(icon);
        pill->setCheckable(false);
        return pill;
    }

    static fluent::VerticalSeparator *makeActionSeparator(QWidget *parent, const char *name)
    {
        // 2 px wide and at most 16 px high, so it stays a short bar between the action pills
        // rather than spanning the row.
        auto *separator = new fluent::VerticalSeparator(parent);
        separator->setObjectName(name);
        separator->setMinimumSize(QSize(2, 0));
        separator->setMaximumSize(QSize(2, 16));
        return separator;
    }

    // One counter: a 12 x 12 icon and a grey caption in a box of their own.
    static QHBoxLayout *makeCounter(QWidget *parent, const char *boxName, fluent::IconWidget *&icon,
                                    const char *iconName, fluent::CaptionLabel *&label, const char *labelName)
    {
        // The box gets no parent. The caller must add it with addLayout, which gives it an owner,
        // as setupActionRow does right after each call.
        auto *box = new QHBoxLayout();
        box->setSpacing(4);
        box->setObjectName(boxName);
        // Icon and caption are parented to the row widget, not to the box, since a layout cannot
        // own widgets. The assignments go straight to the caller's members through the reference
        // parameters.
        icon = new fluent::IconWidget(parent);
        icon->setObjectName(iconName);
        setPolicy(icon, QSizePolicy::Fixed, QSizePolicy::Fixed);
        icon->setMinimumSize(QSize(12, 12));
        icon->setMaximumSize(QSize(12, 12));
        box->addWidget(icon);
        label = new fluent::CaptionLabel(parent);
        label->setObjectName(labelName);
        setPolicy(label, QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The same mid-grey in the light and dark themes, unlike the tips labels, which change
        // shade with the theme.
        fluent::form::setLightColor(label, 102, 102, 102);
        fluent::form::setDarkColor(label, 102, 102, 102);
        box->addWidget(label);
        return box;
    }

    static fluent::SubtitleLabel *makeHeading(QWidget *parent, const char *name)
    {
        // Bold 14 pt with a Fixed height; used for the requirements, preview and section headings.
        auto *heading = new fluent::SubtitleLabel(parent);
        heading->setObjectName(name);
        setPolicy(heading, QSizePolicy::Preferred, QSizePolicy::Fixed);
        heading->setMinimumSize(QSize(0, 0));
        heading->setFont(fontOf("微软雅黑", 14, true));
        return heading;
    }

    static void makeSelectable(QLabel *label)
    {
        // Mouse only: text can be selected and links followed, but no keyboard focus or keyboard
        // selection is enabled.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
    }

    // Widgets of one requirement row, in row order.
    struct RowParts {
        // Each reference member binds to the Ui_Widget field named in the brace list at the call,
        // so setupRow assigns those fields directly. The struct is built in place for each call.
        QWidget *&row;
        QHBoxLayout *&box;
        fluent::CaptionLabel *&caption;
        QSpacerItem *&spacerBefore;
        fluent::VerticalSeparator *&separator;
        QSpacerItem *&spacerAfter;
        fluent::IconWidget *&icon;
        fluent::CaptionLabel *&value;
        QSpacerItem *&spacerTips;
    };
    struct RowNames {
        // Object names for the same nine items, in the same order as RowParts, so the two brace
        // lists at each call line up item by item.
        const char *row, *box, *caption, *spacerBefore, *separator, *spacerAfter, *icon, *value, *spacerTips;
    };

    // Everything of a requirement row but its last item, which the caller adds.
    void setupRow(const RowParts &p, const RowNames &n, bool first)
    {
        // Needs widget_content_check to exist already. The row is not added to verticalLayout_10
        // here, so the caller can append the row's last item first and then add the row.
        p.row = new QWidget(widget_content_check);
        p.row->setObjectName(n.row);
        // Only the first row differs: it gets a Maximum horizontal policy and, below, a 9 px top
        // margin that sets it apart from the heading.
        setPolicy(p.row, first ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Preferred);
        p.row->setMinimumSize(QSize(0, 0));
        // 16777215 is Qt's largest widget size, so this removes any upper bound.
        p.row->setMaximumSize(QSize(16777215, 16777215));
        p.box = new QHBoxLayout(p.row);
        p.box->setSpacing(6);
        p.box->setObjectName(n.box);
        // -1 on the right keeps the style's default margin on that side.
        p.box->setContentsMargins(0, first ? 9 : 0, -1, 0);
        p.caption = new fluent::CaptionLabel(p.row);
        p.caption->setObjectName(n.caption);
        setPolicy(p.caption, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A fixed 60 px caption column, right aligned, keeps the separators of all five rows in
        // one vertical line.
        p.caption->setMinimumSize(QSize(60, 0));
        p.caption->setMaximumSize(QSize(60, 16777215));
        p.caption->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        makeSelectable(p.caption);
        p.box->addWidget(p.caption);
        // Fixed 5 px gaps on both sides of a separator that is 1 px wide and at most 15 px high.
        p.spacerBefore = new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        p.box->addItem(p.spacerBefore);
        p.separator = new fluent::VerticalSeparator(p.row);
        p.separator->setObjectName(n.separator);
        p.separator->setMinimumSize(QSize(1, 0));
        p.separator->setMaximumSize(QSize(1, 15));
        p.box->addWidget(p.separator);
        p.spacerAfter = new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        p.box->addItem(p.spacerAfter);
        p.icon = new fluent::IconWidget(p.row);
        p.icon->setObjectName(n.icon);
        p.icon->setMinimumSize(QSize(16, 16));
        p.icon->setMaximumSize(QSize(16, 16));
        p.box->addWidget(p.icon);
        p.value = new fluent::CaptionLabel(p.row);
        p.value->setObjectName(n.value);
        setPolicy(p.value, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // With a Fixed policy, the value is as wide as its text, but never narrower than 50 px.
        p.value->setMinimumSize(QSize(50, 0));
        p.value->setMaximumSize(QSize(16777215, 16777215));
        p.value->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        makeSelectable(p.value);
        p.box->addWidget(p.value);
        // A 10 px gap between the value and whatever the caller adds last.
        p.spacerTips = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        p.box->addItem(p.spacerTips);
    }

    static fluent::CaptionLabel *makeTips(QWidget *row, QHBoxLayout *box, const char *name)
    {
        // Must be called after setupRow, so the tips land behind the 10 px spacer. The grey is 153
        // in the light theme and 104 in the dark one.
        auto *tips = new fluent::CaptionLabel(row);
        tips->setObjectName(name);
        setPolicy(tips, QSizePolicy::Fixed, QSizePolicy::Fixed);
        tips->setMinimumSize(QSize(50, 0));
        tips->setMaximumSize(QSize(16777215, 16777215));
        makeSelectable(tips);
        fluent::form::setLightColor(tips, 153, 153, 153);
        fluent::form::setDarkColor(tips, 104, 104, 104);
        box->addWidget(tips);
        return tips;
    }

    // One description section: a heading over a selectable, wrapping body.
    void setupSection(QWidget *&section, QVBoxLayout *&box, fluent::SubtitleLabel *&title,
                      fluent::CaptionLabel *&body, const char *sectionName, const char *boxName,
                      const char *titleName, const char *bodyName)
    {
        // Needs widget_content_list and verticalLayout_2 to exist. Each call appends its section
        // to verticalLayout_2, so call order is page order.
        section = new QWidget(widget_content_list);
        section->setObjectName(sectionName);
        box = new QVBoxLayout(section);
        box->setObjectName(boxName);
        title = makeHeading(section, titleName);
        box->addWidget(title);
        body = new fluent::CaptionLabel(section);
        body->setObjectName(bodyName);
        setPolicy(body, QSizePolicy::Preferred, QSizePolicy::Fixed);
        // An I-beam cursor signals that the wrapping body text can be selected.
        body->setCursor(QCursor(Qt::IBeamCursor));
        body->setWordWrap(true);
        makeSelectable(body);
        box->addWidget(body);
        verticalLayout_2->addWidget(section);
    }

    void setupHeader()
    {
        // Builds the icon on the left and, to its right, a column with the title row above a row
        // that holds the tags and action pills, with the main button at the far right.
        widget_head = new QWidget(scrollAreaWidgetContents);
        widget_head->setObjectName("widget_head");
        horizontalLayout_3 = new QHBoxLayout(widget_head);
        horizontalLayout_3->setObjectName("horizontalLayout_3");
        horizontalLayout_3->setContentsMargins(9, 0, 9, 0);
        widget_3 = new QWidget(widget_head);
        widget_3->setObjectName("widget_3");
        horizontalLayout_4 = new QHBoxLayout(widget_3);
        horizontalLayout_4->setObjectName("horizontalLayout_4");
        horizontalLayout_4->setContentsMargins(0, 9, 0, -1);
        iconLabel = new QLabel(widget_3);
        iconLabel->setObjectName("iconLabel");
        // Fixed at 210 x 140 with scaled contents, so any pixmap is stretched to that box without
        // keeping its aspect ratio; a 420 x 140 picture shows at half its width.
        iconLabel->setMinimumSize(QSize(210, 140));
        iconLabel->setMaximumSize(QSize(210, 140));
        iconLabel->setStyleSheet(QString::fromUtf8(""));
        iconLabel->setScaledContents(true);
        horizontalLayout_4->addWidget(iconLabel);
        widget_2 = new QWidget(widget_3);
        widget_2->setObjectName("widget_2");
        verticalLayout_13 = new QVBoxLayout(widget_2);
        verticalLayout_13->setObjectName("verticalLayout_13");
        verticalLayout_13->setContentsMargins(-1, 0, -1, 0);

        widget = new QWidget(widget_2);
        widget->setObjectName("widget");
        setPolicy(widget, QSizePolicy::Preferred, QSizePolicy::Fixed);
        horizontalLayout = new QHBoxLayout(widget);
        horizontalLayout->setObjectName("horizontalLayout");
        // A 9 px margin below the title row separates it from the tags.
        horizontalLayout->setContentsMargins(0, -1, 0, 9);
        SubtitleLabel = new fluent::SubtitleLabel(widget);
        SubtitleLabel->setObjectName("SubtitleLabel");
        setPolicy(SubtitleLabel, QSizePolicy::Preferred, QSizePolicy::Preferred);
        SubtitleLabel->setMinimumSize(QSize(0, 0));
        SubtitleLabel->setFont(fontOf("微软雅黑", 16, true));
        SubtitleLabel->setToolTip(QString::fromUtf8(""));
        horizontalLayout->addWidget(SubtitleLabel);
        // Expanding spacer that pushes Back_Return to the right end of the row.
        horizontalSpacer_4 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer_4);
        Back_Return = new fluent::TransparentToolButton(widget);
        Back_Return->setObjectName("Back_Return");
        horizontalLayout->addWidget(Back_Return);
        verticalLayout_13->addWidget(widget);

        widget_11 = new QWidget(widget_2);
        widget_11->setObjectName("widget_11");
        horizontalLayout_10 = new QHBoxLayout(widget_11);
        horizontalLayout_10->setObjectName("horizontalLayout_10");
        horizontalLayout_10->setContentsMargins(0, 0, 0, 0);
        widget_9 = new QWidget(widget_11);
        widget_9->setObjectName("widget_9");
        // A Fixed width keeps the tags and action column at its natural size and leaves the rest
        // of the row to horizontalSpacer_2.
        setPolicy(widget_9, QSizePolicy::Fixed, QSizePolicy::Preferred);
        verticalLayout_12 = new QVBoxLayout(widget_9);
        verticalLayout_12->setObjectName("verticalLayout_12");
        verticalLayout_12->setContentsMargins(0, 0, 0, 0);
        widget_14 = new QWidget(widget_9);
        widget_14->setObjectName("widget_14");
        setPolicy(widget_14, QSizePolicy::Fixed, QSizePolicy::Preferred);
        horizontalLayout_17 = new QHBoxLayout(widget_14);
        horizontalLayout_17->setObjectName("horizontalLayout_17");
        horizontalLayout_17->setContentsMargins(0, 0, 0, 0);
        tag_1 = makeTag(widget_14, "tag_1");
        horizontalLayout_17->addWidget(tag_1);
        tag_2 = makeTag(widget_14, "tag_2");
        horizontalLayout_17->addWidget(tag_2);
        tag_3 = makeTag(widget_14, "tag_3");
        horizontalLayout_17->addWidget(tag_3);
        tag_4 = makeTag(widget_14, "tag_4");
        horizontalLayout_17->addWidget(tag_4);
        tag_5 = makeTag(widget_14, "tag_5");
        horizontalLayout_17->addWidget(tag_5);
        tag_6 = makeTag(widget_14, "tag_6");
        horizontalLayout_17->addWidget(tag_6);
        verticalLayout_12->addWidget(widget_14);

        // Must come after widget_9 is built, since widget_12 is created as its child. The returned
        // row is added under the tags just below.
        setupActionRow();

        verticalLayout_12->addWidget(widget_12);
        horizontalLayout_10->addWidget(widget_9);
        horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_10->addItem(horizontalSpacer_2);

        widget_13 = new QWidget(widget_11);
        widget_13->setObjectName("widget_13");
        horizontalLayout_13 = new QHBoxLayout(widget_13);
        horizontalLayout_13->setObjectName("horizontalLayout_13");
        horizontalLayout_13->setContentsMargins(0, -1, 0, -1);
        zhuPushButton = new fluent::PrimaryPushButton(widget_13);
        zhuPushButton->setObjectName("zhuPushButton");
        zhuPushButton->setMinimumSize(QSize(140, 50));
        zhuPushButton->setFont(fontOf("微软雅黑", 16, false));
        zhuPushButton->setCursor(QCursor(Qt::PointingHandCursor));
        horizontalLayout_13->addWidget(zhuPushButton);

        horizontalLayout_10->addWidget(widget_13);
        verticalLayout_13->addWidget(widget_11);
        horizontalLayout_4->addWidget(widget_2);
        horizontalLayout_3->addWidget(widget_3);
        verticalLayout_4->addWidget(widget_head);
    }

    void setupActionRow()
    {
        // Adds widget_12 to no layout; setupHeader places it. The pills and counters sit 15 px
        // apart.
        widget_12 = new QWidget(widget_9);
        widget_12->setObjectName("widget_12");
        setPolicy(widget_12, QSizePolicy::Fixed, QSizePolicy::Preferred);
        horizontalLayout_8 = new QHBoxLayout(widget_12);
        horizontalLayout_8->setSpacing(15);
        horizontalLayout_8->setObjectName("horizontalLayout_8");
        horizontalLayout_8->setContentsMargins(0, 0, 0, 0);
        widget_uninstall = new QWidget(widget_12);
        widget_uninstall->setObjectName("widget_uninstall");
        setPolicy(widget_uninstall, QSizePolicy::Fixed, QSizePolicy::Preferred);
        horizontalLayout_11 = new QHBoxLayout(widget_uninstall);
        // 20 px between PillPushButton_4 and its separator.
        horizontalLayout_11->setSpacing(20);
        horizontalLayout_11->setObjectName("horizontalLayout_11");
        horizontalLayout_11->setContentsMargins(0, 0, -1, 0);
        PillPushButton_4 = makePill(widget_uninstall, "PillPushButton_4");
        // Only this pill gets a Fixed policy; PillPushButton keeps its class default and gets only
        // a 100 x 30 minimum.
        setPolicy(PillPushButton_4, QSizePolicy::Fixed, QSizePolicy::Fixed);
        PillPushButton_4->setMinimumSize(QSize(80, 30));
        horizontalLayout_11->addWidget(PillPushButton_4);
        VerticalSeparator_5 = makeActionSeparator(widget_uninstall, "VerticalSeparator_5");
        horizontalLayout_11->addWidget(VerticalSeparator_5);
        horizontalLayout_8->addWidget(widget_uninstall);
        PillPushButton = makePill(widget_12, "PillPushButton");
        PillPushButton->setMinimumSize(QSize(100, 30));
        horizontalLayout_8->addWidget(PillPushButton);
        VerticalSeparator_2 = makeActionSeparator(widget_12, "VerticalSeparator_2");
        horizontalLayout_8->addWidget(VerticalSeparator_2);
        // makeCounter stores the icon and caption in IconWidget_1 and CaptionLabel_1 through its
        // reference parameters and returns the parentless box, which addLayout then owns.
        horizontalLayout_12 = makeCounter(widget_12, "horizontalLayout_12", IconWidget_1, "IconWidget_1",
                                          CaptionLabel_1, "CaptionLabel_1");
        horizontalLayout_8->addLayout(horizontalLayout_12);
        horizontalLayout_16 = makeCounter(widget_12, "horizontalLayout_16", IconWidget_5, "IconWidget_5",
                                          CaptionLabel_5, "CaptionLabel_5");
        horizontalLayout_8->addLayout(horizontalLayout_16);
    }

    void setupRequirements()
    {
        // Adds three parts to the scroll content, in this order: a separator line, a tab row and
        // the requirements card.
        widget_line = new QWidget(scrollAreaWidgetContents);
        widget_line->setObjectName("widget_line");
        verticalLayout_3 = new QVBoxLayout(widget_line);
        verticalLayout_3->setObjectName("verticalLayout_3");
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        HorizontalSeparator = new fluent::HorizontalSeparator(widget_line);
        HorizontalSeparator->setObjectName("HorizontalSeparator");
        // At least 1 px tall, so the line stays visible.
        HorizontalSeparator->setMinimumSize(QSize(0, 1));
        verticalLayout_3->addWidget(HorizontalSeparator);
        verticalLayout_4->addWidget(widget_line);

        widget_tab = new QWidget(scrollAreaWidgetContents);
        widget_tab->setObjectName("widget_tab");
        horizontalLayout_2 = new QHBoxLayout(widget_tab);
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        // Two expanding spacers with the same policy, one on each side, keep the Pivot centred.
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_3);
        Pivot = new fluent::Pivot(widget_tab);
        Pivot->setObjectName("Pivot");
        horizontalLayout_2->addWidget(Pivot);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer);
        verticalLayout_4->addWidget(widget_tab);

        // Created before any setupRow call, because setupRow parents every row to it.
        widget_content_check = new QWidget(scrollAreaWidgetContents);
        widget_content_check->setObjectName("widget_content_check");
        setPolicy(widget_content_check, QSizePolicy::Preferred, QSizePolicy::Preferred);
        verticalLayout_10 = new QVBoxLayout(widget_content_check);
        verticalLayout_10->setObjectName("verticalLayout_10");
        content_item_title_4 = makeHeading(widget_content_check, "content_item_title_4");
        verticalLayout_10->addWidget(content_item_title_4);

        // First row, flagged true for its top margin and Maximum policy; the other four rows pass
        // false.
        setupRow({widget_5, horizontalLayout_7, CaptionLabel_4, horizontalSpacer_6, VerticalSeparator,
                  horizontalSpacer_7, IconWidget, CaptionLabel_13, horizontalSpacer_20},
                 {"widget_5", "horizontalLayout_7", "CaptionLabel_4", "horizontalSpacer_6", "VerticalSeparator",
                  "horizontalSpacer_7", "IconWidget", "CaptionLabel_13", "horizontalSpacer_20"},
                 true);
        // The tips label is added after setupRow returns, so it closes the row behind the 10 px
        // spacer; only then does the row join the card.
        CaptionLabel_9 = makeTips(widget_5, horizontalLayout_7, "CaptionLabel_9");
        verticalLayout_10->addWidget(widget_5);
        setupRow({widget_6, horizontalLayout_9, CaptionLabel_6, horizontalSpacer_10, VerticalSeparator_3,
                  horizontalSpacer_11, IconWidget_2, CaptionLabel_14, horizontalSpacer_21},
                 {"widget_6", "horizontalLayout_9", "CaptionLabel_6", "horizontalSpacer_10", "VerticalSeparator_3",
                  "horizontalSpacer_11", "IconWidget_2", "CaptionLabel_14", "horizontalSpacer_21"},
                 false);
        CaptionLabel_10 = makeTips(widget_6, horizontalLayout_9, "CaptionLabel_10");
        verticalLayout_10->addWidget(widget_6);
        setupRow({widget_7, horizontalLayout_14, CaptionLabel_7, horizontalSpacer_12, VerticalSeparator_4,
                  horizontalSpacer_13, IconWidget_3, CaptionLabel_15, horizontalSpacer_22},
                 {"widget_7", "horizontalLayout_14", "CaptionLabel_7", "horizontalSpacer_12", "VerticalSeparator_4",
                  "horizontalSpacer_13", "IconWidget_3", "CaptionLabel_15", "horizontalSpacer_22"},
                 false);
        CaptionLabel_11 = makeTips(widget_7, horizontalLayout_14, "CaptionLabel_11");
        verticalLayout_10->addWidget(widget_7);
        setupRow({widget_8, horizontalLayout_15, CaptionLabel_8, horizontalSpacer_14, VerticalSeparator_8,
                  horizontalSpacer_15, IconWidget_4, CaptionLabel_16, horizontalSpacer_23},
                 {"widget_8", "horizontalLayout_15", "CaptionLabel_8", "horizontalSpacer_14", "VerticalSeparator_8",
                  "horizontalSpacer_15", "IconWidget_4", "CaptionLabel_16", "horizontalSpacer_23"},
                 false);
        CaptionLabel_12 = makeTips(widget_8, horizontalLayout_15, "CaptionLabel_12");
        verticalLayout_10->addWidget(widget_8);
        // Fifth row, whose caption retranslateUi sets to the dependency text. It ends in
        // HyperlinkLabel instead of a tips label.
        setupRow({widget_10, horizontalLayout_19, CaptionLabel_17, horizontalSpacer_16, VerticalSeparator_9,
                  horizontalSpacer_17, IconWidget_6, CaptionLabel_18, horizontalSpacer_24},
                 {"widget_10", "horizontalLayout_19", "CaptionLabel_17", "horizontalSpacer_16", "VerticalSeparator_9",
                  "horizontalSpacer_17", "IconWidget_6", "CaptionLabel_18", "horizontalSpacer_24"},
                 false);
        // Created directly rather than through makeTips, so it gets neither the grey colours nor
        // the 50 px minimum width.
        HyperlinkLabel = new fluent::HyperlinkLabel(widget_10);
        HyperlinkLabel->setObjectName("HyperlinkLabel");
        horizontalLayout_19->addWidget(HyperlinkLabel);
        verticalLayout_10->addWidget(widget_10);

        verticalLayout_4->addWidget(widget_content_check);
    }

    void setupDescriptions()
    {
        // Must run last of the three builders. It adds the preview, the three description
        // sections, widget_more and the closing spacer.
        content_images = new QWidget(scrollAreaWidgetContents);
        content_images->setObjectName("content_images");
        verticalLayout_5 = new QVBoxLayout(content_images);
        verticalLayout_5->setObjectName("verticalLayout_5");
        // An 18 px margin above the preview heading separates it from the requirements card.
        verticalLayout_5->setContentsMargins(-1, 18, -1, 0);
        content_item_body_4 = makeHeading(content_images, "content_item_body_4");
        verticalLayout_5->addWidget(content_item_body_4);
        widget_4 = new QWidget(content_images);
        widget_4->setObjectName("widget_4");
        horizontalLayout_5 = new QHBoxLayout(widget_4);
        horizontalLayout_5->setObjectName("horizontalLayout_5");
        horizontalLayout_5->setContentsMargins(0, -1, 0, 0);
        imageLabel = new QLabel(widget_4);
        imageLabel->setObjectName("imageLabel");
        imageLabel->setMaximumSize(QSize(285, 200));
        imageLabel->setCursor(QCursor(Qt::PointingHandCursor));
        imageLabel->setScaledContents(true);
        imageLabel->setAlignment(Qt::AlignCenter);
        horizontalLayout_5->addWidget(imageLabel);
        verticalLayout_5->addWidget(widget_4);
        verticalLayout_4->addWidget(content_images);

        widget_content_list = new QWidget(scrollAreaWidgetContents);
        widget_content_list->setObjectName("widget_content_list");
        verticalLayout_2 = new QVBoxLayout(widget_content_list);
        verticalLayout_2->setObjectName("verticalLayout_2");
        verticalLayout_2->setContentsMargins(0, -1, 0, -1);
        // Three sections appended in call order, each a heading over a wrapping body.
        setupSection(widget_content_item, verticalLayout_7, content_item_title, content_item_body,
                     "widget_content_item", "verticalLayout_7", "content_item_title", "content_item_body");
        setupSection(widget_content_item_2, verticalLayout_8, content_item_title_2, content_item_body_2,
                     "widget_content_item_2", "verticalLayout_8", "content_item_title_2", "content_item_body_2");
        setupSection(widget_content_item_3, verticalLayout_9, content_item_title_3, content_item_body_3,
                     "widget_content_item_3", "verticalLayout_9", "content_item_title_3", "content_item_body_3");
        verticalLayout_4->addWidget(widget_content_list);

        widget_more = new QWidget(scrollAreaWidgetContents);
        widget_more->setObjectName("widget_more");
        widget_more->setMinimumSize(QSize(0, 0));
        verticalLayout_4->addWidget(widget_more);

        // Expands vertically to take all spare height of the scroll content, so everything above
        // it stays packed at the top.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_4->addItem(verticalSpacer);
    }
};

}  // namespace pagedetail
