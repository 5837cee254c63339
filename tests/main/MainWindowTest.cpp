// The main window in the test process: pages and navigation, routing,
// module starts, size, theme, tray, quit and the error handler.
#include "MainWindowSupport.h"

#include "kit/fluent/InfoBar.h"
#include "kit/fluent/RoundMenu.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/DetailBus.h"
#include "module/common/signals/SignalBus.h"
#include "module/main/MainParts.h"
#include "module/views/pagedown/myDownIng/Widget.h"
#include "module/views/pagedown/myDownIng/WidgetItem.h"
#include "module/views/pagedown/pageDown.h"
#include "module/tools/Encryptor.h"
#include "module/tools/ErrorLog.h"
#include "platform/RestoreChannel.h"
#include "support/Wait.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <thread>

using namespace maintest;
using testenv::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

Json moduleRecord(const std::string &name, const std::string &title)
{
    return {{"name", name}, {"id", "1"}, {"btninfo", {{"name", name}, {"title", title}}}};
}

// Texts of the warning bars over the window.
QStringList warningTexts(QWidget *window)
{
    QStringList texts;
    for (auto *bar : window->findChildren<fluent::InfoBar *>())
        if (bar->iconKind() == fluent::InfoBarIcon::WARNING)
            texts << bar->contentLabel->text();
    return texts;
}

}  // namespace

TEST_F(MainWindowTest, PagesAndNavigationRows)
{
    ASSERT_TRUE(build());
    QStringList pages;
    for (int i = 0; i < window->stackedWidget->count(); ++i)
        pages << window->stackedWidget->widget(i)->objectName();
    EXPECT_EQ(pages, QStringList({"pageList", "pageModuleMain", "pageDownMain", "pageRunMain", "page_detail_main"}));
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_list_widget);
    EXPECT_TRUE(window->nav_home->isSelected);

    QStringList rows;
    for (auto *button : window->navigationInterface->buttons())
        rows << button->text();
    EXPECT_EQ(rows, QStringList({"首页", "我的模块", "已下载", "运行中", "体验用户", "需求反馈", "关于"}));
    EXPECT_EQ(window->objectName(), QStringLiteral("koraai_main_widget"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("柯拉AI"));
    EXPECT_EQ(KoraGlobals.token, QStringLiteral("demo-session-token-0123456789"));

    // Only the my-modules page asks for data, when it becomes current.
    const size_t asked = server.requests("POST", "/api/get/getmymodule").size();
    clickRow(window->nav_modele);
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_module_widget);
    EXPECT_TRUE(waitUntil([&] { return server.requests("POST", "/api/get/getmymodule").size() == asked + 1; }));

    // Action rows open their dialog or flyout and keep the page row selected.
    QWidget *feedbackOver = nullptr;
    dialogs.add([&](QWidget *) {
        auto *shell = testenv::takeOpenDialog<feedback::CustomMessageBox>(window.get());
        if (!shell)
            return false;
        feedbackOver = shell->parentWidget();
        shell->ui_widget->close_button->click();
        return true;
    });
    clickRow(window->navigationInterface->widget(QStringLiteral("feedback")));
    EXPECT_EQ(feedbackOver, window.get());
    EXPECT_TRUE(window->findChildren<feedback::CustomMessageBox *>().isEmpty());
    EXPECT_TRUE(window->nav_modele->isSelected);
    clickRow(window->navigationInterface->widget(QStringLiteral("about")));
    ASSERT_TRUE(window->_AboutWidget);
    EXPECT_TRUE(window->_AboutWidget->flyout()->isVisible());
    EXPECT_EQ(window->_AboutWidget->flyout()->parentWidget(), window->navigationInterface);
    EXPECT_TRUE(window->nav_modele->isSelected);
    window->_AboutWidget->flyout()->close();

    clickRow(window->navigationInterface->widget(QStringLiteral("myuser")));
    QStringList users;
    for (auto *w : window->findChildren<flyout::Flyout *>(Qt::FindDirectChildrenOnly))
        if (auto *view = qobject_cast<myuser::CustomFlyoutView *>(w->view); view && w->isVisible())
            users << view->StrongBodyLabel->text();
    EXPECT_EQ(users, QStringList({"体验用户"}));
    EXPECT_TRUE(window->nav_modele->isSelected);
}

