// Light and dark look: the start theme, the switch, and the web-site button.
#include "module/main/mainWidget.h"

#include "kit/fluent/FluentIcon.h"
#include "kit/fluent/RoundMenu.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/RegSetting.h"
#include "kit/core/JsonTruth.h"
#include "kit/core/AppConfig.h"
#include "module/tools/Messages.h"


namespace {

// Reads the stored theme; toString() turns an absent value into an empty string.
QString storedTheme()
{
    return RegWindowSettings.getValue(QStringLiteral("theme")).toString();
}

}  // namespace

void mainWindow::init_set_theme()
{
    // Priority order: the stored value first, then appInfo.theme, then LIGHT.
    QString theme = storedTheme();
    if (theme.isEmpty()) {
        const Json &appInfo = KoraGlobals.app_data.at("appInfo");
        const auto it = appInfo.find("theme");
        // A theme that is not a JSON string, such as a number, counts as absent and is not
        // converted.
        theme = it != appInfo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    }
    // Neither stored nor sent: the light look.
    if (theme.isEmpty())
        theme = QStringLiteral("LIGHT");
    on_set_theme(theme);
}

void mainWindow::on_set_theme(const QString &theme)
{
    // Only the exact text "DARK" selects dark. Any other value, "dark" included, gives the light
    // look but is still stored and passed on unchanged.
    const bool dark = theme == QLatin1String("DARK");
    RegWindowSettings.setValue(QStringLiteral("theme"), theme);
    fluent::setTheme(dark ? fluent::Theme::DARK : fluent::Theme::LIGHT);
    KoraGlobals.setTheme(theme);
    // tray_menu_theme is null before add_tray_icon runs. The label names the opposite theme, the
    // one a click switches to.
    if (tray_menu_theme) {
        tray_menu_theme->setText(dark ? QStringLiteral("浅色主题") : QStringLiteral("深色主题"));
        tray_menu_theme->setIcon(dark ? fluent::FluentIcon::BRIGHTNESS : fluent::FluentIcon::QUIET_HOURS);
    }
    titleBar->KoraThemeBtn->toggleTheme(theme);
    titleBar->KoraUrlBtn->toggleTheme(theme);
    emit signalBus.krThemeSignal(theme);
}

void mainWindow::onClickMainTheme()
{
    // A stored "LIGHT" switches to DARK; anything else, an empty value included, switches to
    // LIGHT.
    on_set_theme(storedTheme() == QLatin1String("LIGHT") ? QStringLiteral("DARK") : QStringLiteral("LIGHT"));
}

void mainWindow::onClickKoraUrl()
{
    const QString url = kora::textAt(KoraGlobals.app_data.at("appInfo"), "topjumpUrl");
    // The server's address opens only as a web page.
    if (kora::AppConfig::isWebAddress(url))
        Messages.openUrl(url);
}
