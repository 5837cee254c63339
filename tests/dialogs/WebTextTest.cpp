// The web-text dialog: pages it shows and how it decodes them, answers that
// send the user to the browser instead, and requests that fail.
#include "DialogsTestSupport.h"

#include "module/common/widgets/pageweb/InertPage.h"
#include "module/common/widgets/pageweb/PageText.h"
#include "module/common/widgets/pageweb/pagewebWidget.h"
#include "support/Files.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dialogstest;
using fakeserver::FakeWebApi;
using fakeserver::Reply;

namespace {

// Encodes UTF-8 text as GBK bytes through the fake server's helper, for page bodies that must not
// be UTF-8.
QByteArray gbk(const char *utf8)
{
    return QByteArray::fromStdString(FakeWebApi::gbkBytes(utf8));
}

// Opens a FIFO for writing whenever a reader waits on it: notes that one did
// and lets it go on (it reads nothing), so a reader never hangs the test.
class FifoProbe {
public:
    // thread_ is declared last, so path_ and both flags are initialised before the thread starts
    // running probe().
    explicit FifoProbe(QString path) : path_(std::move(path)), thread_([this] { probe(); }) {}
    // Setting stop_ ends the loop at its next check, about one 20 ms sleep later at most, so the
    // join does not hang.
    ~FifoProbe()
    {
        stop_ = true;
        thread_.join();
    }
    bool readerCame() const { return readerCame_; }

private:
    void probe()
    {
        const QByteArray name = QFile::encodeName(path_);
        while (!stop_) {
            // With O_NONBLOCK, POSIX open for writing on a FIFO fails when no reader has it open,
            // so a success means a reader is waiting; closing at once gives that reader end of
            // file.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerCame_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const QString path_;
    // Written by the test thread and read by the probe thread, hence atomic.
    std::atomic_bool stop_{false};
    // Set by the probe thread and read by the test thread; once true it stays true.
    std::atomic_bool readerCame_{false};
    std::thread thread_;
};

}  // namespace

// Each case names the rule that must decide: an unknown declared charset falls to the page's own
// meta tag, a UTF-8 mark is removed, and GBK bytes declared as UTF-8 or not declared at all still
// decode to the same text.
TEST_F(DialogsTest, PageTextDecodesByDeclaredThenMetaThenUtf8ThenGuess)
{
    const char *chinese = "柯拉AI 隐私政策：我们只收集提供服务所必需的信息，这些信息不会出售给任何第三方。";
    // Only the body text is GBK; the markup is ASCII, so the expected text is the same markup with
    // the body decoded and the meta tag kept.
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
    // decodePage takes the body and the charset from the content type, empty when none was
    // declared.
    for (const auto &c : cases)
        EXPECT_EQ(pageweb::decodePage(c.body, c.declared), c.text) << c.what;
}

// For each page the loading widget shows first and the scroll area then replaces it; the label
// keeps the page's markup, and only marked-up pages count as rich text.
TEST_F(DialogsTest, WebTextShowsPagesBehindTheLoadingPicture)
{
    // Declares its charset only in a meta tag, so the content type gives nothing to go by.
    const std::string gbkMeta = "<html><head><meta charset=\"gbk\"></head><body>" + FakeWebApi::gbkBytes("仅由元信息声明") +
                                "</body></html>";
    server.script("GET", "/pages/meta", {Reply::bytes(gbkMeta, "text/html")});
    // No charset in the content type and no markup, so the text is neither declared nor rich.
    server.script("GET", "/pages/plain", {Reply::bytes("没有声明编码的页面", "text/plain")});
    // The redirect target is the terms page, so the terms text is expected: the redirect is
    // followed.
    server.script("GET", "/pages/moved", {Reply::redirect(server.url("/pages/terms"))});
    const struct {
        const char *path;
        const char *shows;  // a part of the label's text
        // Expected result of Qt::mightBeRichText on the label's text; the privacy and plain pages
        // carry no markup.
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
                // Before the answer the scroll area is hidden and the loading widget shown; after
                // it the two have swapped.
                ASSERT_TRUE(waitUntil([&] { return !ui->SmoothScrollArea->isHidden(); }));
                EXPECT_TRUE(ui->widget->isHidden());
                EXPECT_TRUE(ui->CaptionLabel->text().contains(QString::fromUtf8(c.shows)));
                EXPECT_EQ(Qt::mightBeRichText(ui->CaptionLabel->text()), c.rich);
                // AutoText lets the label decide from each text whether to show it as rich text.
                EXPECT_EQ(ui->CaptionLabel->textFormat(), Qt::AutoText);
                // The title passed to pageWebWidget does not reach the title label.
                EXPECT_EQ(ui->title->text(), QString());
                ui->close_button->click();
            }));
        // A page that loads keeps the browser closed.
        EXPECT_TRUE(urls.opened.isEmpty());
    }
}