// An About menu that can't be built goes to the error handler, once, and
// shows nothing.
TEST_F(MainWindowTest, AboutMenuWithoutItsTextGoesToTheErrorHandler)
{
    Json data = api->startupData();
    data["aboutInfo"].erase("text");
    ASSERT_TRUE(build(data));
    window->installExceptionHandler();
    dialogs.answerNext(false);
    clickRow(window->navigationInterface->widget(QStringLiteral("about")));
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, QStringLiteral("异常错误"));
    EXPECT_FALSE(window->_AboutWidget);
    EXPECT_TRUE(window->navigationInterface->findChildren<about::CustomFlyout *>().isEmpty());
}

// The About menu's terms and privacy entries reach the web-text dialog
// through showWebUrl; it sits over the main window.
TEST_F(MainWindowTest, ShowWebUrlRunsTheWebTextDialog)
{
    ASSERT_TRUE(build());
    QString shown;
    QWidget *over = nullptr;
    dialogs.add([&](QWidget *) {
        auto *shell = testenv::takeOpenDialog<pageweb::CustomMessageBox>(window.get());
        if (!shell)
            return false;
        over = shell->parentWidget();
        waitUntil([&] { return !shell->ui_widget->SmoothScrollArea->isHidden(); });
        shown = shell->ui_widget->CaptionLabel->text();
        shell->ui_widget->close_button->click();
        return true;
    });
    emit signalBus.showWebUrl(QString::fromStdString(server.url("/pages/terms")), QStringLiteral("使用协议"));
    EXPECT_EQ(over, window.get());
    EXPECT_TRUE(shown.contains(QStringLiteral("使用协议")));
    EXPECT_TRUE(window->_webWidget);
}

TEST_F(MainWindowTest, DetailPageReturnsToThePageItCameFrom)
{
    ASSERT_TRUE(build());
    clickRow(window->nav_down);
    emit DetailBus.show_click(QStringLiteral("sd-webui"));
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_detail_widget);
    EXPECT_EQ(window->page_detail_widget->name.value_or(QString()), QStringLiteral("sd-webui"));
    EXPECT_TRUE(window->nav_down->isSelected);
    emit DetailBus.hide_click();
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_down_widget);

    // A jump to the downloads page while the detail page shows; the
    // remembered page stays.
    clickRow(window->nav_run);
    emit DetailBus.show_click(QStringLiteral("chat"));
    emit signalBus.mainSignal(QStringLiteral("JumpDownIng"), QStringLiteral("chat"));
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_down_widget);
    EXPECT_EQ(window->page_down_widget->stackedWidget->currentWidget(), static_cast<QWidget *>(window->page_down_widget->myDownIng));
    EXPECT_TRUE(window->nav_down->isSelected);
    EXPECT_EQ(window->Active_widget, window->page_run_widget);
}

TEST_F(MainWindowTest, RedDots)
{
    Json data = api->startupData();
    for (const Json &red : {Json(true), Json(false), Json(0), Json(""), Json(1)}) {
        data["appUpdate"]["red"] = red;
        ASSERT_TRUE(build(data));
        EXPECT_EQ(window->nav_about->showRedDot(), red == Json(true) || red == Json(1)) << red.dump();
        EXPECT_FALSE(window->nav_down->showRedDot());
        window.reset();
    }
    ASSERT_TRUE(build(data));
    emit signalBus.RedDotSignal(QStringLiteral("nav_down"), true);
    emit signalBus.RedDotSignal(QStringLiteral("nav_about"), false);
    emit signalBus.RedDotSignal(QStringLiteral("nav_home"), true);
    EXPECT_TRUE(window->nav_down->showRedDot());
    EXPECT_FALSE(window->nav_about->showRedDot());
    EXPECT_FALSE(window->nav_home->showRedDot());
}

