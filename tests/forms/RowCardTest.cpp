// The common row card: fills, the detail chevron and its fixed grey.
#include "FormTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/common/signals/DetailBus.h"
#include "module/common/widgets/pageitem/pageCommonWidget.h"
#include "module/views/pagemodule/Gui/myModuleWidgetMain_ui.h"
#include "module/views/pagemodule/Gui/myModule_ui.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Builds a record whose tags are "标签1" to "标签N", matching tagTexts(N). The button-info name falls
// back to the top-level name when btnName is empty, so passing a different btnName lets a test
// tell the two names apart.
ModuleRecord record(const std::string &name, int tagCount, const std::string &btnName = "")
{
    Json tags = Json::array();
    for (int i = 0; i < tagCount; ++i)
        tags.push_back("标签" + std::to_string(i + 1));
    return makeModuleRecord({{"name", name},
                             {"id", 7},
                             {"tags", tags},
                             {"btninfo",
                              {{"name", btnName.empty() ? name : btnName},
                               {"title", "标题 " + name},
                               {"desc", "一段简短的介绍，说明 " + name + " 能做什么。"}}}});
}

// Expected pill texts for count tags, in the same "标签i" form that record() writes, starting at 1.
QStringList tagTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("标签%1").arg(i + 1);
    return texts;
}

// These are the action buttons and the tips label a derived card may show. After any fill of the
// common card, all four must be hidden.
void expectButtonsHidden(pageCommonWidget &card)
{
    EXPECT_TRUE(card.zhuButton->isHidden());
    EXPECT_TRUE(card.ciButton->isHidden());
    EXPECT_TRUE(card.ciButton_2->isHidden());
    EXPECT_TRUE(card.CaptionLabel_2->isHidden());
}

// The theme is global state, and some tests switch to dark, so it is reset on both sides to keep
// it from leaking into the next test.
struct RowCardTest : ::testing::Test
{
    void SetUp() override { fluent::setTheme(fluent::Theme::LIGHT); }
    void TearDown() override { fluent::setTheme(fluent::Theme::LIGHT); }
};

}  // namespace

TEST_F(RowCardTest, ConstructionPutsTheCardIntoItsOwnLayout)
{
    pageCommonWidget card;
    EXPECT_EQ(card.objectName(), "pageItem");
    ASSERT_EQ(card.layout(), card.layoutPageCommon);
    ASSERT_EQ(card.layoutPageCommon->count(), 1);
    EXPECT_EQ(card.layoutPageCommon->itemAt(0)->widget(), card.ElevatedCardWidget);
    EXPECT_FALSE(card.TransparentToolButton->icon().isNull());
    EXPECT_EQ(card.item_data, nullptr);
}

TEST_F(RowCardTest, TagsFillFromTheLeftAndButtonsStayHidden)
{
    struct Case { int tags; QStringList shown; };
    // The card has only five pills, so seven tags still show five pills, holding the first five
    // tags; zero tags shows none. One card is reused across cases, so each fill must undo what the
    // previous one showed.
    const Case cases[] = {{0, {}}, {3, tagTexts(3)}, {5, tagTexts(5)}, {7, tagTexts(5)}};
    pageCommonWidget card;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tags);
        // Buttons a derived card showed before are hidden again by the fill.
        card.zhuButton->show();
        card.ciButton->show();
        card.CaptionLabel_2->show();
        const ModuleRecord item = record("demo", c.tags);
        card.set_page_common_data(item, c.tags);
        EXPECT_EQ(formtest::shownButtonTexts(card.horizontalLayout_4), c.shown);
        EXPECT_EQ(card.item_data, item);
        EXPECT_EQ(card.item_index, c.tags);
        EXPECT_EQ(card._name, "demo");
        EXPECT_EQ(card.Title->text(), "标题 demo");
        EXPECT_EQ(card.CaptionLabel->text(), "一段简短的介绍，说明 demo 能做什么。");
        expectButtonsHidden(card);
    }
    // The third tag lands in the third pill from the left.
    card.set_page_common_data(record("demo", 3));
    // With three tags the pills are filled in layout order PillPushButton_5, _4, _3, so the third
    // tag lands in _3 while _1 and _2 stay hidden. Calling without an index leaves item_index at
    // 0.
    EXPECT_FALSE(card.PillPushButton_3->isHidden());
    EXPECT_EQ(card.PillPushButton_3->text(), "标签3");
    EXPECT_TRUE(card.PillPushButton_1->isHidden());
    EXPECT_TRUE(card.PillPushButton_2->isHidden());
    EXPECT_EQ(card.item_index, 0);

    // The three pills shown by the five-tag fill must be hidden again by the two-tag fill.
    card.set_page_common_data(record("demo", 5));
    card.set_page_common_data(record("other", 2));
    EXPECT_EQ(formtest::shownButtonTexts(card.horizontalLayout_4), tagTexts(2));
    EXPECT_EQ(card._name, "other");
}

