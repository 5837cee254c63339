// Pictures of every dialog in both themes, left for people to look at.
#include "DialogsTestSupport.h"

#include "module/common/widgets/contactus/contactusWidget.h"
#include "module/common/widgets/emailback/emailbackWidget.h"
#include "module/common/widgets/feedback/feedbackWidget.h"
#include "module/common/widgets/pageweb/pagewebWidget.h"

using namespace dialogstest;

TEST_F(DialogsTest, PicturesOfEveryDialogInBothThemes)
{
    // The subscription dialog opens already filled with this address.
    KoraGlobals.app_data["userInfo"]["email"] = "me@kora.example";
    // The address the slow page redirects to.
    const std::string terms = server.url("/pages/terms");
    for (fluent::Theme theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        // Constructing the launcher runs the dialog and returns when it closes. Meanwhile the
        // second lambda pictures the dialog and closes it.
        whileOpen<contactus::CustomMessageBox>([] { contactus::ContactusWidget{}; },
                                               [&](contactus::CustomMessageBox *s) {
            ASSERT_TRUE(settled(s));
            picture(QStringLiteral("contact"));
            s->ui_widget->close_button->click();
        });
        whileOpen<emailback::CustomMessageBox>([] { emailback::EmailBackWidget(nullptr, 104); },
                                               [&](emailback::CustomMessageBox *s) {
            ASSERT_TRUE(settled(s));
            picture(QStringLiteral("subscription"));
            s->ui_widget->PrimaryPushButton->click();
            // widget_3 is the sent state. The picture is taken only once it shows.
            ASSERT_TRUE(waitUntil([&] { return !s->ui_widget->widget_3->isHidden(); }));
            picture(QStringLiteral("subscription-sent"));
            s->ui_widget->close_button->click();
        });
        whileOpen<feedback::CustomMessageBox>([&] { feedback::FeedbackWidget{&window}; },
                                              [&](feedback::CustomMessageBox *s) {
            ASSERT_TRUE(settled(s));
            picture(QStringLiteral("feedback"));
            s->ui_widget->TextEdit->setPlainText(QStringLiteral("希望能增加一个视频配音的模块，谢谢！"));
            s->ui_widget->LineEdit->setText(QStringLiteral("wx-kora-user"));
            picture(QStringLiteral("feedback-typed"));
            s->ui_widget->PrimaryPushButton->click();
            ASSERT_TRUE(waitUntil([&] { return !s->ui_widget->widget_3->isHidden(); }));
            picture(QStringLiteral("feedback-sent"));
            s->ui_widget->close_button->click();
        });
        // The redirect comes after 2 seconds. That gives time for a picture of the loading state
        // before the text arrives.
        server.script("GET", "/pages/slow", {fakeserver::Reply::redirect(terms).after(std::chrono::seconds(2))});
        whileOpen<pageweb::CustomMessageBox>(
            [&] { pageweb::pageWebWidget{&window, QString::fromStdString(server.url("/pages/slow"))}; },
            [&](pageweb::CustomMessageBox *s) {
                ASSERT_TRUE(settled(s));
                picture(QStringLiteral("web-text-loading"));
                // The text area appears only when the page has loaded.
                ASSERT_TRUE(waitUntil([&] { return !s->ui_widget->SmoothScrollArea->isHidden(); }));
                picture(QStringLiteral("web-text"));
                s->ui_widget->close_button->click();
            });
        // Lets the last dialog finish closing before the theme changes.
        QTest::qWait(200);
    }
    // Restores the light theme for later tests.
    fluent::setTheme(fluent::Theme::LIGHT);
}
