// Structure of the update dialog's and the settings dialog's forms.
#include "forms/FormTestSupport.h"
#include "module/common/widgets/setting/Gui/setting_ui.h"
#include "module/common/widgets/update/Gui/update_ui.h"

#include <QFont>
#include <QProgressBar>

using namespace formtest;
using P = QSizePolicy;

namespace {

// Checks that the widget's font lists exactly one family, then its boldness; a nullopt point size
// skips the size check, and each failure message carries the object name so the failing widget can
// be found.
void expectFont(const QWidget *widget, std::optional<int> pointSize, bool bold)
{
    EXPECT_EQ(widget->font().families(), QStringList{"Microsoft YaHei"}) << widget->objectName().toStdString();
    if (pointSize) {
        EXPECT_EQ(widget->font().pointSize(), *pointSize) << widget->objectName().toStdString();
    }
    EXPECT_EQ(widget->font().bold(), bold) << widget->objectName().toStdString();
}

// Returns null when the item at index is a widget or a nested layout rather than a spacer, so
// callers must only pass indices the layout list has already shown to be spacers.
QSpacerItem *spacerAt(QLayout *layout, int index)
{
    return layout->itemAt(index)->spacerItem();
}

// The title band and the line under it, alike in both forms.
void checkTitleBand(QWidget *host)
{
    // Each entry gives an object name, its class name and its parent's object name, followed by
    // optional size policies and sizes; both forms must match these entries, so a change to the
    // shared title band breaks both tests.
    checkWidgets(host, {
        {"widget", "QWidget", "Form", P::Preferred, P::Preferred, QSize(0, 40), QSize(kNoLimit, 50)},
        {"title", "fluent::SubtitleLabel", "widget", P::Fixed, P::Fixed},
        {"close_button", "fluent::TransparentToolButton", "widget"},
        {"HorizontalSeparator", "fluent::HorizontalSeparator", "Form", std::nullopt, std::nullopt, QSize(0, 1),
         QSize(kNoLimit, 1)},
    });
    // The middle "spacer 40x20" sits between the title and the close button, so the title stays
    // left and the close button right.
    checkLayouts(host, {
        {"horizontalLayout", "widget", {"title", "spacer 40x20", "close_button"}, std::nullopt,
         QMargins(18, -1, 11, 3)},
    });
    // Fetched by object name so the same check works for either form's Ui class; ASSERT stops the
    // helper before a null title is dereferenced.
    QWidget *title = host->findChild<QWidget *>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    expectFont(title, 12, true);
}

}  // namespace

