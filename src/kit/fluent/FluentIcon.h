#pragma once
// Vector icons. Each glyph is an SVG made only of filled paths, so it can be
// drawn in any colour by setting the fill of every path. A plain icon takes
// the colour of the theme in force when it is painted.
#include "kit/fluent/Theme.h"

#include <QColor>
#include <QIcon>
#include <QMap>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class QPainter;

namespace fluent {

// Attribute name -> value, set on every path element before drawing
// (for example {"fill", "#8959f4"}).
using SvgAttributes = QMap<QString, QString>;

class FluentIconBase
{
public:
    virtual ~FluentIconBase() = default;

    // The SVG file of the icon for a theme (AUTO: the theme in force).
    virtual QString path(Theme theme = Theme::AUTO) const = 0;
    virtual std::unique_ptr<FluentIconBase> clone() const = 0;

    // Attributes applied for a theme unless the caller gives its own; the
    // plain glyphs use them for their black or white fill.
    virtual SvgAttributes themeAttributes(Theme theme) const;

    // A QIcon drawing this icon. With an invalid colour it follows the theme
    // at paint time (or keeps `theme` when that is not AUTO); with a valid
    // colour it keeps that colour in every theme.
    QIcon icon(Theme theme = Theme::AUTO, const QColor &color = QColor()) const;
    // Shorthand for a fixed colour: icon(QColor("#666666")).
    QIcon icon(const QColor &color) const { return icon(Theme::AUTO, color); }
    QIcon qicon() const { return icon(); }

    // Draws the icon into rect; `attributes` override the theme's.
    void render(QPainter *painter, const QRectF &rect, Theme theme = Theme::AUTO,
                const SvgAttributes &attributes = {}) const;
};

class FluentIcon : public FluentIconBase
{
public:
    enum Glyph {
        HOME,
        APPLICATION,
        DOWNLOAD,
        PLAY,
        MESSAGE,
        INFO,
        BRIGHTNESS,
        QUIET_HOURS,
        SETTING,
        POWER_BUTTON,
        STOP_WATCH,
        REMOVE_FROM,
        UPDATE,
        SYNC,
        RETURN,
        HEART,
        VIEW,
        COPY,
        QUICK_NOTE,
        COMPLETED,
        CLOSE,
        CHEVRON_RIGHT,
        DELETE,
        // Notification glyphs: a round badge with the sign cut out of it.
        INFO_BAR_SUCCESS,
        INFO_BAR_WARNING,
        INFO_BAR_ERROR,
        INFO_BAR_INFO,
    };

    FluentIcon(Glyph glyph) : m_glyph(glyph) {}  // NOLINT: FluentIcon::HOME reads as an icon

    Glyph glyph() const { return m_glyph; }
    QString name() const;
    // The glyph of a name as the records carry it ("DOWNLOAD", "POWER_BUTTON";
    // case does not matter); nothing for an unknown name.
    static std::optional<FluentIcon> fromName(const QString &glyphName);
    QString path(Theme theme = Theme::AUTO) const override;
    std::unique_ptr<FluentIconBase> clone() const override;
    SvgAttributes themeAttributes(Theme theme) const override;

    bool operator==(const FluentIcon &other) const { return m_glyph == other.m_glyph; }

private:
    Glyph m_glyph;
};

// The colour plain glyphs take in a theme.
QColor iconColor(Theme theme = Theme::AUTO);

// What widgets accept as an icon: a Fluent icon, a QIcon or an icon file path.
class IconValue
{
public:
    IconValue() = default;
    IconValue(FluentIcon::Glyph glyph);
    IconValue(const FluentIconBase &icon);
    IconValue(const QIcon &icon);
    IconValue(const QString &path);
    IconValue(const char *path);

    // Nothing, an empty path or a null QIcon.
    bool isNull() const;
    bool isFluent() const;
    // The Fluent icon, or null when the value is of another kind.
    const FluentIconBase *fluentIcon() const;
    QIcon toQIcon(Theme theme = Theme::AUTO) const;

private:
    std::variant<std::monostate, std::shared_ptr<const FluentIconBase>, QIcon, QString> m_value;
};

// Icon conversion: a path becomes a QIcon of that file, a Fluent icon its
// theme-following QIcon, a QIcon itself.
QIcon toQIcon(const IconValue &icon, Theme theme = Theme::AUTO);

// Draws any icon value into rect: a Fluent icon in the theme's colour (or
// with the given attributes), other icons centred in the rectangle.
void drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect,
              const SvgAttributes &attributes = {}, QIcon::State state = QIcon::Off);

// Loads an SVG file, sets the attributes on every path element and renders
// it into rect.
void drawSvgIcon(const QString &svgPath, QPainter *painter, const QRectF &rect,
                 const SvgAttributes &attributes = {});
// The SVG text with the attributes set on every path element.
QByteArray svgWithAttributes(const QString &svgPath, const SvgAttributes &attributes);

}  // namespace fluent
