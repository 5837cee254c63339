/*
 * Runs the launcher once. A single-shot timer bounds the whole run, and the splash shows the logo
 * if it loads. Then either a blocking error box is shown, or the login program is started and run
 * waits in an event loop until the timer ends it. The timer's handler shares timeUp, openBox and
 * loop with run by reference; as locals declared before the timer, all three outlive it.
 */
#include "launcher/Launcher.h"

#include "kit/core/Console.h"
#include "launcher/SplashScreen.h"
#include "platform/Processes.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace launcher {

LaunchPaths pathsBelow(const QString &programFolder)
{
    // For programFolder "C:/app" the folder is "C:/app/drivers" and the logo is
    // "C:/app/drivers/static/res/logo.png".
    const QString drivers = programFolder + QStringLiteral("/drivers");
    return {drivers,
            drivers + u'/' + platform::nativeProgramName(QStringLiteral("KoraLogin.exe")),
            drivers + QStringLiteral("/static/res/logo.png")};
}

QString missingPartText(const LaunchPaths &paths)
{
    const QFileInfo drivers(paths.drivers);
    // Checked first, so a missing folder is reported even when the program is missing too.
    if (!drivers.isDir() || !drivers.isExecutable())
        return QStringLiteral("Failed to change directory to drivers, application will now exit.");
    // Anything by that name passes, a folder too: starting it is what fails then.
    if (!QFileInfo::exists(paths.loginProgram))
        return QStringLiteral("在运行目录中找不到KoraLogin.exe，请检查是否被杀毒误报拦截。");
    return {};
}

Launcher::Launcher(QString programFolder, std::chrono::milliseconds lifetime)
    : programFolder_(std::move(programFolder)), lifetime_(lifetime)
{
}

int Launcher::run()
{
    QEventLoop loop;
    // A QPointer, so the handler sees null once the box on the stack is gone.
    QPointer<QMessageBox> openBox;
    bool timeUp = false;
    // Counted from before the logo loads, and ends an open box too.
    QTimer lifetime;
    lifetime.setSingleShot(true);
    QObject::connect(&lifetime, &QTimer::timeout, [&] {
        timeUp = true;
        if (openBox)
            openBox->done(0);
        loop.quit();
    });
    lifetime.start(lifetime_);

    const LaunchPaths paths = pathsBelow(programFolder_);
    const std::unique_ptr<SplashScreen> splash = SplashScreen::forLogo(paths.logo);
    if (splash)
        splash->show();

    if (const QString missing = missingPartText(paths); !missing.isEmpty()) {
        if (splash)
            splash->hide();
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), missing, QMessageBox::Ok);
        openBox = &box;
        // A quit sent before exec starts would not end it, so exec is skipped if the timer has
        // already fired.
        if (!timeUp)
            box.exec();
        return 0;
    }

    // The launcher's pid is the only argument, and the login program runs in the drivers folder.
    const platform::StartResult started = platform::startProgram(
        paths.loginProgram, {QString::number(platform::currentProcessId())}, paths.drivers,
        platform::ChildKind::OwnProgram);
    // A failed start is only logged; run still waits out the lifetime.
    if (!started.started)
        kora::consoleLine(QStringLiteral("启动登录程序失败：") + started.error);
    if (!timeUp)
        loop.exec();
    return 0;
}

}  // namespace launcher