// A start shows the tip and stores both table entries at once; the runner
// starts 300 ms later. Requests meanwhile are refused with a warning.
TEST_F(MainWindowTest, ModuleStartRefusalsAndDelay)
{
    ASSERT_TRUE(build());
    window->show();
    const Json a = moduleRecord("mod-a", "模块A");
    emit signalBus.startModuleApp(a);
    EXPECT_TRUE(RunExeList.runProcessList.contains(QStringLiteral("mod-a")));
    EXPECT_TRUE(RunExeList.runDataList.contains("mod-a"));
    EXPECT_EQ(window->_FloatingToolTip->loadtitle, QStringLiteral("模块A"));

    emit signalBus.startModuleApp(a);
    emit signalBus.startModuleApp(moduleRecord("mod-b", "模块B"));
    EXPECT_FALSE(RunExeList.runProcessList.contains(QStringLiteral("mod-b")));
    const QStringList toasts = warningTexts(window.get());
    EXPECT_TRUE(toasts.contains(QStringLiteral("该模块正在运行，请勿重复操作！"))) << toasts.join(u'|').toStdString();
    EXPECT_TRUE(toasts.contains(QStringLiteral("模块A 正在启动，请稍后操作！"))) << toasts.join(u'|').toStdString();

    // Not started before 300 ms (the stand-in runner clears its entries when it starts).
    QTest::qWait(200);
    EXPECT_TRUE(RunExeList.runProcessList.contains(QStringLiteral("mod-a")));
    EXPECT_TRUE(waitUntil([] { return !RunExeList.runProcessList.contains(QStringLiteral("mod-a")); }, 2000));

    // A record whose runner names no module goes to the error handler.
    window->installExceptionHandler();
    dialogs.answerNext(false);
    emit signalBus.startModuleApp(Json{{"name", "x"}});
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, QStringLiteral("异常错误"));
}

TEST_F(MainWindowTest, SizeIsStoredRestoredAndClamped)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize available = screen->availableGeometry().size();
    const QRect full = screen->geometry();
    const struct {
        QVariant width, height;
        QSize expected;
    } cases[] = {
        {{}, {}, QSize(qMax(900, qMin(1080, available.width())), qMax(600, qMin(700, available.height())))},
        {800, 500, QSize(900, 600)},
        {5000, 4000, QSize(qMax(900, available.width()), qMax(600, available.height()))},
    };
    for (const auto &c : cases) {
        RegWindowSettings.clearSettings();
        if (c.width.isValid()) {
            RegWindowSettings.setValue(QStringLiteral("windowWidth"), c.width);
            RegWindowSettings.setValue(QStringLiteral("windowHeight"), c.height);
        }
        ASSERT_TRUE(build());
        EXPECT_EQ(window->size(), c.expected) << c.width.toInt();
        EXPECT_EQ(window->pos(), QPoint(full.x() + full.width() / 2 - c.expected.width() / 2,
                                        full.y() + full.height() / 2 - c.expected.height() / 2));
        EXPECT_EQ(window->minimumSize(), QSize(900, 600));
        window.reset();
    }

    // Every resize is stored and announced; "set_resize" goes back to 1080 x 700.
    ASSERT_TRUE(build());
    QSignalSpy widths(&signalBus, &MainSignalBus::widthSignal);
    window->resize(1000, 650);
    QTest::qWait(20);
    EXPECT_EQ(RegWindowSettings.getValue(QStringLiteral("windowWidth")).toInt(), 1000);
    EXPECT_EQ(RegWindowSettings.getValue(QStringLiteral("windowHeight")).toInt(), 650);
    ASSERT_FALSE(widths.isEmpty());
    EXPECT_EQ(widths.last().at(0).toInt(), 1000);
    emit signalBus.mainSignal(QStringLiteral("set_resize"), QStringLiteral("ignored"));
    EXPECT_EQ(window->size(), QSize(1080, 700));
}

TEST_F(MainWindowTest, StoredResultsFolder)
{
    RegWindowSettings.setValue(QStringLiteral("locationPath"), QString());
    ASSERT_TRUE(build());
    EXPECT_EQ(KoraGlobals.savefilespath, QString());
    window.reset();
    RegWindowSettings.removeValue(QStringLiteral("locationPath"));
    ASSERT_TRUE(build());
    EXPECT_TRUE(KoraGlobals.savefilespath.endsWith(QStringLiteral("KoraAIFiles")));
    EXPECT_EQ(RegWindowSettings.getValue(QStringLiteral("locationPath")).toString(), KoraGlobals.savefilespath);
}

