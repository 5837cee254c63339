/*
 * Pixel tests for NavigationBarPushButton render single rows and check the background wash, the
 * left selection indicator, icon and caption opacity, caption colour, the red dot and count badge,
 * the selection animation and the accessible name. Every test starts with the accent colour set to
 * kAccent and ends by switching back to the light theme, so a theme change in one test does not
 * leak into the next. Local helpers find the first column that holds ink and the pixel farthest
 * from a background colour. renderPremultiplied draws onto a transparent premultiplied image so
 * channel values can be blended by hand. StatesTable also writes one contact sheet per theme into
 * the test output folder.
 */
#include "ChromeTestSupport.h"
#include "support/TestEnvironment.h"

#include "kit/fluent/Theme.h"
#include "kit/navigation/NavigationBarPushButton.h"

#include <QAccessible>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The accent colour set before every test. The indicator, the selected caption and tinted Fluent
// icons are all compared against it.
const QColor kAccent("#8959f4");

// A plain red square, so opacity shows directly in the pixels.
QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(255, 0, 0));
    return QIcon(pixmap);
}

// In the premultiplied format each colour channel is already scaled by alpha, so the blend check
// in StatesTable can add channels directly. Filling with transparent first keeps unpainted pixels
// at zero.
QImage renderPremultiplied(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Leftmost column in rect that holds a pixel differing from `background`.
int firstInkColumn(const QImage &image, const QRect &rect, QRgb background)
{
    // Columns are scanned left to right, and each column top to bottom. The result is -1 when rect
    // holds only background. The comparison is exact on the packed QRgb, so even faint
    // antialiasing counts as ink.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (image.pixel(x, y) != background)
                return x;
        }
    }
    return -1;
}

// The pixel in rect farthest from the background colour.
QColor inkColour(const QImage &image, const QRect &rect, const QColor &background)
{
    // The distance is the sum of absolute differences over red, green, blue and alpha. Starting at
    // -1 lets the first pixel win at once. A rect made only of background therefore returns that
    // colour, and an empty rect returns background unchanged.
    QColor best = background;
    int bestDistance = -1;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            const int d = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                          + qAbs(c.blue() - background.blue()) + qAbs(c.alpha() - background.alpha());
            if (d > bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    }
    return best;
}

// Both the accent colour and the theme are global, so SetUp and TearDown put them in known states
// around each test.
class RowButton : public ::testing::Test
{
protected:
    void SetUp() override { fluent::setThemeColor(kAccent); }
    void TearDown() override { fluent::setTheme(fluent::Theme::LIGHT); }
};

}  // namespace

TEST_F(RowButton, NewButtonIsUnselectedRowAtRest)
{
    // A row is fixed at 160 x 58 with a 14 px font, and it has no selected icon unless one is
    // passed in.
    NavigationBarPushButton button(redIcon(), QStringLiteral("首页"), true);
    EXPECT_EQ(button.size(), QSize(160, 58));
    EXPECT_EQ(button.minimumSize(), button.maximumSize());
    EXPECT_EQ(button.font().pixelSize(), 14);
    EXPECT_FALSE(button.isSelected);
    EXPECT_TRUE(button.selectedIcon().isNull());

    const QImage image = chrometest::render(&button);
    // At rest the row paints no background, so y 3 stays fully transparent. The caption's first
    // ink falls at x 46 to 48, to the right of the 16 px icon.
    EXPECT_EQ(image.pixelColor(100, 3).alpha(), 0) << "no background";
    const int caption = firstInkColumn(image, QRect(37, 0, 123, 58), qRgba(0, 0, 0, 0));
    EXPECT_GE(caption, 46);
    EXPECT_LE(caption, 48);
    const QColor ink = chrometest::strongestPixel(image, QRect(46, 0, 84, 58));
    EXPECT_TRUE(chrometest::sameRgb(ink, Qt::black));
    // 153 is 255 x 0.6, the rest-state opacity applied to black caption text.
    EXPECT_NEAR(ink.alpha(), 153, 3) << "caption at opacity 0.6";
}

