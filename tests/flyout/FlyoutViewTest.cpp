// The flyout views: the themed box, the ready-made view's layout, icon,
// wrapped texts and picture, its close signal, and pictures of it.
#include "FlyoutTestSupport.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/ImageLabel.h"
#include "kit/fluent/Theme.h"
#include "support/Pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace flyout;
using namespace flyouttest;

namespace {

// An ARGB32 image filled with a single colour, used as an icon and a picture source.
QImage solid(QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The widget alone, drawn on a transparent picture.
QImage rendered(QWidget *widget)
{
    // Filled transparent first and drawn with DrawChildren only (no DrawWindowBackground), so any
    // pixel the widget does not paint reads alpha 0.
    QImage picture(widget->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The first row of the picture with a pixel of that colour; -1 without one.
int firstRowWith(const QImage &picture, const QColor &color)
{
    // Scans rows from the top and returns at the first matching pixel; an icon covering rows 17 to
    // 36 gives 17.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == color)
                return y;
    return -1;
}

// Splits on newline and counts QChars per line, giving the wrapped width in characters; "ab\ncde"
// gives 3.
int longestLine(const QString &text)
{
    int longest = 0;
    for (const QString &line : text.split(u'\n'))
        longest = std::max<int>(longest, static_cast<int>(line.size()));
    return longest;
}

// Restores the light theme when it goes out of scope, so a test that switches to dark, or leaves
// early on a failed ASSERT, does not leave dark for later tests.
class ThemeGuard
{
public:
    ~ThemeGuard() { fluent::setTheme(fluent::Theme::LIGHT); }
};

}  // namespace

TEST(FlyoutViewBase, ThemedBoxInsetByOneWithRoundCorners)
{
    ThemeGuard guard;
    FlyoutViewBase view;
    view.resize(200, 100);
    for (const auto &[theme, fill, borderAlpha] : {std::tuple{fluent::Theme::LIGHT, QColor(248, 248, 248), 17},
                                                   std::tuple{fluent::Theme::DARK, QColor(40, 40, 40), 45}}) {
        fluent::setTheme(theme);  // an open view takes it at its next paint
        EXPECT_EQ(view.backgroundColor(), fill);
        EXPECT_EQ(view.borderColor(), QColor(0, 0, 0, borderAlpha));
        const QImage box = rendered(&view);
        EXPECT_EQ(box.pixelColor(100, 50), fill);
        // The outline runs along x = 1: half of it on the outer column,
        // which the fill does not reach.
        for (const int x : {0, 199}) {
            EXPECT_LT(box.pixelColor(x, 50).alpha(), 40) << x;
            EXPECT_GT(box.pixelColor(x, 50).alpha(), 0) << x;
        }
        // Column 3 is already plain fill, so the outline and its smoothing stay within the outer
        // three columns.
        EXPECT_EQ(box.pixelColor(3, 50), fill);
        // Radius 8: the corners stay clear.
        EXPECT_EQ(box.pixelColor(2, 2).alpha(), 0);
        // The point opposite (2, 2) in the 200 x 100 view, so the bottom-right corner is clear as
        // well.
        EXPECT_EQ(box.pixelColor(197, 97).alpha(), 0);
    }
    QWidget widget;
    // The base view rejects addWidget with std::logic_error; FlyoutView accepts widgets, as later
    // tests show.
    EXPECT_THROW(view.addWidget(&widget), std::logic_error);
}

namespace {

// One row case: the icon passed in, whether the icon cell and close button should show, and the
// expected left and right margins of viewLayout.
struct RowCase {
    const char *name;
    FlyoutIcon icon;
    bool isClosable;
    bool iconCellShown;
    int left, right;
};

QIcon redIcon()
{
    return QIcon(QPixmap::fromImage(solid({20, 20}, Qt::red)));
}

}  // namespace

TEST(FlyoutView, RowMarginsFollowIconAndCloseButton)
{
    // The left margin is 5 only for an icon that has something to draw; an empty path or a null
    // QIcon keeps the cell but leaves 20. The right margin is 6 when closable, else 20.
    const RowCase cases[] = {
        {"no icon, not closable", std::nullopt, false, false, 20, 20},
        {"empty icon path: cell kept, nothing drawn", fluent::IconValue(QString()), false, true, 20, 20},
        {"null QIcon", fluent::IconValue(QIcon()), true, true, 20, 6},
        {"a QIcon, closable", fluent::IconValue(redIcon()), true, true, 5, 6},
        {"a Fluent icon", fluent::IconValue(fluent::FluentIcon::INFO), false, true, 5, 20},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.name);
        FlyoutView view(QStringLiteral("标题"), QStringLiteral("内容"), c.icon, {}, c.isClosable);
        EXPECT_EQ(view.iconWidget->isVisibleTo(&view), c.iconCellShown);
        EXPECT_EQ(view.closeButton->isVisibleTo(&view), c.isClosable);
        EXPECT_EQ(view.viewLayout->contentsMargins(), QMargins(c.left, 5, c.right, 5));
        EXPECT_EQ(view.widgetLayout->contentsMargins(), QMargins(0, 8, 0, 8));
        EXPECT_EQ(view.vBoxLayout->contentsMargins(), QMargins(1, 1, 1, 1));
        EXPECT_EQ(view.viewLayout->spacing(), 4);
        EXPECT_EQ(view.closeButton->size(), QSize(32, 32));
        EXPECT_EQ(view.closeButton->iconSize(), QSize(12, 12));
        // With no picture the image label is hidden yet still occupies the first slot of
        // vBoxLayout.
        EXPECT_EQ(view.imageLabel->isVisibleTo(&view), false);
        EXPECT_EQ(view.vBoxLayout->itemAt(0)->widget(), view.imageLabel);
    }
}

TEST(FlyoutView, IconDrawnAt17OrAt8WhenOneTextIsEmpty)
{
    // With content the icon cell is 54 high and the icon starts at row 17; with empty content the
    // cell is 36 high and it starts at row 8.
    const std::tuple<QString, int, int> cases[] = {{QStringLiteral("内容"), 54, 17}, {QString(), 36, 8}};
    for (const auto &[content, cellHeight, iconTop] : cases) {
        FlyoutView view(QStringLiteral("标题"), content, fluent::IconValue(redIcon()));
        EXPECT_EQ(view.contentLabel->isVisibleTo(&view), !content.isEmpty());
        ASSERT_EQ(view.iconWidget->size(), QSize(36, cellHeight));
        const QImage cell = rendered(view.iconWidget);
        EXPECT_EQ(firstRowWith(cell, Qt::red), iconTop);
        // Column 8 is red and column 7 transparent, so the icon's left edge sits at x 8; row
        // iconTop + 10 lies inside the drawn icon.
        EXPECT_EQ(cell.pixelColor(8, iconTop + 10), QColor(Qt::red));
        EXPECT_EQ(cell.pixelColor(7, iconTop + 10).alpha(), 0);
    }
    // An icon that draws nothing.
    IconWidget empty{fluent::IconValue(QString{})};
    // An icon built from an empty path paints no red pixel anywhere.
    const QImage blank = rendered(&empty);
    EXPECT_EQ(firstRowWith(blank, Qt::red), -1);
}

TEST(FlyoutView, TextsWrapToTheScreenUnderTheCursor)
{
    // title and content widths in cells; fractions are dropped.
    const std::tuple<const char *, int, int> screens[] = {
        {"wide", 90, 100}, {"w1024", 82, 91}, {"w560", 36, 40}, {"w480", 30, 31}, {"w400", 30, 30},
    };
    // 300 characters are enough to force wrapping on every listed screen.
    const QString latin(300, u'a');
    for (const auto &[screen, title, content] : screens) {
        SCOPED_TRACE(screen);
        // The cursor is moved before the view is built, so the wrapping follows the screen under
        // it.
        cursorOn(QString::fromLatin1(screen));
        FlyoutView view(latin, latin);
        EXPECT_EQ(longestLine(view.titleLabel->text()), title);
        EXPECT_EQ(longestLine(view.contentLabel->text()), content);
    }
    // Wide characters take two cells.
    cursorOn(QStringLiteral("wide"));
    FlyoutView view(QString(100, QChar(0x4E2D)), QStringLiteral("x"));
    // Each of these characters takes two cells, so the 90-cell title width on the wide screen
    // holds 45 per line.
    EXPECT_EQ(longestLine(view.titleLabel->text()), 45);
}

TEST(FlyoutView, PictureOnTopWithRoundTopCornersWidensWithTheRow)
{
    cursorOn(QStringLiteral("wide"));
    FlyoutView view(QStringLiteral("标题"), QStringLiteral("内容"), std::nullopt, solid({60, 30}, Qt::blue));
    EXPECT_TRUE(view.imageLabel->isVisibleTo(&view));
    EXPECT_EQ(view.vBoxLayout->itemAt(0)->widget(), view.imageLabel);
    EXPECT_EQ(view.imageLabel->topLeftRadius(), 8);
    EXPECT_EQ(view.imageLabel->topRightRadius(), 8);
    EXPECT_EQ(view.imageLabel->bottomLeftRadius(), 0);
    EXPECT_EQ(view.imageLabel->bottomRightRadius(), 0);
    // Width taken before added widgets widen the column, for comparison after showing.
    const int before = view.imageLabel->width();

    QWidget wide;
    wide.setMinimumWidth(400);
    QWidget other;
    view.addWidget(&wide);
    view.addWidget(&other);
    const int columnItems = view.widgetLayout->count();
    // Six items: title, content, then an 8 px spacer before each of the two added widgets; item 2
    // is the first spacer.
    EXPECT_EQ(columnItems, 6) << "title, content and each added widget after its 8 px";
    EXPECT_EQ(view.widgetLayout->itemAt(2)->spacerItem()->sizeHint().height(), 8);
    view.show();
    EXPECT_GT(view.imageLabel->width(), before);
    // The picture spans the column less the 1 px vBoxLayout margin on each side.
    EXPECT_EQ(view.imageLabel->width(), view.vBoxLayout->sizeHint().width() - 2);
    // The height follows the 60 x 30 source ratio, within one pixel of half the width.
    EXPECT_NEAR(view.imageLabel->height(), view.imageLabel->width() / 2.0, 1);
    EXPECT_EQ(view.size(), view.sizeHint());
}

TEST(FlyoutView, CloseButtonSignalsOncePerClick)
{
    FlyoutView view(QStringLiteral("标题"), QStringLiteral("内容"), std::nullopt, {}, true);
    view.show();
    QSignalSpy closed(&view, &FlyoutView::closed);
    QTest::mouseClick(view.closeButton, Qt::LeftButton);
    QTest::mouseClick(view.closeButton, Qt::LeftButton);
    // Each click emits closed once, so two clicks give two signals.
    EXPECT_EQ(closed.count(), 2);
    EXPECT_TRUE(view.isVisible()) << "the view closes nothing itself";
}

TEST(FlyoutView, PicturesOfBothThemes)
{
    ThemeGuard guard;
    for (const auto &[theme, name] : {std::pair{fluent::Theme::LIGHT, "light"}, std::pair{fluent::Theme::DARK, "dark"}}) {
        fluent::setTheme(theme);
        cursorOn(QStringLiteral("wide"));
        QImage banner(280, 90, QImage::Format_ARGB32);
        {
            QPainter painter(&banner);
            QLinearGradient gradient(0, 0, 280, 90);
            gradient.setColorAt(0, QColor(137, 89, 244));
            gradient.setColorAt(1, QColor(66, 180, 255));
            painter.fillRect(banner.rect(), gradient);
        }
        std::unique_ptr<Flyout> w(Flyout::create(
            QStringLiteral("柯拉AI 小贴士"),
            QStringLiteral("模块下载完成后，点击“启动”即可使用。运行中的模块可以在“运行中”页面停止。"),
            fluent::IconValue(fluent::FluentIcon::INFO), banner, true, QPoint(100, 104), nullptr,
            FlyoutAnimationType::NONE, false));
        // The cast relies on create having built a FlyoutView as the flyout's view.
        auto *view = static_cast<FlyoutView *>(w->view);
        auto *action = new fluent::PrimaryPushButton(QStringLiteral("知道了"));
        view->addWidget(action, 0, Qt::AlignRight);
        // Hiding and running exec again shows the flyout once more with the added button already
        // in its layout.
        w->hide();
        w->exec(QPoint(100, 104), FlyoutAnimationType::NONE);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // A short wait lets the shown window finish painting before the picture is taken.
        QTest::qWait(50);
        // The flyout is drawn over a backdrop that matches the current theme, so its translucent
        // border reads as it would in the app.
        testenv::savePicture(testenv::drawnOver(w.get(), fluent::isDarkTheme() ? QColor(32, 32, 32)
                                                                                 : QColor(243, 243, 243)),
                             QStringLiteral("flyout"), QStringLiteral("flyout-view-") + QString::fromLatin1(name));
    }
}
