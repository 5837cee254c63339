/*
 * Checks the theme layer: switching between light and dark, the accent colour, the font ramp of
 * the label classes, label and icon colours that follow the theme, per-theme style sheets kept on
 * widgets, and the screen-geometry helper. Every test uses the ThemedTest fixture. The theme is
 * global state that setTheme changes and announces through ThemeNotifier, so each expectation
 * depends on the setTheme calls made before it in the same test. Colours are checked as returned
 * values and as pixels: widgets or icons are rendered into images and countColor counts the
 * matching pixels, often within a tolerance that allows for antialiasing.
 */
#include "FluentTestSupport.h"

#include "kit/fluent/FluentIcon.h"
#include "kit/fluent/Font.h"
#include "kit/fluent/Label.h"
#include "kit/fluent/Screen.h"
#include "kit/fluent/StyleSheet.h"
#include "kit/fluent/Theme.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace fluent;
using fluenttest::countColor;
using fluenttest::render;

namespace {

// Empty fixture that gives these tests the ThemedTest set-up under their own suite name.
class ThemeTest : public fluenttest::ThemedTest
{
};

// Renders a widget tree on a white or black backdrop, as a window would be.
QImage renderOnBackdrop(QWidget *root)
{
    // A fixed size makes every call render the same area, and the callers copy label rectangles
    // out of the result.
    root->resize(220, 60);
    QImage image(root->size(), QImage::Format_ARGB32);
    // The backdrop follows the current theme, so callers switch the theme first. Transparent
    // backgrounds then blend as they would in a window, and the theme's text colour stays distinct
    // from the backdrop: black text on white, white text on black.
    image.fill(isDarkTheme() ? Qt::black : Qt::white);
    root->render(&image);
    return image;
}

}  // namespace

TEST_F(ThemeTest, SetThemeNotifiesAndSavesNothing)
{
    // setTheme announces the new theme through themeChanged, and the spy reads the first argument
    // back as a Theme.
    QSignalSpy spy(ThemeNotifier::instance(), &ThemeNotifier::themeChanged);
    setTheme(Theme::DARK);
    EXPECT_TRUE(isDarkTheme());
    EXPECT_EQ(theme(), Theme::DARK);
    setTheme(Theme::LIGHT);
    EXPECT_FALSE(isDarkTheme());
    // Two setTheme calls give exactly two signals, one for each call, and the first signal carries
    // DARK.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<Theme>(), Theme::DARK);

    setThemeColor(QColor("#8959f4"));
    // The colour is compared by name(), which leaves out alpha.
    EXPECT_EQ(themeColor().name(), "#8959f4");
    setThemeColor(QColor());  // an invalid colour changes nothing
    EXPECT_EQ(themeColor().name(), "#8959f4");
}

TEST_F(ThemeTest, FontRampAndFamilies)
{
    // getFont takes a pixel size, not a point size, and the result has normal weight.
    const QFont font = getFont(14);
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(font.weight(), QFont::Normal);
    // The family list must be exactly these three, in this order. QFontInfo below reports the face
    // the system actually resolved.
    EXPECT_EQ(font.families(), QStringList({"Segoe UI", "Microsoft YaHei", "PingFang SC"}));
    // the Windows families resolve to an installed CJK face
    EXPECT_TRUE(QFontInfo(font).family().contains("CJK")) << QFontInfo(font).family().toStdString();
    // Each alternative spelling or casing of the family name must also resolve to an installed CJK
    // face through font substitution.
    for (const char *family : {"微软雅黑", "Microsoft yahei", "Microsoft YaHei UI"})
        EXPECT_TRUE(QFontInfo(QFont(QString::fromUtf8(family))).family().contains("CJK")) << family;

    // Each label class has its own fixed pixel size and weight, and each row pairs a class with
    // what its font must report.
    struct Case
    {
        FluentLabelBase *label;
        int pixelSize;
        QFont::Weight weight;
    };
    // host owns every label that the table creates with new, so they are deleted along with it.
    QWidget host;
    const Case cases[] = {
        {new CaptionLabel(&host), 12, QFont::Normal},       {new BodyLabel(&host), 14, QFont::Normal},
        {new StrongBodyLabel(&host), 14, QFont::DemiBold}, {new SubtitleLabel(&host), 20, QFont::DemiBold},
        {new TitleLabel(&host), 28, QFont::DemiBold},
    };
    for (const Case &c : cases) {
        // className in the failure message names the label class that failed.
        EXPECT_EQ(c.label->font().pixelSize(), c.pixelSize) << c.label->metaObject()->className();
        EXPECT_EQ(c.label->font().weight(), c.weight) << c.label->metaObject()->className();
    }
    // a form's own font wins over the ramp
    QFont formFont;
    // The form font sets a point size, not a pixel size, so a point size of 15 proves that setFont
    // replaced the ramp font.
    formFont.setFamilies({"微软雅黑"});
    formFont.setPointSize(15);
    // cases[3] is the SubtitleLabel. The array is const, but the label it points to can still be
    // changed.
    cases[3].label->setFont(formFont);
    EXPECT_EQ(cases[3].label->font().pointSize(), 15);
}

