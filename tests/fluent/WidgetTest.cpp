/*
 * Tests the Fluent widgets one behaviour at a time: button fills and sizes, pills and toggles, the
 * pivot's selection order, hyperlinks, icon and image widgets, badges, the progress bar and ring,
 * smooth scroll areas, cards and focus lines on inputs, followed by two standalone suites for
 * glyph names and Qt's own texts. Most checks either render a widget and count pixels of an
 * expected colour, or drive it with synthetic events and poll with testenv::waitUntil until an
 * animation settles. The WidgetTest tests share ThemedTest's global theme, so a setTheme call
 * inside a test changes what later lines of that test expect. Two local helpers count the presses
 * that reach a card and collect the addresses that would be opened.
 */
#include "FluentTestSupport.h"
#include "support/Wait.h"

#include "kit/fluent/AppTexts.h"
#include "kit/fluent/Button.h"
#include "kit/fluent/Card.h"
#include "kit/fluent/Hyperlink.h"
#include "kit/fluent/IconWidget.h"
#include "kit/fluent/ImageLabel.h"
#include "kit/fluent/InfoBadge.h"
#include "kit/fluent/LineEdit.h"
#include "kit/fluent/Pivot.h"
#include "kit/fluent/ProgressBar.h"
#include "kit/fluent/ScrollArea.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace fluent;
using fluenttest::countColor;
using fluenttest::render;

namespace {

// Empty fixture that gives these tests the ThemedTest set-up under their own suite name.
class WidgetTest : public fluenttest::ThemedTest
{
};

// A card that records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts left presses that reach this widget, whether aimed at it or passed up by a child that
    // ignored them.
    int presses = 0;

protected:
    // Because the base handler is not called, the event stays accepted and goes no further up.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            ++presses;
    }
};

// Receives the addresses that would go to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address handed to open, in the order it arrived.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls the handler by method name, so open has to be a slot.
    void open(const QUrl &url) { opened.append(url); }
};

}  // namespace

TEST_F(WidgetTest, PrimaryButtonFillSurvivesSelectorLessSheet)
{
    QWidget page;
    // This selector-less sheet reaches the button, but the button's centre pixel must still be the
    // accent colour in both themes.
    page.setStyleSheet("background-color: rgba(255, 255, 255, 0);");
    auto *button = new PrimaryPushButton(&page);
    button->resize(80, 32);
    for (Theme t : {Theme::LIGHT, Theme::DARK}) {
        setTheme(t);
        const QImage image = render(button);
        // rgb() leaves out alpha, so only the colour channels are compared.
        EXPECT_EQ(image.pixelColor(40, 16).rgb(), themeColor().rgb()) << int(t);
    }
    // the 3 x 18 accent bar: radius clamped, still filled
    auto *bar = new PrimaryPushButton(&page);
    // At 3 pixels wide the corner radius can't exceed the bar, and the centre column pixel (1, 9)
    // must still carry the accent.
    bar->setFixedSize(3, 18);
    const QImage image = render(bar);
    EXPECT_EQ(image.pixelColor(1, 9).rgb(), themeColor().rgb());

    // A disabled primary button must not paint the accent at its centre.
    button->setEnabled(false);
    EXPECT_NE(render(button).pixelColor(40, 16).rgb(), themeColor().rgb());

    // a theme-following icon on an accent face is drawn like the text, not in black
    setTheme(Theme::LIGHT);
    // The third constructor argument is the icon, after the text and the parent.
    auto *withIcon = new PrimaryPushButton(QString(), &page, FluentIcon::PLAY);
    auto *checkedPill = new PillPushButton(QString(), &page, FluentIcon::HEART);
    // A checked pill is drawn on the accent face, so its theme-following icon has to turn white
    // like a primary button's.
    checkedPill->setChecked(true);
    for (PushButton *b : {static_cast<PushButton *>(withIcon), static_cast<PushButton *>(checkedPill)}) {
        b->resize(40, 32);
        const QImage icon = render(b);
        // White within a tolerance of 30 must appear, and nothing may even approach black within
        // 60.
        EXPECT_GT(countColor(icon, QColor(255, 255, 255), 30), 10) << b->metaObject()->className();
        EXPECT_EQ(countColor(icon, QColor(0, 0, 0), 60), 0) << b->metaObject()->className();
    }
}