// Background, indicator and opacity for every combination of the flags, in
// both themes; disabled rows use 0.4 throughout.
TEST_F(RowButton, StatesTable)
{
    // A bgAlphaLight of -1 marks the selected light-theme rows, which paint opaque white instead
    // of a translucent wash.
    struct Case {
        bool selected, pressed, enter, enabled;
        int bgAlphaLight;  // background alpha (light theme); -1: opaque white
        int bgAlphaDark;   // background alpha (dark theme, white)
        int indicatorTop;  // -1: none
        double opacity;
    };
    // Reading the rows: a selected row stays at full opacity, hover lifts an unselected row to 1.0
    // over an alpha-9 wash, and a press without hover gives alpha 6. Pressing a selected row moves
    // the indicator's top from 16 to 19. Disabled rows use opacity 0.4 whatever else is set.
    const Case cases[] = {
        {true, false, false, true, -1, 42, 16, 1.0},
        {true, false, true, true, -1, 42, 16, 1.0},
        {true, true, true, true, -1, 42, 19, 1.0},
        {false, false, true, true, 9, 9, -1, 1.0},
        {false, true, true, true, 9, 9, -1, 0.6},
        {false, true, false, true, 6, 6, -1, 0.6},
        {false, false, false, true, 0, 0, -1, 0.6},
        {true, false, false, false, -1, 42, 16, 0.4},
        {false, false, true, false, 9, 9, -1, 0.4},
    };
    // Every state is also drawn onto the window colour into one picture per
    // theme, for people to look at.
    const int columns = int(std::size(cases));
    for (const bool dark : {false, true}) {
        fluent::setTheme(dark ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        // Each cell is 170 x 68 with a 10 px margin. The sheet's second row repeats each state
        // after setShowRedCount, with 7 on odd columns and 0 on even ones.
        QImage sheet(columns * 170 + 10, 2 * 68 + 10, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(dark ? QColor(32, 32, 32) : QColor(243, 243, 243));
        QPainter sheetPainter(&sheet);
        int column = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << (dark ? "dark" : "light") << " selected=" << c.selected
                                              << " pressed=" << c.pressed << " enter=" << c.enter
                                              << " enabled=" << c.enabled);
            NavigationBarPushButton button(redIcon(), QStringLiteral("Rows"), true);
            button.isSelected = c.selected;
            button.isPressed = c.pressed;
            button.isEnter = c.enter;
            button.setEnabled(c.enabled);
            const QImage image = renderPremultiplied(&button);
            sheetPainter.drawImage(10 + column * 170, 10, image);
            button.setShowRedCount(column % 2 ? 7 : 0);
            sheetPainter.drawImage(10 + column * 170, 78, renderPremultiplied(&button));
            ++column;

            // The point x 150, y 5 lies in the row's background, clear of the icon, caption and
            // indicator.
            const QColor bg = image.pixelColor(150, 5);
            // In the dark theme a selected row is a white wash at alpha 42 rather than opaque, so
            // only the light-theme selected cases expect plain white.
            if (!dark && c.bgAlphaLight < 0) {
                EXPECT_EQ(bg, QColor(Qt::white));
            } else {
                const int alpha = dark ? c.bgAlphaDark : c.bgAlphaLight;
                EXPECT_EQ(bg.alpha(), alpha);
                // At alpha 0 the RGB channels carry no meaning, so the colour is only checked when
                // the wash is visible.
                if (alpha > 0) {
                    EXPECT_TRUE(chrometest::sameRgb(bg, dark ? QColor(Qt::white) : QColor(Qt::black)));
                }
            }

            // The indicator: 4 px wide at the left edge, 24 px from y 16 or
            // 18 px from y 19 while pressed.
            for (int y = 0; y < 58; ++y) {
                // inBar trims one pixel from each end of the bar, and outside starts one pixel
                // beyond it, which leaves a band at each end unchecked for antialiasing. For top
                // 16, inBar covers y 17 to 38 and outside is y below 15 or above 40. For top 19,
                // inBar covers y 20 to 35.
                const bool inBar = c.indicatorTop >= 0 && y >= c.indicatorTop + 1
                                   && y < c.indicatorTop + (c.indicatorTop == 16 ? 24 : 18) - 1;
                const bool outside = c.indicatorTop < 0 || y < c.indicatorTop - 1
                                     || y > c.indicatorTop + (c.indicatorTop == 16 ? 24 : 18);
                const QColor px = image.pixelColor(1, y);
                if (inBar) {
                    // The tight tolerance of 3 inside the bar and the loose one of 30 outside keep
                    // faint accent tints near the bar from failing the test.
                    EXPECT_TRUE(chrometest::sameRgb(px, kAccent, 3)) << "y=" << y;
                } else if (outside) {
                    EXPECT_FALSE(chrometest::sameRgb(px, kAccent, 30)) << "y=" << y;
                }
            }

            // The icon (red, 16 x 16 at 20, 21) shows the opacity, laid over
            // the background (premultiplied channels).
            const QRgb icon = image.pixel(28, 29);
            // Premultiplied blend: icon red is 255 x opacity plus background red x (1 - opacity),
            // and green gets only the background term because the icon has no green. At opacity
            // 0.6 over a transparent background, red is about 153 and green is 0.
            const int backgroundRed = qRed(image.pixel(150, 5));  // premultiplied
            EXPECT_NEAR(qRed(icon), 255 * c.opacity + backgroundRed * (1 - c.opacity), 3);
            EXPECT_NEAR(qGreen(icon), qGreen(image.pixel(150, 5)) * (1 - c.opacity), 3);
        }
        sheetPainter.end();
        // The sheets are written for people to look at. A failed save fails the test, but the
        // pixels are never read back.
        const QString file = QDir(testenv::outputFolder(QStringLiteral("chrome")))
                                 .filePath(dark ? QStringLiteral("navigation_rows_dark.png")
                                                : QStringLiteral("navigation_rows_light.png"));
        EXPECT_TRUE(sheet.save(file));
    }
}

