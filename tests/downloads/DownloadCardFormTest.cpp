// The download card's form: names, classes, order, sizes, colours and texts.
#include "forms/FormTestSupport.h"
#include "module/views/pagedown/myDownIng/Gui/myDownIng_ui.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using FormHost = formtest::FormWidget<myDownIng::Ui_Widget>;
using formtest::widgetNames;

// widgetNames lists a layout's items in order: object names of widgets and nested layouts, and
// "<spacer>" for a spacer.
TEST(DownloadCardForm, TreeOrderAndClasses)
{
    FormHost form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Widget"));
    EXPECT_EQ(form.size(), QSize(1094, 810));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form"));
    // With no layout on the root, its children keep the places the form gives them.
    EXPECT_EQ(form.layout(), nullptr) << "the card gives the root its layout";
    EXPECT_EQ(widgetNames(form.verticalLayout_2),
              (QStringList{"widget", "HorizontalSeparator", "widget_4", "widget_2"}));
    // The header row: two tool buttons around the title, with a spacer pushing the second to the
    // end.
    EXPECT_EQ(widgetNames(form.horizontalLayout_3),
              (QStringList{"TransparentToolButton_2", "Title", "<spacer>", "TransparentToolButton"}));
    EXPECT_EQ(widgetNames(form.horizontalLayout_4), (QStringList{"HyperlinkLabel", "ProgressBar", "HyperlinkLabel_2"}));
    // horizontalLayout holds only the nested horizontalLayout_2, the row of status labels and
    // buttons.
    EXPECT_EQ(widgetNames(form.horizontalLayout), (QStringList{"horizontalLayout_2"}));
    EXPECT_EQ(widgetNames(form.horizontalLayout_2),
              (QStringList{"widget_5", "CaptionLabel_9", "VerticalSeparator", "widget_3", "<spacer>",
                           "PrimaryPushButton_2", "PushButton_2", "PrimaryPushButton", "PushButton", "CaptionLabel",
                           "widget_6"}));
    EXPECT_EQ(widgetNames(form.horizontalLayout_6),
              (QStringList{"CaptionLabel_8", "CaptionLabel_5", "CaptionLabel_6", "CaptionLabel_7"}));
    EXPECT_EQ(widgetNames(form.horizontalLayout_5), (QStringList{"CaptionLabel_2", "CaptionLabel_3", "CaptionLabel_4"}));
    EXPECT_EQ(widgetNames(form.horizontalLayout_7), (QStringList{"VerticalSeparator_2", "HyperlinkLabel_3"}));
    // The class is read from the meta-object, so a plain Qt widget with the right object name
    // would not pass.
    EXPECT_STREQ(form.ElevatedCardWidget->metaObject()->className(), "fluent::ElevatedCardWidget");
    EXPECT_STREQ(form.PrimaryPushButton_2->metaObject()->className(), "fluent::PrimaryPushButton");
    EXPECT_STREQ(form.PushButton->metaObject()->className(), "fluent::PushButton");
    EXPECT_STREQ(form.HyperlinkLabel_3->metaObject()->className(), "fluent::HyperlinkLabel");
}

TEST(DownloadCardForm, SizesPoliciesAndSpacing)
{
    FormHost form;
    EXPECT_EQ(form.ElevatedCardWidget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // With no layout on the root, this is the card's place in the 1094 by 810 root exactly as the
    // form sets it.
    EXPECT_EQ(form.ElevatedCardWidget->geometry(), QRect(70, 145, 961, 171));
    // Equal minimum and maximum fix the height at 40.
    EXPECT_EQ(form.widget->minimumHeight(), 40);
    EXPECT_EQ(form.widget->maximumHeight(), 40);
    EXPECT_EQ(form.HorizontalSeparator->maximumHeight(), 1);
    EXPECT_EQ(form.HyperlinkLabel->minimumWidth(), 100);
    EXPECT_EQ(form.HyperlinkLabel->maximumWidth(), 100);
    EXPECT_EQ(form.ProgressBar->maximumHeight(), 8);
    EXPECT_EQ(form.widget_2->maximumHeight(), 60);
    EXPECT_EQ(form.VerticalSeparator->maximumSize(), QSize(1, 14));
    EXPECT_EQ(form.VerticalSeparator_2->maximumSize(), QSize(3, 16));
    // The four action buttons share one minimum size and the pointing-hand cursor.
    for (QWidget *button : {static_cast<QWidget *>(form.PrimaryPushButton_2), static_cast<QWidget *>(form.PushButton_2),
                            static_cast<QWidget *>(form.PrimaryPushButton), static_cast<QWidget *>(form.PushButton)}) {
        EXPECT_EQ(button->minimumSize(), QSize(100, 35)) << button->objectName().toStdString();
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(form.horizontalLayout_6->spacing(), 0);
    EXPECT_EQ(form.horizontalLayout_5->spacing(), 0);
    EXPECT_EQ(form.horizontalLayout_2->spacing(), 10);
    EXPECT_EQ(form.verticalLayout_2->spacing(), 6);
    // widget and widget_4 must keep the same size policy.
    EXPECT_EQ(form.widget->sizePolicy(), form.widget_4->sizePolicy());
    EXPECT_TRUE(form.Title->font().bold());
    EXPECT_EQ(form.Title->font().pointSize(), 11);
}

TEST(DownloadCardForm, TextsAndThemeColours)
{
    FormHost form;
    const struct {
        QWidget *widget;
        const char *text;
    } texts[] = {
        {form.HyperlinkLabel, "0KB/S"},      {form.HyperlinkLabel_2, "0%"},    {form.CaptionLabel_8, "Step: "},
        {form.CaptionLabel_5, "1"},           {form.CaptionLabel_6, "/"},       {form.CaptionLabel_7, "1"},
        {form.CaptionLabel_9, ">>依赖包"},    {form.CaptionLabel_2, "0.0MB"},   {form.CaptionLabel_3, "/"},
        {form.PrimaryPushButton_2, "继续安装"}, {form.PushButton_2, "取消队列"}, {form.PrimaryPushButton, "确定停止"},
        {form.PushButton, "停止下载"},         {form.HyperlinkLabel_3, "0s"},
    };
    // Read through the "text" property, so labels and buttons of different classes are compared
    // the same way.
    for (const auto &t : texts)
        EXPECT_EQ(t.widget->property("text").toString(), QString::fromUtf8(t.text)) << t.widget->objectName().toStdString();
    // findChildren searches the whole card, so every CaptionLabel in it is checked; only
    // CaptionLabel itself has the lighter dark colour.
    for (QWidget *label : form.ElevatedCardWidget->findChildren<fluent::CaptionLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The colours are read as properties by name, so the form must set them on each label.
        EXPECT_EQ(label->property("lightColor").value<QColor>(), QColor(102, 102, 102));
        EXPECT_EQ(label->property("darkColor").value<QColor>(),
                  label == form.CaptionLabel ? QColor(211, 211, 211) : QColor(198, 198, 198));
    }
    // isHidden, not isVisible: the form is never shown, so isVisible would be false for every
    // child.
    for (QWidget *visible : {static_cast<QWidget *>(form.PushButton), static_cast<QWidget *>(form.widget_6)})
        EXPECT_FALSE(visible->isHidden()) << "the form hides nothing";
}

}  // namespace