// Any answer that is not a usable page closes the dialog as Rejected and hands the exact URL to
// the browser once, with no error bar.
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
        // The fixture's record of opened URLs lasts across cases, so each case starts from empty.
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
    // Starting and then stopping a server gives an address on which connections are refused.
    fakeserver::FakeServer gone;
    gone.start();
    const std::string refused = gone.url("/pages/terms");
    gone.stop();
    // The answer comes after 30 s, far beyond the 400 ms idle timeout set below, so this case ends
    // by timeout.
    server.script("GET", "/pages/stall", {Reply::text("too late").after(std::chrono::seconds(30))});
    // The third case is an empty address.
    const std::string cases[] = {refused, server.url("/pages/stall"), ""};
    for (const std::string &address : cases) {
        SCOPED_TRACE(address);
        // Removes the bar left by the previous case, so each case must make its own.
        testenv::deleteBars(&window);
        EXPECT_TRUE(whileOpen<pageweb::CustomMessageBox>(
            [&] { pageweb::pageWebWidget{&window, QString::fromStdString(address)}; },
            [&](pageweb::CustomMessageBox *s) {
                // Before the request starts, 300 ms after the dialog opened.
                s->ui_widget->request_thread->idleTimeout = std::chrono::milliseconds(400);
            }));
        // Exactly one bar: the failure is reported once per dialog.
        EXPECT_EQ(bars(), QStringList({"页面加载失败，请稍后重试！"}));
        EXPECT_TRUE(urls.opened.isEmpty());
    }
}

// The dialog is closed before the empty answer arrives 800 ms later; it must survive until that
// answer, open the browser then, and only afterwards be deleted.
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
    // Closed by the button but not yet deleted.
    EXPECT_FALSE(shell->isVisible());
    EXPECT_TRUE(waitUntil([&] { return urls.opened == QStringList({url}); }));
    // Checked after the browser opened, so the order is: answer, browser, deletion.
    EXPECT_TRUE(waitUntil([&] { return shell.isNull(); }));
}

// A page's markup shows as rich text, but nothing it names is read: not a
// local picture, style sheet or background, not a FIFO (which would hold the
// window), not /dev/zero (which would fill the memory until the program
// aborts). The page's text shows and the dialog closes as usual.
TEST_F(DialogsTest, WebTextLoadsNothingThePageNames)
{
    // Removed with all its files when the test ends.
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("picture.png"));
    const QString sheet = files.filePath(QStringLiteral("page.css"));
    const QString fifo = files.filePath(QStringLiteral("fifo"));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // A real picture, so any attempt to load it would succeed and be seen by the watch.
    ASSERT_TRUE(red.save(picture, "PNG"));
    testenv::writeFile(sheet, "p { color: red; font-size: 40px; }");
    // Opening this FIFO for reading blocks until a writer comes, which the probe supplies.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    testenv::OpenWatch watch;
    ASSERT_TRUE(watch.add(picture));
    ASSERT_TRUE(watch.add(sheet));
    // Started before any page loads, so it sees a reader from any case.
    FifoProbe probe(fifo);

    // Names the same path as a style sheet, as body, table and cell background, in two images, the
    // second with a width, and as an inline background image, then adds the case's text.
    const auto page = [](const QString &named, const char *text) {
        return QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                              "<body background=\"%1\"><p>%2</p><img src=\"%1\"><img src=\"%1\" width=\"30\">"
                              "<table background=\"%1\"><tr><td background=\"%1\">格</td></tr></table>"
                              "<p><span style=\"background-image: url(%1)\">底图</span></p></body></html>")
            .arg(named, QString::fromUtf8(text))
            .toStdString();
    };
    const struct {
        const char *what;
        QString named;
        std::string body;
        const char *text;
    } cases[] = {
        {"local picture", picture, page(picture, "图片之页"), "图片之页"},
        {"style sheet", sheet, page(sheet, "样式之页"), "样式之页"},
        {"FIFO", fifo, page(fifo, "管道之页"), "管道之页"},
        {"/dev/zero", QStringLiteral("/dev/zero"), page(QStringLiteral("/dev/zero"), "零之页"), "零之页"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // What the label gets names nothing: a reference left over would
        // read /dev/zero until the memory is gone.
        ASSERT_FALSE(pageweb::inertPageText(QString::fromStdString(c.body)).contains(c.named));
        // The charset is declared, so decoding plays no part in this test.
        server.script("GET", "/pages/named", {Reply::bytes(c.body, "text/html; charset=utf-8")});
        const QString url = QString::fromStdString(server.url("/pages/named"));
        EXPECT_TRUE(whileOpen<pageweb::CustomMessageBox>(
            [&] { pageweb::pageWebWidget{&window, url, QStringLiteral("隐私政策")}; },
            [&](pageweb::CustomMessageBox *s) {
                pageweb::DiagPageUI *ui = s->ui_widget;
                ASSERT_TRUE(waitUntil([&] { return !ui->SmoothScrollArea->isHidden(); }));
                EXPECT_TRUE(Qt::mightBeRichText(ui->CaptionLabel->text()));
                // Laid out and painted: where the pictures would be read.
                const QImage shown = ui->CaptionLabel->grab().toImage();
                EXPECT_FALSE(shown.isNull());
                EXPECT_TRUE(ui->CaptionLabel->text().contains(QString::fromUtf8(c.text)));
                ui->close_button->click();
            }));
        EXPECT_TRUE(urls.opened.isEmpty());
        // Checked after each case, so the trace names the case that read a file.
        ASSERT_FALSE(watch.touched()) << "a local file was read";
        ASSERT_FALSE(probe.readerCame()) << "the FIFO was opened";
    }
}
