#include "module/app/KoraLogin/LoginStartup.h"

#include "kit/core/AppConfig.h"
#include "kit/core/Console.h"
#include "kit/core/DotEnv.h"
#include "kit/fluent/AppTexts.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/LoginMainWindow.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/Encryptor.h"
#include "module/tools/TopMostMessageBox.h"
#include "platform/NamedMutex.h"
#include "platform/Terminate.h"
#include "platform/UrlOpener.h"

#include <QApplication>

#include <memory>

namespace kora::login {
namespace {

std::unique_ptr<platform::NamedMutex> &loginMutex()
{
    static std::unique_ptr<platform::NamedMutex> mutex;
    return mutex;
}

// The login-service base URL as requests append paths to it.
QString configuredHost()
{
    try {
        QString host = AppConfig::webAddress(Setting::LoginBaseUrl);
        while (host.endsWith(u'/'))
            host.chop(1);
        return host;
    } catch (const ConfigError &e) {
        consoleLine(QStringLiteral("登录服务地址出错：") + QString::fromUtf8(e.what()));
        return {};
    }
}

// The token stored by an earlier run, in clear; never written anywhere.
std::optional<QString> storedToken()
{
    const QVariant value = RegWindowSettings.getValue(QStringLiteral("token"));
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                  : value.toString();
    if (text.isEmpty())
        return text;
    try {
        return Encryptor.decrypt(text);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void refuse(const QString &text)
{
    kill_process();
    TopMostMessageBox::information(nullptr, QStringLiteral("提示"), text);
}

}  // namespace

bool holdSingleInstance()
{
    auto mutex = std::make_unique<platform::NamedMutex>(QString::fromUtf8(kLoginMutexName));
    if (mutex->alreadyExists())
        return false;
    if (!mutex->held())
        consoleLine(QStringLiteral("单实例锁创建失败：") + mutex->error());
    loginMutex() = std::move(mutex);
    return true;
}

void releaseSingleInstance()
{
    loginMutex().reset();
}

int runKoraLogin(int argc, char **argv)
{
    loadDotEnvBesideProgram();
    for (int i = 0; i < argc; ++i)
        KoraLoginArguments << QString::fromLocal8Bit(argv[i]);
    platform::addTerminateHook([] { RegWindowSettings.sync(); });

    qputenv("NO_PROXY", "*");
    KoraLoginHost = configuredHost();
    KoraToken = storedToken();
    KoraloginHeaders = serviceHeaders(unixSeconds());

    // The main program's guard is only looked at, never taken: a main program
    // started from here must find it free.
    const bool mainRunning = platform::NamedMutex::isHeld(QString::fromUtf8(kMainMutexName));
    const bool loginFree = mainRunning || holdSingleInstance();

    // The application object gets no command-line options.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    if (!fluent::installQtChineseTexts(&app))
        consoleLine(QStringLiteral("未找到 Qt 中文翻译，标准按钮将显示英文"));
    platform::openUrlsThroughDesktopOpener();

    if (mainRunning) {
        refuse(QStringLiteral("客户端已在运行中，请勿重复操作！"));
        return 0;
    }
    if (!loginFree) {
        refuse(QStringLiteral("程序已在运行中，请勿重复操作！"));
        return 0;
    }

    LoginMainWindow window;
    app.exec();
    // Workers may still wait (on the main program, a poll, a download): the
    // process ends here without unwinding them.
    endProcess(0);
    return 0;
}

}  // namespace kora::login
