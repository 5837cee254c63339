/*
 * Runs the start in a fixed order. First the environment and the session token, then the globals,
 * the output streams and the settings sync hook. Then the start arguments: a packaged start with
 * no login process hands over to a running window, or starts the login program, and ends. A dev
 * start takes its token from config instead. Next come the named mutex, the application object and
 * the main window. A duplicate start ends the processes that started it and leaves. Otherwise the
 * window is built under a guard and the event loop runs, with the window destroyed before the
 * application.
 */
#include "module/main/MainEntry.h"

#include "kit/core/AppConfig.h"
#include "kit/core/DotEnv.h"
#include "kit/fluent/AppTexts.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/utils/RegSetting.h"
#include "module/main/ErrorText.h"
#include "module/main/KoraApplication.h"
#include "module/main/StartArguments.h"
#include "module/main/StartupFailure.h"
#include "module/main/mainWidget.h"
#include "kit/core/Console.h"
#include "module/tools/Funcutils.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/RunLogger.h"
#include "module/tools/TopMostMessageBox.h"
#include "platform/NamedMutex.h"
#include "platform/ProgramPaths.h"
#include "platform/Processes.h"
#include "platform/RestoreChannel.h"
#include "platform/Terminate.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace kora {
namespace {

// Every instance uses the same name; whichever one creates it first holds it.
const QString kMutexName = QStringLiteral("##||KORAAI_MAIN_MUTEX||##");

// A windowed start may come without output streams; later writes must not fail.
void ensureOutputStream(int fd)
{
    // F_GETFD fails only when the descriptor is not open; an open one is left alone.
    if (::fcntl(fd, F_GETFD) != -1)
        return;
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, fd) < 0)
        std::fprintf(stderr, "sys.stdout出错：%s\n", std::strerror(errno));
    // When fd itself was closed, open returns that lowest free number, for example 1; dup2(1, 1)
    // does nothing, and closing it would undo the redirect.
    if (null >= 0 && null != fd)
        ::close(null);
}

QStringList argumentList(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

}  // namespace

bool send_windows_message()
{
    // A nonzero stored window handle is the only sign that a main window exists; a missing value
    // reads as 0.
    const QVariant handle = RegWindowSettings.getValue(QStringLiteral("mainHwnd"), 0);
    if (handle.toULongLong() == 0)
        return false;
    const platform::RestoreSendResult sent = platform::sendRestore();
    if (!sent.sent) {
        consoleLine(QStringLiteral("发送消息失败 :") + sent.error);
        return false;
    }
    return true;
}

