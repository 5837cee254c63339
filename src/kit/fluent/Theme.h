#pragma once
// Light and dark theme and the accent colour of the widget layer. Widgets ask
// isDarkTheme() and themeColor() when they paint, so a theme switch only has to
// repaint them; setTheme does that for every widget and re-applies the
// theme-dependent style sheets.
#include <QColor>
#include <QObject>

namespace fluent {

enum class Theme { LIGHT, DARK, AUTO };

// Switches the theme of every widget at once. Nothing is saved anywhere: the
// caller keeps its own record of the choice. AUTO means light here, as the
// system's preference is not consulted.
void setTheme(Theme theme);
Theme theme();
bool isDarkTheme();

// The accent colour (a sensible blue until set).
void setThemeColor(const QColor &color);
QColor themeColor();

// Picks the colour for the current theme.
inline QColor themed(const QColor &light, const QColor &dark) { return isDarkTheme() ? dark : light; }

// Resolves AUTO to the theme in force.
Theme resolvedTheme(Theme theme);

// Tells widgets that must do more than repaint (palettes, style sheets).
class ThemeNotifier : public QObject
{
    Q_OBJECT
public:
    static ThemeNotifier *instance();

signals:
    void themeChanged(fluent::Theme theme);
    void themeColorChanged(const QColor &color);

private:
    ThemeNotifier() = default;
};

inline ThemeNotifier *themeNotifier() { return ThemeNotifier::instance(); }

}  // namespace fluent
