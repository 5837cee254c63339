// Structure of the row-card, tab-list and tabbed-page forms.
#include "FormTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/common/widgets/pageitem/Gui/pageItem_ui.h"
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"
#include "module/views/pagemodule/Gui/myModule_ui.h"

#include <QAbstractButton>
#include <QFont>

using namespace formtest;
using P = QSizePolicy;

// The card form sets no layout on its host. The elevated card sits at a fixed geometry, and every
// other widget hangs below it.
TEST(ItemCardForm, WidgetsLayoutsAndTexts)
{
    Hosted<pageitem::Ui_pageItem> form;
    QWidget *host = &form.host;
    EXPECT_EQ(host->objectName(), "pageItem");
    EXPECT_EQ(host->size(), QSize(1094, 810));
    EXPECT_EQ(host->layout(), nullptr);
    EXPECT_EQ(form.ui.ElevatedCardWidget->geometry(), QRect(100, 207, 841, 150));

    const QSize tall(kNoLimit, kNoLimit);
    // Each row gives name, class, parent, horizontal and vertical policy, minimum and maximum
    // size. A nullopt skips that check, while zero stretch is checked for every row. kNoLimit
    // marks an unlimited side, so QSize(kNoLimit, 150) is a fixed 150 px height with a free width,
    // and sIndicator is pinned at 3x18.
    checkWidgets(host, {
        {"ElevatedCardWidget", "fluent::ElevatedCardWidget", "pageItem", P::Preferred, P::Fixed, std::nullopt,
         QSize(kNoLimit, 150)},
        {"widget", "QWidget", "ElevatedCardWidget", P::Preferred, P::Preferred, QSize(0, 40), QSize(kNoLimit, 40)},
        {"sIndicator", "fluent::PrimaryPushButton", "widget", std::nullopt, std::nullopt, QSize(3, 18), QSize(3, 18)},
        {"Title", "fluent::StrongBodyLabel", "widget"},
        {"TransparentToolButton", "fluent::TransparentToolButton", "widget"},
        {"HorizontalSeparator", "fluent::HorizontalSeparator", "ElevatedCardWidget", std::nullopt, std::nullopt,
         QSize(0, 1), QSize(kNoLimit, 1)},
        {"widget_4", "QWidget", "ElevatedCardWidget", P::Preferred, P::Fixed},
        {"CaptionLabel", "fluent::CaptionLabel", "widget_4", P::Preferred, P::Fixed},
        {"widget_2", "QWidget", "ElevatedCardWidget", P::Preferred, P::Preferred, std::nullopt, QSize(kNoLimit, 50)},
        {"zhuButton", "fluent::PrimaryPushButton", "widget_2", P::Preferred, P::Fixed},
        {"ciButton", "fluent::PushButton", "widget_2", P::Preferred, P::Fixed},
        {"ciButton_2", "fluent::PushButton", "widget_2", P::Preferred, P::Fixed},
        {"CaptionLabel_2", "fluent::CaptionLabel", "widget_2"},
        {"widget_3", "QWidget", "widget_2", P::Fixed, P::Maximum},
        {"PillPushButton_5", "fluent::PillPushButton", "widget_3", P::Preferred, P::Preferred},
        {"PillPushButton_4", "fluent::PillPushButton", "widget_3", P::Preferred, P::Preferred},
        {"PillPushButton_3", "fluent::PillPushButton", "widget_3", P::Preferred, P::Preferred},
        {"PillPushButton_1", "fluent::PillPushButton", "widget_3", P::Preferred, P::Preferred},
        {"PillPushButton_2", "fluent::PillPushButton", "widget_3", P::Preferred, P::Preferred},
    });
    // Each row gives name, owning widget, item names in order, spacing and margins. A nullptr
    // owner marks horizontalLayout_2 as nested; it appears as an item of horizontalLayout. Margins
    // of -1 are not compared, so QMargins(-1, 5, -1, 9) checks only top 5 and bottom 9. The pills
    // run 5, 4, 3, 1, 2 from the left, the order in which the row card fills them.
    checkLayouts(host, {
        {"verticalLayout_2", "ElevatedCardWidget", {"widget", "HorizontalSeparator", "widget_4", "widget_2"}, 0},
        {"horizontalLayout_3", "widget", {"sIndicator", "Title", "spacer 40x20", "TransparentToolButton"},
         std::nullopt, QMargins(9, 0, 9, 5)},
        {"verticalLayout", "widget_4", {"CaptionLabel"}, std::nullopt, QMargins(-1, 5, -1, 9)},
        {"horizontalLayout", "widget_2", {"horizontalLayout_2", "widget_3"}, std::nullopt, QMargins(9, 0, 9, 9)},
        {"horizontalLayout_2", nullptr,
         {"zhuButton", "ciButton", "ciButton_2", "CaptionLabel_2", "spacer 40x20"}, 10},
        {"horizontalLayout_4", "widget_3",
         {"PillPushButton_5", "PillPushButton_4", "PillPushButton_3", "PillPushButton_1", "PillPushButton_2"},
         std::nullopt, QMargins(-1, 0, -1, 0)},
    });
    // The two spacers expand sideways only.
    for (QHBoxLayout *row : {form.ui.horizontalLayout_3, form.ui.horizontalLayout_2}) {
        // Takes the first spacer in the row. Each row lists exactly one spacer, so this is the one
        // reported above as "spacer 40x20".
        QSpacerItem *spacer = nullptr;
        for (int i = 0; i < row->count() && !spacer; ++i)
            spacer = row->itemAt(i)->spacerItem();
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), P::Expanding);
        EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), P::Minimum);
    }

    // Colours, fonts and the remaining settings.
    EXPECT_EQ(colorProperty(form.ui.Title, "darkColor"), QColor(229, 229, 229));
    // An invalid colour means the form sets no lightColor value on the label, only darkColor.
    EXPECT_FALSE(colorProperty(form.ui.Title, "lightColor").isValid());
    EXPECT_EQ(colorProperty(form.ui.CaptionLabel, "darkColor"), QColor(218, 218, 218));
    EXPECT_FALSE(colorProperty(form.ui.CaptionLabel, "lightColor").isValid());
    EXPECT_EQ(form.ui.Title->font().families(), QStringList{"Microsoft YaHei"});
    EXPECT_EQ(form.ui.Title->font().pointSize(), 11);
    EXPECT_TRUE(form.ui.Title->font().bold());
    EXPECT_TRUE(form.ui.CaptionLabel->wordWrap());
    // The chevron and the three action buttons all show a pointing-hand cursor.
    for (QWidget *button : {static_cast<QWidget *>(form.ui.TransparentToolButton), static_cast<QWidget *>(form.ui.zhuButton),
                            static_cast<QWidget *>(form.ui.ciButton), static_cast<QWidget *>(form.ui.ciButton_2)})
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor) << button->objectName().toStdString();
    // Every pill starts disabled, in 9 pt regular type, unlike the 11 pt bold title.
    for (int i = 0; i < form.ui.horizontalLayout_4->count(); ++i) {
        QWidget *pill = form.ui.horizontalLayout_4->itemAt(i)->widget();
        EXPECT_FALSE(pill->isEnabled());
        EXPECT_EQ(pill->font().families(), QStringList{"Microsoft YaHei"});
        EXPECT_EQ(pill->font().pointSize(), 9);
        EXPECT_FALSE(pill->font().bold());
    }
    // Nothing else is disabled or hidden, and no style sheet is set.
    for (QWidget *child : host->findChildren<QWidget *>()) {
        if (!child->objectName().startsWith("PillPushButton_")) {
            EXPECT_TRUE(child->isEnabled()) << child->objectName().toStdString();
        }
        EXPECT_FALSE(child->isHidden()) << child->objectName().toStdString();
        EXPECT_TRUE(child->styleSheet().isEmpty()) << child->objectName().toStdString();
    }

    // The texts are checked, overwritten, and checked again after retranslateUi. This shows that
    // retranslateUi sets each of them again, the window title included.
    auto checkTexts = [&] {
        EXPECT_EQ(host->windowTitle(), "Form");
        EXPECT_EQ(form.ui.sIndicator->text(), "");
        EXPECT_EQ(form.ui.Title->text(), "软件名字");
        EXPECT_EQ(form.ui.TransparentToolButton->text(), "");
        EXPECT_EQ(form.ui.CaptionLabel->text(), "Caption label");
        EXPECT_EQ(form.ui.zhuButton->text(), "收藏");
        EXPECT_EQ(form.ui.ciButton->text(), "下载");
        EXPECT_EQ(form.ui.ciButton_2->text(), "下载");
        EXPECT_EQ(form.ui.CaptionLabel_2->text(), "tips");
        // The cast assumes every item of the pill row is a button, which the layout rows above
        // confirm.
        for (int i = 0; i < form.ui.horizontalLayout_4->count(); ++i)
            EXPECT_EQ(static_cast<QAbstractButton *>(form.ui.horizontalLayout_4->itemAt(i)->widget())->text(), "标签");
    };
    checkTexts();
    form.ui.Title->setText("x");
    form.ui.zhuButton->setText("y");
    form.ui.PillPushButton_2->setText("z");
    host->setWindowTitle("w");
    form.ui.retranslateUi(host);
    checkTexts();
}