TEST_F(WidgetTest, ButtonsAreAtLeast32HighAndShowIcons)
{
    PushButton button("浏览");
    EXPECT_GE(button.sizeHint().height(), 32);
    // The text-only width is kept so the test can check that adding an icon widens the size hint.
    const int textOnly = button.sizeHint().width();
    button.setIcon(FluentIcon::COPY);
    EXPECT_GT(button.sizeHint().width(), textOnly);
    button.setIconSize(QSize(20, 20));
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
    ToolButton tool(FluentIcon::SYNC);
    tool.setIconSize(QSize(13, 13));
    EXPECT_FALSE(tool.icon().isNull());
    EXPECT_GE(tool.sizeHint().height(), 32);
}

TEST_F(WidgetTest, DisabledPillPassesPressToItsCard)
{
    // the catalogue card: a recorder holding an elevated panel holding the pill
    PressRecorder card;
    card.resize(300, 100);
    auto *outer = new QHBoxLayout(&card);
    auto *panel = new ElevatedCardWidget(&card);
    outer->addWidget(panel);
    auto *row = new QHBoxLayout(panel);
    auto *pill = new PillPushButton("标签", panel);
    row->addWidget(pill);
    card.show();
    // The card has to be shown and exposed before the clicks are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    QSignalSpy clicks(pill, &QPushButton::clicked);
    // The disabled pill takes no part in the press, which must then pass the elevated panel and
    // reach card. clicked and the checked state stay untouched.
    pill->setEnabled(false);
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(card.presses, 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(pill->isChecked());

    pill->setEnabled(true);  // an enabled pill takes the click itself
    QTest::mouseClick(pill, Qt::LeftButton);
    // card still counts 1, because the enabled pill accepted the press itself.
    EXPECT_EQ(card.presses, 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(pill->isChecked());
}

TEST_F(WidgetTest, PillIsCheckableUnlessToldOtherwise)
{
    PillPushButton pill("收藏");
    // Pills and transparent toggles start checkable. After setCheckable(false), click must no
    // longer change the checked state.
    EXPECT_TRUE(pill.isCheckable());
    pill.setCheckable(false);
    pill.click();
    EXPECT_FALSE(pill.isChecked());
    TransparentTogglePushButton toggle("设置");
    EXPECT_TRUE(toggle.isCheckable());
    toggle.setCheckable(false);
    toggle.click();
    EXPECT_FALSE(toggle.isChecked());
}

TEST_F(WidgetTest, PivotMakesClickedItemCurrentBeforeHandler)
{
    Pivot pivot;
    QStringList calls;
    QString keySeenByHandler;
    // Each handler records its own name and the current key at the moment it runs, which shows
    // whether the item became current before the handler was called.
    pivot.addItem("hot", "热门", [&] {
        calls << "hot";
        keySeenByHandler = pivot.currentRouteKey();
    });
    pivot.addItem("new", "最新", [&] {
        calls << "new";
        keySeenByHandler = pivot.currentRouteKey();
    });
    EXPECT_EQ(pivot.addItem("new", "again"), nullptr);  // key taken: nothing added
    EXPECT_EQ(pivot.items().size(), 2);
    // The spy is created after the items are added, so it counts only the selection changes below.
    QSignalSpy changed(&pivot, &Pivot::currentItemChanged);

    pivot.setCurrentItem("hot");  // silent: no handler
    EXPECT_EQ(pivot.currentRouteKey(), "hot");
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(pivot.item("hot")->isSelected());

    pivot.item("new")->click();
    EXPECT_EQ(calls, QStringList{"new"});
    EXPECT_EQ(keySeenByHandler, "new");
    EXPECT_FALSE(pivot.item("hot")->isSelected());
    // Two changes: the silent setCurrentItem still emits currentItemChanged, and the click emits
    // it again.
    EXPECT_EQ(changed.count(), 2);

    pivot.setCurrentItem("missing");  // unknown key: unchanged
    EXPECT_EQ(pivot.currentRouteKey(), "new");

    pivot.item("new")->click();  // clicking the current item still runs its handler
    EXPECT_EQ(calls, (QStringList{"new", "new"}));

    pivot.setItemFontSize(14);
    EXPECT_EQ(pivot.item("hot")->font().pixelSize(), 14);
    // Removing the current item leaves no current item, and currentRouteKey returns an empty
    // string.
    pivot.removeWidget("new");
    EXPECT_EQ(pivot.currentRouteKey(), "");
    EXPECT_EQ(pivot.items().size(), 1);
}

TEST_F(WidgetTest, HyperlinksOpenOnlyASetAddress)
{
    UrlCatcher catcher;
    // Sends https addresses to catcher instead of the desktop browser until the handler is unset
    // below.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    HyperlinkLabel label("一键安装");
    HyperlinkButton button("注销登录");
    QSignalSpy labelClicks(&label, &QPushButton::clicked);
    // With no address set, a click still emits clicked but opens nothing.
    label.click();
    button.click();
    EXPECT_EQ(labelClicks.count(), 1);
    EXPECT_TRUE(catcher.opened.isEmpty());

    label.setUrl(QUrl("https://example.invalid/a"));
    // The label takes a QUrl and the button takes a string.
    button.setUrl("https://example.invalid/b");
    label.click();
    button.click();
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("https://example.invalid/a"), QUrl("https://example.invalid/b")}));
    QDesktopServices::unsetUrlHandler("https");

    // accent-coloured text
    label.resize(label.sizeHint());
    // The label is resized to its size hint first, so the rendered image holds only the text area.
    EXPECT_GT(countColor(render(&label), themeColor(), 40), 5);

    // per-theme colours set the way forms set them; the accent where one is unset
    ASSERT_TRUE(label.setProperty("darkColor", QColor(30, 200, 30)));
    // Only darkColor is set, so the light theme still uses the accent colour.
    EXPECT_EQ(label.textColor(), themeColor());
    setTheme(Theme::DARK);
    EXPECT_GT(countColor(render(&label), QColor(30, 200, 30), 40), 5);
}