// The start theme comes from the store, else from the start-up data, else
// LIGHT; every application runs the same seven steps.
TEST_F(MainWindowTest, ThemeDecisions)
{
    const struct {
        const char *stored;     // nullptr: nothing stored
        const char *server;     // nullptr: no theme in the data
        QString applied;
        bool dark;
    } cases[] = {
        {nullptr, "DARK", "DARK", true},
        {"LIGHT", "DARK", "LIGHT", false},
        {"", "DARK", "DARK", true},
        {nullptr, "light", "light", false},
        {nullptr, nullptr, "LIGHT", false},
    };
    for (const auto &c : cases) {
        RegWindowSettings.clearSettings();
        if (c.stored)
            RegWindowSettings.setValue(QStringLiteral("theme"), QString::fromUtf8(c.stored));
        Json data = api->startupData();
        if (c.server)
            data["appInfo"]["theme"] = c.server;
        else
            data["appInfo"].erase("theme");
        ASSERT_TRUE(build(data));
        EXPECT_EQ(RegWindowSettings.getValue(QStringLiteral("theme")).toString(), c.applied);
        EXPECT_EQ(KoraGlobals.theme().value_or(QString()), c.applied);
        EXPECT_EQ(fluent::isDarkTheme(), c.dark);
        EXPECT_EQ(window->tray_menu_theme->text(), c.dark ? QStringLiteral("浅色主题") : QStringLiteral("深色主题"));
        EXPECT_EQ(window->titleBar->KoraThemeBtn->isDarkTheme, c.dark);
        EXPECT_EQ(fluent::themeColor(), QColor(QStringLiteral("#8959f4")));
        window.reset();
    }

    // The switch follows the stored value: lower-case "light" goes to LIGHT first.
    RegWindowSettings.setValue(QStringLiteral("theme"), QStringLiteral("light"));
    ASSERT_TRUE(build());
    QSignalSpy themes(&signalBus, &MainSignalBus::krThemeSignal);
    window->titleBar->KoraThemeBtn->click();
    window->titleBar->KoraThemeBtn->click();
    RegWindowSettings.removeValue(QStringLiteral("theme"));
    window->onClickMainTheme();
    ASSERT_EQ(themes.size(), 3);
    EXPECT_EQ(themes.at(0).at(0).toString(), QStringLiteral("LIGHT"));
    EXPECT_EQ(themes.at(1).at(0).toString(), QStringLiteral("DARK"));
    EXPECT_EQ(themes.at(2).at(0).toString(), QStringLiteral("LIGHT"));
}

// The tray's theme entry brings the window up first and switches 200 ms later.
TEST_F(MainWindowTest, TrayThemeEntrySwitchesAfterTheWindowIsUp)
{
    ASSERT_TRUE(build());
    window->hide();
    window->tray_menu_theme->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fluent::isDarkTheme());
    QTest::qWait(100);
    EXPECT_FALSE(fluent::isDarkTheme());
    EXPECT_TRUE(waitUntil([] { return fluent::isDarkTheme(); }, 2000));
    EXPECT_EQ(window->tray_menu_theme->text(), QStringLiteral("浅色主题"));
}

// The tray's "设置" brings the window up and opens the settings dialog over
// it; "恢复默认" there gives the window its default size and closes the dialog.
TEST_F(MainWindowTest, TraySettingsEntryOpensTheSettingsDialog)
{
    ASSERT_TRUE(build());
    window->resize(1000, 650);
    window->hide();
    QPointer<setting::CustomMessageBox> opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto boxes = window->findChildren<setting::CustomMessageBox *>();
        if (opened || boxes.isEmpty() || !boxes.front()->isVisible())
            return;
        opened = boxes.front();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(opened->ui_widget->CaptionLabel_2->text(), KoraGlobals.savefilespath);
        opened->ui_widget->PushButton_2->click();
    });
    poll.start(10);
    window->tray_menu_setting->trigger();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isVisible());
    EXPECT_EQ(window->size(), QSize(1080, 700));
}

// An update offer with alert opens the update dialog half a second after start.
TEST_F(MainWindowTest, StartupAlertOpensTheUpdateDialog)
{
    Json data = api->startupData();
    data["appUpdate"]["alert"] = true;
    ASSERT_TRUE(build(data));
    // Closed from a timer: the dialog runs its own loop inside the start-up's timer.
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto boxes = window->findChildren<update::CustomMessageBox *>();
        if (closed || boxes.isEmpty() || !boxes.front()->isVisible())
            return;
        closed = true;
        EXPECT_EQ(boxes.front()->ui_widget->title->text(), QStringLiteral("发现新版本"));
        boxes.front()->ui_widget->close_button->click();
    });
    poll.start(10);
    EXPECT_TRUE(waitUntil([&] { return closed; }, 5000));
    EXPECT_EQ(window->findChildren<update::CustomMessageBox *>().size(), 1);
}