// Without a name the host becomes "pageItem". A host named beforehand keeps "myCard", so setup
// does not overwrite a name that is already set.
TEST(ItemCardForm, NamedHostKeepsItsName)
{
    Hosted<pageitem::Ui_pageItem> form("myCard");
    EXPECT_EQ(form.host.objectName(), "myCard");
}

TEST(CardListForm, WidgetsLayoutsAndTexts)
{
    Hosted<pagemodule::Ui_WidgetMain> form;
    QWidget *host = &form.host;
    EXPECT_EQ(host->objectName(), "WidgetMain");
    EXPECT_EQ(host->size(), QSize(1200, 896));
    EXPECT_EQ(host->sizePolicy().horizontalPolicy(), P::Preferred);
    EXPECT_EQ(host->sizePolicy().verticalPolicy(), P::Fixed);
    // Alpha 0 makes the host's background fully transparent.
    EXPECT_EQ(host->styleSheet(), "background-color: rgba(255, 255, 255, 0);");

    const QSize none(kNoLimit, kNoLimit);
    // scrollAreaWidgetContents has "qt_scrollarea_viewport" as its parent because a scroll area
    // reparents its content widget into its viewport, and Qt gives the viewport that object name.
    checkWidgets(host, {
        {"widget_content", "QWidget", "WidgetMain", P::Preferred, P::Preferred, QSize(0, 50), none},
        {"SmoothScrollArea", "fluent::SmoothScrollArea", "widget_content", P::Preferred, P::Preferred},
        {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport", P::Preferred, P::Fixed},
        {"widget_scroll", "QWidget", "scrollAreaWidgetContents", P::Preferred, P::Preferred, QSize(0, 0), none},
        {"end_text", "fluent::CaptionLabel", "scrollAreaWidgetContents", P::Preferred, P::Fixed, QSize(0, 50)},
        {"widget_empty", "QWidget", "WidgetMain", P::Preferred, P::Expanding, QSize(0, 50), none},
        {"empty_icon", "QLabel", "widget_empty", std::nullopt, std::nullopt, QSize(200, 308), QSize(200, 308)},
    });
    // widget_scroll's layout starts empty, and cards are added to it at runtime, as the row-card
    // pictures test does. Rows without margins leave them unchecked.
    checkLayouts(host, {
        {"verticalLayout_2", "WidgetMain", {"widget_content", "widget_empty"}, std::nullopt, QMargins(0, 0, 0, 0)},
        {"verticalLayout_5", "widget_content", {"SmoothScrollArea"}, std::nullopt, QMargins(0, 0, 0, 0)},
        {"verticalLayout_3", "scrollAreaWidgetContents", {"widget_scroll", "end_text"}},
        {"verticalLayout", "widget_scroll", {}, std::nullopt, QMargins(0, 0, 0, 0)},
        {"horizontalLayout_5", "widget_empty", {"empty_icon"}},
    });
    EXPECT_EQ(form.ui.SmoothScrollArea->widget(), form.ui.scrollAreaWidgetContents);
    // The content widget is resizable, so it follows the viewport's size instead of keeping its
    // own.
    EXPECT_TRUE(form.ui.SmoothScrollArea->widgetResizable());
    EXPECT_EQ(form.ui.SmoothScrollArea->styleSheet(), "border: none;");
    EXPECT_EQ(form.ui.end_text->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(form.ui.end_text->styleSheet().isEmpty());
    // end_text gets its light and dark colours from these properties, with no style sheet.
    EXPECT_EQ(colorProperty(form.ui.end_text, "lightColor"), QColor(102, 102, 102));
    EXPECT_EQ(colorProperty(form.ui.end_text, "darkColor"), QColor(177, 177, 177));
    EXPECT_EQ(form.ui.empty_icon->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(form.ui.empty_icon->hasScaledContents());
    // The form leaves the empty image unset; the pictures test loads it.
    EXPECT_TRUE(form.ui.empty_icon->pixmap().isNull());

    // This is the same round trip as on the card form: retranslateUi must restore both texts,
    // including the empty text of the icon label.
    auto checkTexts = [&] {
        EXPECT_EQ(host->windowTitle(), "Form");
        EXPECT_EQ(form.ui.end_text->text(), "没有了");
        EXPECT_EQ(form.ui.empty_icon->text(), "");
    };
    checkTexts();
    form.ui.end_text->setText("x");
    form.ui.empty_icon->setText("y");
    form.ui.retranslateUi(host);
    checkTexts();
}

// With the list parts hidden, widget_content keeps its 50 px minimum, and the expanding empty
// block takes the rest. Of the 700 px height, more than 600 go to the empty block, while the icon
// stays at its fixed 200x308.
TEST(CardListForm, EmptyBlockTakesTheRestOfTheHeight)
{
    Hosted<pagemodule::Ui_WidgetMain> form("favList");
    EXPECT_EQ(form.host.objectName(), "favList");
    form.ui.SmoothScrollArea->hide();
    form.ui.end_text->hide();
    form.host.resize(800, 700);
    form.host.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ui.widget_content->geometry().top(), 0);
    EXPECT_EQ(form.ui.widget_content->height(), 50);
    EXPECT_GT(form.ui.widget_empty->height(), 600);
    EXPECT_EQ(form.ui.empty_icon->size(), QSize(200, 308));
}

TEST(TabbedFrameForm, WidgetsLayoutsAndTexts)
{
    Hosted<pagemodule::Ui_Widget> form;
    QWidget *host = &form.host;
    EXPECT_EQ(host->objectName(), "Widget");
    EXPECT_EQ(host->size(), QSize(1200, 908));
    EXPECT_EQ(host->sizePolicy().horizontalPolicy(), P::Preferred);
    EXPECT_EQ(host->sizePolicy().verticalPolicy(), P::Preferred);
    EXPECT_EQ(host->styleSheet(), "background-color: rgba(255, 255, 255, 0);");

    const QSize none(kNoLimit, kNoLimit);
    checkWidgets(host, {
        {"widget_content", "QWidget", "Widget", P::Preferred, P::Preferred, QSize(0, 0)},
        {"widget_tab", "QWidget", "widget_content", P::Preferred, P::Fixed, QSize(0, 0), none},
        {"Pivot", "fluent::Pivot", "widget_tab", P::Fixed, P::Preferred, QSize(210, 44)},
        {"PushButton", "fluent::PushButton", "widget_tab"},
        {"ToolButton_reload", "fluent::ToolButton", "widget_tab", P::Fixed, P::Fixed},
        {"widget_line", "QWidget", "widget_content", P::Preferred, P::Fixed},
        {"HorizontalSeparator_2", "fluent::HorizontalSeparator", "widget_line", std::nullopt, std::nullopt,
         QSize(0, 1)},
        {"widget_list", "QWidget", "widget_content"},
        {"widget_loading", "QWidget", "Widget", P::Preferred, P::Preferred},
    });
    // Only the left and right margins (0) of verticalLayout_2 are checked; its top and bottom are
    // -1 and skipped. The header row's 18 px right margin is what the resize test measures. The
    // loading block's layout has no items.
    checkLayouts(host, {
        {"verticalLayout_2", "Widget", {"widget_content", "widget_loading"}, std::nullopt, QMargins(0, -1, 0, -1)},
        {"verticalLayout", "widget_content", {"widget_tab", "widget_line", "widget_list"}, 0, QMargins(0, 0, 0, 0)},
        {"horizontalLayout", "widget_tab", {"Pivot", "spacer 40x20", "PushButton", "ToolButton_reload"},
         std::nullopt, QMargins(-1, 0, 18, 0)},
        {"verticalLayout_3", "widget_line", {"HorizontalSeparator_2"}, std::nullopt, QMargins(9, 9, 9, 0)},
        {"verticalLayout_4", "widget_list", {}, std::nullopt, QMargins(-1, 0, -1, -1)},
        {"horizontalLayout_2", "widget_loading", {}},
    });
    EXPECT_EQ(form.ui.PushButton->font().families(), QStringList{"Microsoft YaHei UI"});
    EXPECT_EQ(form.ui.PushButton->font().pointSize(), 9);
    EXPECT_FALSE(form.ui.PushButton->font().bold());
    EXPECT_EQ(form.ui.ToolButton_reload->cursor().shape(), Qt::PointingHandCursor);
    // The form sets no icons and no pivot items; the pictures test adds them.
    EXPECT_TRUE(form.ui.PushButton->icon().isNull());
    EXPECT_TRUE(form.ui.ToolButton_reload->icon().isNull());
    EXPECT_TRUE(form.ui.Pivot->items().isEmpty());
    for (QWidget *child : host->findChildren<QWidget *>())
        EXPECT_FALSE(child->isHidden()) << child->objectName().toStdString();

    EXPECT_EQ(host->windowTitle(), "Form");
    // The caption is read rather than spelled out, so the round trip checks only that
    // retranslateUi restores whatever text the form set.
    const QString caption = form.ui.PushButton->text();
    host->setWindowTitle("x");
    form.ui.PushButton->setText("y");
    form.ui.retranslateUi(host);
    EXPECT_EQ(host->windowTitle(), "Form");
    EXPECT_EQ(form.ui.PushButton->text(), caption);
}

// Resizing from 1000x600 to 1400x900 must leave the header and line heights unchanged, since both
// are fixed vertically. It must also keep the reload button 18 px from the right edge, the header
// row's right margin.
TEST(TabbedFrameForm, HeaderKeepsItsHeightAndButtonsStayRight)
{
    Hosted<pagemodule::Ui_Widget> form("pageRunMain");
    EXPECT_EQ(form.host.objectName(), "pageRunMain");
    form.ui.widget_loading->hide();
    form.host.resize(1000, 600);
    form.host.show();
    QCoreApplication::processEvents();
    const int headerHeight = form.ui.widget_tab->height();
    const int lineHeight = form.ui.widget_line->height();
    EXPECT_EQ(form.ui.widget_content->geometry().left(), 0);
    EXPECT_EQ(form.ui.widget_content->width(), 1000);
    // geometry().right() is the last pixel column, so the gap is the width minus right minus one.
    // For a 1000 px header, that puts the button's right edge at 981.
    EXPECT_EQ(form.ui.widget_tab->width() - form.ui.ToolButton_reload->geometry().right() - 1, 18);
    // The pivot never drops below its 210 px minimum width.
    EXPECT_GE(form.ui.Pivot->width(), 210);

    form.host.resize(1400, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ui.widget_tab->height(), headerHeight);
    EXPECT_EQ(form.ui.widget_line->height(), lineHeight);
    EXPECT_EQ(form.ui.widget_tab->width() - form.ui.ToolButton_reload->geometry().right() - 1, 18);
    // The separator sits 9 px in from both sides, 9 px below the header row.
    EXPECT_EQ(form.ui.HorizontalSeparator_2->geometry(), QRect(9, 9, 1400 - 18, form.ui.HorizontalSeparator_2->height()));

}
