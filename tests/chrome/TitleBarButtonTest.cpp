/*
 * Tests for the title bar buttons drive them with synthetic enter, leave and mouse events and then
 * check their state, their colours and rendered pixels. The helpers deliver events straight to a
 * widget with sendEvent, so state changes happen synchronously, without a shown window or a real
 * pointer. The tests cover the hover and press state machine of TitleBarButton, the per-state
 * colours the FLUENT_WINDOW style sheet sets in each theme, the SVG-based buttons, the pixel-exact
 * minimize and maximize glyphs at several device pixel ratios, and the Kora theme-switch and link
 * buttons. ThemeReset switches back to the light theme after its test because setTheme is global.
 */
#include "ChromeTestSupport.h"

#include "kit/fluent/StyleSheet.h"
#include "kit/fluent/Theme.h"
#include "kit/titlebar/TitleBar.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using chrometest::render;

namespace {

// Alpha defaults to 255, so three arguments give an opaque colour.
QColor rgba(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

void sendEnter(QWidget *w)
{
    // All three positions are the same point. The tests only check the state change that follows
    // the enter event.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &e);
}

void sendLeave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Press events report the pressed button as held and release events report none, as a real mouse
// does. The global position is mapped from the local one so the two agree.
void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF pos(10, 10);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Counts the presses that reach it from its children.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

class ThemeReset : public ::testing::Test
{
protected:
    void TearDown() override { fluent::setTheme(fluent::Theme::LIGHT); }
};

}  // namespace

// Only the left button presses. Right and middle presses leave the state at HOVER, emit nothing
// and stop at the button, so the parent PressCounter sees none. After a release the button stays
// pressed until the pointer leaves. setState can force PRESSED, and an enter event then returns it
// to HOVER. In the light theme the hover wash is black at alpha 26 and the press wash black at
// alpha 51.
TEST(TitleBarButton, FollowsTheMouseThroughItsStates)
{
    PressCounter parent;
    auto *button = new MinimizeButton(&parent);
    EXPECT_EQ(button->size(), QSize(46, 32));
    EXPECT_EQ(button->minimumSize(), button->maximumSize());
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(button->state(), TitleBarButtonState::NORMAL);
    EXPECT_EQ(button->_getColors().icon, rgba(0, 0, 0));
    EXPECT_EQ(button->_getColors().background, rgba(0, 0, 0, 0));

    sendEnter(button);
    EXPECT_EQ(button->state(), TitleBarButtonState::HOVER);
    EXPECT_EQ(button->_getColors().background, rgba(0, 0, 0, 26));

    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    sendMouse(button, QEvent::MouseButtonPress, Qt::RightButton);
    sendMouse(button, QEvent::MouseButtonPress, Qt::MiddleButton);
    EXPECT_EQ(button->state(), TitleBarButtonState::HOVER);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(parent.presses, 0) << "other buttons' presses must stop at the button";

    sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->_getColors().background, rgba(0, 0, 0, 51));
    sendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(button->isPressed()) << "a release leaves the pressed state until the pointer leaves";

    sendLeave(button);
    EXPECT_EQ(button->state(), TitleBarButtonState::NORMAL);

    button->setState(TitleBarButtonState::PRESSED);
    EXPECT_TRUE(button->isPressed());
    sendEnter(button);
    EXPECT_EQ(button->state(), TitleBarButtonState::HOVER);
}