TEST_F(ThemeTest, LabelColoursFollowPropertiesAndTheme)
{
    // A page root with a selector-less sheet, as the pages have.
    QWidget root;
    // A sheet without a selector reaches the root and every descendant, so the labels are polished
    // through the style-sheet style and their own colours must still win.
    root.setStyleSheet("background-color: rgba(255, 255, 255, 0);");
    auto *layout = new QVBoxLayout(&root);
    // Solid block characters leave enough inked pixels for the colour counts below.
    auto *custom = new BodyLabel("■■■■■■", &root);
    auto *plain = new BodyLabel("■■■■■■", &root);
    layout->addWidget(custom);
    layout->addWidget(plain);
    // setProperty returns true only for a property declared with Q_PROPERTY, so these asserts
    // prove that lightColor and darkColor are real properties, not dynamic ones.
    ASSERT_TRUE(custom->setProperty("lightColor", QColor(200, 30, 30)));
    ASSERT_TRUE(custom->setProperty("darkColor", QColor(30, 200, 30)));
    EXPECT_EQ(custom->property("lightColor").value<QColor>(), QColor(200, 30, 30));

    struct Case
    {
        Theme theme;
        QColor custom;
        QColor plain;
    };
    // Running light, dark and then light again checks that switching back restores the first
    // colours, not only that one switch works.
    const Case cases[] = {
        {Theme::LIGHT, QColor(200, 30, 30), QColor(0, 0, 0)},
        {Theme::DARK, QColor(30, 200, 30), QColor(255, 255, 255)},
        {Theme::LIGHT, QColor(200, 30, 30), QColor(0, 0, 0)},
    };
    for (const Case &c : cases) {
        setTheme(c.theme);
        EXPECT_EQ(custom->textColor(), c.custom);
        EXPECT_EQ(plain->textColor(), c.plain);
        const QImage image = renderOnBackdrop(&root);
        const QImage customPart = image.copy(custom->geometry());
        const QImage plainPart = image.copy(plain->geometry());
        // The custom colour is matched exactly and the theme default within a tolerance of 10. The
        // plain label must hold none of the custom colour, so the properties don't spread to other
        // labels.
        EXPECT_GT(countColor(customPart, c.custom), 20) << int(c.theme);
        EXPECT_GT(countColor(plainPart, c.plain, 10), 20) << int(c.theme);
        EXPECT_EQ(countColor(plainPart, c.custom), 0);
    }

    // Setting only the dark colour leaves the light one at the theme default.
    auto *half = new CaptionLabel("■■■■", &root);
    // Only darkColor is set. lightColor stays an invalid QColor, and because the loop ended on
    // LIGHT, textColor falls back to black.
    half->setProperty("darkColor", QColor(229, 229, 229));
    EXPECT_FALSE(half->lightColor().isValid());
    EXPECT_EQ(half->textColor(), QColor(0, 0, 0));
    setTheme(Theme::DARK);
    EXPECT_EQ(half->textColor(), QColor(229, 229, 229));
}

