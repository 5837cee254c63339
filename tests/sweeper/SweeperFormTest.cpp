// The remover's form and its window at start: names, sizes, the choice.
#include "module/app/Sweeper/GUI/uninstallModel_ui.h"
#include "module/app/Sweeper/Sweeper.h"
#include "support/Pictures.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// The generated form is laid out on a plain widget with a preset object name. The test checks that
// each named child exists. It then checks that, at three window heights, the divider label, the
// bottom frame and the progress bar keep their fixed heights instead of stretching with the
// window.
TEST(SweeperForm, BuildsTheNamedTreeWithFixedBarsAtAnyHeight)
{
    QWidget host;
    host.setObjectName(QStringLiteral("kept"));
    sweeper::Ui_Form form;
    form.setupUi(&host);
    // Generated setupUi names the host "Form" only when it has no name yet, so a preset name
    // survives while the title is still set.
    EXPECT_EQ(host.objectName(), QStringLiteral("kept"));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Form"));
    for (const char *name : {"widget", "label_2", "label_3", "checkBox", "groupBox", "radioButton", "radioButton_2",
                             "frame_2", "groupBox_2", "progressBar_2", "groupBox_3", "label_4", "label", "frame",
                             "pushButton", "pushButton_2"})
        EXPECT_NE(host.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(form.progressBar_2->isTextVisible());
    EXPECT_EQ(form.label_4->text(), QStringLiteral("logs"));

    // The widget is shown before resizing, and events are processed after each resize, so the
    // layout has applied the new size before any child geometry is read.
    host.show();
    for (int height : {360, 502, 800}) {
        SCOPED_TRACE(height);
        host.resize(563, height);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.label->height(), 1);
        EXPECT_EQ(form.frame->height(), 46);
        EXPECT_LE(form.progressBar_2->height(), 20);
        // Next left of Cancel, 9 px apart, at the bar's right end.
        EXPECT_EQ(form.pushButton_2->geometry().left() - form.pushButton->geometry().right() - 1, 9);
        // Being past half the frame's width keeps both buttons on the right-hand side rather than
        // only at a fixed offset.
        EXPECT_GT(form.pushButton->x(), form.frame->width() / 2);
    }
}

// The two radio buttons share a parent and exclude each other, while the check box keeps its state
// through every switch between them.
TEST(SweeperForm, OneOptionIsCheckedAtATimeAndTheBoxIsTiedToNeither)
{
    sweeper::Sweeper window;
    window.show();
    EXPECT_TRUE(window.radioButton->isChecked());
    EXPECT_FALSE(window.checkBox->isChecked());
    window.radioButton_2->click();
    EXPECT_FALSE(window.radioButton->isChecked());
    EXPECT_TRUE(window.radioButton_2->isChecked());
    window.checkBox->click();
    EXPECT_TRUE(window.checkBox->isChecked());
    EXPECT_TRUE(window.radioButton_2->isChecked());
    window.radioButton->click();
    EXPECT_TRUE(window.radioButton->isChecked());
    EXPECT_FALSE(window.radioButton_2->isChecked());
    EXPECT_TRUE(window.checkBox->isChecked());
}

// Equal minimum and maximum sizes mean the 500 x 360 window cannot be resized. At start only the
// option group is visible, the hidden frame_2 comes later, and the progress bar reads 0.
TEST(SweeperForm, TheWindowStartsAtTheChoice)
{
    sweeper::Sweeper window;
    window.show();
    EXPECT_EQ(window.objectName(), QStringLiteral("Form"));
    EXPECT_EQ(window.size(), QSize(500, 360));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("柯拉AI 模块卸载程序"));
    EXPECT_FALSE(window.frame_2->isVisible());
    EXPECT_TRUE(window.groupBox->isVisible());
    EXPECT_EQ(window.pushButton->text(), QStringLiteral("下一步"));
    EXPECT_EQ(window.pushButton_2->text(), QStringLiteral("取消卸载"));
    EXPECT_EQ(window.progressBar_2->value(), 0);
    // Centred on its screen, like the other windows (give or take the frame).
    ASSERT_NE(window.screen(), nullptr);
    // frameGeometry includes the window manager's decorations, so up to 4 px off on either axis is
    // accepted.
    const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(std::max(std::abs(offCentre.x()), std::abs(offCentre.y())), 4) << offCentre.x() << ", " << offCentre.y();
    // The grabbed picture is saved for looking at by eye and is not compared against anything.
    testenv::savePicture(window.grab().toImage(), QStringLiteral("sweeper"), QStringLiteral("choosing"));
}

// _geshihua_show_log keeps only what follows the first "modules" folder under the keyword folder.
// The match ignores case, extra slashes after it are dropped, and the folder itself gives an empty
// string. Later repeats of the pair stay in the result, and text or paths without the keyword
// folder come back unchanged.
TEST(SweeperLogLine, ShowsThePathBelowTheModulesFolder)
{
    struct Case {
        QString path;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("/data/KoraAImodules/Modules/Foo/Bar.txt"), QStringLiteral("Foo/Bar.txt")},
        {QStringLiteral("/d/KORAAIMODULES/modules/abc"), QStringLiteral("abc")},
        {QStringLiteral("/d/KoraAImodules/modules"), QString()},
        {QStringLiteral("/d/KoraAImodules/modules//abc"), QStringLiteral("abc")},
        {QStringLiteral("/d/KoraAImodules/modules/a/KoraAImodules/modules/b"),
         QStringLiteral("a/KoraAImodules/modules/b")},
        {QStringLiteral("delete torch libs .."), QStringLiteral("delete torch libs ..")},
        {QStringLiteral("/d/Other/Modules/x"), QStringLiteral("/d/Other/Modules/x")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sweeper::Sweeper::_geshihua_show_log(c.path), c.shown) << c.path.toStdString();
}
