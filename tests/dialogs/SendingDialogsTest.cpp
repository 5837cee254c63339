// The subscription and feedback dialogs: what they refuse, what the fake
// web API receives, and what the user sees for each kind of answer.
#include "DialogsTestSupport.h"

#include "module/common/widgets/emailback/emailbackWidget.h"
#include "module/common/widgets/feedback/feedbackWidget.h"

using namespace dialogstest;
using fakeserver::FakeWebApi;
using fakeserver::Reply;

namespace {

// The endpoint the subscription dialog posts its address to.
constexpr const char *kAddEmail = "/api/set/addEmail";
// The endpoint the feedback dialog posts to.
constexpr const char *kAddFeedback = "/api/set/addFeedback";

}  // namespace

TEST_F(DialogsTest, SubscriptionAcceptsOnlyWholeAddressesOfThePattern)
{
    // The whole string must match: leading, trailing or line-break characters fail. The local part
    // may use letters, digits and ".", "_", "%", "+" and "-". The domain allows letters, digits,
    // dots and hyphens only, and must end in a dot followed by two or more letters.
    const struct {
        const char *address;
        bool valid;
    } cases[] = {
        {"", false},
        {"user@example.com", true},
        {"A.b_c%d+e-f@Mail.Example.COM", true},
        {"a@b..cn", true},          // consecutive dots before the last one
        {"a@-.cn", true},           // a lone hyphen
        {" a@b.cn", false},
        {"a@b.cn ", false},
        {"a@b.cn\n", false},        // a trailing line break doesn't slip past the end
        {"a@b.c", false},
        {"a@b.c1", false},
        {"a@b.cn.", false},
        {"a@bcn", false},
        {"a@.cn", false},
        {"ä@b.cn", false},
        {"a b@c.cn", false},
        {"a@b_c.cn", false},
        {"a@b%c.cn", false},
        {"a@b+c.cn", false},
        {"a@b@c.cn", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(emailback::EmailBackUI::is_valid_email(QString::fromUtf8(c.address)), c.valid) << c.address;
}

TEST_F(DialogsTest, SubscriptionPostsAddressAndTheLastModuleIdThenPrefillsTheAddress)
{
    KoraGlobals.app_data.erase("userInfo");  // no address yet: the field starts empty
    // Opens a subscription dialog and stores the field's starting text in *prefilled. It then
    // submits `address` and waits for the sent state, with widget_3 shown and widget_2 hidden,
    // before closing.
    const auto send = [&](const std::function<void()> &launch, const QString &address, QString *prefilled) {
        whileOpen<emailback::CustomMessageBox>(launch, [&](emailback::CustomMessageBox *s) {
            emailback::EmailBackUI *ui = s->ui_widget;
            *prefilled = ui->LineEdit->text();
            ui->LineEdit->setText(address);
            ui->PrimaryPushButton->click();
            EXPECT_FALSE(ui->PrimaryPushButton->isEnabled());  // while the request runs
            EXPECT_TRUE(waitUntil([&] { return !ui->widget_3->isHidden(); }));
            EXPECT_TRUE(ui->widget_2->isHidden());
            ui->close_button->click();
        });
    };

    // Module A opened and closed, then module B: B's id is sent.
    whileOpen<emailback::CustomMessageBox>([] { emailback::EmailBackWidget(nullptr, "mod-a"); },
                                           [](emailback::CustomMessageBox *s) { s->ui_widget->close_button->click(); });
    QString prefilled;
    send([] { emailback::EmailBackWidget(nullptr, 104); }, QStringLiteral("first@kora.example"), &prefilled);
    // The first dialog starts empty. The second starts with the address that the first one sent,
    // taken from userInfo.email, which a successful send updates.
    EXPECT_EQ(prefilled, QString());
    send([] { emailback::EmailBackWidget(); }, QStringLiteral("second@kora.example"), &prefilled);
    EXPECT_EQ(prefilled, QStringLiteral("first@kora.example"));
    EXPECT_EQ(KoraGlobals.app_data["userInfo"]["email"], "second@kora.example");

    const auto posts = server.requests("POST", kAddEmail);
    // The dialog for module A closed without sending, so only two posts arrive.
    ASSERT_EQ(posts.size(), 2u);
    const auto names = posts[0].formNames();
    ASSERT_GE(names.size(), 3u);
    // The form's first three fields are email, moduleId and devinfo, in that order.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"email", "moduleId", "devinfo"}));
    EXPECT_EQ(posts[0].formValue("email"), "first@kora.example");
    EXPECT_EQ(posts[0].formValue("moduleId"), "104");
    EXPECT_EQ(posts[1].formValue("moduleId"), "0");  // a launcher without module id
    // The fake API checks the request's signature.
    EXPECT_TRUE(api->signatureOk(posts[0]));
}

TEST_F(DialogsTest, SubscriptionRefusesAnAddressWithoutSending)
{
    // An address the pattern refuses shows an error bar. The dialog stays in input mode with the
    // button enabled and the text unchanged, and nothing is posted.
    whileOpen<emailback::CustomMessageBox>([] { emailback::EmailBackWidget(nullptr, 7); },
                                           [&](emailback::CustomMessageBox *s) {
        s->ui_widget->LineEdit->setText(QStringLiteral("not an address"));
        s->ui_widget->PrimaryPushButton->click();
        QTest::qWait(300);
        EXPECT_EQ(bars(), QStringList({"请输入正确的Email"}));
        EXPECT_TRUE(s->ui_widget->widget_3->isHidden());
        EXPECT_TRUE(s->ui_widget->PrimaryPushButton->isEnabled());
        EXPECT_EQ(s->ui_widget->LineEdit->text(), QStringLiteral("not an address"));
        s->ui_widget->close_button->click();
    });
    EXPECT_EQ(server.count("POST", kAddEmail), 0u);
}

// Both dialogs: a taken request shows the sent state; "null" and a refusal
// show an error bar and leave the input as typed, ready for another try.
TEST_F(DialogsTest, SendingDialogsShowTheSentStateOnlyWhenTheServerTookIt)
{
    // Two refusals with code 1003: one carries a message, which the bar shows as it is. The other
    // has an empty message, so the bar shows the generic failure text instead.
    const std::string refused = FakeWebApi::envelope(Json::object(), 1003, "该邮箱已订阅").dump();
    const std::string refusedSilently = FakeWebApi::envelope(Json::object(), 1003, "").dump();
    const struct {
        const char *what;
        std::vector<Reply> replies;
        const char *bar;  // nullptr: taken
    } answers[] = {
        {"taken", {}, nullptr},
        {"refused with a message", {Reply::json(refused)}, "该邮箱已订阅"},
        {"refused without a message", {Reply::json(refusedSilently)}, "接口请求失败，请重试！"},
        {"no answer (null)", {Reply::withStatus(500), Reply::withStatus(500)}, "接口请求失败，请重试！"},
    };
    for (const auto &a : answers) {
        SCOPED_TRACE(a.what);
        // Removes the previous case's bars, so bars() holds only this attempt's.
        testenv::deleteBars(&window);
        server.script("POST", kAddEmail, a.replies);
        whileOpen<emailback::CustomMessageBox>([] { emailback::EmailBackWidget(nullptr, 7); },
                                               [&](emailback::CustomMessageBox *s) {
            emailback::EmailBackUI *ui = s->ui_widget;
            ui->LineEdit->setText(QStringLiteral("me@kora.example"));
            ui->PrimaryPushButton->click();
            // The button is enabled again once the request has finished. The short wait after that
            // lets the answer reach the screen.
            EXPECT_TRUE(waitUntil([&] { return ui->PrimaryPushButton->isEnabled(); }));
            QTest::qWait(50);
            // widget_3 (sent) and widget_2 (input) show exactly one at a time, depending on the
            // answer.
            EXPECT_EQ(ui->widget_3->isHidden(), a.bar != nullptr);
            EXPECT_EQ(ui->widget_2->isHidden(), a.bar == nullptr);
            EXPECT_EQ(bars(), a.bar ? QStringList({QString::fromUtf8(a.bar)}) : QStringList());
            EXPECT_EQ(ui->LineEdit->text(), QStringLiteral("me@kora.example"));
            ui->close_button->click();
        });

        testenv::deleteBars(&window);
        server.script("POST", kAddFeedback, a.replies);
        whileOpen<feedback::CustomMessageBox>([&] { feedback::FeedbackWidget{&window}; },
                                              [&](feedback::CustomMessageBox *s) {
            feedback::FeedbackUI *ui = s->ui_widget;
            ui->TextEdit->setPlainText(QStringLiteral("希望增加视频生成模块"));
            ui->LineEdit->setText(QStringLiteral("wx-kora"));
            ui->PrimaryPushButton->click();
            EXPECT_FALSE(ui->PrimaryPushButton->isEnabled());
            EXPECT_TRUE(waitUntil([&] { return ui->PrimaryPushButton->isEnabled(); }));
            QTest::qWait(50);
            const bool sent = a.bar == nullptr;
            // On success the feedback dialog hides its text field, its contact field and its
            // button. On failure all three stay.
            EXPECT_EQ(ui->widget_3->isHidden(), !sent);
            EXPECT_EQ(ui->TextEdit->isHidden(), sent);
            EXPECT_EQ(ui->LineEdit->isHidden(), sent);
            EXPECT_EQ(ui->PrimaryPushButton->isHidden(), sent);
            EXPECT_EQ(bars(), a.bar ? QStringList({QString::fromUtf8(a.bar)}) : QStringList());
            EXPECT_EQ(ui->TextEdit->toPlainText(), QStringLiteral("希望增加视频生成模块"));
            ui->close_button->click();
        });
    }
}

TEST_F(DialogsTest, FeedbackNeedsFiveCharactersAndSendsTheTextExactlyAsBase64)
{
    // Four emoji are eight UTF-16 units but only four characters, and they are refused. The
    // five-character minimum counts characters, not units.
    const QString fourEmoji = QStringLiteral("😀😀😀😀");
    const struct {
        QString text;
        QString contact;
        const char *content;  // nullptr: refused
    } cases[] = {
        {QStringLiteral("abcd"), {}, nullptr},
        {QStringLiteral("四个汉字"), {}, nullptr},
        {fourEmoji, {}, nullptr},  // eight UTF-16 units, four characters
        {QStringLiteral("abcde"), QStringLiteral("a@b.cn"), "YWJjZGU="},
        {QStringLiteral("五个汉字呀"), QStringLiteral("QQ 10001"), "5LqU5Liq5rGJ5a2X5ZGA"},
        {fourEmoji + QStringLiteral("!"), {}, "8J+YgPCfmIDwn5iA8J+YgCE="},
        {QStringLiteral("  你好 \n世界\t!\n"), {}, "ICDkvaDlpb0gCuS4lueVjAkhCg=="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testenv::deleteBars(&window);
        // Clears the requests, so the count below covers only this case.
        server.clearRequests();
        whileOpen<feedback::CustomMessageBox>([&] { feedback::FeedbackWidget{&window}; },
                                              [&](feedback::CustomMessageBox *s) {
            feedback::FeedbackUI *ui = s->ui_widget;
            ui->TextEdit->setPlainText(c.text);
            ui->LineEdit->setText(c.contact);
            ui->PrimaryPushButton->click();
            // An accepted text waits for the sent state. A refused one waits a fixed time for the
            // bar.
            if (c.content)
                EXPECT_TRUE(waitUntil([&] { return !ui->widget_3->isHidden(); }));
            else
                QTest::qWait(300);
            EXPECT_EQ(bars(), c.content ? QStringList() : QStringList({"为了更好的解决您的问题，请不少于5个字。"}));
            ui->close_button->click();
        });
        const auto posts = server.requests("POST", kAddFeedback);
        // A refused text is never posted.
        ASSERT_EQ(posts.size(), c.content ? 1u : 0u);
        if (!c.content)
            continue;
        // The form fields come in this order: content, then email.
        EXPECT_EQ(posts[0].formNames()[0], "content");
        EXPECT_EQ(posts[0].formNames()[1], "email");
        EXPECT_EQ(posts[0].formValue("content"), c.content);
        EXPECT_EQ(posts[0].formValue("email"), c.contact.toStdString());  // an empty contact is sent empty
    }
}

TEST_F(DialogsTest, FeedbackContactTakesAtMostThirtyCharacters)
{
    // The form is built directly, without a dialog, because only the field's length limit is
    // tested.
    feedback::FeedbackUI ui;
    ui.LineEdit->setFocus();
    // Typing 31 characters leaves 30.
    QTest::keyClicks(ui.LineEdit, QString(31, u'x'));
    EXPECT_EQ(ui.LineEdit->text(), QString(30, u'x'));
    ui.LineEdit->clear();
    ui.LineEdit->insert(QString(40, u'y'));  // a paste is cut too
    EXPECT_EQ(ui.LineEdit->text(), QString(30, u'y'));
}