// The style sheet's colours take effect only through ensurePolished, so polish runs again after
// every theme change. In dark, the minimize and maximize buttons use white icons with white washes
// at alpha 26 and 51, and the close button keeps its red hover. The theme switch has no rules in
// the sheet and keeps its default black hover at alpha 26.
TEST_F(ThemeReset, WindowSheetColoursFollowTheTheme)
{
    QWidget bar;
    fluent::FluentStyleSheet::FLUENT_WINDOW.apply(&bar);
    auto *minBtn = new MinimizeButton(&bar);
    auto *maxBtn = new MaximizeButton(&bar);
    auto *closeBtn = new CloseButton(&bar);
    auto *themeBtn = new KoraThemeButton(&bar);
    const auto polish = [&] {
        for (QWidget *w : {static_cast<QWidget *>(minBtn), static_cast<QWidget *>(maxBtn),
                           static_cast<QWidget *>(closeBtn), static_cast<QWidget *>(themeBtn)})
            w->ensurePolished();
    };
    polish();
    EXPECT_EQ(minBtn->getHoverBackgroundColor(), rgba(0, 0, 0, 26));
    EXPECT_EQ(maxBtn->getNormalColor(), rgba(0, 0, 0));

    fluent::setTheme(fluent::Theme::DARK);
    polish();
    for (TitleBarButton *b : {static_cast<TitleBarButton *>(minBtn), static_cast<TitleBarButton *>(maxBtn)}) {
        SCOPED_TRACE(b->metaObject()->className());
        EXPECT_EQ(b->getNormalColor(), rgba(255, 255, 255));
        EXPECT_EQ(b->getHoverColor(), rgba(255, 255, 255));
        EXPECT_EQ(b->getPressedColor(), rgba(255, 255, 255));
        EXPECT_EQ(b->getNormalBackgroundColor(), rgba(0, 0, 0, 0));
        EXPECT_EQ(b->getHoverBackgroundColor(), rgba(255, 255, 255, 26));
        EXPECT_EQ(b->getPressedBackgroundColor(), rgba(255, 255, 255, 51));
    }
    EXPECT_EQ(closeBtn->getNormalColor(), rgba(255, 255, 255));
    EXPECT_EQ(closeBtn->getHoverBackgroundColor(), rgba(232, 17, 35)) << "the close button keeps its own red";
    EXPECT_EQ(themeBtn->getHoverBackgroundColor(), rgba(0, 0, 0, 26)) << "the sheet does not name the theme switch";

    // The painted hover background is the sheet's.
    sendEnter(minBtn);
    // Corner pixel 2, 2 lies outside the glyph, so it shows the hover background alone.
    EXPECT_EQ(render(minBtn).pixelColor(2, 2), rgba(255, 255, 255, 26));

    fluent::setTheme(fluent::Theme::LIGHT);
    polish();
    EXPECT_EQ(minBtn->getNormalColor(), rgba(0, 0, 0));
    EXPECT_EQ(closeBtn->getNormalColor(), rgba(0, 0, 0));
}