TEST_F(ThemeTest, LabelColourSurvivesLateStyleSheetOnAncestor)
{
    QWidget root;
    auto *inner = new QWidget(&root);
    auto *label = new SubtitleLabel("■■■■", inner);
    // The light colour comes first and the dark colour second, as the two checks below show.
    label->setTextColor(QColor(10, 90, 200), QColor(250, 200, 10));
    root.resize(200, 60);
    inner->resize(200, 60);
    label->resize(200, 60);
    root.show();
    // the sheet comes after the label exists and re-polishes it
    inner->setStyleSheet("background-color: rgba(255, 255, 255, 0);");
    setTheme(Theme::DARK);
    EXPECT_GT(countColor(renderOnBackdrop(&root), QColor(250, 200, 10)), 20);
    setTheme(Theme::LIGHT);
    EXPECT_GT(countColor(renderOnBackdrop(&root), QColor(10, 90, 200)), 20);

    // a sheet removed after a theme switch must not bring back the old colour
    setTheme(Theme::DARK);
    // Clearing the sheet polishes the label again, and its WindowText must still hold the dark
    // colour. The label therefore has to reapply its colour after any polish, not only when the
    // theme changes.
    inner->setStyleSheet(QString());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(250, 200, 10));
    EXPECT_GT(countColor(renderOnBackdrop(&root), QColor(250, 200, 10)), 20);
}

TEST_F(ThemeTest, FixedColourIconKeepsItsColourWhilePlainFollowsTheme)
{
    // icon() with a colour fixes the fill. With no argument the colour is left to the theme at
    // paint time.
    const QIcon fixed = FluentIcon(FluentIcon::HEART).icon(QColor("#ec3a4e"));
    const QIcon plain = FluentIcon(FluentIcon::HEART).icon();
    // made once, painted in both themes
    for (Theme t : {Theme::LIGHT, Theme::DARK, Theme::LIGHT}) {
        // Both icons were made before the loop and are only repainted here, so the plain one must
        // pick up the theme when its pixmap is drawn.
        setTheme(t);
        const QImage fixedImage = fixed.pixmap(40, 40).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage plainImage = plain.pixmap(40, 40).toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor expected = t == Theme::DARK ? QColor(255, 255, 255) : QColor(0, 0, 0);
        EXPECT_GT(countColor(fixedImage, QColor("#ec3a4e"), 8), 30) << int(t);
        EXPECT_GT(countColor(plainImage, expected, 8), 30) << int(t);
        // The other theme's colour must be absent, which rules out a pixmap left over from an
        // earlier theme.
        EXPECT_EQ(countColor(plainImage, t == Theme::DARK ? QColor(0, 0, 0) : QColor(255, 255, 255), 8), 0);
    }
}

TEST_F(ThemeTest, EveryGlyphIsMadeOfFilledPathsOnly)
{
    // Walks every glyph value from HOME to INFO_BAR_INFO, so the enum must run without gaps
    // between them.
    for (int g = FluentIcon::HOME; g <= FluentIcon::INFO_BAR_INFO; ++g) {
        const FluentIcon icon(static_cast<FluentIcon::Glyph>(g));
        // The icon's SVG is rewritten with a fill attribute, and the result must not be empty.
        const QByteArray svg = svgWithAttributes(icon.path(), {{"fill", "#123456"}});
        ASSERT_FALSE(svg.isEmpty()) << icon.name().toStdString();
        // Recolouring works only by rewriting fill, which shapes drawn by strokes or by other
        // elements would escape, so only filled paths are allowed.
        EXPECT_TRUE(svg.contains("<path")) << icon.name().toStdString();
        for (const char *forbidden : {"<circle", "<rect", "<line", "<polyline", "<polygon", "<ellipse", "stroke="})
            EXPECT_FALSE(svg.contains(forbidden)) << icon.name().toStdString() << " " << forbidden;
        // recolouring reaches the drawing
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // With Theme::AUTO and an attribute map, the fill is overridden for this one render call.
        icon.render(&painter, QRectF(0, 0, 40, 40), Theme::AUTO, {{"fill", "#123456"}});
        painter.end();
        EXPECT_GT(countColor(image, QColor("#123456"), 4), 10) << icon.name().toStdString();
    }
}