TEST_F(WidgetTest, IconWidgetPaintsNothingUntilSet)
{
    IconWidget widget;
    widget.resize(24, 24);
    // Before setIcon nothing is drawn, not even a pixel within 60 of black.
    EXPECT_EQ(countColor(render(&widget), QColor(0, 0, 0), 60), 0);
    // The icon is made with Theme::AUTO and a fixed grey, so the grey must appear whatever the
    // theme.
    widget.setIcon(FluentIcon(FluentIcon::DOWNLOAD).icon(Theme::AUTO, QColor("#666666")));
    EXPECT_GT(countColor(render(&widget), QColor("#666666"), 10), 10);
}

TEST_F(WidgetTest, ImageLabelAndAvatar)
{
    // A blue 200 x 100 picture with a red band over columns 75 to 124, used to see which part of
    // the picture the avatar keeps.
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(QColor(0, 0, 255));
    for (int y = 0; y < 100; ++y)
        for (int x = 75; x < 125; ++x)
            wide.setPixelColor(x, y, QColor(255, 0, 0));  // a red middle

    ImageLabel empty;
    EXPECT_TRUE(empty.isNull());
    const QSize before = empty.size();
    empty.scaledToWidth(300);  // an empty picture is left alone
    EXPECT_EQ(empty.size(), before);
    // A path to a file that doesn't exist leaves the label null.
    empty.setImage(QString("/no/such/picture.png"));
    EXPECT_TRUE(empty.isNull());

    ImageLabel label;
    label.setImage(wide);
    EXPECT_FALSE(label.isNull());
    EXPECT_EQ(label.size(), QSize(200, 100));
    // Scaling keeps the aspect ratio: width 200 becomes 100, so height 100 becomes 50.
    label.scaledToWidth(100);
    EXPECT_EQ(label.size(), QSize(100, 50));
    // With the first two radii at 8 and the last two at 0, the top-left pixel is cut and the
    // bottom-left pixel stays square.
    label.setBorderRadius(8, 8, 0, 0);
    const QImage rounded = render(&label);
    EXPECT_LT(rounded.pixelColor(0, 0).alpha(), 50);       // top corner cut
    EXPECT_EQ(rounded.pixelColor(0, 49).alpha(), 255);     // bottom corner square

    AvatarWidget avatar;
    avatar.setImage(wide);
    // Radius 26 makes the avatar a 52 x 52 square.
    avatar.setRadius(26);
    EXPECT_EQ(avatar.size(), QSize(52, 52));
    const QImage circle = render(&avatar);
    EXPECT_LT(circle.pixelColor(1, 1).alpha(), 50);  // outside the circle
    EXPECT_TRUE(fluenttest::near(circle.pixelColor(26, 26), QColor(255, 0, 0), 10));  // the middle of the picture
    // Scaling height 100 to 52 gives a factor of 0.52 and a 104-wide picture, and a centred crop
    // drops 26 pixels on the left. The band, 39 to 65 after scaling, lands at columns 13 to 39, so
    // (26, 26) is red and (4, 26) is blue.
    EXPECT_TRUE(fluenttest::near(circle.pixelColor(4, 26), QColor(0, 0, 255), 10));
}

