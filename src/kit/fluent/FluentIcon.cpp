/*
 * Turns named glyphs into SVG resource paths, reads each file once, sets theme or caller
 * attributes on every path element and renders the result with QSvgRenderer.
 * FluentIconBase::render asks the subclass for its theme attributes, lets the caller's attributes
 * override them, then goes through drawSvgIcon, svgWithAttributes and readFileCached. IconValue
 * holds one of several icon kinds in a variant, and toQIcon and drawIcon send a Fluent icon down
 * the SVG route and any other kind through QIcon.
 */
#include "kit/fluent/FluentIcon.h"

#include "kit/fluent/IconEngine.h"
#include "kit/fluent/Resources.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace fluent {

namespace {

// Indexed by Glyph value, so the order must match the enum exactly: name() reads
// kGlyphNames[m_glyph] and fromName casts the index back to a Glyph. For example DOWNLOAD is 2 and
// maps to "download".
const char *const kGlyphNames[] = {
    "home",         "application",  "download",       "play",         "message",
    "info",         "brightness",   "quiet_hours",    "setting",      "power_button",
    "stop_watch",   "remove_from",  "update",         "sync",         "return",
    "heart",        "view",         "copy",           "quick_note",   "completed",
    "close",        "chevron_right", "delete",        "info_bar_success", "info_bar_warning",
    "info_bar_error", "info_bar_info",
};
// Only the count is checked here; a swapped pair of names would still compile.
static_assert(std::size(kGlyphNames) == FluentIcon::INFO_BAR_INFO + 1, "one file name per glyph");

QByteArray readFileCached(const QString &path)
{
    // Entries are never evicted, and a failed read is stored as empty bytes, so a path that could
    // not be opened keeps returning empty for the rest of the process.
    static QHash<QString, QByteArray> cache;
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    // Reached only on a cache miss, so initResources runs before the first read of each new path.
    initResources();
    QFile file(path);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    cache.insert(path, data);
    return data;
}

}  // namespace

