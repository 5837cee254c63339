/*
 * Labels that take a font from a pixel size and weight and keep their text colour in the palette's
 * WindowText role rather than in a style sheet. The colour is applied at construction, on each
 * theme change and after every style, palette or polish event, so a repolish cannot leave a
 * foreign colour behind. m_applying marks the label's own palette writes so that those writes do
 * not trigger another apply.
 */
#include "kit/fluent/Label.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"

#include <QEvent>

namespace fluent {

FluentLabelBase::FluentLabelBase(const QString &text, int pixelSize, QFont::Weight weight, QWidget *parent)
    : QLabel(text, parent)
{
    setFont(getFont(pixelSize, weight));
    applyTextColor();
    connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &FluentLabelBase::applyTextColor);
}

void FluentLabelBase::setLightColor(const QColor &color)
{
    m_lightColor = color;
    applyTextColor();
}

void FluentLabelBase::setDarkColor(const QColor &color)
{
    m_darkColor = color;
    applyTextColor();
}

void FluentLabelBase::setTextColor(const QColor &light, const QColor &dark)
{
    m_lightColor = light;
    m_darkColor = dark;
    applyTextColor();
}

// An invalid colour falls back to white in the dark theme and black in the light one, so an unset
// light colour still gives black text.
QColor FluentLabelBase::textColor() const
{
    if (isDarkTheme())
        return m_darkColor.isValid() ? m_darkColor : QColor(255, 255, 255);
    return m_lightColor.isValid() ? m_lightColor : QColor(0, 0, 0);
}

void FluentLabelBase::applyTextColor()
{
    const QColor color = textColor();
    QPalette p = palette();
    // Returns early only when both states already hold the colour and the brush is set on the
    // label itself rather than inherited; this keeps a repeated apply from sending another palette
    // change.
    if (p.color(QPalette::Active, QPalette::WindowText) == color
        && p.color(QPalette::Inactive, QPalette::WindowText) == color && p.isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    // setPalette sends a PaletteChange event, and event() skips its reapply while this flag is
    // set.
    m_applying = true;
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    QColor disabled = color;
    // The disabled text keeps the hue at half the alpha: opaque black (alpha 1.0) becomes alpha
    // 0.5.
    disabled.setAlphaF(color.alphaF() * 0.5f);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    setPalette(p);
    m_applying = false;
    update();
}

bool FluentLabelBase::event(QEvent *event)
{
    // The base handles the event first, so any palette a style sheet installs is overwritten
    // afterwards.
    const bool result = QLabel::event(event);
    // A style sheet (re)polish can hand the label a palette of its own;
    // put the theme's text colour back unless we are the ones changing it.
    if (!m_applying && (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
                        || event->type() == QEvent::Polish))
        applyTextColor();
    return result;
}

// The five kinds differ only in pixel size (12, 14, 14, 20, 28) and weight.
CaptionLabel::CaptionLabel(const QString &text, QWidget *parent) : FluentLabelBase(text, 12, QFont::Normal, parent) {}
BodyLabel::BodyLabel(const QString &text, QWidget *parent) : FluentLabelBase(text, 14, QFont::Normal, parent) {}
StrongBodyLabel::StrongBodyLabel(const QString &text, QWidget *parent) : FluentLabelBase(text, 14, QFont::DemiBold, parent) {}
SubtitleLabel::SubtitleLabel(const QString &text, QWidget *parent) : FluentLabelBase(text, 20, QFont::DemiBold, parent) {}
TitleLabel::TitleLabel(const QString &text, QWidget *parent) : FluentLabelBase(text, 28, QFont::DemiBold, parent) {}

}  // namespace fluent

#include "moc_Label.cpp"
