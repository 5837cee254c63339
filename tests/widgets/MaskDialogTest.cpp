/*
 * Checks MaskDialogBase over a covering-window fixture: the mask's default and custom colour, how
 * Escape on the window ends the dialog, that accept and reject fade out before hiding, and that
 * the dialog sizes itself to the window. The fixture supplies the window, its escapes counter and
 * pressEscapeOnWindow. widgettest::soon schedules actions that must run while exec() is in its
 * loop.
 */
#include "module/common/MaskDialog/MaskDialogBase.h"
#include "kit/fluent/Theme.h"
#include "WidgetTestSupport.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using MaskDialogTest = widgettest::CoveredWindowTest<800, 600>;

TEST_F(MaskDialogTest, MaskColourDefaultsToDimBlackInBothThemes)
{
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        MaskDialogBase dialog(&window);
        // The default mask is black at alpha 76 in both themes, and setMaskColor writes the colour
        // into the mask's style sheet as an rgba() rule.
        EXPECT_EQ(dialog.windowMask->styleSheet(), QStringLiteral("background: rgba(0, 0, 0, 76)"));
        dialog.setMaskColor(QColor(10, 20, 30, 40));
        EXPECT_EQ(dialog.windowMask->styleSheet(), QStringLiteral("background: rgba(10, 20, 30, 40)"));
    }
    fluent::setTheme(fluent::Theme::LIGHT);
}

TEST_F(MaskDialogTest, EscapeOnTheWindowEndsItRejectedAndTheWindowNeverSeesTheKey)
{
    MaskDialogBase dialog(&window);
    // The Escape is sent to the covered window while the dialog runs; the dialog takes it and ends
    // Rejected, and the window's counter stays 0.
    widgettest::soon([&] { pressEscapeOnWindow(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(window.escapes, 0);
    EXPECT_FALSE(dialog.isVisible());

    // Once ended it leaves the window's keys alone.
    pressEscapeOnWindow();
    // Once the dialog has ended, the same key reaches the window, so the counter becomes 1.
    EXPECT_EQ(window.escapes, 1);
}

TEST_F(MaskDialogTest, AcceptFadesOutWhileStillVisible)
{
    MaskDialogBase dialog(&window);
    bool visibleDuringFade = false;
    QElapsedTimer clock;
    widgettest::soon([&] {
        dialog.accept();
        // Right after accept the dialog must still be visible with a fade effect attached; exec()
        // returns only after the fade, at least 90 ms later, with the effect removed.
        visibleDuringFade = dialog.isVisible() && dialog.graphicsEffect() != nullptr;
        clock.start();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(visibleDuringFade);
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_EQ(dialog.graphicsEffect(), nullptr);
}

TEST_F(MaskDialogTest, FollowsTheWindowsSizeAndFadesInAgainWhenShownAgain)
{
    MaskDialogBase dialog(&window);
    dialog.show();
    EXPECT_NE(dialog.graphicsEffect(), nullptr);  // fading in
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.graphicsEffect(); }, 1000));

    // The dialog covers the whole window, so a resize to 900x650 changes both its geometry and its
    // mask to match.
    window.resize(900, 650);
    EXPECT_EQ(dialog.geometry(), QRect(0, 0, 900, 650));
    EXPECT_EQ(dialog.windowMask->size(), QSize(900, 650));

    dialog.reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 1000));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Resized while hidden: it takes the window's size again when shown.
    window.resize(700, 500);
    // The window went to 700x500 while the dialog was hidden; on show the dialog takes that size
    // and fades in again.
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(700, 500));
    EXPECT_NE(dialog.graphicsEffect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.graphicsEffect(); }, 1000));
    dialog.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 1000));
}

TEST_F(MaskDialogTest, Pictures)
{
    auto *content = new QLabel;
    content->setFixedSize(300, 200);
    content->setStyleSheet("background: #8959f4");
    MaskDialogBase dialog(&window);
    dialog._hBoxLayout->addWidget(content, 0, Qt::AlignCenter);
    // A darker mask and a fixed 300x200 coloured panel, centred in the dialog's horizontal layout,
    // give a recognisable picture in each theme.
    dialog.setMaskColor(QColor(0, 0, 0, 155));
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        window.setStyleSheet(theme == fluent::Theme::DARK ? "background: #202020" : "background: #f3f3f3");
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.graphicsEffect(); }, 1000));
        widgettest::savePicture(&window, theme == fluent::Theme::DARK ? "maskdialog_dark" : "maskdialog_light");
        dialog.hide();
    }
    fluent::setTheme(fluent::Theme::LIGHT);
}
