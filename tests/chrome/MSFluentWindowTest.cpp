/*
 * Tests MSFluentWindow, a frameless window with a 48 px title bar, a navigation bar down the left
 * and a stacked widget of pages beside it. addSubInterface adds a page together with a navigation
 * row keyed by the page's objectName, and it keeps the selected row and the current page in step
 * both ways. It throws std::invalid_argument for an empty or repeated name. The other tests cover
 * the pop-out animation on page switches, title bar geometry and drag region, theme-dependent
 * background colours, and screenshots of both themes. The fixture sets a purple accent before each
 * test and restores the light theme after it, so a dark theme does not carry into the next test.
 */
#include "ChromeTestSupport.h"
#include "support/TestEnvironment.h"

#include "kit/fluent/Label.h"
#include "kit/fluent/Theme.h"
#include "kit/fluent/window/MSFluentWindow.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using fluent::MSFluentWindow;

namespace {

// The objectName becomes the row's route key; the page has no parent until the window or a test
// gives it one.
QWidget *makePage(const QString &name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new fluent::TitleLabel(caption, page), 0, Qt::AlignCenter);
    return page;
}

// The icon is drawn in code so the tests need no image files: a purple rounded square holding a
// white circle.
QIcon appIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor("#8959f4"));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(20, 20, 24, 24));
    return QIcon(pixmap);
}

// Reads the bar's items map directly; more than one key would mean several rows selected at once.
QStringList selectedKeys(const NavigationBar *bar)
{
    QStringList keys;
    for (const auto &[key, item] : bar->items) {
        if (item->isSelected)
            keys << key;
    }
    return keys;
}

class Window : public ::testing::Test
{
protected:
    void SetUp() override { fluent::setThemeColor(QColor("#8959f4")); }
    void TearDown() override { fluent::setTheme(fluent::Theme::LIGHT); }

    MSFluentWindow window;
};

}  // namespace