TEST(UpdateDialogForm, WidgetsLayoutsAndSettings)
{
    // Checks that setup names an unnamed host "Form" and keeps a name the host already has
    // ("mine").
    EXPECT_EQ(hostNameAfterSetup<update::Ui_Form>(QString()), QStringLiteral("Form"));
    EXPECT_EQ(hostNameAfterSetup<update::Ui_Form>(QStringLiteral("mine")), QStringLiteral("mine"));
    Hosted<update::Ui_Form> form;
    QWidget *host = &form.host;
    EXPECT_EQ(host->size(), QSize(400, 288));
    EXPECT_EQ(host->minimumSize(), QSize(0, 0));
    // The maximum of 500x470 caps how far the dialog can grow past its initial 400x288.
    EXPECT_EQ(host->maximumSize(), QSize(500, 470));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Form"));

    checkTitleBand(host);
    // Only widgets below the title band are listed here, since checkTitleBand already covered the
    // band and separator.
    checkWidgets(host, {
        {"widget_2", "QWidget", "Form", P::Preferred, P::Preferred},
        {"widget_3", "QWidget", "widget_2"},
        {"CaptionLabel", "fluent::CaptionLabel", "widget_3"},
        {"widget_4", "QWidget", "widget_2", P::Preferred, P::Fixed},
        {"ProgressBar", "fluent::ProgressBar", "widget_4"},
        {"widget_5", "QWidget", "widget_2", P::Preferred, P::Fixed},
        {"PrimaryPushButton", "fluent::PrimaryPushButton", "widget_5", P::Minimum, P::Minimum, QSize(0, 35)},
    });
    // The fourth field is nullopt in every entry here; only the margins of the outer and inner
    // vertical layouts are checked.
    checkLayouts(host, {
        {"verticalLayout", "Form", {"widget", "HorizontalSeparator", "widget_2"}, std::nullopt, QMargins(0, 0, 0, 10)},
        {"verticalLayout_2", "widget_2", {"widget_3", "widget_4", "widget_5"}, std::nullopt, QMargins(9, 0, 9, -1)},
        {"verticalLayout_3", "widget_3", {"CaptionLabel"}},
        {"verticalLayout_4", "widget_4", {"ProgressBar"}},
        {"horizontalLayout_2", "widget_5", {"spacer 40x20", "PrimaryPushButton", "spacer 40x20"}},
    });
    // The expanding spacer at index 1 takes all spare width in the title band, which is what
    // pushes close_button to the right edge.
    EXPECT_EQ(spacerAt(form.ui.horizontalLayout, 1)->sizePolicy().horizontalPolicy(), P::Expanding);
    // Indices 0 and 2 are the spacers on either side of PrimaryPushButton; fixed widths on both
    // keep the button centred without letting it stretch.
    for (int i : {0, 2}) {
        EXPECT_EQ(spacerAt(form.ui.horizontalLayout_2, i)->sizePolicy().horizontalPolicy(), P::Fixed);
        EXPECT_EQ(spacerAt(form.ui.horizontalLayout_2, i)->sizePolicy().verticalPolicy(), P::Minimum);
    }

    // 0x21 is Qt::AlignLeft (0x1) combined with Qt::AlignTop (0x20); the cast to int compares the
    // flag bits directly.
    EXPECT_EQ(int(form.ui.CaptionLabel->alignment()), 0x21);
    EXPECT_FALSE(form.ui.CaptionLabel->wordWrap());
    // The label carries separate colours for the light and dark themes, read through the
    // "lightColor" and "darkColor" properties.
    EXPECT_EQ(colorProperty(form.ui.CaptionLabel, "lightColor"), QColor(70, 70, 70));
    EXPECT_EQ(colorProperty(form.ui.CaptionLabel, "darkColor"), QColor(216, 216, 216));
    EXPECT_EQ(form.ui.ProgressBar->minimum(), 0);
    EXPECT_EQ(form.ui.ProgressBar->maximum(), 100);
    EXPECT_EQ(form.ui.ProgressBar->value(), 0);
    // The form itself leaves the close button without an icon.
    EXPECT_TRUE(form.ui.close_button->icon().isNull());
    // Reading the "text" property through QObject lets one loop cover a subtitle label, a caption
    // label and a push button, which share no text accessor in a common base class.
    for (QWidget *w : {static_cast<QWidget *>(form.ui.title), static_cast<QWidget *>(form.ui.CaptionLabel),
                       static_cast<QWidget *>(form.ui.PrimaryPushButton)})
        EXPECT_TRUE(w->property("text").toString().isEmpty()) << w->objectName().toStdString();
}