TEST_F(ThemeTest, DrawIconTakesFluentIconsQIconsAndPaths)
{
    QPixmap red(16, 16);
    red.fill(QColor(255, 0, 0));
    // A real PNG file in the temp directory tests the file-path form of IconValue. The file is
    // removed at the end.
    const QString path = QDir::temp().filePath("fluent-test-icon.png");
    ASSERT_TRUE(red.save(path));

    struct Case
    {
        const char *name;
        IconValue value;
        QColor expected;
    };
    // IconValue is built directly from a glyph, a QIcon and a QString path. The glyph case draws
    // black because the theme is light.
    const Case cases[] = {
        {"fluent", FluentIcon::CLOSE, QColor(0, 0, 0)},
        {"qicon", QIcon(red), QColor(255, 0, 0)},
        {"path", path, QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.value.isNull()) << c.name;
        EXPECT_FALSE(c.value.toQIcon().isNull()) << c.name;
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawIcon(c.value, &painter, QRectF(0, 0, 32, 32));
        painter.end();
        EXPECT_GT(countColor(image, c.expected, 8), 10) << c.name;
    }
    // A default value, an empty path and a null QIcon are all null, and toQIcon of a null value
    // gives a null QIcon.
    EXPECT_TRUE(IconValue().isNull());
    EXPECT_TRUE(IconValue(QString()).isNull());
    EXPECT_TRUE(IconValue(QIcon()).isNull());
    EXPECT_TRUE(toQIcon(IconValue()).isNull());
    QFile::remove(path);
}

namespace {

// Stand-ins with the class names and colour properties the window sheet names.
class StandInButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor normalColor MEMBER normalColor)
    Q_PROPERTY(QColor hoverColor MEMBER hoverColor)
    Q_PROPERTY(QColor pressedColor MEMBER pressedColor)
    Q_PROPERTY(QColor normalBackgroundColor MEMBER normalBackgroundColor)
    Q_PROPERTY(QColor hoverBackgroundColor MEMBER hoverBackgroundColor)
    Q_PROPERTY(QColor pressedBackgroundColor MEMBER pressedBackgroundColor)

public:
    using QWidget::QWidget;
    // When the widget is polished, the window sheet writes these through their MEMBER properties.
    // Any colour it doesn't set stays an invalid QColor.
    QColor normalColor, hoverColor, pressedColor;
    QColor normalBackgroundColor, hoverBackgroundColor, pressedBackgroundColor;
};

// The sheet's type selectors match by meta-object class name, which Q_OBJECT supplies, so this
// subclass is styled as MinimizeButton.
class MinimizeButton : public StandInButton
{
    Q_OBJECT
public:
    using StandInButton::StandInButton;
};

// Likewise matched by the class name CloseButton.
class CloseButton : public StandInButton
{
    Q_OBJECT
public:
    using StandInButton::StandInButton;
};

}  // namespace

