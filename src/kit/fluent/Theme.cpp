/*
 * Holds the theme and accent colour in one process-wide state; each setter stores the value, emits
 * the matching ThemeNotifier signal for widgets that must restyle, then asks every widget to
 * repaint so that lookups made at paint time pick up the change.
 */
#include "kit/fluent/Theme.h"

#include <QApplication>
#include <QWidget>

namespace fluent {

namespace {

struct ThemeState
{
    Theme theme = Theme::LIGHT;
    QColor color = QColor(0, 159, 170);
};

ThemeState &state()
{
    static ThemeState s;
    return s;
}

void repaintAllWidgets()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        w->update();
}

}  // namespace

ThemeNotifier *ThemeNotifier::instance()
{
    // Lives as long as the process; widgets connect to it from anywhere.
    static ThemeNotifier notifier;
    return &notifier;
}

void setTheme(Theme theme)
{
    // AUTO is stored as LIGHT, so theme() never returns AUTO and resolvedTheme always yields LIGHT
    // or DARK.
    state().theme = theme == Theme::AUTO ? Theme::LIGHT : theme;
    emit ThemeNotifier::instance()->themeChanged(state().theme);
    repaintAllWidgets();
}

Theme theme()
{
    return state().theme;
}

bool isDarkTheme()
{
    return state().theme == Theme::DARK;
}

Theme resolvedTheme(Theme t)
{
    return t == Theme::AUTO ? state().theme : t;
}

void setThemeColor(const QColor &color)
{
    // Invalid colours are ignored, with no signal and no repaint.
    if (!color.isValid())
        return;
    state().color = color;
    emit ThemeNotifier::instance()->themeColorChanged(color);
    repaintAllWidgets();
}

QColor themeColor()
{
    return state().color;
}

}  // namespace fluent

#include "moc_Theme.cpp"