// One button is reused across the cases. Each pass renders once with its real backgrounds, then
// clears them to isolate the cross, and finally restores the hover and pressed reds so the next
// case's first render shows them. The normal background is left transparent, which is what the
// NORMAL case expects anyway.
TEST(CloseButton, PaintsItsCrossInEachState)
{
    CloseButton button;
    struct Case {
        TitleBarButtonState state;
        QColor background;
        QColor cross;
    };
    const Case cases[] = {
        {TitleBarButtonState::NORMAL, rgba(0, 0, 0, 0), rgba(0, 0, 0)},
        {TitleBarButtonState::HOVER, rgba(232, 17, 35), rgba(255, 255, 255)},
        {TitleBarButtonState::PRESSED, rgba(241, 112, 122), rgba(255, 255, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.state));
        button.setState(c.state);
        const QImage image = render(&button);
        EXPECT_EQ(image.pixelColor(2, 2), c.background);
        // The cross spans about 9.5 x 9.9 px around (22.5, 16); its stroke is
        // thin, so compare its strongest pixel against the background.
        QImage icon(button.size(), QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        button.setNormalBackgroundColor(Qt::transparent);
        button.setHoverBackgroundColor(Qt::transparent);
        button.setPressedBackgroundColor(Qt::transparent);
        button.render(&icon, QPoint(), QRegion(), QWidget::DrawChildren);
        // The region 17 to 28 by 10 to 22 holds the whole cross.
        const QColor stroke = chrometest::strongestPixel(icon, QRect(17, 10, 12, 13));
        EXPECT_GT(stroke.alpha(), 60);
        EXPECT_TRUE(chrometest::sameRgb(stroke, c.cross)) << stroke.name().toStdString();
        EXPECT_EQ(chrometest::strongestPixel(icon, QRect(0, 0, 12, 32)).alpha(), 0) << "nothing outside the cross";
        button.setHoverBackgroundColor(QColor(232, 17, 35));
        button.setPressedBackgroundColor(QColor(241, 112, 122));
    }
}

// The stroke attribute is written as #rrggbb, so the colour's alpha of 128 is dropped. Checking
// after a render, then changing the state and rendering again, shows the strokes follow the colour
// of the current state.
TEST(SvgTitleBarButton, WritesTheOpaqueIconColourIntoEveryStroke)
{
    SvgTitleBarButton button(CloseButton::iconPath());
    button.setNormalColor(QColor(255, 0, 0, 128));
    render(&button);
    const QDomNodeList paths = button.svgDocument().elementsByTagName(QStringLiteral("path"));
    ASSERT_EQ(paths.length(), 2);
    for (int i = 0; i < paths.length(); ++i)
        EXPECT_EQ(paths.at(i).toElement().attribute(QStringLiteral("stroke")), QStringLiteral("#ff0000"));

    button.setState(TitleBarButtonState::HOVER);  // hover colour is black by default
    render(&button);
    EXPECT_EQ(paths.at(0).toElement().attribute(QStringLiteral("stroke")), QStringLiteral("#000000"));
}

TEST(SvgTitleBarButton, MissingIconPaintsBackgroundOnlyAndStillClicks)
{
    // With an unreadable file the button still fills its background at the corners and the centre,
    // and it still emits clicked.
    SvgTitleBarButton button(QStringLiteral("/nonexistent/close.svg"));
    button.setNormalBackgroundColor(QColor(10, 20, 30));
    const QImage image = render(&button);
    for (const QPoint p : {QPoint(0, 0), QPoint(22, 16), QPoint(45, 31)})
        EXPECT_EQ(image.pixelColor(p), QColor(10, 20, 30));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    // Replacing a good icon by an unreadable one leaves no icon behind.
    CloseButton close;
    ASSERT_EQ(close.svgDocument().elementsByTagName(QStringLiteral("path")).length(), 2);
    close.setIcon(QStringLiteral("/nonexistent/close.svg"));
    EXPECT_EQ(close.svgDocument().elementsByTagName(QStringLiteral("path")).length(), 0);
    EXPECT_EQ(chrometest::strongestPixel(render(&close), close.rect()).alpha(), 0);
}

// At ratio 1 the line covers y 16 from x 18 to 28 inclusive, eleven fully opaque pixels. Every
// other pixel must have alpha 0, so no antialiasing is allowed.
TEST(MinimizeButton, DrawsOneDevicePixelLine)
{
    MinimizeButton button;
    const QImage image = render(&button);
    for (int x = 0; x < 46; ++x) {
        for (int y = 0; y < 32; ++y) {
            const bool onLine = y == 16 && x >= 18 && x <= 28;
            EXPECT_EQ(image.pixelColor(x, y).alpha(), onLine ? 255 : 0) << x << "," << y;
        }
    }
}

// Geometry is in device pixels. At ratio 1 the plain square is 10 x 10 at 18, 11. Maximised, the
// front square is 8 x 8 at 18, 13, and the back is a five-point polyline: from 20, 13 on the
// front's top edge it goes up to 20, 11, right to 28, 11, down to 28, 19 and left to 26, 19 on the
// front's right edge. Ratios 1.25 and 1.5 round the squares to whole pixels but leave quarter and
// half pixels on the polyline.
TEST(MaximizeButton, IconGeometryPerDevicePixelRatio)
{
    struct Case {
        qreal r;
        QRect normal;
        QRect front;
        QList<QPointF> back;
    };
    const Case cases[] = {
        {1, {18, 11, 10, 10}, {18, 13, 8, 8}, {{20, 13}, {20, 11}, {28, 11}, {28, 19}, {26, 19}}},
        {1.25, {22, 13, 12, 12}, {22, 16, 10, 10},
         {{24, 16.25}, {24, 14.25}, {34, 14.25}, {34, 24.25}, {32, 24.25}}},
        {1.5, {27, 16, 15, 15}, {27, 19, 12, 12}, {{30, 19.5}, {30, 16.5}, {42, 16.5}, {42, 28.5}, {39, 28.5}}},
        {2, {36, 22, 20, 20}, {36, 26, 16, 16}, {{40, 26}, {40, 22}, {56, 22}, {56, 38}, {52, 38}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(MaximizeButton::iconShape(c.r, false).square, c.normal);
        EXPECT_TRUE(MaximizeButton::iconShape(c.r, false).back.isEmpty());
        const MaximizeButton::IconShape max = MaximizeButton::iconShape(c.r, true);
        EXPECT_EQ(max.square, c.front);
        ASSERT_EQ(max.back.elementCount(), c.back.size());
        for (int i = 0; i < c.back.size(); ++i)
            EXPECT_EQ(QPointF(max.back.elementAt(i)), c.back[i]) << i;
    }
}

TEST(MaximizeButton, DrawsOnWholeDevicePixelsAtEveryRatio)
{
    // Drawn into an image of the given ratio, the outline of the square lies
    // on exactly the device pixels of the table, one pixel wide.
    for (const qreal r : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(r);
        // The image has 46 x 32 logical pixels at ratio r, and the cosmetic pen draws exactly one
        // device pixel wide whatever the ratio.
        QImage image(qCeil(46 * r), qCeil(32 * r), QImage::Format_ARGB32);
        image.setDevicePixelRatio(r);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            QPen pen(Qt::black, 1);
            pen.setCosmetic(true);
            painter.setPen(pen);
            MaximizeButton::drawIcon(painter, r, false);
        }
        const QRect sq = MaximizeButton::iconShape(r, false).square;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // A QRect outlined with a one-pixel pen covers width + 1 columns and height + 1
                // rows, hence the inclusive right and bottom bounds. ASSERT stops at the first
                // wrong pixel instead of reporting thousands.
                const bool inside = x >= sq.left() && x <= sq.left() + sq.width() && y >= sq.top()
                                    && y <= sq.top() + sq.height();
                const bool edge = inside && (x == sq.left() || x == sq.left() + sq.width() || y == sq.top()
                                             || y == sq.top() + sq.height());
                ASSERT_EQ(image.pixelColor(x, y).alpha(), edge ? 255 : 0) << x << "," << y;
            }
        }
    }
}

