/*
 * Two link-styled buttons share the same click rule: `clicked` is connected to a private openUrl
 * that opens the address only when one is set. HyperlinkLabel draws its own text, with no button
 * face, and picks the colour from the theme's link colour or from a custom colour for the current
 * theme. HyperlinkButton keeps PushButton's painting and only replaces the per-face colour hooks.
 * In both classes the URL-taking constructor delegates down to the parent-only constructor, so the
 * connection is made once per object.
 */
#include "kit/fluent/Hyperlink.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QPainter>

namespace fluent {

HyperlinkLabel::HyperlinkLabel(QWidget *parent) : QPushButton(parent)
{
    fluent::setFont(this, 14);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // Made only here; the text and URL constructors delegate to this one, so a second connection
    // (and a second open per click) cannot arise.
    connect(this, &QPushButton::clicked, this, &HyperlinkLabel::openUrl);
}

HyperlinkLabel::HyperlinkLabel(const QString &text, QWidget *parent) : HyperlinkLabel(parent)
{
    setText(text);
}

HyperlinkLabel::HyperlinkLabel(const QUrl &url, const QString &text, QWidget *parent) : HyperlinkLabel(text, parent)
{
    m_url = url;
}

void HyperlinkLabel::setText(const QString &text)
{
    // The base setText runs first; clearing the shortcut afterwards undoes the mnemonic it
    // registered.
    QPushButton::setText(text);
    // The button took an "&" as its mnemonic; a label has none.
    setShortcut(QKeySequence());
}

void HyperlinkLabel::setUnderlineVisible(bool visible)
{
    m_underline = visible;
    update();
}

void HyperlinkLabel::setLightColor(const QColor &color)
{
    m_lightColor = color;
    update();
}

void HyperlinkLabel::setDarkColor(const QColor &color)
{
    m_darkColor = color;
    update();
}

QColor HyperlinkLabel::textColor() const
{
    // isDown() is passed so the face reads Pressed while the button is held.
    const paint::Face face = paint::faceOf(this, isDown());
    const QColor custom = isDarkTheme() ? m_darkColor : m_lightColor;
    // An unset (invalid) custom colour falls back to the themed link colour, and so does any
    // Disabled face, even with a custom colour set. For example, a custom red while pressed gives
    // red with alpha 190.
    if (!custom.isValid() || face == paint::Face::Disabled)
        return paint::linkText(face);
    QColor color = custom;
    if (face == paint::Face::Pressed)
        color.setAlpha(190);
    return color;
}

QSize HyperlinkLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    // The text advance plus 2 px wide and the font height plus 4 px high; text 60 px wide with an
    // 18 px font gives 62×22.
    return QSize(fm.horizontalAdvance(text()) + 2, fm.height() + 4);
}

QSize HyperlinkLabel::minimumSizeHint() const
{
    // The minimum equals the hint so a layout cannot shrink the label below its text.
    return sizeHint();
}

void HyperlinkLabel::openUrl()
{
    // An empty or invalid URL does nothing here, but `clicked` still reaches any other receiver.
    if (m_url.isValid() && !m_url.isEmpty())
        QDesktopServices::openUrl(m_url);
}

void HyperlinkLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font();
    // A permanent underline when set, otherwise only while the pointer is over an enabled label.
    f.setUnderline(m_underline || (underMouse() && isEnabled()));
    painter.setFont(f);
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void HyperlinkLabel::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    // The underline depends on underMouse(), so entering and leaving must trigger a repaint.
    update();
}

void HyperlinkLabel::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    update();
}

HyperlinkButton::HyperlinkButton(QWidget *parent) : PushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &HyperlinkButton::openUrl);
}

HyperlinkButton::HyperlinkButton(const QString &text, QWidget *parent, const IconValue &icon) : HyperlinkButton(parent)
{
    setText(text);
    setIcon(icon);
}

HyperlinkButton::HyperlinkButton(const QUrl &url, const QString &text, QWidget *parent, const IconValue &icon)
    : HyperlinkButton(text, parent, icon)
{
    m_url = url;
}

void HyperlinkButton::openUrl()
{
    if (m_url.isValid() && !m_url.isEmpty())
        QDesktopServices::openUrl(m_url);
}

// Fill comes from paint::transparentFill for each face, both borders get invalid colours, and the
// text uses the same link colour as HyperlinkLabel.
QColor HyperlinkButton::faceFill(paint::Face face) const { return paint::transparentFill(face); }
QColor HyperlinkButton::faceBorder(paint::Face) const { return QColor(); }
QColor HyperlinkButton::faceBottomBorder(paint::Face) const { return QColor(); }
QColor HyperlinkButton::faceText(paint::Face face) const { return paint::linkText(face); }

}  // namespace fluent

#include "moc_Hyperlink.cpp"
