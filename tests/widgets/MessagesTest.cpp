/*
 * Checks the Messages facade and TopMostMessageBox. It covers how message text is rewritten to
 * replace the hub's domain and name, and how questions, toasts, clipboard copies and URL opening
 * behave with and without a main window. It also checks that markup in messages stays plain text.
 * The fixture sets the two environment values the rewrite reads, shows a 900x600 window and
 * registers it as KoraGlobals.app_self, which Messages uses as the default parent. TearDown
 * deletes leftover bars and clears that pointer.
 */
#include "kit/fluent/InfoBar.h"
#include "kit/fluent/MessageBox.h"
#include "module/common/globals/koraglobals.h"
#include "module/tools/Messages.h"
#include "module/tools/TopMostMessageBox.h"
#include "support/Dialogs.h"
#include "support/Files.h"
#include "support/InfoBars.h"
#include "support/UrlRecorder.h"
#include "WidgetTestSupport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testenv::UrlRecorder;

// The window is owned through a unique_ptr so that a test can destroy it and exercise the
// no-window paths.
struct MessagesTest : ::testing::Test
{
    void SetUp() override
    {
        // These two variables give the hub endpoint and the product site whose host and name the
        // rewrite substitutes.
        qputenv("KORA_HUB_ENDPOINT", "https://www.modelscope.cn");
        qputenv("KORA_WEBSITE_URL", "https://www.koraai.example/home");
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // app_self is where questions and toasts go when no parent is passed.
        KoraGlobals.app_self = window.get();
    }

    void TearDown() override
    {
        // Bars are deleted before the window goes, and app_self is cleared so that no later test
        // sees a dangling main window.
        testenv::deleteBars(window.get());
        KoraGlobals.app_self = nullptr;
    }

    // Returns every bar parented anywhere under the window.
    QList<fluent::InfoBar *> bars() const { return window->findChildren<fluent::InfoBar *>(); }

    std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(MessagesTest, TextCheckPutsTheProductsDomainAndNameInPlaceOfTheHubs)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"普通的提示文字", "普通的提示文字"},
        {"请访问 ModelScope.CN 获取", "请访问 koraai.example 获取"},
        {"https://www.MODELSCOPE.Cn/models/a", "https://www.koraai.example/models/a"},
        {"ModelScope 模型库", "koraai 模型库"},
        {"MODELSCOPE", "koraai"},
        {"mymodelscopehub", "mykoraaihub"},
        {"modelscopeXcn", "koraaiXcn"},  // the dot of the domain matches only a dot
        {"modelscope.cn 与 modelscope.cn", "koraai.example 与 koraai.example"},
    };
    // The cases show that the rewrite ignores case, replaces every occurrence and replaces the
    // name even inside a longer word. The domain's dot is matched literally, so a name followed by
    // another character loses only the name. Empty and unrelated text come back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(toolMessage::_message_check(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Without the product's web address only the name is replaced.
    qunsetenv("KORA_WEBSITE_URL");
    // With the site variable gone the domain cannot be replaced, so only its name part changes and
    // the original suffix stays.
    EXPECT_EQ(toolMessage::_message_check(QStringLiteral("modelscope.cn")), QStringLiteral("koraai.cn"));
}

