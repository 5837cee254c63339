// The detail form's structure: names, classes, order, sizes and texts.
#include "forms/FormTestSupport.h"
#include "module/views/pagedetail/Gui/pageDetail_ui.h"
#include "module/views/pagedetail/pageDetail.h"

#include <QApplication>
#include <QStyle>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using FormHost = formtest::FormWidget<pagedetail::Ui_Widget>;
using formtest::widgetNames;

// Translates every text of the context "Widget", to see which context the form uses.
class MarkingTranslator : public QTranslator
{
public:
    // Returns an empty string for any other context, which counts as no translation, so only texts
    // looked up under "Widget" gain the T: prefix.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return QLatin1String(context) == QLatin1String("Widget") ? QStringLiteral("T:") + QString::fromUtf8(sourceText)
                                                                 : QString();
    }
    // The translator loads no file, so this reports that translations are present.
    bool isEmpty() const override { return false; }
};

}  // namespace

// setupUi names an unnamed host "Widget" and gives it a fixed 1093×1181 size and the title "Form";
// a host that already has a name keeps it.
TEST(DetailForm, HostIsNamedOnlyWhenItHasNoName)
{
    QWidget unnamed;
    pagedetail::Ui_Widget a;
    a.setupUi(&unnamed);
    EXPECT_EQ(unnamed.objectName(), QStringLiteral("Widget"));
    EXPECT_EQ(unnamed.size(), QSize(1093, 1181));
    EXPECT_EQ(unnamed.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("Form"));

    // hostNameAfterSetup runs setup on a host already named "mine".
    EXPECT_EQ(formtest::hostNameAfterSetup<pagedetail::Ui_Widget>(QStringLiteral("mine")), QStringLiteral("mine"));
}

// Each listed object must exist under its exact name and report this exact class name, namespace
// included.
TEST(DetailForm, WidgetsHaveTheirNamesAndClasses)
{
    FormHost host;
    const struct { const char *name; const char *className; } table[] = {
        {"widget_content", "fluent::SimpleCardWidget"}, {"SmoothScrollArea", "fluent::SmoothScrollArea"},
        {"scrollAreaWidgetContents", "QWidget"}, {"widget_loading", "QWidget"},
        {"iconLabel", "QLabel"}, {"SubtitleLabel", "fluent::SubtitleLabel"},
        {"Back_Return", "fluent::TransparentToolButton"}, {"tag_1", "fluent::PillPushButton"},
        {"tag_6", "fluent::PillPushButton"}, {"PillPushButton_4", "fluent::PillPushButton"},
        {"PillPushButton", "fluent::PillPushButton"}, {"VerticalSeparator_2", "fluent::VerticalSeparator"},
        {"IconWidget_1", "fluent::IconWidget"}, {"CaptionLabel_5", "fluent::CaptionLabel"},
        {"zhuPushButton", "fluent::PrimaryPushButton"}, {"HorizontalSeparator", "fluent::HorizontalSeparator"},
        {"Pivot", "fluent::Pivot"}, {"content_item_title_4", "fluent::SubtitleLabel"},
        {"VerticalSeparator", "fluent::VerticalSeparator"}, {"IconWidget", "fluent::IconWidget"},
        {"CaptionLabel_13", "fluent::CaptionLabel"}, {"HyperlinkLabel", "fluent::HyperlinkLabel"},
        {"content_item_body_4", "fluent::SubtitleLabel"}, {"imageLabel", "QLabel"},
        {"content_item_body_3", "fluent::CaptionLabel"}, {"widget_more", "QWidget"},
    };
    for (const auto &row : table) {
        auto *w = host.findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_STREQ(w->metaObject()->className(), row.className) << row.name;
    }
    // The scroll contents sit on the scroll area's viewport and follow its size.
    EXPECT_EQ(host.scrollAreaWidgetContents->parentWidget(), host.SmoothScrollArea->viewport());
    EXPECT_TRUE(host.SmoothScrollArea->widgetResizable());
    // After setup nothing inside the scroll contents is hidden, and both top-level parts show at
    // once.
    for (QWidget *w : host.scrollAreaWidgetContents->findChildren<QWidget *>())
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(host.widget_content->isHidden());
    EXPECT_FALSE(host.widget_loading->isHidden());
    // horizontalLayout_6 is created but holds no items.
    EXPECT_EQ(host.horizontalLayout_6->count(), 0);
}