QColor iconColor(Theme theme)
{
    return resolvedTheme(theme) == Theme::DARK ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QByteArray svgWithAttributes(const QString &svgPath, const SvgAttributes &attributes)
{
    const QByteArray raw = readFileCached(svgPath);
    // Nothing to set, or no file data: the raw bytes go back unchanged.
    if (attributes.isEmpty() || raw.isEmpty())
        return raw;
    QDomDocument document;
    // An SVG that does not parse is returned as is, without the attributes.
    if (!document.setContent(raw))
        return raw;
    // elementsByTagName searches the whole tree, so paths nested in groups are changed too; other
    // shape elements are left alone.
    const QDomNodeList paths = document.elementsByTagName("path");
    for (int i = 0; i < paths.count(); ++i) {
        QDomElement element = paths.at(i).toElement();
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            element.setAttribute(it.key(), it.value());
    }
    return document.toByteArray();
}

void drawSvgIcon(const QString &svgPath, QPainter *painter, const QRectF &rect, const SvgAttributes &attributes)
{
    if (!painter)
        return;
    // The renderer is built and the SVG parsed on every call; only the raw file bytes are cached.
    QSvgRenderer renderer(svgWithAttributes(svgPath, attributes));
    if (renderer.isValid())
        renderer.render(painter, rect);
}

SvgAttributes FluentIconBase::themeAttributes(Theme) const
{
    return {};
}

QIcon FluentIconBase::icon(Theme theme, const QColor &color) const
{
    // The engine gets its own clone, so the QIcon stays valid after this object is gone.
    return QIcon(new FluentIconEngine(clone(), theme, color));
}

void FluentIconBase::render(QPainter *painter, const QRectF &rect, Theme theme, const SvgAttributes &attributes) const
{
    // Resolved once so that themeAttributes and path see the same theme.
    const Theme resolved = resolvedTheme(theme);
    SvgAttributes merged = themeAttributes(resolved);
    // insert replaces an existing key, so the caller wins: theme {"fill", "#000000"} plus caller
    // {"fill", "#8959f4"} leaves the caller's fill.
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        merged.insert(it.key(), it.value());
    drawSvgIcon(path(resolved), painter, rect, merged);
}

QString FluentIcon::name() const
{
    // No bounds check: m_glyph must be a real enum value.
    return QString::fromLatin1(kGlyphNames[m_glyph]);
}

std::optional<FluentIcon> FluentIcon::fromName(const QString &glyphName)
{
    // Linear, case-insensitive scan: "Power_Button" matches index 9, POWER_BUTTON.
    for (std::size_t i = 0; i < std::size(kGlyphNames); ++i)
        if (glyphName.compare(QLatin1String(kGlyphNames[i]), Qt::CaseInsensitive) == 0)
            return FluentIcon(static_cast<Glyph>(i));
    return std::nullopt;
}

QString FluentIcon::path(Theme) const
{
    // The theme is ignored; every theme uses the same file and the colour comes only from
    // themeAttributes.
    return QStringLiteral(":/fluent/icons/%1.svg").arg(name());
}

std::unique_ptr<FluentIconBase> FluentIcon::clone() const
{
    return std::make_unique<FluentIcon>(*this);
}

SvgAttributes FluentIcon::themeAttributes(Theme theme) const
{
    const bool dark = resolvedTheme(theme) == Theme::DARK;
    // The notification badges carry the colour of their level.
    switch (m_glyph) {
    case INFO_BAR_SUCCESS:
        return {{"fill", dark ? "#6ccb5f" : "#0f7b0f"}};
    case INFO_BAR_WARNING:
        return {{"fill", dark ? "#fce100" : "#9d5d00"}};
    case INFO_BAR_ERROR:
        return {{"fill", dark ? "#ff99a4" : "#c42b1c"}};
    case INFO_BAR_INFO:
        return {{"fill", dark ? "#99ebff" : "#0067c0"}};
    default:
        // QColor::name() gives "#rrggbb", so in dark themes the fill becomes "#ffffff".
        return {{"fill", iconColor(theme).name()}};
    }
}

// The icon is held as a shared pointer to const, so copies of the IconValue share one icon object.
IconValue::IconValue(FluentIcon::Glyph glyph) : m_value(std::make_shared<const FluentIcon>(glyph)) {}
// Cloned, so the caller's icon may be a temporary.
IconValue::IconValue(const FluentIconBase &icon) : m_value(std::shared_ptr<const FluentIconBase>(icon.clone())) {}
IconValue::IconValue(const QIcon &icon) : m_value(icon) {}
IconValue::IconValue(const QString &path) : m_value(path) {}
IconValue::IconValue(const char *path) : m_value(QString::fromUtf8(path)) {}

bool IconValue::isNull() const
{
    // A default-constructed value counts as null.
    if (std::holds_alternative<std::monostate>(m_value))
        return true;
    if (auto icon = std::get_if<QIcon>(&m_value))
        return icon->isNull();
    if (auto path = std::get_if<QString>(&m_value))
        return path->isEmpty();
    // A held Fluent icon is never null.
    return false;
}

bool IconValue::isFluent() const
{
    return fluentIcon() != nullptr;
}

const FluentIconBase *IconValue::fluentIcon() const
{
    if (auto icon = std::get_if<std::shared_ptr<const FluentIconBase>>(&m_value))
        return icon->get();
    return nullptr;
}

QIcon IconValue::toQIcon(Theme theme) const
{
    // A Fluent icon is checked first and converts to its theme-following QIcon.
    if (auto fluentIcon = this->fluentIcon())
        return fluentIcon->icon(theme);
    if (auto icon = std::get_if<QIcon>(&m_value))
        return *icon;
    // An empty path gives a null QIcon instead of QIcon("").
    if (auto path = std::get_if<QString>(&m_value))
        return path->isEmpty() ? QIcon() : QIcon(*path);
    return QIcon();
}

QIcon toQIcon(const IconValue &icon, Theme theme)
{
    return icon.toQIcon(theme);
}

void drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, const SvgAttributes &attributes,
              QIcon::State state)
{
    // Null values draw nothing.
    if (!painter || icon.isNull())
        return;
    if (auto fluentIcon = icon.fluentIcon()) {
        // Fluent icons always render with Theme::AUTO and the caller's attributes; `state` has no
        // effect on them.
        fluentIcon->render(painter, rect, Theme::AUTO, attributes);
        return;
    }
    // Other icons are painted centred in the rectangle rounded to integers, always in
    // QIcon::Normal mode.
    icon.toQIcon().paint(painter, rect.toRect(), Qt::AlignCenter, QIcon::Normal, state);
}

}  // namespace fluent