TEST_F(WidgetTest, InfoBadgeFollowsItsTarget)
{
    QWidget content;
    content.resize(300, 300);
    auto *container = new QWidget(&content);
    container->setGeometry(10, 10, 280, 280);
    auto *entry = new QWidget(container);
    entry->setGeometry(20, 40, 100, 30);
    content.show();
    // error creates the badge on content, ties it to entry at the RIGHT position and shows it.
    InfoBadge *badge = InfoBadge::error("1", &content, entry, InfoBadgePosition::RIGHT);
    EXPECT_EQ(badge->level(), InfoLevel::ERROR);
    EXPECT_TRUE(badge->isVisible());
    // centre on the right edge at the vertical middle, in the target's parent coordinates
    auto centre = [badge] { return QRectF(badge->geometry()).center(); };
    // entry's right edge is 20 + 100 = 120 and its middle is 40 + 30 / 2 = 55.
    EXPECT_EQ(centre(), QPointF(120, 55));
    entry->move(20, 100);
    // Moving entry to y 100 moves the centre to 100 + 15 = 115 without any call on the badge, so
    // the badge follows its target's moves.
    EXPECT_EQ(centre(), QPointF(120, 115));
    entry->resize(150, 30);
    // Widening entry to 150 moves its right edge to 20 + 150 = 170.
    EXPECT_EQ(centre(), QPointF(170, 115));
    badge->close();
    EXPECT_FALSE(badge->isVisible());
    // The closed badge still paints its background when rendered directly.
    EXPECT_GT(countColor(render(badge), badge->backgroundColor(), 10), 20);
}

TEST_F(WidgetTest, ProgressBarAnimatesDisplayedValue)
{
    ProgressBar bar;
    bar.setFixedSize(200, 8);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);
    bar.setValue(60);
    EXPECT_EQ(bar.value(), 60);
    // value() changes at once, but getVal, the value on screen, animates toward it. Polling waits
    // until it lands exactly on 60.
    EXPECT_TRUE(testenv::waitUntil([&] { return bar.getVal() == 60.0f; }));
    bar.setValue(250);  // out of range: ignored, as by every progress bar
    EXPECT_EQ(bar.value(), 60);
    // Calling setValue through the meta-object must animate the shown value as well.
    QMetaObject::invokeMethod(&bar, "setValue", Q_ARG(int, 80));  // the base's slot
    EXPECT_TRUE(testenv::waitUntil([&] { return bar.getVal() == 80.0f; }));
    bar.setValue(10);
    bar.setVal(1.0f);  // the form's way: the shown value is set at once and stays
    // The wait gives the animation started by setValue(10) time to overwrite the shown value,
    // which must stay at 1.
    QTest::qWait(250);
    EXPECT_EQ(bar.getVal(), 1.0f);
    // At 50 of 100 on a 200-wide bar the fill ends near x 100, so x 50 is accent and x 150 is not.
    bar.setVal(50);
    const QImage image = render(&bar);
    EXPECT_TRUE(fluenttest::near(image.pixelColor(50, 4), themeColor(), 10));
    EXPECT_FALSE(fluenttest::near(image.pixelColor(150, 4), themeColor(), 60));
    // The light colour comes first and the dark colour second. After the theme switch, barColor
    // returns the dark one.
    bar.setCustomBarColor(QColor(255, 0, 0), QColor(0, 255, 0));
    EXPECT_EQ(bar.barColor(), QColor(255, 0, 0));
    setTheme(Theme::DARK);
    EXPECT_EQ(bar.barColor(), QColor(0, 255, 0));
}

TEST_F(WidgetTest, RingSpinsWhileVisible)
{
    QWidget host;
    // A child ring, so visibility can change through the host as well as through the ring itself.
    auto *ring = new IndeterminateProgressRing(&host);
    ring->setFixedSize(16, 16);
    ring->setStrokeWidth(3);
    EXPECT_EQ(ring->strokeWidth(), 3);
    // A ring whose window has never been shown isn't spinning.
    EXPECT_FALSE(ring->isSpinning());
    host.show();
    EXPECT_TRUE(ring->isSpinning());
    ring->hide();
    EXPECT_FALSE(ring->isSpinning());
    ring->show();
    EXPECT_TRUE(ring->isSpinning());
    host.hide();  // hidden with its window
    EXPECT_FALSE(ring->isSpinning());
    host.show();
    EXPECT_TRUE(ring->isSpinning());
}

