// What the four dialogs share: the window they cover, the fixed panel, no
// button row, Escape and the mask, and that a closed dialog is gone.
#include "DialogsTestSupport.h"

#include "module/common/widgets/contactus/contactusWidget.h"
#include "module/common/widgets/emailback/emailbackWidget.h"
#include "module/common/widgets/feedback/feedbackWidget.h"
#include "module/common/widgets/pageweb/pagewebWidget.h"

#include <QSignalSpy>
#include <QToolButton>

using namespace dialogstest;

// Each case opens one dialog with `other` as its parent, checks where the shell attaches and what
// it hides, then closes it with Escape; the shell must end Rejected, emit no click_close and be
// deleted before the next case starts.
TEST_F(DialogsTest, ShellsCoverTheirWindowWithAFixedPanelAndCloseOnlyByRejecting)
{
    // A second shown window, so a case can tell whether its shell covers the widget it was given
    // or the fixture's window instead.
    QWidget other;
    other.resize(900, 600);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const QString terms = QString::fromStdString(server.url("/pages/terms"));

    const struct {
        const char *what;
        std::function<void()> launch;
        QSize panel;
        QWidget *covered;
    } cases[] = {
        {"contact", [&] { contactus::ContactusWidget{&other}; }, {400, 242}, &window},
        {"subscription", [&] { emailback::EmailBackWidget{&other, 7}; }, {400, 280}, &window},
        {"feedback", [&] { feedback::FeedbackWidget{&other}; }, {400, 350}, &other},
        {"web text", [&] { pageweb::pageWebWidget{&other, terms, QStringLiteral("使用协议")}; }, {700, 550}, &other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Kept to put the covered widget back after the case, because the fixture's window is
        // reused by the cases that follow.
        const QSize coveredSize = c.covered->size();
        // Becomes null when the shell is deleted, which is how the end of the case sees that a
        // closed dialog is gone.
        QPointer<fluent::MessageBoxBase> shell;
        int result = -1;
        // Made inside the step but read after the dialog has closed; it stays null if the step
        // stops before Form is found.
        std::unique_ptr<QSignalSpy> closeRequests;
        const bool opened = whileOpen<fluent::MessageBoxBase>(c.launch, [&](fluent::MessageBoxBase *s) {
            shell = s;
            // Connected with the shell as context, so the lambda is dropped along with the shell;
            // `result` records the finish code.
            QObject::connect(s, &QDialog::finished, s, [&](int r) { result = r; });
            QWidget *form = s->findChild<QWidget *>(QStringLiteral("Form"));
            ASSERT_TRUE(form);
            closeRequests = std::make_unique<QSignalSpy>(form, SIGNAL(click_close()));
            EXPECT_EQ(s->parentWidget(), c.covered);
            EXPECT_TRUE(s->isModal());
            ASSERT_TRUE(settled(s));
            EXPECT_TRUE(s->buttonGroup->isHidden());
            EXPECT_FALSE(s->yesButton->isVisible());
            EXPECT_FALSE(s->cancelButton->isVisible());
            EXPECT_EQ(s->widget->size(), c.panel);
            EXPECT_EQ(form->size(), c.panel);

            // The mask follows the window; the panel keeps its size.
            c.covered->resize(coveredSize + QSize(120, 80));
            // The short wait lets the shell handle the resize before its size is compared with the
            // grown widget.
            QTest::qWait(20);
            EXPECT_EQ(s->size(), c.covered->size());
            EXPECT_EQ(s->windowMask->size(), c.covered->size());
            EXPECT_EQ(s->widget->size(), c.panel);

            // A click on the mask's corner must leave the dialog open; the 150 ms wait gives a
            // close time to take effect before the check.
            QTest::mouseClick(s->windowMask, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::qWait(150);
            EXPECT_TRUE(s->isVisible());

            QTest::keyClick(s, Qt::Key_Escape);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(result, QDialog::Rejected);
        // A missing spy gives -1, so a case whose step stopped early fails here instead of passing
        // as zero.
        EXPECT_EQ(closeRequests ? closeRequests->size() : -1, 0);
        // Gone once closed; the web text waits for its request first.
        EXPECT_TRUE(waitUntil([&] { return shell.isNull(); }));
        c.covered->resize(coveredSize);
    }
}

// Pressing the form's close_button must emit click_close once, hide the form and finish the dialog
// as Rejected; the first two dialogs are made here without a parent.
TEST_F(DialogsTest, CloseButtonEndsEachDialogThroughClickClose)
{
    const QString terms = QString::fromStdString(server.url("/pages/terms"));
    const std::function<void()> launchers[] = {
        [] { contactus::ContactusWidget{}; },
        [] { emailback::EmailBackWidget{}; },
        [&] { feedback::FeedbackWidget{&window}; },
        [&] { pageweb::pageWebWidget{&window, terms}; },
    };
    for (const auto &launch : launchers) {
        int result = -1;
        int closeRequests = 0;
        EXPECT_TRUE(whileOpen<fluent::MessageBoxBase>(launch, [&](fluent::MessageBoxBase *s) {
            QObject::connect(s, &QDialog::finished, s, [&](int r) { result = r; });
            QWidget *form = s->findChild<QWidget *>(QStringLiteral("Form"));
            // Made before the click, because a QSignalSpy only records emissions that come after
            // it exists.
            QSignalSpy spy(form, SIGNAL(click_close()));
            auto *close = form->findChild<QToolButton *>(QStringLiteral("close_button"));
            ASSERT_TRUE(close);
            EXPECT_FALSE(close->icon().isNull());
            close->click();
            // Counted inside the step, since the spy is destroyed when the step returns.
            closeRequests = int(spy.size());
            EXPECT_TRUE(form->isHidden());
        }));
        EXPECT_EQ(closeRequests, 1);
        EXPECT_EQ(result, QDialog::Rejected);
    }
}