TEST_F(MainWindowTest, TrayMenuAndQuitQuestions)
{
    ASSERT_TRUE(build());
    QStringList entries;
    for (QAction *action : window->tray_menu->actions())
        entries << action->text();
    EXPECT_EQ(entries, QStringList({"显示主界面", "深色主题", "设置", "重启应用", "退出"}));
    EXPECT_TRUE(window->tray_icon->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable());

    // With a notification area the first close hides to the tray and remembers the balloon.
    window->setTrayAvailable([] { return true; });
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(RegWindowSettings.getValue(QStringLiteral("minimized")).toInt(), 1);

    // Quit shows the window, then asks the question that fits, a later rule
    // winning; "取消" keeps everything.
    dialogs.answerNext(false);
    window->tray_menu_out->trigger();  // nothing queued or running
    EXPECT_TRUE(window->isVisible());
    DownProgress.downList.insert(QStringLiteral("queued"), makeProgressRecord());
    dialogs.answerNext(false);
    window->tray_menu_out->trigger();
    RunExeList.runProcessList.insert(QStringLiteral("running"), new QObject(window.get()));
    dialogs.answerNext(false);
    emit signalBus.windowQuit();
    QStringList questions;
    for (const auto &d : dialogs.seen)
        questions << d.text;
    EXPECT_EQ(questions, QStringList({"确定要退出柯拉AI吗？", "还有未完成的下载任务，退出则中断下载。确定要退出吗？",
                                      "已有模块在运行，确定要退出吗？"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());

    // Confirmed: every module is told to stop, the stored identity goes, the window closes.
    QSignalSpy stops(&RunExeList, &RunExeProcessList::stopAllProcess);
    dialogs.answerNext(true);
    window->tray_menu_out->trigger();
    EXPECT_EQ(stops.size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());
    EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("mainPid")).isValid());
}

// Without a notification area closing the window is the quit, so the
// program can always be ended: it asks the quit's question, "取消" keeps the
// window as it was, and "确定" ends the program.
TEST_F(MainWindowTest, WithoutATrayClosingAsksToQuit)
{
    ASSERT_TRUE(build());
    window->setTrayAvailable([] { return false; });
    RunExeList.runProcessList.insert(QStringLiteral("running"), new QObject(window.get()));
    dialogs.answerNext(false);
    window->close();
    ASSERT_TRUE(waitUntil([&] { return dialogs.seen.size() == 1; }));
    EXPECT_EQ(dialogs.seen[0].text, QStringLiteral("已有模块在运行，确定要退出吗？"));
    QTest::qWait(50);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("minimized")).isValid());
    EXPECT_TRUE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());
    EXPECT_FALSE(exitCode.has_value());
    RunExeList.runProcessList.clear();

    // A second close while the question is open asks nothing more.
    QSignalSpy stops(&RunExeList, &RunExeProcessList::stopAllProcess);
    dialogs.answerNext(true);
    window->close();
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    QTest::qWait(50);
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].text, QStringLiteral("确定要退出柯拉AI吗？"));
    EXPECT_EQ(stops.size(), 1);
    EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());
}

// Restart with a running module asks first; a launcher that can't be
// started keeps the program running with everything as it was: modules,
// downloads and the working folder.
TEST_F(MainWindowTest, RestartAsksAndStaysWhenNoLauncher)
{
    ASSERT_TRUE(build());
    RunExeList.runProcessList.insert(QStringLiteral("running"), new QObject(window.get()));
    dialogs.answerNext(false);
    window->tray_menu_restart->trigger();
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].text, QStringLiteral("确定要重启应用吗？已启动的模块都会被关闭。"));
    EXPECT_FALSE(exitCode.has_value());

    // Agreed, but there is no launcher beside the test program.
    const DownRecordPtr queued = makeQueueEntry(QStringLiteral("dl"), {{"install_path", "/nowhere/modules/dl"}});
    DownProgress.downList.insert(QStringLiteral("dl"), queued);
    myDownIng::WidgetItem card(window->page_down_widget->myDownIng, queued);
    QSignalSpy stops(&RunExeList, &RunExeProcessList::stopAllProcess);
    const QString folder = QDir::currentPath();
    dialogs.answerNext(true);
    window->tray_menu_restart->trigger();
    EXPECT_EQ(dialogs.seen.size(), 2u);
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_EQ(stops.size(), 0);
    EXPECT_TRUE(RunExeList.runProcessList.contains(QStringLiteral("running")));
    EXPECT_EQ(queued->stop.load(), 0) << "the download was stopped";
    EXPECT_EQ(QDir::currentPath(), folder);
    DownProgress.downList.remove(QStringLiteral("dl"));

    RunExeList.runProcessList.clear();
    window->tray_menu_restart->trigger();  // no question
    EXPECT_EQ(dialogs.seen.size(), 2u);
    EXPECT_FALSE(exitCode.has_value());
}

