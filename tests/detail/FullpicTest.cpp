// The full-size picture viewer.
#include "kit/fluent/Theme.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/widgets/fullpic/fullpicWidget.h"
#include "support/TestEnvironment.h"
#include "widgets/WidgetTestSupport.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// Fixture giving each test a parent `window` of 1200 by 800 for the viewers it builds, plus a
// temporary folder for the pictures.
struct FullpicTest : widgettest::CoveredWindowTest<1200, 800>
{
    // Writes a solid-colour PNG of the given size into the temporary folder and returns its path.
    // The size is in the file name, so each size gets its own file and asking for the same size
    // again rewrites the same file.
    QString picture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 160, 90));
        const QString path = folder.path() + QStringLiteral("/p_%1x%2.png").arg(width).arg(height);
        image.save(path);
        return path;
    }
    // The folder is deleted with the fixture, so no picture outlives its test.
    QTemporaryDir folder;
};

}  // namespace

TEST_F(FullpicTest, PictureSizeAndBand)
{
    // Pictures up to 520 high show at their own size. Taller ones are scaled to 520 high. For
    // 400x521, the width becomes 400 * 520 / 521 = 399.2, shown as 399. For 2000x1040 the scale is
    // one half, giving 1000x520.
    const struct { QSize picture; QSize shown; } cases[] = {
        {{300, 200}, {300, 200}},
        {{400, 520}, {400, 520}},
        {{400, 521}, {399, 520}},
        {{2000, 1040}, {1000, 520}},
    };
    for (const auto &c : cases) {
        CustomMessageBox box(&window, picture(c.picture.width(), c.picture.height()));
        box.show();
        // Gives the show and the layout time to finish before any size is read.
        QTest::qWait(20);
        EXPECT_EQ(box.ui_widget->imageLabel->size(), c.shown) << c.picture.width() << "x" << c.picture.height();
        // The band around the picture is 20 wider than the shown picture and always 630 high,
        // whatever the picture's height.
        EXPECT_EQ(box.ui_widget->size(), QSize(c.shown.width() + 20, 630));
        // The band is centred horizontally within the box.
        EXPECT_EQ(box.ui_widget->geometry().center().x(), box.rect().center().x());
        EXPECT_EQ(box.maskColor(), QColor(0, 0, 0, 155));
    }
    // An empty path and a path to a file that does not exist behave the same way: a null pixmap, a
    // 0x0 label, and the band still 630 high.
    for (const QString &missing : {QString(), folder.path() + QStringLiteral("/none.png")}) {
        CustomMessageBox box(&window, missing);
        EXPECT_TRUE(box.ui_widget->imageLabel->pixmap().isNull());
        EXPECT_EQ(box.ui_widget->imageLabel->size(), QSize(0, 0));
        EXPECT_EQ(box.ui_widget->height(), 630);
    }
}

TEST_F(FullpicTest, LeftPressAnywhereOrEscapeCloses)
{
    const QString path = picture(300, 200);
    // Way 0 closes with a left press on the picture, way 1 with a left press on the mask around
    // it, and way 2 with Escape.
    for (int way = 0; way < 3; ++way) {
        CustomMessageBox box(&window, path);
        // Queued so that it runs while box.exec() below blocks. The right and middle presses come
        // first and must leave the box open.
        widgettest::soon([&] {
            QTest::qWait(250);
            QTest::mousePress(&box, Qt::RightButton, {}, QPoint(5, 5));
            QTest::mousePress(box.windowMask, Qt::MiddleButton, {}, QPoint(5, 5));
            QTest::qWait(150);
            EXPECT_TRUE(box.isVisible());
            if (way == 0)
                QTest::mousePress(box.ui_widget->imageLabel, Qt::LeftButton);
            else if (way == 1)
                QTest::mousePress(box.windowMask, Qt::LeftButton, {}, QPoint(5, 5));
            else
                pressEscapeOnWindow();
        });
        // Each of the three ways ends exec with Rejected.
        EXPECT_EQ(box.exec(), QDialog::Rejected);
        EXPECT_FALSE(box.isVisible());
    }
    // The window never receives the Escape, because the box consumes it.
    EXPECT_EQ(window.escapes, 0);
}

TEST_F(FullpicTest, OpensOverTheMainWindowAndSavesPictures)
{
    // The viewer is placed over the window found through KoraGlobals.app_self. This is reset at
    // the end so later tests don't keep a pointer to this window.
    KoraGlobals.app_self = &window;
    const QString path = picture(640, 900);
    for (const char *theme : {"light", "dark"}) {
        fluent::setTheme(QLatin1String(theme) == QLatin1String("dark") ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        QColor mask;
        widgettest::soon([&] {
            QTest::qWait(300);
            auto *box = window.findChild<CustomMessageBox *>();
            ASSERT_NE(box, nullptr);
            mask = box->maskColor();
            widgettest::savePicture(&window, QStringLiteral("fullpic_viewer_") + QLatin1String(theme));
            box->_close();
        });
        // Constructing the viewer returns only once the box has closed. By then the queued check
        // has recorded the mask colour.
        FullpicWidget viewer(path);
        EXPECT_EQ(mask, QColor(0, 0, 0, 155));
        // Closing deletes the box rather than only hiding it.
        EXPECT_TRUE(window.findChildren<CustomMessageBox *>().isEmpty());
    }
    fluent::setTheme(fluent::Theme::LIGHT);
    KoraGlobals.app_self = nullptr;
}
