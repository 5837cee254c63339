/*
 * Keeps widgets' style sheets in step with the theme: a FluentStyleSheet or a light and dark pair
 * becomes a function from theme to sheet text, which is set on the widget and recorded in a
 * process-wide table. When ThemeNotifier reports a change, the table calls each function with the
 * new theme and resets that widget's sheet. Entries leave the table when the widget is destroyed
 * or when a fixed theme or unfollowing is asked for.
 */
#include "kit/fluent/StyleSheet.h"

#include "kit/fluent/Resources.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace fluent {

namespace {

QString readSheet(const QString &name, Theme theme)
{
    initResources();
    const QString folder = resolvedTheme(theme) == Theme::DARK ? "dark" : "light";
    QFile file(QStringLiteral(":/fluent/qss/%1/%2.qss").arg(folder, name));
    // A sheet that cannot be opened yields an empty string, which clears the widget's sheet.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

std::function<QString(Theme)> fromResource(const QString &name)
{
    return [name](Theme theme) { return readSheet(name, theme); };
}

// Widgets whose sheet follows the theme.
class ThemedSheets : public QObject
{
public:
    static ThemedSheets &instance()
    {
        static ThemedSheets sheets;
        return sheets;
    }

    void follow(QWidget *widget, std::function<QString(Theme)> content)
    {
        // The destroyed connection is made only for a new widget, so following again with another
        // sheet replaces the function without a second connection.
        if (!m_sources.contains(widget))
            connect(widget, &QObject::destroyed, this, [this, widget] { m_sources.remove(widget); });
        m_sources.insert(widget, std::move(content));
    }

    void unfollow(QWidget *widget)
    {
        // Disconnects only when the widget was followed, removing the cleanup connection that
        // follow made.
        if (m_sources.remove(widget))
            disconnect(widget, &QObject::destroyed, this, nullptr);
    }

private:
    ThemedSheets()
    {
        connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this](Theme theme) {
            // A widget destroyed or unfollowed by an earlier restyle is still in the copy, so each
            // one is checked against the live table before it is touched.
            const auto sources = m_sources;  // a restyle may create or destroy widgets
            for (auto it = sources.begin(); it != sources.end(); ++it)
                if (m_sources.contains(it.key()))
                    it.key()->setStyleSheet(it.value()(theme));
        });
    }

    QHash<QWidget *, std::function<QString(Theme)>> m_sources;
};

}  // namespace

const FluentStyleSheet FluentStyleSheet::NAVIGATION_INTERFACE("navigation_interface", fromResource("navigation_interface"));
const FluentStyleSheet FluentStyleSheet::FLUENT_WINDOW("fluent_window", fromResource("fluent_window"));
const FluentStyleSheet FluentStyleSheet::TEACHING_TIP("teaching_tip", fromResource("teaching_tip"));

FluentStyleSheet::FluentStyleSheet(QString name, std::function<QString(Theme)> content)
    : m_name(std::move(name)), m_content(std::move(content))
{
}

QString FluentStyleSheet::content(Theme theme) const
{
    // An empty function gives an empty sheet; AUTO is resolved before the function sees it.
    return m_content ? m_content(resolvedTheme(theme)) : QString();
}

void FluentStyleSheet::apply(QWidget *widget, Theme theme) const
{
    if (!widget)
        return;
    widget->setStyleSheet(content(theme));
    // Only AUTO follows the theme; an explicit theme pins the sheet and ends any earlier
    // following.
    if (theme == Theme::AUTO)
        ThemedSheets::instance().follow(widget, m_content);
    else
        ThemedSheets::instance().unfollow(widget);
}

void setThemedStyleSheet(QWidget *widget, const QString &lightSheet, const QString &darkSheet)
{
    if (!widget)
        return;
    auto content = [lightSheet, darkSheet](Theme theme) {
        return resolvedTheme(theme) == Theme::DARK ? darkSheet : lightSheet;
    };
    // The lambda holds its own copies of both sheets, which the table keeps for as long as the
    // widget follows.
    widget->setStyleSheet(content(Theme::AUTO));
    ThemedSheets::instance().follow(widget, content);
}

void unfollowThemeStyleSheet(QWidget *widget)
{
    ThemedSheets::instance().unfollow(widget);
}

}  // namespace fluent