// setMaxState with a new value swaps the glyph and resets the state to NORMAL. Repeating the
// current value changes nothing. The probes: the plain square's corner at 18, 11 and top edge at
// 20, 11, then the front square's corner at 18, 13, the back square's top edge at 24, 11 and its
// right edge at 28, 17.
TEST(MaximizeButton, SetMaxStateSwitchesIconAndResetsState)
{
    MaximizeButton button;
    const QImage normal = render(&button);
    EXPECT_EQ(normal.pixelColor(18, 11).alpha(), 255);
    EXPECT_EQ(normal.pixelColor(20, 11).alpha(), 255);

    button.setState(TitleBarButtonState::HOVER);
    button.setMaxState(true);
    EXPECT_TRUE(button.isMax());
    EXPECT_EQ(button.state(), TitleBarButtonState::NORMAL);
    const QImage max = render(&button);
    EXPECT_EQ(max.pixelColor(18, 13).alpha(), 255) << "front square";
    EXPECT_EQ(max.pixelColor(18, 11).alpha(), 0);
    EXPECT_EQ(max.pixelColor(24, 11).alpha(), 255) << "back square's top edge";
    EXPECT_EQ(max.pixelColor(28, 17).alpha(), 255) << "back square's right edge";

    button.setState(TitleBarButtonState::HOVER);
    button.setMaxState(true);
    EXPECT_EQ(button.state(), TitleBarButtonState::HOVER) << "no change, no reset";
}