// The shared library folders are made by the constructor; when that fails,
// so does the constructor.
TEST_F(MainWindowTest, ConstructorFailsWhenALibraryFolderCannotBeMade)
{
    const QByteArray appData = qgetenv("APPDATA");
    for (const char *blocker : {"KoraAI/library", "KoraAI/library/Libs", "KoraAI/library/torchlibs"}) {
        SCOPED_TRACE(blocker);
        QTemporaryDir dir;
        QDir().mkpath(QFileInfo(dir.filePath(QString::fromLatin1(blocker))).path());
        QFile file(dir.filePath(QString::fromLatin1(blocker)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("APPDATA", QFile::encodeName(dir.path()));
        EXPECT_THROW(mainWindow(), std::runtime_error);
    }
    qputenv("APPDATA", appData);
}

TEST_F(MainWindowTest, ErrorHandlerBoxUploadAndNoNesting)
{
    ASSERT_TRUE(build());
    window->show();
    window->installExceptionHandler();
    double now = 1000.0;
    toolUpLog.setClock([&now] { return now; });
    toolUpLog.error_uptime = 0;
    const size_t before = server.requests("POST", "/api/set/addErrorLog").size();

    // The box shows the id; OK copies id and encrypted report. An error while
    // it is open is logged and uploaded but opens no second box.
    int boxes = 0;
    QTimer::singleShot(0, qApp, [&] {
        ++boxes;
        QTimer::singleShot(0, qApp, [&] {
            guarded([] { throw std::runtime_error("second failure"); });
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("异常错误"));
            EXPECT_TRUE(box->text().contains(QStringLiteral("错误ID：")));
            box->button(QMessageBox::Ok)->click();
        });
    });
    guarded([] { throw std::runtime_error("first failure dev-token-SECRET"); });
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(window->errorBoxOpen());
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("错误ID："))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("\n错误信息：")));
    const QString encrypted = copied.section(QStringLiteral("错误信息："), 1);
    EXPECT_TRUE(Encryptor.decrypt(encrypted).has_value());

    // Two errors within 10 s: one upload. 11 s later: uploaded again.
    EXPECT_TRUE(waitUntil([&] { return server.requests("POST", "/api/set/addErrorLog").size() == before + 1; }));
    now += 11;
    dialogs.answerNext(false);
    KoraGlobals.token = QStringLiteral("token-in-text-123");
    guarded([] { throw std::runtime_error("failure with token-in-text-123"); });
    EXPECT_TRUE(waitUntil([&] { return server.requests("POST", "/api/set/addErrorLog").size() == before + 2; }));
    const auto uploads = server.requests("POST", "/api/set/addErrorLog");
    const QString report = Encryptor.decrypt(QString::fromStdString(uploads.back().formValue("message_encrypt").value_or(""))).value_or(QString());
    EXPECT_TRUE(report.contains(QStringLiteral("failure with"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("token-in-text-123")));
    toolUpLog.setClock([] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; });
}

// Failures that other parts report, from any thread, end in the same box.
TEST_F(MainWindowTest, ReportedErrorsReachTheHandlerOnTheGuiThread)
{
    ASSERT_TRUE(build());
    window->installExceptionHandler();
    std::thread worker([] { reportUnexpectedError(QStringLiteral("std::out_of_range"), QStringLiteral("no btninfo")); });
    worker.join();
    dialogs.answerNext(false);
    EXPECT_TRUE(waitUntil([&] { return !dialogs.seen.empty(); }));
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, QStringLiteral("异常错误"));
}

TEST_F(MainWindowTest, RestoreChannelBringsTheWindowBack)
{
    ASSERT_TRUE(build());
    window->hide();
    window->allowClose = true;
    ASSERT_TRUE(platform::sendRestore().sent);
    EXPECT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_FALSE(window->allowClose);
}

TEST_F(MainWindowTest, PicturesOfBothThemes)
{
    for (const char *theme : {"LIGHT", "DARK"}) {
        RegWindowSettings.setValue(QStringLiteral("theme"), QString::fromUtf8(theme));
        ASSERT_TRUE(build());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(300);
        const QString file = testenv::outputFolder(QStringLiteral("main")) + QStringLiteral("/main-window-")
            + QString::fromUtf8(theme).toLower() + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(file));
        window.reset();
    }
}