TEST_F(MessagesTest, QuestionIsTrueOnlyForTheConfirmButtonAndChecksOnlyItsText)
{
    const struct
    {
        const char *ending;
        bool result;
    } cases[] = {{"yes", true}, {"cancel", false}, {"escape", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        QString title, text, yes, cancel;
        QWidget *parent = nullptr;
        // soon inspects the box while showMessage runs it modally, then ends it in one of three
        // ways.
        widgettest::soon([&] {
            auto *box = window->findChild<fluent::MessageBox *>();
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            title = box->titleLabel->text();
            text = box->contentLabel->text();
            yes = box->yesButton->text();
            cancel = box->cancelButton->text();
            const QByteArray ending(c.ending);
            if (ending == "yes")
                box->yesButton->click();
            else if (ending == "cancel")
                box->cancelButton->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        // showMessage(text, title, parent, yes text) with a null parent uses the main window. The
        // text is rewritten but the title is not, and cancel keeps its default label.
        EXPECT_EQ(Messages.showMessage(QStringLiteral("ModelScope 下载失败"), QStringLiteral("ModelScope"),
                                       nullptr, QStringLiteral("重试")),
                  c.result);
        EXPECT_EQ(parent, window.get());
        EXPECT_EQ(title, QStringLiteral("ModelScope"));
        EXPECT_EQ(text, QStringLiteral("koraai 下载失败"));
        EXPECT_EQ(yes, QStringLiteral("重试"));
        EXPECT_EQ(cancel, QStringLiteral("取消"));
        // The box is deleted once showMessage returns.
        EXPECT_TRUE(window->findChildren<fluent::MessageBox *>().isEmpty());  // discarded afterwards
    }
}

TEST_F(MessagesTest, QuestionWithoutAMainWindowStillWorks)
{
    // Destroying the window nulls the guarded app_self; BoxAnswerer then answers whatever box
    // appears and records its text.
    window.reset();  // the guarded pointer reads as null now
    ASSERT_TRUE(KoraGlobals.app_self.isNull());
    testenv::BoxAnswerer yes;
    EXPECT_TRUE(Messages.showMessage(QStringLiteral("内容")));
    EXPECT_EQ(yes.texts(), QStringList{QStringLiteral("内容")});
    // A new window is made so that TearDown has a live widget to clear bars from.
    window = std::make_unique<QWidget>();
}

TEST_F(MessagesTest, ToastKindFollowsTheIconTextAndClosesItselfUnlessAskedNotTo)
{
    const struct
    {
        const char *icon;
        fluent::InfoBarIcon kind;
    } kinds[] = {
        {"success", fluent::InfoBarIcon::SUCCESS},
        {"error", fluent::InfoBarIcon::ERROR},
        {"warning", fluent::InfoBarIcon::WARNING},
        {"info", fluent::InfoBarIcon::INFORMATION},
        {"Success", fluent::InfoBarIcon::INFORMATION},
        {"", fluent::InfoBarIcon::INFORMATION},
    };
    // The icon text is matched exactly as written. Only the four lower-case names pick a kind, and
    // anything else, including a capitalised name or an empty string, gives the information kind.
    for (const auto &k : kinds) {
        Messages.showToast(QStringLiteral("modelscope 已收藏"), QString(), QString::fromLatin1(k.icon));
        const auto shown = bars();
        ASSERT_EQ(shown.size(), 1) << k.icon;
        EXPECT_EQ(shown[0]->iconKind(), k.kind) << k.icon;
        // Toasts close themselves after 2500 ms by default, and unlike questions their text is not
        // rewritten.
        EXPECT_EQ(shown[0]->duration(), 2500);
        EXPECT_EQ(shown[0]->contentLabel->text(), QStringLiteral("modelscope 已收藏"));  // bars are not checked
        delete shown[0];
    }
    // Passing false as the last argument keeps the bar open, which shows as a negative duration.
    Messages.showToast(QStringLiteral("常驻"), QStringLiteral("标题"), QStringLiteral("info"), nullptr, false);
    ASSERT_EQ(bars().size(), 1);
    EXPECT_LT(bars()[0]->duration(), 0);
    EXPECT_EQ(bars()[0]->titleLabel->text(), QStringLiteral("标题"));

    QWidget other;
    other.resize(300, 200);
    // An explicit parent takes the bar instead of the main window.
    Messages.showToast(QStringLiteral("在别处"), QString(), QStringLiteral("success"), &other);
    EXPECT_EQ(other.findChildren<fluent::InfoBar *>().size(), 1);
}

TEST_F(MessagesTest, ToastWithoutAMainWindowGoesToTheTopOfTheScreen)
{
    // With no main window the bar becomes a top-level widget. It is centred on the primary
    // screen's available area, 24 pixels below its top, the same offset used inside a parent.
    KoraGlobals.app_self = nullptr;
    Messages.showToast(QStringLiteral("无窗口"));
    fluent::InfoBar *bar = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<fluent::InfoBar *>(w))
            bar = b;
    ASSERT_NE(bar, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(bar->geometry().center().x(), screen.center().x(), 1);
    EXPECT_EQ(bar->y(), screen.top() + 24);
    delete bar;
}

TEST_F(MessagesTest, OpenUrlPassesOnlyWebAndMailAddresses)
{
    // Every listed scheme is routed to the recorder, so anything openUrl hands to QDesktopServices
    // is captured instead of opened.
    UrlRecorder recorder;
    const QStringList schemes = {"http", "https", "mailto", "file", "ftp", "javascript", "smb"};
    for (const QString &s : schemes)
        QDesktopServices::setUrlHandler(s, &recorder, "open");
    for (const char *url : {"https://www.koraai.example/", "HTTP://example.org/a?b=1", "mailto:help@koraai.example",
                            "file:///etc/passwd", "ftp://example.org/x", "javascript:alert(1)",
                            "smb://server/share", "/tmp/local", ""})
        Messages.openUrl(QString::fromLatin1(url));
    // Handlers are removed before the check so that no later test opens through the recorder.
    for (const QString &s : schemes)
        QDesktopServices::unsetUrlHandler(s);
    // Only http, https and mailto arrive, and the upper-case HTTP scheme arrives lower-cased.
    // File, ftp, javascript and smb addresses, a bare path and the empty string are all dropped.
    EXPECT_EQ(recorder.opened, QStringList({"https://www.koraai.example/", "http://example.org/a?b=1",
                                            "mailto:help@koraai.example"}));
}

TEST_F(MessagesTest, CopyPutsTheTextOnTheClipboardAndSaysSo)
{
    // An empty string is copied too and still confirmed with a success bar carrying the default
    // text; a second argument replaces that text.
    for (const QString &text : {QStringLiteral("错误ID：abc\n错误信息：xyz"), QString()}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Messages.copy(text);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
        const auto shown = bars();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->contentLabel->text(), QStringLiteral("内容已复制"));
        EXPECT_EQ(shown[0]->iconKind(), fluent::InfoBarIcon::SUCCESS);
        delete shown[0];
    }
    Messages.copy(QStringLiteral("x"), QStringLiteral("已复制链接"));
    ASSERT_EQ(bars().size(), 1);
    EXPECT_EQ(bars()[0]->contentLabel->text(), QStringLiteral("已复制链接"));
}

TEST_F(MessagesTest, TopMostBoxHasNoParentOneOkButtonAndStaysOnTop)
{
    QPointer<QMessageBox> seen;
    Qt::WindowFlags flags;
    QWidget *parent = window.get();
    // The message box is found as the active modal widget while information() runs.
    widgettest::soon([&] {
        seen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_FALSE(seen.isNull());
        flags = seen->windowFlags();
        parent = seen->parentWidget();
        EXPECT_EQ(seen->windowTitle(), QStringLiteral("提示"));
        EXPECT_EQ(seen->text(), QStringLiteral("程序已经在运行中，请勿重复操作！"));
        EXPECT_EQ(seen->icon(), QMessageBox::Information);
        EXPECT_EQ(seen->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        seen->button(QMessageBox::Ok)->click();
    });
    TopMostMessageBox::information(window.get(), QStringLiteral("提示"), QStringLiteral("程序已经在运行中，请勿重复操作！"));
    // The box had the stay-on-top flag and no parent, even though one was passed, and it was
    // deleted before the call returned.
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(parent, nullptr);
    EXPECT_TRUE(seen.isNull());  // discarded after the call
}

TEST_F(MessagesTest, PicturesOfAQuestionAndABarInBothThemes)
{
    for (auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        window->setStyleSheet(theme == fluent::Theme::DARK ? "background: #202020" : "background: #f3f3f3");
        Messages.showToast(QStringLiteral("内容已复制"));
        // The 300 ms delay inside soon lets the question finish fading in before the picture is
        // taken. Cancel then makes showMessage return false.
        widgettest::soon([&] {
            QTimer::singleShot(300, [&] {
                widgettest::savePicture(window.get(), theme == fluent::Theme::DARK ? "question_dark" : "question_light");
                window->findChild<fluent::MessageBox *>()->cancelButton->click();
            });
        });
        EXPECT_FALSE(Messages.showMessage(QStringLiteral("确定要退出柯拉AI吗？")));
        // Bars are deleted each round so that the next theme's toast is the only one.
        testenv::deleteBars(window.get());
    }
    window->setStyleSheet(QString());
    fluent::setTheme(fluent::Theme::LIGHT);
}

// Boxes and bars show servers' messages as they came: markup is text, and a
// picture it names is never read.
TEST_F(MessagesTest, MarkupInMessagesIsShownAsTextAndLoadsNothing)
{
    // A real image file in a temporary directory is named by an img tag in the markup, and
    // OpenWatch reports whether anything read it.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString picture = files.filePath(QStringLiteral("picture.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    const QString markup = QStringLiteral("<img src=\"%1\"><b>请稍后再试</b>").arg(picture);
    testenv::OpenWatch watch;
    ASSERT_TRUE(watch.add(picture));
    // sizeHint and grab make the label lay out and paint, which is when rich text would load the
    // image; the label's text is then returned.
    const auto shownText = [](QLabel *label) {
        (void)label->sizeHint();
        (void)label->window()->grab();
        return label->text();
    };
    // Each route shows the markup as both title and content and returns what was displayed.
    const struct
    {
        const char *name;
        std::function<QString()> show;
    } routes[] = {
        {"question box",
         [&] {
             QString seen;
             widgettest::soon([&] {
                 auto *box = window->findChild<fluent::MessageBox *>();
                 ASSERT_NE(box, nullptr);
                 seen = shownText(box->titleLabel) + shownText(box->contentLabel);
                 box->cancelButton->click();
             });
             Messages.showMessage(markup, markup);
             return seen;
         }},
        {"toast",
         [&] {
             Messages.showToast(markup, markup, QStringLiteral("error"), nullptr, false);
             const auto shown = bars();
             EXPECT_EQ(shown.size(), 1);
             const QString seen = shown.isEmpty() ? QString()
                                                  : shownText(shown[0]->titleLabel) + shownText(shown[0]->contentLabel);
             qDeleteAll(shown);
             return seen;
         }},
        {"top-most box",
         [&] {
             QString seen;
             widgettest::soon([&] {
                 auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                 ASSERT_NE(box, nullptr);
                 (void)box->grab();
                 // The top-most box has a single text, so it is read twice to match the two-part
                 // expectation.
                 seen = box->text() + box->text();
                 box->button(QMessageBox::Ok)->click();
             });
             TopMostMessageBox::information(window.get(), QStringLiteral("提示"), markup);
             return seen;
         }},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.name);
        // Each route must show the markup unchanged in both places and must not have read the
        // file.
        EXPECT_EQ(r.show(), markup + markup);
        EXPECT_FALSE(watch.touched()) << "the picture the markup names was read";
    }
}