// Only the exact string DARK selects the dark look; lowercase, empty, LIGHT and DARK with a
// trailing space all give the light look. Each case first toggles to DARK and then to LIGHT, so a
// call that changed nothing would still be caught. The icon fills the 16 x 16 square at 15, 8 in
// #e5e5e5 for dark or #515151 for light.
TEST(KoraThemeButton, ToggleThemeTable)
{
    struct Case {
        QString name;
        bool dark;
        QColor colour;
    };
    const Case cases[] = {
        {QStringLiteral("DARK"), true, QColor("#e5e5e5")},
        {QStringLiteral("dark"), false, QColor("#515151")},
        {QString(), false, QColor("#515151")},
        {QStringLiteral("LIGHT"), false, QColor("#515151")},
        {QStringLiteral("DARK "), false, QColor("#515151")},
    };
    KoraThemeButton button;
    EXPECT_EQ(button.size(), QSize(46, 32));
    EXPECT_FALSE(button.isDarkTheme);
    EXPECT_TRUE(chrometest::sameRgb(chrometest::strongestPixel(render(&button), QRect(15, 8, 16, 16)),
                                    QColor("#515151")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        button.toggleTheme(QStringLiteral("DARK"));  // start from the other look each time
        button.toggleTheme(QStringLiteral("LIGHT"));
        button.toggleTheme(c.name);
        EXPECT_EQ(button.isDarkTheme, c.dark);
        const QImage image = render(&button);
        const QColor icon = chrometest::strongestPixel(image, QRect(15, 8, 16, 16));
        EXPECT_GT(icon.alpha(), 180);
        EXPECT_TRUE(chrometest::sameRgb(icon, c.colour)) << icon.name().toStdString();
        EXPECT_EQ(chrometest::strongestPixel(image, QRect(0, 0, 14, 32)).alpha(), 0) << "icon stays in its square";
        EXPECT_EQ(chrometest::strongestPixel(image, QRect(32, 0, 14, 32)).alpha(), 0);
    }
}

// The ratio is width over height, and the fitted rect is centred in the container. A 30 x 16
// container with ratio 1 gives 16 x 16 at x 8 + (30 - 16) / 2 = 15. With ratio 2 the width bounds
// it, giving 30 x 15 at y 8.5.
TEST(KoraThemeButton, AspectFitTable)
{
    struct Case {
        QRectF container;
        qreal ratio;
        QRectF expected;
    };
    const Case cases[] = {
        {{8, 8, 30, 16}, 1, {15, 8, 16, 16}},
        {{0, 0, 16, 30}, 1, {0, 7, 16, 16}},
        {{8, 8, 30, 16}, 2, {8, 8.5, 30, 15}},
        {{0, 0, 20, 20}, 1, {0, 0, 20, 20}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KoraThemeButton::get_aspect_fit_rect(c.container, c.ratio), c.expected);
}

// A click emits clicked but does not switch isDarkTheme itself. The hover wash shows at 2, 2
// behind the icon.
TEST(KoraThemeButton, ClickReportsAndKeepsIconAndHoverShowsBehindIt)
{
    KoraThemeButton button;
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button.isDarkTheme);
    button.setState(TitleBarButtonState::HOVER);
    const QImage image = render(&button);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 0, 0, 26));
}

// The link button is fixed at 90 x 32 and follows the same exact DARK rule, which sets textColor.
// The icon fills 16 x 16 at 8, 8, the caption lies between x 27 and 81, and the 8 px strip on the
// left stays empty.
TEST(KoraUrlButton, IconAndCaptionInTheThemeColour)
{
    KoraUrlButton button;
    EXPECT_EQ(button.size(), QSize(90, 32));
    EXPECT_EQ(button.minimumSize(), button.maximumSize());
    EXPECT_EQ(button.textname, QStringLiteral("访问官网"));
    for (const auto &[name, colour] : {std::pair{QStringLiteral("DARK"), QColor("#e5e5e5")},
                                       std::pair{QStringLiteral("dark"), QColor("#515151")},
                                       std::pair{QStringLiteral("LIGHT"), QColor("#515151")}}) {
        SCOPED_TRACE(name.toStdString());
        button.toggleTheme(name);
        EXPECT_EQ(button.textColor, colour);
        const QImage image = render(&button);
        const QColor icon = chrometest::strongestPixel(image, QRect(8, 8, 16, 16));
        EXPECT_GT(icon.alpha(), 180);
        EXPECT_TRUE(chrometest::sameRgb(icon, colour)) << icon.name().toStdString();
        const QColor caption = chrometest::strongestPixel(image, QRect(27, 0, 55, 32));
        EXPECT_GT(caption.alpha(), 200);
        EXPECT_TRUE(chrometest::sameRgb(caption, colour, 8)) << caption.name().toStdString();
        EXPECT_EQ(chrometest::strongestPixel(image, QRect(0, 0, 8, 32)).alpha(), 0);
    }

    // The layout follows the size: at 90 x 40 the icon is 24 px at (8, 8)
    // and the caption starts at 35.
    button.setFixedSize(90, 40);
    const QImage tall = render(&button);
    EXPECT_GT(chrometest::strongestPixel(tall, QRect(25, 8, 7, 24)).alpha(), 180) << "icon wider than 16 px";
    EXPECT_GT(chrometest::strongestPixel(tall, QRect(8, 25, 24, 7)).alpha(), 180) << "icon taller than 16 px";
    EXPECT_EQ(chrometest::strongestPixel(tall, QRect(0, 0, 8, 40)).alpha(), 0);
    EXPECT_EQ(chrometest::strongestPixel(tall, QRect(8, 0, 24, 8)).alpha(), 0);
    EXPECT_EQ(chrometest::strongestPixel(tall, QRect(33, 0, 2, 40)).alpha(), 0) << "gap before the caption";
    EXPECT_GT(chrometest::strongestPixel(tall, QRect(35, 0, 8, 40)).alpha(), 100) << "caption from x 35";
}