TEST_F(WidgetTest, SmoothScrollAreaScrollsByWheelAndStaysTransparent)
{
    SmoothScrollArea area;
    area.setStyleSheet("border: none;");  // forms replace the sheet
    auto *content = new QWidget;
    content->setMinimumHeight(2000);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(300, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Neither the viewport nor the content fills its background, so the area stays see-through
    // after its sheet is replaced.
    EXPECT_FALSE(area.viewport()->autoFillBackground());
    EXPECT_FALSE(content->autoFillBackground());
    EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());

    // An angleDelta of -120 is one wheel notch downward.
    QWheelEvent down(QPointF(150, 150), area.mapToGlobal(QPointF(150, 150)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area.viewport(), &down);
    QCoreApplication::sendEvent(area.viewport(), &down);
    // Two notches end at 240, so each notch scrolls 120 pixels once the smooth animation finishes.
    EXPECT_TRUE(testenv::waitUntil([&] { return area.verticalScrollBar()->value() == 240; }));

    // A horizontal area turns vertical wheel movement onto its horizontal bar, so one notch moves
    // it 120.
    SingleDirectionScrollArea row(nullptr, Qt::Horizontal);
    auto *wide = new QWidget;
    wide->setMinimumWidth(2000);
    row.setWidget(wide);
    row.setWidgetResizable(true);
    row.resize(300, 80);
    row.show();
    QCoreApplication::sendEvent(row.viewport(), &down);  // a vertical wheel scrolls sideways
    EXPECT_TRUE(testenv::waitUntil([&] { return row.horizontalScrollBar()->value() == 120; }));

    // an area with nothing to scroll leaves the wheel to the area around it
    auto *inner = new SmoothScrollArea(content);
    // inner holds an empty widget, so it has no range to scroll.
    inner->setWidget(new QWidget);
    inner->setWidgetResizable(true);
    inner->setGeometry(0, 0, 200, 100);
    inner->show();
    const int before = area.verticalScrollBar()->value();
    QWheelEvent again(QPointF(10, 10), inner->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // only input from the system travels up to the parents, so deliver it that way
    QSpontaneKeyEvent::setSpontaneous(&again);
    // inner ignores the wheel, so the event moves up to area, which must scroll one notch, 120,
    // from before.
    qApp->notify(inner->viewport(), &again);
    EXPECT_TRUE(testenv::waitUntil([&] { return area.verticalScrollBar()->value() == before + 120; }))
        << area.verticalScrollBar()->value();
}

TEST_F(WidgetTest, ElevatedCardLiftsOnHoverAndCanStopItsHoverFeedback)
{
    QWidget host;
    host.resize(300, 200);
    auto *card = new ElevatedCardWidget(&host);
    card->setGeometry(20, 20, 200, 100);
    host.show();
    const QColor rest = card->backgroundColor();
    // Local position (5, 5) inside the card, and (25, 25) in window and screen coordinates.
    QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
    QCoreApplication::sendEvent(card, &enter);
    // Hovering lifts the card two pixels, from y 20 to 18, and changes its background. Both
    // changes animate, hence the polling.
    EXPECT_TRUE(testenv::waitUntil([&] { return card->pos() == QPoint(20, 18); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return card->backgroundColor() != rest; }));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    // Leaving brings the card back to y 20.
    EXPECT_TRUE(testenv::waitUntil([&] { return card->pos() == QPoint(20, 20); }));


    // Without its hover feedback the surface ignores the pointer and still
    // follows the theme, at the theme's resting colour.
    card->stopHoverFeedback();
    card->stopHoverFeedback();  // twice is fine
    // Stopping the feedback sets the background back to the resting colour at once.
    EXPECT_EQ(card->backgroundColor(), rest);
    QCoreApplication::sendEvent(card, &enter);
    // The wait gives a hover animation time to run, and the colour must not move.
    QTest::qWait(200);
    EXPECT_EQ(card->backgroundColor(), rest);
    setTheme(Theme::DARK);
    // In the dark theme the colour matches a fresh SimpleCardWidget, which is the theme's resting
    // card colour.
    EXPECT_EQ(card->backgroundColor(), SimpleCardWidget().backgroundColor());
    EXPECT_NE(card->backgroundColor(), rest);
    setTheme(Theme::LIGHT);
    EXPECT_EQ(card->backgroundColor(), rest);
}

TEST_F(WidgetTest, LineEditKeepsMaxLengthAndPlaceholder)
{
    LineEdit edit;
    edit.setPlaceholderText("请输入你的邮箱/微信/QQ");
    edit.setMaxLength(30);
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    // The 40 characters are cut to the 30 of maxLength, and textChanged fires once.
    edit.setText(QString(40, QChar('a')));
    EXPECT_EQ(edit.text().size(), 30);
    EXPECT_EQ(changed.count(), 1);
    const QString lightSheet = edit.styleSheet();
    setTheme(Theme::DARK);
    // The theme switch replaces the line edit's style sheet.
    EXPECT_NE(edit.styleSheet(), lightSheet);
    TextEdit text;
    text.setPlaceholderText("请输入你的问题");
    EXPECT_EQ(text.placeholderText(), "请输入你的问题");
}

TEST_F(WidgetTest, FocusedInputsShowAnAccentLine)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new LineEdit(&window);
    auto *text = new TextEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(text);
    window.resize(300, 200);
    window.show();
    // The window is made active because hasFocus stays false for widgets in an inactive window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // the line follows the focus from one input to the other
    auto lineOf = [](QWidget *input) {
        const QImage image = render(input);
        // Counts accent pixels in the bottom two rows of the rendered input.
        return countColor(image.copy(0, image.height() - 2, image.width(), 2), themeColor(), 8);
    };
    for (auto [focused, other] : {std::pair<QWidget *, QWidget *>{edit, text}, {text, edit}}) {
        // Runs twice, first with the line edit focused and then with the text edit, so the line
        // must move to the newly focused input.
        focused->setFocus();
        ASSERT_TRUE(testenv::waitUntil([&] { return focused->hasFocus(); }));
        // More than one row's width of accent pixels means the line spans the focused input, and
        // the other input shows none.
        EXPECT_GT(lineOf(focused), focused->width()) << focused->metaObject()->className();
        EXPECT_EQ(lineOf(other), 0) << other->metaObject()->className();
    }
}

#include "WidgetTest.moc"

TEST(FluentIconTest, GlyphFromTheNameRecordsCarry)
{
    // Names match exactly apart from case: lower-case update is found, while an empty name, an
    // unknown name or a trailing blank gives nullopt.
    struct Case { const char *name; std::optional<fluent::FluentIcon::Glyph> glyph; };
    const Case cases[] = {
        {"DOWNLOAD", fluent::FluentIcon::DOWNLOAD},       {"POWER_BUTTON", fluent::FluentIcon::POWER_BUTTON},
        {"STOP_WATCH", fluent::FluentIcon::STOP_WATCH},   {"REMOVE_FROM", fluent::FluentIcon::REMOVE_FROM},
        {"update", fluent::FluentIcon::UPDATE},           {"", std::nullopt},
        {"ROCKET", std::nullopt},                         {"DOWNLOAD ", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto icon = fluent::FluentIcon::fromName(QString::fromLatin1(c.name));
        // ASSERT stops the test before glyph is dereferenced when presence differs from what the
        // case expects.
        ASSERT_EQ(icon.has_value(), c.glyph.has_value()) << c.name;
        if (icon) {
            EXPECT_EQ(icon->glyph(), *c.glyph) << c.name;
        }
    }
}

// Qt's own texts speak Chinese, and no scroll bar offers Qt's default menu
// (its colours don't follow the theme).
TEST(AppTexts, QtTextsAreChineseAndScrollBarsHaveNoMenu)
{
    // The texts below can't be checked unless installing the Qt translations succeeds.
    ASSERT_TRUE(fluent::installQtChineseTexts(qApp)) << "qt6-translations-l10n is missing";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Buttons built after the installation show the translated standard texts.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

    // Applied to the whole application, so a scroll area created afterwards has its bars' context
    // menu switched off.
    fluent::switchOffScrollBarMenus(qApp);
    QScrollArea area;
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Shown with its vertical bar forced on, so the bar exists when its policy is checked.
    area.show();
    EXPECT_EQ(area.verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
}
