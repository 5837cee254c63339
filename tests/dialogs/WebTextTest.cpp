// The web-text dialog: pages it shows and how it decodes them, answers that
// send the user to the browser instead, and requests that fail.
#include "DialogsTestSupport.h"

#include "module/common/widgets/pageweb/PageText.h"
#include "module/common/widgets/pageweb/pagewebWidget.h"

#include <QTextDocument>

using namespace dialogstest;
using fakeserver::FakeWebApi;
using fakeserver::Reply;

namespace {

QByteArray gbk(const char *utf8)
{
    return QByteArray::fromStdString(FakeWebApi::gbkBytes(utf8));
}

}  // namespace

TEST_F(DialogsTest, PageTextDecodesByDeclaredThenMetaThenUtf8ThenGuess)
{
    const char *chinese = "柯拉AI 隐私政策：我们只收集提供服务所必需的信息，这些信息不会出售给任何第三方。";
    const QByteArray metaPage = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=GBK\">"
                                "</head><body>" + gbk("页面") + "</body></html>";
    const struct {
        const char *what;
        QByteArray body;
        QByteArray declared;
        QString text;
    } cases[] = {
        {"declared", gbk(chinese), "gbk", QString::fromUtf8(chinese)},
        {"unknown declared, meta charset", "<meta charset='gbk'>" + gbk("你好"), "x-no-such", QStringLiteral("<meta charset='gbk'>你好")},
        {"http-equiv", metaPage, "", QString::fromUtf8("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                                        "charset=GBK\"></head><body>页面</body></html>")},
        {"undeclared UTF-8", QByteArray(chinese), "", QString::fromUtf8(chinese)},
        {"UTF-8 mark dropped", "\xEF\xBB\xBF<p>x</p>", "utf-8", QStringLiteral("<p>x</p>")},
        {"declared wrongly", gbk(chinese), "utf-8", QString::fromUtf8(chinese)},
        {"undeclared GBK, guessed", gbk(chinese), "", QString::fromUtf8(chinese)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageweb::decodePage(c.body, c.declared), c.text) << c.what;
}

TEST_F(DialogsTest, WebTextShowsPagesBehindTheLoadingPicture)
{
    const std::string gbkMeta = "<html><head><meta charset=\"gbk\"></head><body>" + FakeWebApi::gbkBytes("仅由元信息声明") +
                                "</body></html>";
    server.script("GET", "/pages/meta", {Reply::bytes(gbkMeta, "text/html")});
    server.script("GET", "/pages/plain", {Reply::bytes("没有声明编码的页面", "text/plain")});
    server.script("GET", "/pages/moved", {Reply::redirect(server.url("/pages/terms"))});
    const struct {
        const char *path;
        const char *shows;  // a part of the label's text
        bool rich;
    } cases[] = {
        {"/pages/terms", "<h2>柯拉AI 使用协议（演示）</h2>", true},
        {"/pages/privacy", "柯拉AI 隐私政策（演示）\n\n我们只收集", false},
        {"/pages/meta", "<body>仅由元信息声明</body>", true},
        {"/pages/plain", "没有声明编码的页面", false},
        {"/pages/moved", "<h2>柯拉AI 使用协议（演示）</h2>", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString url = QString::fromStdString(server.url(c.path));
        EXPECT_TRUE(whileOpen<pageweb::CustomMessageBox>(
            [&] { pageweb::pageWebWidget{&window, url, QStringLiteral("使用协议")}; },
            [&](pageweb::CustomMessageBox *s) {
                pageweb::DiagPageUI *ui = s->ui_widget;
                EXPECT_TRUE(ui->SmoothScrollArea->isHidden());
                EXPECT_FALSE(ui->widget->isHidden());
                ASSERT_TRUE(waitUntil([&] { return !ui->SmoothScrollArea->isHidden(); }));
                EXPECT_TRUE(ui->widget->isHidden());
                EXPECT_TRUE(ui->CaptionLabel->text().contains(QString::fromUtf8(c.shows)));
                EXPECT_EQ(Qt::mightBeRichText(ui->CaptionLabel->text()), c.rich);
                EXPECT_EQ(ui->CaptionLabel->textFormat(), Qt::AutoText);
                EXPECT_EQ(ui->title->text(), QString());
                ui->close_button->click();
            }));
        EXPECT_TRUE(urls.opened.isEmpty());
    }
}

TEST_F(DialogsTest, WebTextOpensTheBrowserForAnyAnswerButAPage)
{
    const struct {
        const char *what;
        Reply reply;
    } cases[] = {
        {"404", Reply::text("missing", 404)},
        {"500", Reply::withStatus(500)},
        {"empty 200", Reply::text("", 200)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        urls.opened.clear();
        server.script("GET", "/pages/odd", {c.reply});
        const QString url = QString::fromStdString(server.url("/pages/odd"));
        int result = -1;
        // The dialog closes itself: the step only watches.
        EXPECT_TRUE(whileOpen<pageweb::CustomMessageBox>(
            [&] { pageweb::pageWebWidget{&window, url, QStringLiteral("隐私政策")}; },
            [&](pageweb::CustomMessageBox *s) { QObject::connect(s, &QDialog::finished, s, [&](int r) { result = r; }); }));
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(urls.opened, QStringList({url}));
        EXPECT_TRUE(bars().isEmpty());
    }
}

TEST_F(DialogsTest, WebTextFailedRequestClosesWithAnErrorBarAndNoBrowser)
{
    fakeserver::FakeServer gone;
    gone.start();
    const std::string refused = gone.url("/pages/terms");
    gone.stop();
    server.script("GET", "/pages/stall", {Reply::text("too late").after(std::chrono::seconds(30))});
    const std::string cases[] = {refused, server.url("/pages/stall"), ""};
    for (const std::string &address : cases) {
        SCOPED_TRACE(address);
        testenv::deleteBars(&window);
        EXPECT_TRUE(whileOpen<pageweb::CustomMessageBox>(
            [&] { pageweb::pageWebWidget{&window, QString::fromStdString(address)}; },
            [&](pageweb::CustomMessageBox *s) {
                // Before the request starts, 300 ms after the dialog opened.
                s->ui_widget->request_thread->idleTimeout = std::chrono::milliseconds(400);
            }));
        EXPECT_EQ(bars(), QStringList({"页面加载失败，请稍后重试！"}));
        EXPECT_TRUE(urls.opened.isEmpty());
    }
}

TEST_F(DialogsTest, WebTextLateEmptyAnswerStillOpensTheBrowserAfterClosing)
{
    server.script("GET", "/pages/late", {Reply::text("", 200).after(std::chrono::milliseconds(800))});
    const QString url = QString::fromStdString(server.url("/pages/late"));
    QPointer<pageweb::CustomMessageBox> shell;
    EXPECT_TRUE(whileOpen<pageweb::CustomMessageBox>([&] { pageweb::pageWebWidget{&window, url}; },
                                                     [&](pageweb::CustomMessageBox *s) {
        shell = s;
        s->ui_widget->close_button->click();
    }));
    // Closed, but kept until its request has ended.
    ASSERT_TRUE(shell);
    EXPECT_FALSE(shell->isVisible());
    EXPECT_TRUE(waitUntil([&] { return urls.opened == QStringList({url}); }));
    EXPECT_TRUE(waitUntil([&] { return shell.isNull(); }));
}
