#pragma once
// Theme-dependent style sheets. A sheet applied through apply() is put on the
// widget for the current theme and swapped for the other theme's version on
// every theme change, for as long as the widget lives.
#include "kit/fluent/Theme.h"

#include <QString>

#include <functional>

class QWidget;

namespace fluent {

class FluentStyleSheet
{
public:
    // The navigation bar's sheet: transparent, borderless scroll area and
    // "scrollWidget".
    static const FluentStyleSheet NAVIGATION_INTERFACE;
    // The frameless window's sheet: title-bar button colours by class name.
    static const FluentStyleSheet FLUENT_WINDOW;
    // Flyout texts: "titleLabel" bold and "contentLabel", both 14 px.
    static const FluentStyleSheet TEACHING_TIP;

    // A sheet of one's own: the function gives the text for a (resolved) theme.
    FluentStyleSheet(QString name, std::function<QString(Theme)> content);

    QString name() const { return m_name; }
    QString content(Theme theme = Theme::AUTO) const;
    // Sets the sheet on the widget (replacing its sheet) and keeps it in step
    // with the theme.
    void apply(QWidget *widget, Theme theme = Theme::AUTO) const;

private:
    QString m_name;
    std::function<QString(Theme)> m_content;
};

// Sets any pair of sheets on a widget and swaps them on theme changes.
void setThemedStyleSheet(QWidget *widget, const QString &lightSheet, const QString &darkSheet);

// Stops following the theme (the widget keeps its current sheet).
void unfollowThemeStyleSheet(QWidget *widget);

}  // namespace fluent