TEST(SettingsDialogForm, WidgetsLayoutsTextsAndColours)
{
    EXPECT_EQ(hostNameAfterSetup<setting::Ui_Form>(QString()), QStringLiteral("Form"));
    EXPECT_EQ(hostNameAfterSetup<setting::Ui_Form>(QStringLiteral("mine")), QStringLiteral("mine"));
    Hosted<setting::Ui_Form> form;
    QWidget *host = &form.host;
    // A vertical policy of Fixed keeps the settings dialog at its designed height while the width
    // may still follow its layout.
    EXPECT_EQ(host->size(), QSize(536, 564));
    EXPECT_EQ(host->sizePolicy().horizontalPolicy(), P::Preferred);
    EXPECT_EQ(host->sizePolicy().verticalPolicy(), P::Fixed);
    EXPECT_EQ(host->maximumSize(), QSize(kNoLimit, kNoLimit));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Form"));

    checkTitleBand(host);
    // Each card (SimpleCardWidget, SimpleCardWidget_2) holds a text column and a Fixed-width
    // column that contains a single button.
    checkWidgets(host, {
        {"widget_2", "QWidget", "Form", std::nullopt, std::nullopt, QSize(0, 50)},
        {"SimpleCardWidget", "fluent::SimpleCardWidget", "widget_2"},
        {"widget_3", "QWidget", "SimpleCardWidget"},
        {"SubtitleLabel", "fluent::SubtitleLabel", "widget_3"},
        {"CaptionLabel_2", "fluent::CaptionLabel", "widget_3"},
        {"widget_4", "QWidget", "SimpleCardWidget", P::Fixed, P::Preferred},
        {"PushButton", "fluent::PushButton", "widget_4"},
        {"SimpleCardWidget_2", "fluent::SimpleCardWidget", "widget_2"},
        {"widget_5", "QWidget", "SimpleCardWidget_2"},
        {"SubtitleLabel_2", "fluent::SubtitleLabel", "widget_5"},
        {"CaptionLabel", "fluent::CaptionLabel", "widget_5"},
        {"widget_6", "QWidget", "SimpleCardWidget_2", P::Fixed, P::Preferred},
        {"PushButton_2", "fluent::PushButton", "widget_6"},
    });
    // verticalLayout_2 is the one entry with a value in the fourth field (9), and the Form layout
    // ends with a "spacer 20x40" after the cards.
    checkLayouts(host, {
        {"verticalLayout", "Form", {"widget", "HorizontalSeparator", "widget_2", "spacer 20x40"}, std::nullopt,
         QMargins(0, 0, 0, 10)},
        {"verticalLayout_2", "widget_2", {"SimpleCardWidget", "SimpleCardWidget_2"}, 9, QMargins(-1, 0, -1, 9)},
        {"horizontalLayout_2", "SimpleCardWidget", {"widget_3", "widget_4"}},
        {"verticalLayout_3", "widget_3", {"SubtitleLabel", "CaptionLabel_2"}},
        {"verticalLayout_4", "widget_4", {"PushButton"}},
        {"horizontalLayout_3", "SimpleCardWidget_2", {"widget_5", "widget_6"}},
        {"verticalLayout_5", "widget_5", {"SubtitleLabel_2", "CaptionLabel"}},
        {"verticalLayout_6", "widget_6", {"PushButton_2"}},
    });
    // Index 3 is the trailing spacer: expanding vertically, it takes the leftover height so the
    // cards stay packed under the title band.
    EXPECT_EQ(spacerAt(form.ui.verticalLayout, 3)->sizePolicy().verticalPolicy(), P::Expanding);
    EXPECT_EQ(spacerAt(form.ui.verticalLayout, 3)->sizePolicy().horizontalPolicy(), P::Minimum);

    // Expected texts, one per widget; CaptionLabel_2, the folder caption, is expected to start
    // empty.
    const struct {
        QWidget *widget;
        const char *text;
    } texts[] = {
        {form.ui.title, "设置"},          {form.ui.SubtitleLabel, "结果保存位置"}, {form.ui.PushButton, "修改"},
        {form.ui.SubtitleLabel_2, "窗口尺寸"}, {form.ui.CaptionLabel, "恢复到默认窗口尺寸"},
        {form.ui.PushButton_2, "恢复默认"}, {form.ui.CaptionLabel_2, ""},
    };
    // The literals are compared after decoding them as UTF-8, so the source bytes must stay UTF-8
    // encoded.
    for (const auto &t : texts)
        EXPECT_EQ(t.widget->property("text").toString(), QString::fromUtf8(t.text));

    // Headings are 11-point bold and set only a dark-theme colour; an invalid lightColor shows
    // that property is unset.
    for (QWidget *heading : {static_cast<QWidget *>(form.ui.SubtitleLabel), static_cast<QWidget *>(form.ui.SubtitleLabel_2)}) {
        expectFont(heading, 11, true);
        EXPECT_EQ(colorProperty(heading, "darkColor"), QColor(229, 229, 229));
        EXPECT_FALSE(colorProperty(heading, "lightColor").isValid());
    }
    // Buttons must use the shared font family and not be bold, while their point size is left
    // unchecked.
    for (QWidget *button : {static_cast<QWidget *>(form.ui.PushButton), static_cast<QWidget *>(form.ui.PushButton_2)})
        expectFont(button, std::nullopt, false);
    // Both captions share one colour pair, whether or not they have text.
    for (QWidget *caption : {static_cast<QWidget *>(form.ui.CaptionLabel_2), static_cast<QWidget *>(form.ui.CaptionLabel)}) {
        EXPECT_EQ(colorProperty(caption, "lightColor"), QColor(102, 102, 102));
        EXPECT_EQ(colorProperty(caption, "darkColor"), QColor(208, 208, 208));
    }
    // The title sets no dark-theme colour, unlike the section headings.
    EXPECT_FALSE(colorProperty(form.ui.title, "darkColor").isValid());
    // Only the folder text is disabled.
    for (QWidget *w : host->findChildren<QWidget *>())
        EXPECT_EQ(w->isEnabled(), w != form.ui.CaptionLabel_2) << w->objectName().toStdString();
}