TEST_F(Window, AddSubInterfaceAndTheSelectionFollowsThePage)
{
    // Expected count 3: adding the first page makes it current, then the click and the direct
    // switch each change it; later additions do not.
    QSignalSpy changed(window.stackedWidget, &QStackedWidget::currentChanged);
    QWidget *home = makePage(QStringLiteral("pageList"), QStringLiteral("首页"));
    QWidget *mine = makePage(QStringLiteral("pageModuleMain"), QStringLiteral("我的模块"));
    QWidget *down = makePage(QStringLiteral("pageDownMain"), QStringLiteral("已下载"));

    NavigationBarPushButton *homeRow = window.addSubInterface(home, fluent::FluentIcon::HOME, QStringLiteral("首页"),
                                                              fluent::FluentIcon::HOME);
    ASSERT_NE(homeRow, nullptr);
    EXPECT_EQ(homeRow->property("routeKey").toString(), QStringLiteral("pageList"));
    EXPECT_EQ(homeRow->text(), QStringLiteral("首页"));
    EXPECT_EQ(window.stackedWidget->currentWidget(), home);
    EXPECT_EQ(selectedKeys(window.navigationInterface), QStringList{"pageList"});

    NavigationBarPushButton *mineRow =
        window.addSubInterface(mine, fluent::FluentIcon::APPLICATION, QStringLiteral("我的模块"));
    window.addSubInterface(down, fluent::FluentIcon::DOWNLOAD, QStringLiteral("已下载"));
    EXPECT_EQ(window.stackedWidget->currentWidget(), home) << "later pages do not become current";
    EXPECT_EQ(window.stackedWidget->count(), 3);

    QTest::mouseClick(mineRow, Qt::LeftButton);
    EXPECT_EQ(window.stackedWidget->currentWidget(), mine);
    EXPECT_EQ(selectedKeys(window.navigationInterface), QStringList{"pageModuleMain"});

    // Switching the page directly, without a click, must move the selection as well.
    window.stackedWidget->setCurrentWidget(down, false);
    EXPECT_EQ(selectedKeys(window.navigationInterface), QStringList{"pageDownMain"});
    EXPECT_EQ(changed.count(), 3);

    // A page without a row keeps the selection where it was.
    QWidget *detail = makePage(QStringLiteral("page_detail_main"), QStringLiteral("详情"));
    // A page added straight to the stacked widget has no row, so showing it leaves the previous
    // row selected.
    window.stackedWidget->addWidget(detail);
    window.stackedWidget->setCurrentWidget(detail, false);
    EXPECT_EQ(selectedKeys(window.navigationInterface), QStringList{"pageDownMain"});

    // Rows the window did not add keep working beside the page rows.
    int actions = 0;
    // This row runs its callback on a click and leaves the current page as it was.
    NavigationBarPushButton *about = window.navigationInterface->addItem(
        QStringLiteral("about"), fluent::FluentIcon::INFO, QStringLiteral("关于"), [&] { ++actions; }, false, {},
        fluent::NavigationItemPosition::BOTTOM);
    QTest::mouseClick(about, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(window.stackedWidget->currentWidget(), detail);
}

TEST_F(Window, RefusesPagesWithoutAUsableObjectName)
{
    // Giving the refused widgets the window as parent lets them be deleted with it after the
    // throw.
    auto *nameless = new QWidget(&window);
    EXPECT_THROW(window.addSubInterface(nameless, fluent::FluentIcon::HOME, QStringLiteral("x")),
                 std::invalid_argument);
    window.addSubInterface(makePage(QStringLiteral("pageList"), QStringLiteral("a")), fluent::FluentIcon::HOME,
                           QStringLiteral("a"));
    auto *twin = makePage(QStringLiteral("pageList"), QStringLiteral("b"));
    twin->setParent(&window);
    EXPECT_THROW(window.addSubInterface(twin, fluent::FluentIcon::HOME, QStringLiteral("b")), std::invalid_argument);
    // A refused page leaves neither a page nor a row behind.
    EXPECT_EQ(window.stackedWidget->count(), 1);
    EXPECT_EQ(window.navigationInterface->items.size(), 1);
}

TEST_F(Window, PageSwitchPopsOutUnlessTold)
{
    QWidget *a = makePage(QStringLiteral("a"), QStringLiteral("a"));
    QWidget *b = makePage(QStringLiteral("b"), QStringLiteral("b"));
    window.addSubInterface(a, fluent::FluentIcon::HOME, QStringLiteral("a"));
    window.addSubInterface(b, fluent::FluentIcon::HOME, QStringLiteral("b"));
    window.show();

    // Passing false switches without animating, so no pop-out animation exists afterwards.
    window.stackedWidget->setCurrentWidget(b, false);
    EXPECT_EQ(window.stackedWidget->popOutAnimation(), nullptr);

    // The default switch animates: the page starts below its place (y > 0), slides up to (0, 0),
    // and the animation is cleared once it ends.
    window.stackedWidget->setCurrentWidget(a);
    QPropertyAnimation *animation = window.stackedWidget->popOutAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->targetObject(), a);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_GT(a->y(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.stackedWidget->popOutAnimation() == nullptr; }, 10000));
    EXPECT_EQ(a->pos(), QPoint(0, 0));

    // A switch during the pop-out puts the page it interrupts back in place.
    window.stackedWidget->setCurrentWidget(b);
    ASSERT_NE(window.stackedWidget->popOutAnimation(), nullptr);
    // Interrupting the animation puts b back at (0, 0) instead of leaving it partway.
    window.stackedWidget->setCurrentWidget(a, false);
    EXPECT_EQ(b->pos(), QPoint(0, 0));

    // A page deleted while it pops out takes its animation with it.
    window.stackedWidget->setCurrentWidget(b);
    ASSERT_NE(window.stackedWidget->popOutAnimation(), nullptr);
    // Deleting the animating page clears the animation, and a stays the current page.
    delete b;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.stackedWidget->popOutAnimation() == nullptr; }, 10000));
    EXPECT_EQ(window.stackedWidget->currentWidget(), a);
}

TEST_F(Window, FrameAndTitleBarLayout)
{
    window.setWindowTitle(QStringLiteral("柯拉AI"));
    window.setWindowIcon(appIcon());
    window.resize(1080, 700);
    window.show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    fluent::MSFluentTitleBar *bar = window.titleBar;
    // The title bar spans the full width, 48 px tall, and does not fill its own background.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 1080, 48));
    EXPECT_FALSE(bar->autoFillBackground());

    // From the left: 20 px, the 18 px icon, 2 px, the title ... then the five
    // buttons flush with the top edge.
    EXPECT_EQ(bar->iconLabel->geometry(), QRect(20, 15, 18, 18));
    // 40 is the 20 px margin, the 18 px icon and the 2 px gap.
    EXPECT_EQ(bar->titleLabel->x(), 40);
    EXPECT_EQ(bar->titleLabel->text(), QStringLiteral("柯拉AI"));
    EXPECT_FALSE(bar->iconLabel->pixmap().isNull());
    // The five buttons take the rightmost 274 px; each must start at y 0 where the previous one
    // ended.
    int x = 1080 - 274;
    for (QWidget *button : QList<QWidget *>{bar->KoraUrlBtn, bar->KoraThemeBtn, bar->minBtn, bar->maxBtn,
                                            bar->closeBtn}) {
        EXPECT_EQ(button->mapTo(bar, QPoint(0, 0)), QPoint(x, 0)) << button->metaObject()->className();
        x += button->width();
    }
    // The drag region ends one pixel left of the first button, at 805 of 1080.
    EXPECT_TRUE(bar->_isDragRegion(QPoint(1080 - 275, 40)));
    EXPECT_FALSE(bar->_isDragRegion(QPoint(1080 - 274, 40)));

    // The navigation bar starts below the title bar and takes the remaining 652 px; the pages
    // begin on the column after it.
    EXPECT_EQ(window.navigationInterface->geometry().topLeft(), QPoint(0, 48));
    EXPECT_EQ(window.navigationInterface->height(), 700 - 48);
    EXPECT_EQ(window.stackedWidget->geometry().left(), window.navigationInterface->geometry().right() + 1);

    // The window's own buttons act on it.
    QTest::mouseClick(bar->maxBtn, Qt::LeftButton);
    // The maximise button toggles, so a second click restores the window.
    EXPECT_TRUE(window.isMaximized());
    QTest::mouseClick(bar->maxBtn, Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());
}

