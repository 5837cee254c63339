// The catalogue card: its form, fills, pictures, favourites and clicks.
#include "PageTestSupport.h"
#include "api/ApiTestSupport.h"
#include "forms/FormTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/common/signals/DetailBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/widgets/listitem/listItem.h"
#include "module/tools/DataJsonFormat.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace formtest;
using pagetest::cardRecord;
using P = QSizePolicy;
using Json = nlohmann::ordered_json;

namespace {

// Fixture for single listItem cards. It sets the light theme and a 30 ms re-poll delay so the
// picture re-poll test stays short. It also creates the cache folder in which the card looks for
// pictures.
struct CardTest : ::testing::Test
{
    void SetUp() override
    {
        fluent::setTheme(fluent::Theme::LIGHT);
        listItem::repollDelayMs = 30;
        QDir().mkpath(DataJsonFormat::cacheFolder());
    }
    // Restores the static re-poll delay to 2000 ms, since every card shares it.
    void TearDown() override { listItem::repollDelayMs = 2000; }

    // A small picture file in a temporary folder (or the cache).
    QString writePicture(const QString &folder, const QString &name, const QColor &color)
    {
        // A solid 30×20 picture, so any pixel, including the centre one read by pictureColor,
        // gives its colour.
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QColor pictureColor(listItem &card)
    {
        const QPixmap pixmap = card.iconLabel->pixmap();
        // Samples the centre pixel of the picture label. An invalid QColor means no pixmap is set.
        return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
    }

    QTemporaryDir temp;
};

}  // namespace

TEST_F(CardTest, FormStructure)
{
    // Checks the generated form on a bare host widget, separately from the card class's own code.
    QWidget host;
    Ui_listItem ui;
    ui.setupUi(&host);
    EXPECT_EQ(host.objectName(), "listItem");
    EXPECT_EQ(host.size(), QSize(931, 759));
    EXPECT_EQ(host.sizePolicy().horizontalPolicy(), P::Expanding);
    EXPECT_EQ(host.sizePolicy().verticalPolicy(), P::Expanding);
    // The host has no layout: the card widget sits at a fixed geometry inside it.
    EXPECT_EQ(host.layout(), nullptr);
    EXPECT_EQ(ui.ElevatedCardWidget->geometry(), QRect(160, 147, 441, 301));

    checkWidgets(&host, {
        {"ElevatedCardWidget", "fluent::ElevatedCardWidget", "listItem", P::Preferred, P::Fixed, QSize(320, 0)},
        {"widget", "QWidget", "ElevatedCardWidget", P::Preferred, P::Preferred, std::nullopt, QSize(kNoLimit, 120)},
        {"widget_3", "QWidget", "widget"},
        {"iconLabel", "QLabel", "widget_3", std::nullopt, std::nullopt, QSize(150, 100), QSize(150, 100)},
        {"widget_4", "QWidget", "widget", P::Preferred, P::Preferred},
        {"jiaobiaoimg", "QLabel", "widget_4", P::Preferred, P::Preferred, QSize(118, 118), QSize(118, 118)},
        {"widget_2", "QWidget", "ElevatedCardWidget"},
        {"SubtitleLabel", "fluent::SubtitleLabel", "widget_2", P::Preferred, P::Fixed, QSize(0, 40)},
        {"CaptionLabel", "fluent::CaptionLabel", "widget_2", P::Preferred, P::Preferred, QSize(0, 34),
         QSize(kNoLimit, 34)},
        {"widget_5", "QWidget", "ElevatedCardWidget", P::Fixed, P::Preferred},
        {"tag_1", "fluent::PillPushButton", "widget_5"},
        {"tag_6", "fluent::PillPushButton", "widget_5"},
        {"HorizontalSeparator_2", "fluent::HorizontalSeparator", "ElevatedCardWidget", std::nullopt, std::nullopt,
         QSize(0, 1), QSize(kNoLimit, 1)},
        {"IconWidget_1", "fluent::IconWidget", "ElevatedCardWidget", P::Fixed, P::Fixed, QSize(12, 12), QSize(12, 12)},
        {"CaptionLabel_1", "fluent::CaptionLabel", "ElevatedCardWidget", P::Fixed, P::Preferred},
        {"IconWidget_2", "fluent::IconWidget", "ElevatedCardWidget", P::Fixed, P::Fixed, QSize(13, 13), QSize(13, 13)},
        {"CaptionLabel_2", "fluent::CaptionLabel", "ElevatedCardWidget", P::Fixed, P::Preferred},
        {"IconWidget_3", "fluent::IconWidget", "ElevatedCardWidget", P::Fixed, P::Fixed, QSize(13, 13), QSize(13, 13)},
        {"CaptionLabel_3", "fluent::CaptionLabel", "ElevatedCardWidget", P::Fixed, P::Preferred},
        {"TransparentToolButton", "fluent::TransparentToolButton", "ElevatedCardWidget"},
        {"DownButton", "fluent::PushButton", "ElevatedCardWidget"},
        {"BuyButton", "fluent::PrimaryPushButton", "ElevatedCardWidget", P::Minimum, P::Preferred},
    });
    // Each entry lists its items in order. A null parent marks a nested layout, and "spacer 40x20"
    // names a spacer item.
    checkLayouts(&host, {
        {"verticalLayout", "ElevatedCardWidget",
         {"widget", "widget_2", "widget_5", "HorizontalSeparator_2", "horizontalLayout_3"}, 0, QMargins(0, 0, 0, 6)},
        {"horizontalLayout_5", "widget", {"widget_3", "spacer 40x20", "widget_4"}, std::nullopt, QMargins(-1, 0, 0, 0)},
        {"horizontalLayout_2", "widget_3", {"iconLabel"}, std::nullopt, QMargins(-1, 18, -1, -1)},
        {"verticalLayout_3", "widget_4", {"jiaobiaoimg"}, 0, QMargins(0, 0, 0, 0)},
        {"verticalLayout_2", "widget_2", {"SubtitleLabel", "CaptionLabel"}, 6, QMargins(15, 5, 15, 6)},
        {"horizontalLayout_4", "widget_5", {"tag_1", "tag_2", "tag_3", "tag_4", "tag_5", "tag_6"}, 10,
         QMargins(-1, 3, -1, 9)},
        {"horizontalLayout_3", nullptr,
         {"horizontalLayout", "horizontalLayout_10", "horizontalLayout_11", "spacer 40x20", "TransparentToolButton",
          "DownButton", "BuyButton"},
         15, QMargins(15, 8, 15, 5)},
        {"horizontalLayout", nullptr, {"IconWidget_1", "CaptionLabel_1"}, 4, QMargins(0, 0, 0, 0)},
        {"horizontalLayout_10", nullptr, {"IconWidget_2", "CaptionLabel_2"}, 4, QMargins(0, 0, 0, 0)},
        {"horizontalLayout_11", nullptr, {"IconWidget_3", "CaptionLabel_3"}, 4, QMargins(0, 0, 0, 0)},
    });
    EXPECT_TRUE(ui.iconLabel->hasScaledContents());
    EXPECT_TRUE(ui.jiaobiaoimg->hasScaledContents());
    EXPECT_EQ(ui.SubtitleLabel->font().families(), QStringList{"微软雅黑"});
    EXPECT_EQ(ui.SubtitleLabel->font().pointSize(), 15);
    EXPECT_FALSE(ui.SubtitleLabel->font().bold());
    EXPECT_EQ(colorProperty(ui.SubtitleLabel, "darkColor"), QColor(229, 229, 229));
    EXPECT_FALSE(colorProperty(ui.SubtitleLabel, "lightColor").isValid());
    EXPECT_EQ(colorProperty(ui.CaptionLabel, "lightColor"), QColor(65, 65, 65));
    EXPECT_EQ(colorProperty(ui.CaptionLabel, "darkColor"), QColor(218, 218, 218));
    EXPECT_EQ(ui.CaptionLabel->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    EXPECT_TRUE(ui.CaptionLabel->wordWrap());
    for (QWidget *count : {ui.CaptionLabel_1, ui.CaptionLabel_2, ui.CaptionLabel_3}) {
        EXPECT_EQ(colorProperty(count, "lightColor"), QColor(102, 102, 102));
        EXPECT_EQ(colorProperty(count, "darkColor"), QColor(102, 102, 102));
    }
    for (int i = 0; i < ui.horizontalLayout_4->count(); ++i) {
        QWidget *tag = ui.horizontalLayout_4->itemAt(i)->widget();
        EXPECT_FALSE(tag->isEnabled());
        EXPECT_EQ(tag->font().families(), QStringList{"Microsoft YaHei"});
        EXPECT_EQ(tag->font().pointSize(), 9);
    }
    EXPECT_EQ(ui.ElevatedCardWidget->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ui.widget_2->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ui.TransparentToolButton->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ui.DownButton->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ui.BuyButton->cursor().shape(), Qt::PointingHandCursor);
    // No widget starts hidden. What a record hides is left to update_content.
    for (QWidget *child : host.findChildren<QWidget *>())
        EXPECT_FALSE(child->isHidden()) << child->objectName().toStdString();

    EXPECT_EQ(ui.DownButton->text(), "下载");
    EXPECT_EQ(ui.BuyButton->text(), "");
    // retranslateUi sets the form's texts again, which undoes the change to DownButton and clears
    // the picture label's text.
    ui.DownButton->setText("启动");
    ui.iconLabel->setText("x");
    ui.retranslateUi(&host);
    EXPECT_EQ(ui.DownButton->text(), "下载");
    EXPECT_EQ(ui.iconLabel->text(), "");

    // A host that is already named keeps its name through setupUi.
    EXPECT_EQ(formtest::hostNameAfterSetup<Ui_listItem>("pagelist_widget_0"), "pagelist_widget_0");
}

TEST_F(CardTest, FillsReplaceWhatTheLastFillShowed)
{
    // One expected outcome per fill: badge shown, download count shown, view count shown, number
    // of tag pills, and whether the update button replaces DownButton.
    struct Case
    {
        const char *what;
        std::function<void(Json &)> change;
        bool badge;
        bool downs;
        bool reads;
        int tags;
        bool update;
    };
    // One card is filled with these cases in order, each from a fresh record with one change.
    // Every check therefore also proves the previous fill left nothing behind. An empty jiaobiao
    // hides the badge, and an empty count string hides that count's icon and label. Eight tags
    // show only six pills, and update types swap DownButton for BuyButton.
    const Case cases[] = {
        {"badge", [](Json &r) { r["jiaobiao"] = "tuijian"; }, true, true, true, 2, false},
        {"no badge, views only", [](Json &r) { r["jiaobiao"] = ""; r["downcount"] = ""; }, false, false, true, 2, false},
        {"badge again, downloads only", [](Json &r) { r["jiaobiao"] = "tuijian"; r["readcount"] = ""; }, true, true,
         false, 2, false},
        {"no counts, no tags", [](Json &r) { r["downcount"] = ""; r["readcount"] = ""; r["tags"] = Json::array(); },
         false, false, false, 0, false},
        {"six tags, update", [](Json &r) { r = cardRecord("m", "update", 6); }, false, true, true, 6, true},
        {"eight tags, start", [](Json &r) { r = cardRecord("m", "start", 8); }, false, true, true, 6, false},
        {"update again", [](Json &r) { r = cardRecord("m", "update", 1); }, false, true, true, 1, true},
    };
    listItem card;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Json record = cardRecord("m");
        c.change(record);
        card.update_content(makeModuleRecord(record), 3);
        EXPECT_EQ(!card.jiaobiaoimg->isHidden(), c.badge);
        if (c.badge) {
            EXPECT_FALSE(card.jiaobiaoimg->pixmap().isNull());
        }
        EXPECT_EQ(!card.IconWidget_1->isHidden(), c.downs);
        EXPECT_EQ(!card.CaptionLabel_1->isHidden(), c.downs);
        EXPECT_EQ(!card.IconWidget_2->isHidden(), c.reads);
        EXPECT_EQ(!card.CaptionLabel_2->isHidden(), c.reads);
        // The third count, icon and label, stays hidden for every case.
        EXPECT_TRUE(card.IconWidget_3->isHidden());
        EXPECT_TRUE(card.CaptionLabel_3->isHidden());
        if (c.downs) {
            EXPECT_EQ(card.CaptionLabel_1->text(), "1234");
        }
        QStringList tags;
        for (int i = 0; i < c.tags; ++i)
            tags << QStringLiteral("标签%1").arg(i + 1);
        EXPECT_EQ(formtest::shownButtonTexts(card.horizontalLayout_4), tags);
        EXPECT_EQ(card.DownButton->isHidden(), c.update);
        EXPECT_EQ(card.BuyButton->isHidden(), !c.update);
        // The visible action button carries the record's btntitle and a 13×13 icon.
        QAbstractButton *action = c.update ? static_cast<QAbstractButton *>(card.BuyButton) : card.DownButton;
        EXPECT_EQ(action->text().toStdString(), (*card.item_data)["btninfo"]["btntitle"].get<std::string>());
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_EQ(action->iconSize(), QSize(13, 13));
        EXPECT_EQ(card.SubtitleLabel->text(), "标题m");
        EXPECT_EQ(card.CaptionLabel->text(), "介绍m");
        EXPECT_TRUE(card.updatesEnabled());
    }
}

// An icon name the glyph set lacks leaves the button without an icon rather than failing the fill.
// Missing title, description, counts and tags each fill as empty or hidden.
TEST_F(CardTest, UnknownIconNameGivesNoIconAndMissingFieldsStillRepaint)
{
    listItem card;
    Json record = cardRecord("m");
    record["btninfo"]["icon"] = "NO_SUCH_GLYPH";
    for (const char *key : {"downcount", "readcount", "tags"})
        record.erase(key);
    record["btninfo"].erase("title");
    record["btninfo"].erase("desc");
    card.update_content(makeModuleRecord(record));
    EXPECT_TRUE(card.updatesEnabled());
    EXPECT_TRUE(card.DownButton->icon().isNull());
    EXPECT_EQ(card.SubtitleLabel->text(), "");
    EXPECT_EQ(card.CaptionLabel->text(), "");
    EXPECT_TRUE(card.IconWidget_1->isHidden());
    EXPECT_TRUE(card.IconWidget_2->isHidden());
    EXPECT_EQ(formtest::shownButtonTexts(card.horizontalLayout_4), QStringList());
}

TEST_F(CardTest, PictureAtFillAfterTheRepollAndFromAnnouncements)
{
    const QString cache = DataJsonFormat::cacheFolder();
    listItem card;

    // Cached at fill.
    Json record = cardRecord("a");
    // A picture path already on disk is shown at fill.
    record["imgurl"] = writePicture(temp.path(), "a.png", Qt::red).toStdString();
    card.update_content(makeModuleRecord(record));
    EXPECT_EQ(pictureColor(card), QColor(Qt::red));

    // Not cached: the one re-poll finds a file that reached the cache meanwhile.
    const ModuleRecord b = makeModuleRecord(cardRecord("b"));
    card.update_content(b);
    EXPECT_EQ(pictureColor(card), QColor(Qt::red));  // the previous picture stays
    const QString bPath = writePicture(cache, "b_cover.png", Qt::green);
    // After repollDelayMs, 30 ms here, the single re-poll finds b_cover.png in the cache. It shows
    // the picture and stores its path in the record's imgurl.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictureColor(card) == QColor(Qt::green); }, 2000));
    EXPECT_EQ((*b)["imgurl"], bPath.toStdString());

    // A refill before the re-poll fires: it looks up the new record's picture.
    writePicture(cache, "c_cover.png", Qt::blue);
    const ModuleRecord d = makeModuleRecord(cardRecord("d"));
    // c is replaced by d before c's re-poll fires. The re-poll looks for d's picture, which is not
    // cached, so green stays, d's imgurl stays null, and c's blue file is never shown.
    card.update_content(makeModuleRecord(cardRecord("c")));
    card.update_content(d);
    QTest::qWait(150);
    EXPECT_EQ(pictureColor(card), QColor(Qt::green));
    EXPECT_TRUE((*d)["imgurl"].is_null());

    // Announcements: another picture is ignored; ours is shown and stored.
    const QString other = writePicture(temp.path(), "x.png", Qt::yellow);
    // image_downed carries a file name and a path. The card takes it only when the name is its
    // current record's cover name, here d_cover.png.
    emit DetailBus.image_downed("b_cover.png", other);
    EXPECT_EQ(pictureColor(card), QColor(Qt::green));
    const QString mine = writePicture(temp.path(), "d.png", Qt::cyan);
    emit DetailBus.image_downed("d_cover.png", mine);
    EXPECT_EQ(pictureColor(card), QColor(Qt::cyan));
    EXPECT_EQ((*d)["imgurl"], mine.toStdString());

    // An empty path shows the placeholder but keeps the stored path.
    emit DetailBus.image_downed("d_cover.png", QString());
    // The resource must load, or comparing two null images below would pass without testing
    // anything.
    const QImage placeholder(":/images/image_load");
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(card.iconLabel->pixmap().toImage(), QPixmap(":/images/image_load").toImage());
    EXPECT_EQ((*d)["imgurl"], mine.toStdString());
}

TEST_F(CardTest, FavouriteRemovedElsewhereGreysTheMatchingHeart)
{
    listItem card;
    Json record = cardRecord("fav");
    record["isfav"] = true;
    const ModuleRecord item = makeModuleRecord(record);
    card.update_content(item);
    const QColor red(KoraGlobals.app_color_red);
    EXPECT_TRUE(iconDrawnIn(card.TransparentToolButton, red));

    // del_fav with another name leaves the heart red. With this record's name, it sets isfav false
    // in the shared record and draws the heart grey.
    emit upDataBus.del_fav("other");
    EXPECT_EQ((*item)["isfav"], true);
    EXPECT_TRUE(iconDrawnIn(card.TransparentToolButton, red));

    emit upDataBus.del_fav("fav");
    EXPECT_EQ((*item)["isfav"], false);
    EXPECT_TRUE(iconDrawnIn(card.TransparentToolButton, QColor("#666666")));
}

TEST_F(CardTest, OnlyALeftPressOutsideTheButtonsOpensTheDetailPage)
{
    listItem card;
    // btninfo's name is changed to program so the check below shows that the record's top-level
    // name is what show_click carries.
    Json record = cardRecord("clicky", "down", 3);
    record["btninfo"]["name"] = "program";
    card.update_content(makeModuleRecord(record));
    card.resize(420, 330);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QSignalSpy spy(&DetailBus, &DetailSignal::show_click);

    // Left presses on a tag, the title, a count label, the picture and the card body each emit
    // show_click once with that name. Right presses emit nothing.
    for (QWidget *target : {static_cast<QWidget *>(card.tag_2), static_cast<QWidget *>(card.SubtitleLabel),
                            static_cast<QWidget *>(card.CaptionLabel_1), static_cast<QWidget *>(card.iconLabel),
                            static_cast<QWidget *>(card.ElevatedCardWidget)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        spy.clear();
        QTest::mousePress(target, Qt::LeftButton);
        QTest::mouseRelease(target, Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), "clicky");
        spy.clear();
        QTest::mousePress(target, Qt::RightButton);
        QTest::mouseRelease(target, Qt::RightButton);
        EXPECT_EQ(spy.count(), 0);
    }
    // The heart and the action button take their presses.
    for (QWidget *button : {static_cast<QWidget *>(card.TransparentToolButton), static_cast<QWidget *>(card.DownButton)}) {
        QTest::mousePress(button, Qt::LeftButton);
        // Releasing outside the button makes no click, so any signal would have had to come from
        // the press reaching the card.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-50, -50));  // released outside: no click
    }
    EXPECT_EQ(spy.count(), 0);

    // A record without a name opens nothing.
    record.erase("name");
    card.update_content(makeModuleRecord(record));
    QTest::mousePress(card.SubtitleLabel, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
}

// Card tests that need the fake API, whose module list supplies a full record.
class CardFavouriteTest : public apitest::ApiTest {};

TEST_F(CardFavouriteTest, TwoHeartClicksSendAddThenDel)
{
    listItem card;
    // The third module of the fake API's list, with isfav forced false so that the first click
    // adds.
    const ModuleRecord item = makeModuleRecord(api->modules()[2]);
    (*item)["isfav"] = false;
    card.update_content(item);
    const std::string id = (*item)["id"].get<std::string>();

    // The click flips isfav and the heart colour straight away, without waiting for the server.
    card.TransparentToolButton->click();
    EXPECT_EQ((*item)["isfav"], true);
    EXPECT_TRUE(iconDrawnIn(card.TransparentToolButton, QColor(KoraGlobals.app_color_red)));
    // Each request runs on a thread of its own: the first is waited for, so
    // the server sees them in click order.
    ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/set/addfav") == 1; }));
    card.TransparentToolButton->click();
    EXPECT_EQ((*item)["isfav"], false);
    EXPECT_TRUE(iconDrawnIn(card.TransparentToolButton, QColor("#666666")));

    ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/set/addfav") == 2; }));
    const auto posts = server.requests("POST", "/api/set/addfav");
    // The two posts carry add and then del, both with the module's id as moduleId.
    EXPECT_EQ(posts[0].formValue("types"), "add");
    EXPECT_EQ(posts[1].formValue("types"), "del");
    EXPECT_EQ(posts[0].formValue("moduleId"), id);
    EXPECT_EQ(posts[1].formValue("moduleId"), id);
}

TEST_F(CardTest, SavesPictures)
{
    // Each theme gets its own window, painted like the main window, holding a card with a badge, a
    // local picture and a long description. processEvents lets layout and painting finish before
    // the picture is saved.
    Json record = cardRecord("PaintPal", "down", 3);
    record["jiaobiao"] = "tuijian";
    record["imgurl"] = writePicture(temp.path(), "p.png", QColor("#7a5cf0")).toStdString();
    record["btninfo"]["title"] = "画境 AI 绘画";
    record["btninfo"]["desc"] = "输入一句话，生成一幅画。支持多种风格，细节丰富，出图快。";
    for (const auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        QWidget window;
        paintAsMainWindow(window, theme);
        auto *layout = new QHBoxLayout(&window);
        auto *card = new listItem(&window);
        card->update_content(makeModuleRecord(record));
        layout->addWidget(card);
        window.resize(420, 360);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        savePicture(&window, "pages", theme == fluent::Theme::DARK ? "card_dark" : "card_light");
    }
    // Leaves the global theme light for later tests.
    fluent::setTheme(fluent::Theme::LIGHT);
}