// Display fields the server left out fill as empty, as on the catalogue card.
TEST_F(RowCardTest, MissingTagsAndDescriptionFillAsEmpty)
{
    pageCommonWidget card;
    card.set_page_common_data(record("demo", 4));
    // The card was filled with four tags first, so removing "tags" and the description also checks
    // that the old pills and caption are cleared rather than kept.
    ModuleRecord item = record("bare", 0);
    item->erase("tags");
    (*item)["btninfo"].erase("desc");
    EXPECT_NO_THROW(card.set_page_common_data(item));
    EXPECT_EQ(card.Title->text(), "标题 bare");
    EXPECT_EQ(card.CaptionLabel->text(), QString());
    EXPECT_EQ(formtest::shownButtonTexts(card.horizontalLayout_4), QStringList());
    expectButtonsHidden(card);
}

TEST_F(RowCardTest, ChevronAsksForTheDetailPageByTheTopLevelName)
{
    pageCommonWidget card;
    // "program-name" differs from "top-name", so the captured argument shows the signal carries
    // the record's top-level name and not the button-info name.
    card.set_page_common_data(record("top-name", 1, "program-name"));
    QSignalSpy spy(&DetailBus, &DetailSignal::show_click);
    QTest::mouseClick(card.TransparentToolButton, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "top-name");

    // Presses elsewhere on the card open nothing.
    for (QWidget *target : {static_cast<QWidget *>(card.Title), static_cast<QWidget *>(card.CaptionLabel),
                            static_cast<QWidget *>(card.PillPushButton_5), static_cast<QWidget *>(card.ElevatedCardWidget)})
        QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(RowCardTest, ChevronStaysGreyAfterAThemeSwitch)
{
    pageCommonWidget card;
    const QColor grey("#999999");
    // Counts the opaque pixels of the chevron icon rendered at 32x32 that are within 3 of #999999
    // in each channel, and those that are not.
    auto greyPixels = [&] { return formtest::iconColorCount(card.TransparentToolButton, grey); };
    const auto light = greyPixels();
    EXPECT_GT(light.first, 0);
    EXPECT_EQ(light.second, 0);
    fluent::setTheme(fluent::Theme::DARK);
    const auto dark = greyPixels();
    // Identical counts after the switch to dark mean the theme does not recolour the chevron.
    EXPECT_EQ(dark, light);
}

// Pictures for review: the row card, the card list with cards and empty,
// and the tabbed frame, in both themes.
TEST_F(RowCardTest, SavesPictures)
{
    for (const auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        const QString suffix = theme == fluent::Theme::DARK ? "dark" : "light";
        QWidget window;
        formtest::paintAsMainWindow(window, theme);
        window.resize(1000, 720);
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);

        auto *frame = new QWidget(&window);
        pagemodule::Ui_Widget frameUi;
        frameUi.setupUi(frame);
        outer->addWidget(frame);
        // The form leaves the pivot, the icons and the download caption empty, so they are filled
        // here by hand for the picture.
        frameUi.widget_loading->hide();
        frameUi.Pivot->addItem("a", "我的收藏");
        frameUi.Pivot->addItem("b", "其他");
        frameUi.Pivot->setCurrentItem("a");
        frameUi.Pivot->setItemFontSize(14);
        frameUi.ToolButton_reload->setIcon(fluent::FluentIcon::SYNC);
        frameUi.ToolButton_reload->setIconSize(QSize(13, 13));
        frameUi.PushButton->setIcon(fluent::FluentIcon::DOWNLOAD);
        frameUi.PushButton->setText("下载失败");

        // As the pages do: a stack of tab lists below the list area.
        auto *stack = new QStackedWidget(frameUi.widget_list);
        auto *list = new QWidget(stack);
        pagemodule::Ui_WidgetMain listUi;
        listUi.setupUi(list);
        listUi.widget_empty->hide();
        stack->addWidget(list);
        frameUi.verticalLayout->addWidget(stack);
        // The cards get two, three and four tags. Only the first one shows its action buttons, so
        // the picture holds both states.
        for (int i = 0; i < 3; ++i) {
            auto *card = new pageCommonWidget(listUi.widget_scroll);
            card->set_page_common_data(record("demo" + std::to_string(i), 2 + i), i);
            if (i == 0) {
                card->zhuButton->setText("启动");
                card->zhuButton->show();
                card->ciButton->setText("取消收藏");
                card->ciButton->show();
            }
            listUi.verticalLayout->addWidget(card);
        }
        window.show();
        // Waiting for exposure and then processing events lets the layouts settle before grab()
        // captures the window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        formtest::savePicture(&window, "forms", "tabbed_frame_cards_" + suffix);
        // findChild returns the first card found under the scroll widget, and that card is saved
        // on its own as the row-card picture.
        formtest::savePicture(listUi.widget_scroll->findChild<pageCommonWidget *>(), "forms", "row_card_" + suffix);

        // Switches to the empty state. The scroll area and end text are hidden, and the empty
        // block is shown with its image.
        listUi.SmoothScrollArea->hide();
        listUi.end_text->hide();
        listUi.empty_icon->setPixmap(QPixmap(":/images/empty_data"));
        listUi.widget_empty->show();
        QCoreApplication::processEvents();
        formtest::savePicture(&window, "forms", "tabbed_frame_empty_" + suffix);
    }
}