int runKoraMain(int argc, char **argv, const std::function<void()> &onApplication)
{
    loadDotEnvBesideProgram();
    // "*" tells HTTP libraries that read NO_PROXY to skip proxies for every host.
    qputenv("NO_PROXY", "*");
    // Taken out before anything can start another program.
    const QString sessionToken = takeSessionToken();
    // Remembered even if a bad command line later keeps it from becoming the token, so reports
    // still mask it.
    rememberSecret(sessionToken);

    KoraGlobals.version = QStringLiteral("2.1.23");
    KoraGlobals.vercode = 2123;
    // Any value but MAINDEV, including none, counts as a packaged start.
    KoraGlobals.app_is_exe = qEnvironmentVariable("IS_KORAAI_ENV") != QLatin1String("MAINDEV");

    ensureOutputStream(STDOUT_FILENO);
    ensureOutputStream(STDERR_FILENO);

    const QStringList arguments = argumentList(argc, argv);
    consoleLine(QStringLiteral("ospath:") + QDir::currentPath());
    consoleLine(QStringLiteral("sys.argv:") + argumentsForConsole(arguments));

    // Flushes the three settings stores when the platform terminate path runs, so values written
    // so far are not lost.
    platform::addTerminateHook([] {
        RegWindowSettings.sync();
        RegInstalled.sync();
        RegModulespath.sync();
    });

    if (KoraGlobals.app_is_exe) {
        const StartArguments read = readStartArguments(arguments);
        KoraGlobals.launcherPID = read.launcherPID;
        KoraGlobals.loginPID = read.loginPID;
        // On a parse error the session token is not adopted, but the PIDs from the read are kept.
        if (!read.error.isEmpty()) {
            consoleLine(QStringLiteral("获取argc出错：") + read.error + QStringLiteral(" \n sys.argv:")
                        + argumentsForConsole(arguments));
        } else {
            KoraGlobals.token = sessionToken;
        }
        // With no login process, this run never goes further: it hands over or starts the login
        // program, then exits with 0.
        if (KoraGlobals.loginPID < 1) {
            const bool result = send_windows_message();
            consoleLine(QStringLiteral("没有启动器或登陆器，发送消息状态：")
                        + (result ? QStringLiteral("True") : QStringLiteral("False")));
            const QString login = platform::loginProgramPath();
            // The login program starts only when the handover failed and the file exists.
            if (!result && QFileInfo(login).isFile()) {
                const platform::StartResult started =
                    platform::startProgram(login, {}, QDir::currentPath(), platform::ChildKind::OwnProgram);
                if (!started.started)
                    consoleLine(QStringLiteral("启动登录程序失败：") + started.error);
            }
            platform::terminateNow(0);
        }
    } else {
        const QString devToken = AppConfig::value(Setting::DevToken);
        rememberSecret(devToken);
        KoraGlobals.token = devToken;
        // Removed from the environment so programs started later don't inherit it.
        qunsetenv(AppConfig::variableName(Setting::DevToken));
    }

    platform::NamedMutex mutex(kMutexName);
    // Only a failure to create counts as an error; an existing mutex means another instance and is
    // handled after the window is made.
    if (!mutex.held() && !mutex.alreadyExists())
        throw std::runtime_error("单实例锁创建失败：" + mutex.error().toStdString());

    KoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("柯拉AI"));
    QApplication::setApplicationDisplayName(QStringLiteral("柯拉AI"));
    if (!fluent::installQtChineseTexts(&app))
        consoleLine(QStringLiteral("未找到 Qt 中文翻译，标准按钮与对话框将显示英文"));
    fluent::switchOffScrollBarMenus(&app);
    platform::openUrlsThroughDesktopOpener();
    HttpAjax::setNoticeFunction(
        [](const QString &title, const QString &text) { TopMostMessageBox::information(nullptr, title, text); });
    if (onApplication)
        onApplication();

    // Made before the duplicate check; on that early return the unique_ptr destroys it while the
    // application still exists.
    auto window = std::make_unique<mainWindow>();

    if (mutex.alreadyExists()) {
        // Ends the launcher and login processes that started this duplicate run.
        funcutils.on_kill_pid(KoraGlobals.launcherPID);
        funcutils.on_kill_pid(KoraGlobals.loginPID);
        TopMostMessageBox::information(nullptr, QStringLiteral("提示"), QStringLiteral("程序已经在运行中，请勿重复操作！"));
        return 0;
    }

    try {
        window->init_app_widget();
        window->initMainWindow();
        mainWindow *handlerWindow = window.get();
        // Set only after the two init steps, so their exceptions reach the catch below instead.
        // The raw pointer stays valid because the window is reset only after exec returns.
        app.setExceptionHandler(
            [handlerWindow](const std::exception_ptr &error) { handlerWindow->reportException("event", error); });
        window->installExceptionHandler();
        window->setMicaEffectEnabled(true);
    } catch (...) {
        // If the failure handler returns, the event loop still runs with whatever part of the
        // window was built.
        handleStartupFailure(describeException(std::current_exception(), QStringLiteral("start-up")));
    }

    const int code = app.exec();
    // Destroys the window before app goes out of scope, because widgets must not outlive the
    // QApplication.
    window.reset();
    return code;
}

}  // namespace kora
