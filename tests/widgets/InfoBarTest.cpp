/*
 * Checks InfoBar notifications against a shown 800x500 window. Timed bars delete themselves after
 * their duration, while bars with duration -1 stay until closed. Several bars stack centred below
 * the top, they re-centre when the parent widens, and each kind is pictured in both themes.
 * QPointer is used throughout because bars delete themselves, and a null pointer is how the tests
 * see that a bar is gone.
 */
#include "kit/fluent/InfoBar.h"
#include "kit/fluent/Theme.h"
#include "WidgetTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using fluent::InfoBar;
using fluent::InfoBarIcon;

namespace {

// The fixture shows a plain parent window and waits until it is exposed, so bar geometry is
// measured against a visible, laid-out parent.
struct InfoBarTest : ::testing::Test
{
    void SetUp() override
    {
        window.resize(800, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
};

}  // namespace

TEST_F(InfoBarTest, GoesAfterItsDurationAndStaysWithoutOne)
{
    QPointer<InfoBar> timed = InfoBar::success(QString(), QStringLiteral("已复制"), Qt::Horizontal, true, 50, &window);
    QPointer<InfoBar> kept = InfoBar::info(QString(), QStringLiteral("常驻"), Qt::Horizontal, true, -1, &window);
    EXPECT_TRUE(timed->isVisible());
    // The 50 ms bar must be deleted within 2 s; the extra 300 ms wait then shows that the -1 bar
    // outlives it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timed.isNull(); }, 2000));
    QTest::qWait(300);
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isVisible());

    // The user can always close it.
    kept->closeButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept.isNull(); }, 2000));
}

TEST_F(InfoBarTest, SeveralAreStackedAtTheTopCentre)
{
    QList<QPointer<InfoBar>> bars;
    bars << InfoBar::success(QStringLiteral("成功"), QStringLiteral("模块已安装"), Qt::Horizontal, true, -1, &window);
    bars << InfoBar::error(QString(), QStringLiteral("一条较长的错误说明文字"), Qt::Horizontal, true, -1, &window);
    bars << InfoBar::warning(QStringLiteral("注意"), QStringLiteral("磁盘空间不足"), Qt::Horizontal, true, -1, &window);
    // bottom tracks the previous bar's lowest row, so each bar must start below the one before it;
    // the first is expected 24 pixels from the top.
    int bottom = 0;
    for (const auto &bar : bars) {
        ASSERT_FALSE(bar.isNull());
        EXPECT_NEAR(bar->x() + bar->width() / 2.0, window.width() / 2.0, 1.0);
        EXPECT_GT(bar->y(), bottom);
        bottom = bar->geometry().bottom();
    }
    EXPECT_EQ(bars[0]->y(), 24);

    // Title and text sit side by side in one row.
    EXPECT_EQ(bars[0]->titleLabel->y(), bars[0]->contentLabel->y());
    EXPECT_LT(bars[0]->titleLabel->geometry().right(), bars[0]->contentLabel->x());

    // When the first goes, the others move up.
    const int secondY = bars[1]->y();
    // After dismissal the second bar must rise to 24. The third must end no lower than one
    // second-bar height plus a 12-pixel gap below the second bar's old place.
    bars[0]->dismiss();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bars[0].isNull(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bars[1]->y() == 24; }, 2000));
    EXPECT_LT(bars[2]->y(), secondY + bars[1]->height() + 12 + 1);
    // Only the two live bars are deleted here, since the first is already gone and its QPointer is
    // null.
    qDeleteAll(QList<InfoBar *>({bars[1].data(), bars[2].data()}));
}

TEST_F(InfoBarTest, FollowsTheParentsWidth)
{
    QPointer<InfoBar> bar = InfoBar::info(QString(), QStringLiteral("居中"), Qt::Horizontal, true, -1, &window);
    window.resize(1000, 500);
    // After widening to 1000, the bar's centre must reach x 500, half the new width; the wait
    // allows this to happen after the resize event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->x() + bar->width() / 2 == 500; }, 1000));
    delete bar;
}

TEST_F(InfoBarTest, PicturesOfTheFourKindsInBothThemes)
{
    const struct
    {
        InfoBarIcon icon;
        const char *title;
        const char *content;
    } kinds[] = {
        {InfoBarIcon::SUCCESS, "", "内容已复制"},
        {InfoBarIcon::ERROR, "错误", "下载失败，请稍后重试"},
        {InfoBarIcon::WARNING, "", "该模块正在运行"},
        {InfoBarIcon::INFORMATION, "提示", "当前已是最新版本"},
    };
    // pictures[0] holds the light picture and pictures[1] the dark one, because the bool index
    // converts to 0 or 1.
    QImage pictures[2];
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        window.setStyleSheet(theme == fluent::Theme::DARK ? "background: #202020" : "background: #f3f3f3");
        QList<QPointer<InfoBar>> bars;
        for (const auto &k : kinds)
            bars << InfoBar::create(k.icon, QString::fromUtf8(k.title), QString::fromUtf8(k.content),
                                    Qt::Horizontal, true, -1, &window);
        // 350 ms goes past the fade-in, after which each bar is expected to have dropped its
        // graphics effect.
        QTest::qWait(350);  // past the fade-in
        pictures[theme == fluent::Theme::DARK] =
            widgettest::savePicture(&window, theme == fluent::Theme::DARK ? "infobars_dark" : "infobars_light");
        for (const auto &bar : bars)
            EXPECT_EQ(bar->graphicsEffect(), nullptr);  // fully faded in
        for (const auto &bar : bars)
            delete bar.data();
    }
    // Different pictures show the theme change had a visible effect; theme and style are then
    // reset so later tests start from light.
    EXPECT_NE(pictures[0], pictures[1]);
    window.setStyleSheet(QString());
    fluent::setTheme(fluent::Theme::LIGHT);
}