TEST_F(Window, BackgroundFollowsTheThemeAndMicaIsAccepted)
{
    window.resize(800, 500);
    window._darkBackgroundColor = QColor("#1b1a2e");
    window.setMicaEffectEnabled(true);
    EXPECT_TRUE(window.isMicaEffectEnabled());
    window.show();
    // A point near the bottom-left corner, expected to show only the window background.
    const QPoint free(10, 490);  // below the rows, left of the pages

    // In the light theme, even with mica turned on, the free area paints as (243, 243, 243).
    EXPECT_EQ(window.grab().toImage().pixelColor(free), QColor(243, 243, 243));
    // After switching to the dark theme the window paints _darkBackgroundColor, and the minimise
    // button uses white as its normal colour.
    fluent::setTheme(fluent::Theme::DARK);
    EXPECT_EQ(window.backgroundColor(), QColor("#1b1a2e"));
    EXPECT_EQ(window.grab().toImage().pixelColor(free), QColor("#1b1a2e"));
    EXPECT_EQ(window.titleBar->minBtn->getNormalColor(), QColor(255, 255, 255));
}

// Pictures of the whole window for people to look at, in both themes.
TEST_F(Window, SavesPicturesInBothThemes)
{
    window.setWindowTitle(QStringLiteral("柯拉AI"));
    window.setWindowIcon(appIcon());
    window.resize(1080, 700);
    window._darkBackgroundColor = QColor("#202020");
    window.addSubInterface(makePage(QStringLiteral("pageList"), QStringLiteral("首页")), fluent::FluentIcon::HOME,
                           QStringLiteral("首页"), fluent::FluentIcon::HOME);
    window.addSubInterface(makePage(QStringLiteral("pageModuleMain"), QStringLiteral("我的模块")),
                           fluent::FluentIcon::APPLICATION, QStringLiteral("我的模块"), fluent::FluentIcon::APPLICATION);
    NavigationBarPushButton *down =
        window.addSubInterface(makePage(QStringLiteral("pageDownMain"), QStringLiteral("已下载")),
                               fluent::FluentIcon::DOWNLOAD, QStringLiteral("已下载"), fluent::FluentIcon::DOWNLOAD);
    // The red dot and the count of 3 make the badges show in the saved pictures.
    down->setShowRedDot(true);
    window.navigationInterface->addItem(QStringLiteral("myuser"), appIcon(), QStringLiteral("柯拉用户"), {}, false, {},
                                        fluent::NavigationItemPosition::BOTTOM);
    window.navigationInterface->addItem(QStringLiteral("feedback"), fluent::FluentIcon::MESSAGE,
                                        QStringLiteral("需求反馈"), {}, false, {},
                                        fluent::NavigationItemPosition::BOTTOM);
    NavigationBarPushButton *about = window.navigationInterface->addItem(
        QStringLiteral("about"), fluent::FluentIcon::INFO, QStringLiteral("关于"), {}, false, {},
        fluent::NavigationItemPosition::BOTTOM);
    about->setShowRedCount(3);
    window.show();

    const QString folder = testenv::outputFolder(QStringLiteral("chrome"));
    for (const bool dark : {false, true}) {
        const QString name = dark ? QStringLiteral("DARK") : QStringLiteral("LIGHT");
        fluent::setTheme(dark ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        // The two extra title bar buttons are given the theme by name alongside the global
        // setTheme call.
        window.titleBar->KoraThemeBtn->toggleTheme(name);
        window.titleBar->KoraUrlBtn->toggleTheme(name);
        // Handling pending events lets the theme change repaint before the window is grabbed.
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        const QString file = QDir(folder).filePath(dark ? QStringLiteral("navigation_window_dark.png")
                                                        : QStringLiteral("navigation_window_light.png"));
        ASSERT_TRUE(image.save(file));

        // The selected row sits on its highlight, with the accent bar.
        const QPoint row = window.navigationInterface->buttons().first()->mapTo(&window, QPoint(1, 28));
        EXPECT_TRUE(chrometest::sameRgb(image.pixelColor(row), QColor("#8959f4"), 3));
    }
}