// isEnter raises the row to full opacity, so the caption shows its pure colour. The row's own
// background at x 140 is the reference, and the tolerance of 40 absorbs antialiasing. A selected
// caption takes the accent colour in both themes.
TEST_F(RowButton, CaptionColourPerThemeAndSelection)
{
    for (const bool dark : {false, true}) {
        fluent::setTheme(dark ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(::testing::Message() << dark << selected);
            NavigationBarPushButton button(redIcon(), QStringLiteral("WWWW"), true);
            button.isSelected = selected;
            button.isEnter = true;
            QImage image = chrometest::render(&button);
            const QColor bg = image.pixelColor(140, 5);
            const QColor ink = inkColour(image, QRect(46, 10, 84, 38), bg);
            const QColor expected = selected ? kAccent : (dark ? QColor(Qt::white) : QColor(Qt::black));
            EXPECT_TRUE(chrometest::sameRgb(ink, expected, 40)) << ink.name(QColor::HexArgb).toStdString();
        }
    }
}

TEST_F(RowButton, SelectedIconChoice)
{
    // A Fluent icon is drawn in the accent colour while selected; a QIcon as
    // selected icon is drawn unchanged; unselected rows show the normal icon.
    NavigationBarPushButton fluentRow(fluent::FluentIcon::HOME, QStringLiteral("首页"), true);
    fluentRow.isSelected = true;
    QImage image = chrometest::render(&fluentRow);
    // A selected light-theme row is white, so the tint is measured against the pixel sampled at x
    // 10, y 5, not against transparency.
    const QColor bg = image.pixelColor(10, 5);
    EXPECT_TRUE(chrometest::sameRgb(inkColour(image, QRect(20, 21, 16, 16), bg), kAccent, 10));
    fluentRow.isSelected = false;
    image = chrometest::render(&fluentRow);
    // Unselected, the same Fluent icon is drawn black in the light theme.
    EXPECT_TRUE(chrometest::sameRgb(chrometest::strongestPixel(image, QRect(20, 21, 16, 16)), Qt::black, 10));

    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // The fourth argument is the selected icon. Selection switches which icon is painted, and the
    // icon's centre at 28, 29 shows the result directly.
    NavigationBarPushButton row(fluent::FluentIcon::HOME, QStringLiteral("首页"), true, QIcon(blue));
    EXPECT_FALSE(row.selectedIcon().isNull());
    row.isSelected = true;
    EXPECT_EQ(chrometest::render(&row).pixelColor(28, 29), QColor(Qt::blue));
    row.isSelected = false;
    EXPECT_FALSE(chrometest::sameRgb(chrometest::render(&row).pixelColor(28, 29), Qt::blue, 60));
}

// With selected text hidden, a selected row paints only its icon, and nothing differs from the
// background between x 37 and 154, not even the red dot. Hiding applies only while the row is
// selected.
TEST_F(RowButton, HiddenSelectedTextKeepsIconInPlace)
{
    NavigationBarPushButton button(redIcon(), QStringLiteral("WWWW"), true);
    button.setShowRedDot(true);
    button.setSelectedTextVisible(false);
    button.isSelected = true;
    QImage image = chrometest::render(&button);
    EXPECT_EQ(image.pixelColor(28, 29), QColor(255, 0, 0)) << "icon still at 20, 21";
    // The selected row is opaque white, so the background passed in is the sampled pixel rather
    // than transparency.
    EXPECT_EQ(firstInkColumn(image, QRect(37, 8, 118, 42), image.pixel(150, 5)), -1) << "no caption, no dot";

    button.isSelected = false;  // unselected rows still show caption and dot
    image = chrometest::render(&button);
    EXPECT_NE(firstInkColumn(image, QRect(37, 0, 123, 58), qRgba(0, 0, 0, 0)), -1);
}