TEST_F(ThemeTest, WindowSheetIsSwappedOnThemeChange)
{
    QWidget bar;
    auto *minimize = new MinimizeButton(&bar);
    auto *close = new CloseButton(&bar);
    // apply sets the sheet on bar and keeps it following the theme, so the setTheme call below
    // swaps in the dark content.
    FluentStyleSheet::FLUENT_WINDOW.apply(&bar);
    // ensurePolished applies the sheet rules to each widget now, without showing it.
    bar.ensurePolished();
    minimize->ensurePolished();
    close->ensurePolished();
    EXPECT_EQ(minimize->normalColor, QColor(0, 0, 0));
    // The hover and pressed backgrounds differ only in alpha, 26 and 51. Their base colour flips
    // from black to white with the theme.
    EXPECT_EQ(minimize->hoverBackgroundColor, QColor(0, 0, 0, 26));
    EXPECT_EQ(minimize->pressedBackgroundColor, QColor(0, 0, 0, 51));
    EXPECT_EQ(close->normalColor, QColor(0, 0, 0));
    EXPECT_FALSE(close->hoverColor.isValid());  // the close button keeps its own

    setTheme(Theme::DARK);
    minimize->ensurePolished();
    EXPECT_EQ(minimize->normalColor, QColor(255, 255, 255));
    EXPECT_EQ(minimize->hoverBackgroundColor, QColor(255, 255, 255, 26));
    EXPECT_EQ(minimize->pressedBackgroundColor, QColor(255, 255, 255, 51));
    EXPECT_EQ(close->normalColor, QColor(255, 255, 255));
    // The whole sheet is replaced by the dark content, not merged with the light one.
    EXPECT_EQ(bar.styleSheet(), FluentStyleSheet::FLUENT_WINDOW.content(Theme::DARK));
}

TEST_F(ThemeTest, TeachingTipAndNavigationSheets)
{
    for (Theme t : {Theme::LIGHT, Theme::DARK}) {
        const QString tip = FluentStyleSheet::TEACHING_TIP.content(t);
        EXPECT_TRUE(tip.contains("#titleLabel"));
        EXPECT_TRUE(tip.contains("#contentLabel"));
        // The tip sheet fixes the text colour for each theme.
        EXPECT_TRUE(tip.contains(t == Theme::DARK ? "color: white" : "color: black"));
        const QString nav = FluentStyleSheet::NAVIGATION_INTERFACE.content(t);
        EXPECT_TRUE(nav.contains("scrollWidget"));
        EXPECT_TRUE(nav.contains("transparent"));
    }
    QWidget view;
    auto *title = new QLabel("标题", &view);
    title->setObjectName("titleLabel");
    auto *content = new QLabel("内容", &view);
    content->setObjectName("contentLabel");
    setTheme(Theme::DARK);
    // With no theme argument, apply uses the current theme, DARK, which was set just before.
    FluentStyleSheet::TEACHING_TIP.apply(&view);
    title->ensurePolished();
    content->ensurePolished();
    // The size and bold weight reach titleLabel through the sheet's #titleLabel rule, which
    // matches on the object name.
    EXPECT_EQ(title->font().pixelSize(), 14);
    EXPECT_TRUE(title->font().bold());
    EXPECT_FALSE(content->font().bold());
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    setTheme(Theme::LIGHT);
    title->ensurePolished();
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(ThemeTest, ThemedSheetsFollowOnlyLiveWidgets)
{
    QWidget alive;
    {
        // gone is destroyed at the end of the block while still registered, so the next setTheme
        // must skip it.
        QWidget gone;
        FluentStyleSheet::TEACHING_TIP.apply(&gone);
        // Registers one sheet for each theme. The dark one must be chosen once the theme turns
        // dark.
        setThemedStyleSheet(&alive, "QLabel { color: black; }", "QLabel { color: white; }");
    }
    setTheme(Theme::DARK);  // walks the followed widgets; the destroyed one is gone
    EXPECT_EQ(alive.styleSheet(), "QLabel { color: white; }");

    // a fixed theme stops following
    FluentStyleSheet::TEACHING_TIP.apply(&alive, Theme::LIGHT);
    setTheme(Theme::LIGHT);
    setTheme(Theme::DARK);
    EXPECT_EQ(alive.styleSheet(), FluentStyleSheet::TEACHING_TIP.content(Theme::LIGHT));
}

TEST_F(ThemeTest, CurrentScreenGeometryIsTheScreenUnderTheCursor)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    // With no argument the helper returns the available geometry. With false it returns the full
    // screen geometry. Both expectations assume the cursor is on the primary screen.
    EXPECT_EQ(getCurrentScreenGeometry(), primary->availableGeometry());
    EXPECT_EQ(getCurrentScreenGeometry(false), primary->geometry());
}

#include "ThemeTest.moc"
