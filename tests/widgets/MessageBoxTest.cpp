/*
 * Checks the MessageBox built on the mask dialog: which ways of ending it give Accepted or
 * Rejected, and that clicks on the mask do not close it. It also covers how the bare
 * MessageBoxBase shell behaves with a fixed panel, where keyboard focus goes while a box runs, and
 * how the panel's shadow effect yields to the dialog's fade. Each test creates its box over the
 * fixture's covering window and drives it through widgettest::soon while exec() runs.
 */
#include "kit/fluent/MessageBox.h"
#include "kit/fluent/Theme.h"
#include "WidgetTestSupport.h"

#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using fluent::MessageBox;

namespace {

using MessageBoxTest = widgettest::CoveredWindowTest<900, 640>;

// The ways a running box can be ended; each one is tried once in the cases below.
enum class Ending { Yes, Cancel, EscapeInDialog, EscapeOnWindow, Close };

}  // namespace

TEST_F(MessageBoxTest, OnlyTheYesButtonAccepts)
{
    const struct
    {
        Ending ending;
        int result;
    } cases[] = {
        {Ending::Yes, QDialog::Accepted},
        {Ending::Cancel, QDialog::Rejected},
        {Ending::EscapeInDialog, QDialog::Rejected},
        {Ending::EscapeOnWindow, QDialog::Rejected},
        {Ending::Close, QDialog::Rejected},
    };
    for (const auto &c : cases) {
        // The enum's numeric value labels each case's failures.
        SCOPED_TRACE(int(c.ending));
        MessageBox box(QStringLiteral("提示"), QStringLiteral("确定要退出吗？"), &window);
        box.yesButton->setText(QStringLiteral("退出"));
        widgettest::soon([&] {
            switch (c.ending) {
            case Ending::Yes: box.yesButton->click(); break;
            case Ending::Cancel: box.cancelButton->click(); break;
            case Ending::EscapeInDialog: QTest::keyClick(&box, Qt::Key_Escape); break;
            case Ending::EscapeOnWindow: pressEscapeOnWindow(); break;
            case Ending::Close: box.close(); break;
            }
        });
        // Only a click on the yes button, whose text was changed, yields Accepted. The cancel
        // button, Escape on the box or on the window, and close() all yield Rejected, and in every
        // case the box is hidden afterwards.
        EXPECT_EQ(box.exec(), c.result);
        EXPECT_FALSE(box.isVisible());
    }
    // None of the ended boxes keeps watching the window.
    pressEscapeOnWindow();
    // A single Escape after all five boxes have ended must reach the window exactly once, so none
    // of them still intercepts its keys.
    EXPECT_EQ(window.escapes, 1);
}

TEST_F(MessageBoxTest, AClickOnTheMaskLeavesItOpen)
{
    MessageBox box(QStringLiteral("提示"), QStringLiteral("内容"), &window);
    bool stillOpen = false;
    widgettest::soon([&] {
        // Clicks at (5, 5) on the box and (20, 20) on the mask land outside the panel. 250 ms
        // later the box must still be open with no result, and only then does cancel end it.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(box.windowMask, Qt::LeftButton, {}, QPoint(20, 20));
        QTimer::singleShot(250, &box, [&] {
            stillOpen = box.isVisible() && box.result() == 0;
            box.cancelButton->click();
        });
    });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    EXPECT_TRUE(stillOpen);
}