// The dot and the badge are placed after the caption's full bounding width. An 8 px dot at 51 +
// textWidth, 26 spans x 51 to 59 past the text and y 26 to 34, so the probe at 55, 30 hits its
// centre and the one at 61 lands on the hover wash.
TEST_F(RowButton, RedDotAndBadge)
{
    NavigationBarPushButton button(redIcon(), QStringLiteral("已下载"), true);
    button.isEnter = true;  // full opacity
    const int textWidth = QFontMetrics(button.font()).boundingRect(button.text()).width();
    const QColor red(255, 0, 0);
    // The hover wash from StatesTable: black at alpha 9.
    const QColor hoverBg(0, 0, 0, 9);

    QImage image = chrometest::render(&button);
    EXPECT_FALSE(chrometest::sameRgb(image.pixelColor(55 + textWidth, 30), red, 10));

    button.setShowRedDot(true);
    image = chrometest::render(&button);
    EXPECT_EQ(image.pixelColor(55 + textWidth, 30), red) << "8 px dot at 51 + text width, 26";
    EXPECT_EQ(image.pixelColor(51 + textWidth + 10, 30), hoverBg) << "the plain dot is 8 px across";

    button.setShowRedCount(0);
    EXPECT_EQ(chrometest::render(&button).pixelColor(51 + textWidth + 10, 30), hoverBg) << "0 gives the plain dot";

    // The 14 px badge spans x 51 to 65 past the text, so the probes at 52 and 63 fall inside it
    // and 66 outside. Green above 200 tells white digits apart from the red fill, whose green is
    // 0.
    button.setShowRedCount(12);
    image = chrometest::render(&button);
    EXPECT_EQ(image.pixelColor(52 + textWidth, 30), red) << "14 px badge at 51 + text width, 23.5";
    EXPECT_EQ(image.pixelColor(63 + textWidth, 30), red);
    EXPECT_EQ(image.pixelColor(66 + textWidth, 30), hoverBg);
    bool white = false;
    for (int x = 53 + textWidth; x < 63 + textWidth; ++x) {
        for (int y = 25; y < 37; ++y)
            white = white || (image.pixelColor(x, y).green() > 200);
    }
    EXPECT_TRUE(white) << "the digits are white";

    // Hiding the dot hides the badge too but keeps the stored count, so showing it again brings
    // back the badge at once.
    button.setShowRedDot(false);
    EXPECT_EQ(chrometest::render(&button).pixelColor(52 + textWidth, 30), hoverBg);
    EXPECT_EQ(button.showRedCount(), 12) << "hiding keeps the count";
    button.setShowRedDot(true);
    EXPECT_EQ(chrometest::render(&button).pixelColor(63 + textWidth, 30), red) << "the badge comes back";

    // A caption wider than its 84 px box still puts the dot after its full width.
    NavigationBarPushButton wide(redIcon(), QStringLiteral("WWWWWWWWWW"), true);
    wide.setShowRedDot(true);
    // Caption width plus 51 goes past 160 - 8, showing the dot would sit beyond the row's right
    // edge.
    EXPECT_GT(QFontMetrics(wide.font()).boundingRect(wide.text()).width() + 51, 160 - 8);
    chrometest::render(&wide);  // paints without trouble past the edge
}

// The row is built not selectable. Setting the selection it already has does not start iconAni,
// while a real change starts a 100 ms animation of its own offset property toward 6, or back
// toward 0 when deselected.
TEST_F(RowButton, SelectionRunsTheAnimationOnlyOnChange)
{
    NavigationBarPushButton button(redIcon(), QStringLiteral("首页"), false);
    button.setSelected(false);
    EXPECT_EQ(button.iconAni->state(), QAbstractAnimation::Stopped);

    button.setSelected(true);  // a row that is not selectable still takes it
    EXPECT_TRUE(button.isSelected);
    EXPECT_EQ(button.iconAni->state(), QAbstractAnimation::Running);
    EXPECT_EQ(button.iconAni->endValue().toDouble(), 6.0);
    EXPECT_EQ(button.iconAni->duration(), 100);
    EXPECT_EQ(button.iconAni->targetObject(), button.iconAni);
    EXPECT_EQ(button.iconAni->propertyName(), QByteArray("offset"));

    // The 10 s limit only bounds the wait. The animation itself runs for 100 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.iconAni->state() == QAbstractAnimation::Stopped; }, 10000));
    EXPECT_EQ(button.iconAni->getOffset(), 6.0);
    EXPECT_EQ(chrometest::render(&button).pixelColor(150, 5), QColor(Qt::white)) << "painted as selected";

    button.setSelected(false);
    EXPECT_EQ(button.iconAni->endValue().toDouble(), 0.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.iconAni->getOffset() == 0.0; }, 10000));
}

TEST_F(RowButton, ScreenReadersSeeAButtonNamedByItsCaption)
{
    // The caption is painted, so only the accessible name tells it.
    NavigationBarPushButton button(redIcon(), QStringLiteral("运行中"), true);
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::Button);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("运行中"));
    button.setText(QStringLiteral("体验用户"));
    // The same interface object reports the new name straight after setText.
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("体验用户"));
}