// widgetNames lists a layout's items in order, writing "<spacer>" for spacers and the object name
// for widgets and nested layouts, as horizontalLayout_12 inside horizontalLayout_8 shows.
TEST(DetailForm, LayoutsHoldTheirItemsInOrder)
{
    FormHost host;
    const struct { QLayout *layout; QStringList names; } table[] = {
        {host.verticalLayout, {"widget_content", "widget_loading"}},
        {host.verticalLayout_4, {"widget_head", "widget_line", "widget_tab", "widget_content_check", "content_images",
                                 "widget_content_list", "widget_more", "<spacer>"}},
        {host.horizontalLayout_4, {"iconLabel", "widget_2"}},
        {host.horizontalLayout_17, {"tag_1", "tag_2", "tag_3", "tag_4", "tag_5", "tag_6"}},
        {host.verticalLayout_12, {"widget_14", "widget_12"}},
        {host.horizontalLayout_10, {"widget_9", "<spacer>", "widget_13"}},
        {host.verticalLayout_13, {"widget", "widget_11"}},
        {host.horizontalLayout, {"SubtitleLabel", "<spacer>", "Back_Return"}},
        {host.horizontalLayout_8, {"widget_uninstall", "PillPushButton", "VerticalSeparator_2", "horizontalLayout_12",
                                   "horizontalLayout_16"}},
        {host.horizontalLayout_12, {"IconWidget_1", "CaptionLabel_1"}},
        {host.verticalLayout_10, {"content_item_title_4", "widget_5", "widget_6", "widget_7", "widget_8", "widget_10"}},
        {host.horizontalLayout_7, {"CaptionLabel_4", "<spacer>", "VerticalSeparator", "<spacer>", "IconWidget",
                                   "CaptionLabel_13", "<spacer>", "CaptionLabel_9"}},
        {host.horizontalLayout_19, {"CaptionLabel_17", "<spacer>", "VerticalSeparator_9", "<spacer>", "IconWidget_6",
                                    "CaptionLabel_18", "<spacer>", "HyperlinkLabel"}},
        {host.horizontalLayout_5, {"imageLabel"}},
        {host.verticalLayout_5, {"content_item_body_4", "widget_4"}},
        {host.verticalLayout_2, {"widget_content_item", "widget_content_item_2", "widget_content_item_3"}},
        {host.verticalLayout_9, {"content_item_title_3", "content_item_body_3"}},
    };
    for (const auto &row : table)
        EXPECT_EQ(widgetNames(row.layout), row.names) << row.layout->objectName().toStdString();
}