// What the dialog shells do: no button row, a fixed panel, a darker mask.
TEST_F(MessageBoxTest, ShellPanelKeepsItsSizeWhileTheMaskFollowsTheWindow)
{
    // MessageBoxBase starts with the same alpha-76 mask. The test then hides the button group,
    // clears the margins and fixes the panel at 400x242, as a shell would.
    fluent::MessageBoxBase shell(&window);
    EXPECT_EQ(shell.windowMask->styleSheet(), QStringLiteral("background: rgba(0, 0, 0, 76)"));
    auto *content = new QLabel(QStringLiteral("表单"), &shell);
    shell.buttonGroup->hide();
    shell.vBoxLayout->setContentsMargins(0, 0, 0, 0);
    shell.viewLayout->addWidget(content);
    shell.viewLayout->setContentsMargins(0, 0, 0, 0);
    shell.setMaskColor(QColor(0, 0, 0, 155));
    shell.widget->setFixedSize(400, 242);
    EXPECT_EQ(shell.windowMask->styleSheet(), QStringLiteral("background: rgba(0, 0, 0, 155)"));

    shell.show();
    window.resize(1100, 700);
    // processEvents lets the resize reach the shell before its geometry is read. The shell and
    // mask must match 1100x700, while the panel keeps 400x242, stays centred and is filled by its
    // content.
    QApplication::processEvents();
    EXPECT_EQ(shell.geometry(), QRect(0, 0, 1100, 700));
    EXPECT_EQ(shell.windowMask->size(), QSize(1100, 700));
    EXPECT_EQ(shell.widget->size(), QSize(400, 242));
    EXPECT_EQ(shell.widget->geometry().center(), QRect(0, 0, 1100, 700).center());
    EXPECT_EQ(content->size(), QSize(400, 242));
    EXPECT_FALSE(shell.buttonGroup->isVisible());
    shell.reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.isVisible(); }, 1000));
    EXPECT_EQ(shell.result(), QDialog::Rejected);
}

TEST_F(MessageBoxTest, PicturesInBothThemes)
{
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        window.setStyleSheet(theme == fluent::Theme::DARK ? "background: #202020" : "background: #f3f3f3");
        MessageBox box(QStringLiteral("提示"), QStringLiteral("还有未完成的下载任务，退出则中断下载。确定要退出吗？"), &window);
        box.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.graphicsEffect(); }, 1000));
        widgettest::savePicture(&window, theme == fluent::Theme::DARK ? "messagebox_dark" : "messagebox_light");
        box.hide();
    }
    window.setStyleSheet(QString());
    fluent::setTheme(fluent::Theme::LIGHT);
}

TEST_F(MessageBoxTest, KeysGoToTheBoxNotToTheWindowBelowAndFocusReturnsAfterwards)
{
    // The line edit takes focus on the window first, so the test can see the box take focus from
    // it and give it back.
    auto *input = new QLineEdit(&window);
    input->show();
    window.activateWindow();
    input->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }, 1000));

    MessageBox box(QStringLiteral("提示"), QStringLiteral("内容"), &window);
    QWidget *focused = nullptr;
    // Focus while the box runs must be inside the box. The typed "ab" and the Escape go there, so
    // the line edit stays empty and regains focus after exec() returns.
    widgettest::soon([&] {
        focused = QApplication::focusWidget();
        if (focused)
            QTest::keyClicks(focused, QStringLiteral("ab"));
        QTest::keyClick(focused ? focused : &box, Qt::Key_Escape);
    });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    EXPECT_TRUE(focused && box.isAncestorOf(focused));
    EXPECT_TRUE(input->text().isEmpty());
    EXPECT_TRUE(input->hasFocus());
}

// Qt cannot paint one graphics effect inside another: while the whole dialog
// fades, the panel's shadow rests.
TEST_F(MessageBoxTest, PanelShadowRestsWhileTheDialogFades)
{
    MessageBox box(QStringLiteral("提示"), QStringLiteral("内容"), &window);
    // The panel carries its own effect, the shadow. While the dialog has a fade effect, both on
    // show and on reject, the shadow is disabled, and it is re-enabled once the fade ends.
    QGraphicsEffect *shadow = box.widget->graphicsEffect();
    ASSERT_NE(shadow, nullptr);
    box.show();
    ASSERT_NE(box.graphicsEffect(), nullptr);
    EXPECT_FALSE(shadow->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.graphicsEffect(); }, 1000));
    EXPECT_TRUE(shadow->isEnabled());

    box.reject();
    ASSERT_NE(box.graphicsEffect(), nullptr);
    EXPECT_FALSE(shadow->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 1000));
    EXPECT_TRUE(shadow->isEnabled());
}