TEST(DetailForm, MarginsSpacingAndSizes)
{
    FormHost host;
    // Margins not set by the form take the style's value, so expectations use this metric rather
    // than a fixed number.
    const int styleMargin = host.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const struct { QLayout *layout; QMargins margins; int spacing; } layouts[] = {
        {host.verticalLayout, {0, 0, 0, 0}, 0},
        {host.verticalLayout_6, {0, 0, 0, 9}, -2},
        {host.horizontalLayout_3, {9, 0, 9, 0}, -2},
        {host.horizontalLayout_4, {0, 9, 0, styleMargin}, -2},
        {host.horizontalLayout_8, {0, 0, 0, 0}, 15},
        {host.horizontalLayout_11, {0, 0, styleMargin, 0}, 20},
        {host.horizontalLayout_12, {0, 0, 0, 0}, 4},
        {host.horizontalLayout_7, {0, 9, styleMargin, 0}, 6},
        {host.horizontalLayout_9, {0, 0, styleMargin, 0}, 6},
        {host.verticalLayout_5, {styleMargin, 18, styleMargin, 0}, -2},
        {host.horizontalLayout_5, {0, styleMargin, 0, 0}, -2},
    };
    for (const auto &row : layouts) {
        EXPECT_EQ(row.layout->contentsMargins(), row.margins) << row.layout->objectName().toStdString();
        // A spacing of -2 marks a row whose spacing is not checked.
        if (row.spacing != -2) {
            EXPECT_EQ(row.layout->spacing(), row.spacing) << row.layout->objectName().toStdString();
        }
    }
    // 16777215 is QWIDGETSIZE_MAX, so CaptionLabel_8 has a fixed width but no height limit.
    const struct { QWidget *w; QSize min; QSize max; } sizes[] = {
        {host.iconLabel, {210, 140}, {210, 140}},
        {host.IconWidget_1, {12, 12}, {12, 12}},
        {host.IconWidget_4, {16, 16}, {16, 16}},
        {host.VerticalSeparator_5, {2, 0}, {2, 16}},
        {host.VerticalSeparator_8, {1, 0}, {1, 15}},
        {host.CaptionLabel_8, {60, 0}, {60, 16777215}},
        {host.imageLabel, {0, 0}, {285, 200}},
    };
    for (const auto &row : sizes) {
        EXPECT_EQ(row.w->minimumSize(), row.min) << row.w->objectName().toStdString();
        EXPECT_EQ(row.w->maximumSize(), row.max) << row.w->objectName().toStdString();
    }
    EXPECT_EQ(host.zhuPushButton->minimumSize(), QSize(140, 50));
    EXPECT_EQ(host.PillPushButton->minimumSize(), QSize(100, 30));
    EXPECT_EQ(host.widget_5->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(host.widget_6->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // Word wrap comes with a height-for-width size policy.
    EXPECT_TRUE(host.content_item_body->wordWrap());
    EXPECT_TRUE(host.content_item_body->sizePolicy().hasHeightForWidth());
    EXPECT_FALSE(host.tag_3->isEnabled());
    EXPECT_FALSE(host.PillPushButton->isCheckable());
    // The two fonts are compared by their family lists.
    EXPECT_EQ(host.SubtitleLabel->font().families(), QStringList{QStringLiteral("微软雅黑")});
    EXPECT_EQ(host.SubtitleLabel->font().pointSize(), 16);
    EXPECT_TRUE(host.SubtitleLabel->font().bold());
    EXPECT_EQ(host.tag_1->font().families(), QStringList{QStringLiteral("Microsoft YaHei")});
}

TEST(DetailForm, ColoursAndSelectableLabels)
{
    FormHost host;
    // lightColor and darkColor are read as properties; CaptionLabel_1 is checked only for its
    // light colour and CaptionLabel_5 only for its dark one.
    EXPECT_EQ(host.CaptionLabel_1->property("lightColor").value<QColor>(), QColor(102, 102, 102));
    EXPECT_EQ(host.CaptionLabel_5->property("darkColor").value<QColor>(), QColor(102, 102, 102));
    for (QLabel *tips : {host.CaptionLabel_9, host.CaptionLabel_10, host.CaptionLabel_11, host.CaptionLabel_12}) {
        EXPECT_EQ(tips->property("lightColor").value<QColor>(), QColor(153, 153, 153));
        EXPECT_EQ(tips->property("darkColor").value<QColor>(), QColor(104, 104, 104));
    }
    // Collects every mouse-selectable label in the form; each must lie inside the scroll contents
    // and also allow links by mouse.
    QStringList selectable;
    for (QLabel *label : host.findChildren<QLabel *>())
        if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
            EXPECT_TRUE(host.scrollAreaWidgetContents->isAncestorOf(label));
            EXPECT_TRUE(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
            selectable << label->objectName();
        }
    // Both lists are sorted, since findChildren order has no tie to the expected list.
    selectable.sort();
    QStringList expected = {"CaptionLabel_4", "CaptionLabel_13", "CaptionLabel_9", "CaptionLabel_6", "CaptionLabel_14",
                            "CaptionLabel_10", "CaptionLabel_7", "CaptionLabel_15", "CaptionLabel_11", "CaptionLabel_8",
                            "CaptionLabel_16", "CaptionLabel_12", "CaptionLabel_17", "CaptionLabel_18",
                            "content_item_body", "content_item_body_2", "content_item_body_3"};
    expected.sort();
    EXPECT_EQ(selectable, expected);
}

TEST(DetailForm, TextsAfterSetup)
{
    FormHost host;
    const struct { QWidget *w; const char *text; } table[] = {
        {host.SubtitleLabel, "视频AI软件"}, {host.tag_4, "标签"}, {host.PillPushButton_4, "卸载"},
        {host.PillPushButton, "取消收藏"}, {host.CaptionLabel_1, "15222"}, {host.zhuPushButton, "安装"},
        {host.content_item_title_4, "运行环境"}, {host.CaptionLabel_7, "CUDA版本"}, {host.CaptionLabel_15, "win8以上"},
        {host.CaptionLabel_11, "系统"}, {host.CaptionLabel_18, "未安装"}, {host.HyperlinkLabel, "一键安装"},
        {host.content_item_body_4, "预览"}, {host.imageLabel, ""}, {host.content_item_title, "简介"},
        {host.content_item_body, "Caption label\nCaption label\nCaption label\nCaption label\nCaption label"},
        {host.content_item_title_3, "预留"}, {host.content_item_body_2, "Caption label"},
    };
    for (const auto &row : table) {
        // Reading the text property lets labels and buttons be checked the same way.
        const QString text = row.w->property("text").toString();
        EXPECT_EQ(text, QString::fromUtf8(row.text)) << row.w->objectName().toStdString();
    }
    // The back button's text sits only in its rich-text what's-this.
    EXPECT_EQ(host.Back_Return->whatsThis(), QStringLiteral("<html><head/><body><p>返回上一页</p></body></html>"));
}

TEST(DetailForm, TextsUseTheContextWidgetAfterThePageRenamedItself)
{
    pagedetail::Widget page;
    // The page renames itself after setup, yet the translation context stays "Widget".
    ASSERT_EQ(page.objectName(), QStringLiteral("page_detail_main"));
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    page.retranslateUi(&page);
    // The translator is removed before it goes out of scope, and the application never keeps a
    // pointer to the destroyed object.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(page.SubtitleLabel->text(), QStringLiteral("T:视频AI软件"));
    EXPECT_EQ(page.CaptionLabel_17->text(), QStringLiteral("T:依赖库"));
    // The window title is translated under the same context.
    EXPECT_EQ(page.windowTitle(), QStringLiteral("T:Form"));
}
