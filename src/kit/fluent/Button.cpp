/*
 * Paints push and tool buttons by hand. Each paintEvent picks a paint::Face for the current state,
 * asks virtual face methods for fill, border, bottom border, text colour and radius, and hands
 * them to paint::drawFace. Subclasses override only those methods, so primary, pill and
 * transparent toggle buttons reuse PushButton's painting, sizing and content layout. PushButton
 * keeps the IconValue beside the QIcon so drawContent can redraw a Fluent icon in the text colour,
 * and hover is shown by repainting on enter and leave.
 */
#include "kit/fluent/Button.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace fluent {

namespace {

constexpr qreal kRadius = 5;
// kMinHeight bounds both button families; padding and icon spacing apply to PushButton only.
constexpr int kMinHeight = 32;
constexpr int kIconSpacing = 8;
constexpr int kHorizontalPadding = 12;

// Only the disabled face dims the icon; hover and pressed faces use the normal mode.
QIcon::Mode iconMode(paint::Face face)
{
    return face == paint::Face::Disabled ? QIcon::Disabled : QIcon::Normal;
}

}  // namespace

// ---------------------------------------------------------------- PushButton

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    fluent::setFont(this, 14);
    setIconSize(QSize(16, 16));
}

PushButton::PushButton(const QString &text, QWidget *parent, const IconValue &icon) : PushButton(parent)
{
    setText(text);
    setIcon(icon);
}

PushButton::PushButton(const IconValue &icon, const QString &text, QWidget *parent) : PushButton(text, parent, icon) {}

// The QIcon's cache key is kept so drawContent can tell whether the icon was later replaced
// through the base class's setIcon, which this one only hides; then the kept Fluent icon is out of
// date.
void PushButton::setIcon(const IconValue &icon)
{
    const QIcon qicon = icon.toQIcon();
    m_iconValue = icon;
    m_iconKey = qicon.cacheKey();
    QPushButton::setIcon(qicon);
    // The size hint depends on the icon, so layouts are told to ask again.
    updateGeometry();
    update();
}

QSize PushButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // Example: 40 px of text and a 16 px icon give 12 + 40 + 16 + 8 + 12 = 88 px.
    int width = 2 * kHorizontalPadding;
    const bool hasText = !text().isEmpty();
    if (hasText)
        width += fm.horizontalAdvance(text());
    if (!icon().isNull())
        width += iconSize().width() + (hasText ? kIconSpacing : 0);
    // At least 32 px high, with 6 px above and below the taller of text and icon.
    const int height = std::max({kMinHeight, fm.height() + 12, iconSize().height() + 12});
    // Without text the width is at least 32, so an icon-only button is square at the 32 px height.
    return QSize(std::max(width, hasText ? 0 : kMinHeight), height);
}

QSize PushButton::minimumSizeHint() const
{
    // Reporting the full hint as the minimum keeps layouts from giving the button less room than
    // its content needs.
    return sizeHint();
}

paint::Face PushButton::currentFace() const
{
    return paint::faceOf(this, isDown());
}

QColor PushButton::faceFill(paint::Face face) const { return paint::standardFill(face); }
QColor PushButton::faceBorder(paint::Face face) const { return paint::standardBorder(face); }
QColor PushButton::faceBottomBorder(paint::Face face) const { return paint::standardBottomBorder(face); }
QColor PushButton::faceText(paint::Face face) const { return paint::standardText(face); }
qreal PushButton::faceRadius(const QRectF &) const { return kRadius; }

void PushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A painter that could not begin on this widget draws nothing, so painting stops here.
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const paint::Face face = currentFace();
    const QRectF r = rect();
    // faceRadius receives the real rectangle, which lets pills derive their radius from the
    // height.
    paint::drawFace(&painter, r, faceRadius(r), faceFill(face), faceBorder(face), faceBottomBorder(face));
    drawContent(&painter, r, faceText(face));
}

void PushButton::drawContent(QPainter *painter, const QRectF &rect, const QColor &textColor)
{
    const bool hasIcon = !icon().isNull();
    const bool hasText = !text().isEmpty();
    if (!hasIcon && !hasText)
        return;
    const QFontMetricsF fm(font());
    const QSizeF is = iconSize();
    const qreal textWidth = hasText ? fm.horizontalAdvance(text()) : 0;
    // Icon, gap and text are measured together so they centre as one block.
    const qreal contentWidth = (hasIcon ? is.width() : 0) + (hasIcon && hasText ? kIconSpacing : 0) + textWidth;
    // The block is centred but never starts closer than 6 px to the left edge: 60 px of content in
    // a 100 px button starts at 20, while 120 px starts at 6 and the text is elided.
    qreal x = rect.left() + std::max<qreal>(kHorizontalPadding / 2.0, (rect.width() - contentWidth) / 2);
    if (hasIcon) {
        const QRectF iconRect(x, rect.top() + (rect.height() - is.height()) / 2, is.width(), is.height());
        const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
        const FluentIconBase *fluentIcon = m_iconValue.fluentIcon();
        // The Fluent icon is recoloured only when the subclass asks for it and the shown QIcon is
        // still the one setIcon built; any other icon is painted as a QIcon in the face's mode.
        if (fluentIcon && iconFollowsText() && icon().cacheKey() == m_iconKey) {
            // drawn like the text, which the theme's icon colour would not match here
            fluentIcon->render(painter, iconRect, Theme::AUTO, {{"fill", textColor.name(QColor::HexRgb)}});
        } else {
            icon().paint(painter, iconRect.toRect(), Qt::AlignCenter, iconMode(currentFace()), state);
        }
        // Text starts after the icon and, when there is text, the 8 px gap.
        x += is.width() + (hasText ? kIconSpacing : 0);
    }
    if (hasText) {
        painter->setFont(font());
        painter->setPen(textColor);
        const QRectF textRect(x, rect.top(), rect.right() - x, rect.height());
        // Text wider than the space right of the icon is cut with an ellipsis, allowing one extra
        // pixel of width.
        const QString shown = fm.elidedText(text(), Qt::ElideRight, textRect.width() + 1);
        // TextShowMnemonic underlines the character after "&" instead of drawing the ampersand.
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, shown);
    }
}

void PushButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    // The face depends on hover, so entering and leaving must repaint.
    update();
}

void PushButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    update();
}

// ---------------------------------------------------------- PrimaryPushButton

QColor PrimaryPushButton::faceFill(paint::Face face) const { return paint::accentFill(face); }

QColor PrimaryPushButton::faceBorder(paint::Face face) const
{
    // No border when disabled or when either side is under 8 px; in the dark theme the border is
    // fully transparent.
    if (face == paint::Face::Disabled || width() < 8 || height() < 8)
        return QColor();
    return QColor(0, 0, 0, isDarkTheme() ? 0 : 18);
}

QColor PrimaryPushButton::faceBottomBorder(paint::Face face) const
{
    // The darker bottom edge also disappears while pressed.
    if (face == paint::Face::Disabled || face == paint::Face::Pressed || width() < 8 || height() < 8)
        return QColor();
    return QColor(0, 0, 0, 50);
}

QColor PrimaryPushButton::faceText(paint::Face face) const { return paint::accentText(face); }

// ------------------------------------------------------------ PillPushButton

PillPushButton::PillPushButton(QWidget *parent) : PushButton(parent)
{
    setCheckable(true);
}

PillPushButton::PillPushButton(const QString &text, QWidget *parent, const IconValue &icon) : PillPushButton(parent)
{
    setText(text);
    setIcon(icon);
}

bool PillPushButton::event(QEvent *event)
{
    // A disabled pill leaves mouse events ignored and unhandled, so Qt passes them on to the
    // parent widget.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // not ours to take: let the parent have it
            event->ignore();
            return false;
        default:
            break;
        }
    }
    // Every other event, and all events while enabled, take the normal path.
    return PushButton::event(event);
}

QColor PillPushButton::faceFill(paint::Face face) const
{
    // Checked pills take the accent look, unchecked ones the standard look.
    return isChecked() ? paint::accentFill(face) : paint::standardFill(face);
}

QColor PillPushButton::faceBorder(paint::Face face) const
{
    // Checked pills draw neither border nor bottom border.
    return isChecked() ? QColor() : paint::standardBorder(face);
}

QColor PillPushButton::faceBottomBorder(paint::Face face) const
{
    return isChecked() ? QColor() : paint::standardBottomBorder(face);
}

QColor PillPushButton::faceText(paint::Face face) const
{
    return isChecked() ? paint::accentText(face) : paint::standardText(face);
}

qreal PillPushButton::faceRadius(const QRectF &rect) const
{
    // Half the height rounds both ends fully into a pill.
    return rect.height() / 2;
}

// ----------------------------------------------- TransparentTogglePushButton

TransparentTogglePushButton::TransparentTogglePushButton(QWidget *parent) : PushButton(parent)
{
    setCheckable(true);
}

TransparentTogglePushButton::TransparentTogglePushButton(const QString &text, QWidget *parent, const IconValue &icon)
    : TransparentTogglePushButton(parent)
{
    setText(text);
    setIcon(icon);
}

QColor TransparentTogglePushButton::faceFill(paint::Face face) const
{
    // Unchecked, the fill comes from paint::transparentFill; checked, the accent fill.
    return isChecked() ? paint::accentFill(face) : paint::transparentFill(face);
}

QColor TransparentTogglePushButton::faceBorder(paint::Face) const { return QColor(); }
QColor TransparentTogglePushButton::faceBottomBorder(paint::Face) const { return QColor(); }

QColor TransparentTogglePushButton::faceText(paint::Face face) const
{
    return isChecked() ? paint::accentText(face) : paint::standardText(face);
}

// ---------------------------------------------------------------- ToolButton

ToolButton::ToolButton(QWidget *parent) : QToolButton(parent)
{
    setIconSize(QSize(16, 16));
    // paintEvent draws no text, whatever the style.
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

ToolButton::ToolButton(const IconValue &icon, QWidget *parent) : ToolButton(parent)
{
    setIcon(icon);
}

void ToolButton::setIcon(const IconValue &icon)
{
    // Unlike PushButton no IconValue is kept: the icon is always painted as the converted QIcon.
    QToolButton::setIcon(icon.toQIcon());
    update();
}

QSize ToolButton::sizeHint() const
{
    const QSize is = iconSize();
    // Each side is the icon plus 8 px margins, at least 32: a 16 px icon gives 32×32, a 24 px icon
    // 40×40.
    return QSize(std::max(kMinHeight, is.width() + 16), std::max(kMinHeight, is.height() + 16));
}

QSize ToolButton::minimumSizeHint() const
{
    // The minimum leaves only 2 px around the icon.
    return QSize(iconSize().width() + 4, iconSize().height() + 4);
}

QColor ToolButton::faceFill(paint::Face face) const { return paint::standardFill(face); }
QColor ToolButton::faceBorder(paint::Face face) const { return paint::standardBorder(face); }
QColor ToolButton::faceBottomBorder(paint::Face face) const { return paint::standardBottomBorder(face); }

void ToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const paint::Face face = paint::faceOf(this, isDown());
    const QRectF r = rect();
    paint::drawFace(&painter, r, kRadius, faceFill(face), faceBorder(face), faceBottomBorder(face));
    if (icon().isNull())
        return;
    // The icon is capped at the button's size and centred in it.
    const QSizeF is = iconSize().boundedTo(size());
    QRectF iconRect(QPointF(0, 0), is);
    iconRect.moveCenter(r.center());
    if (face == paint::Face::Pressed)
        painter.setOpacity(0.63);
    icon().paint(&painter, iconRect.toRect(), Qt::AlignCenter, iconMode(face), isChecked() ? QIcon::On : QIcon::Off);
}

void ToolButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    update();
}

void ToolButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    update();
}

// Transparent fill and no borders, so the face appears only through transparentFill's states.
QColor TransparentToolButton::faceFill(paint::Face face) const { return paint::transparentFill(face); }
QColor TransparentToolButton::faceBorder(paint::Face) const { return QColor(); }
QColor TransparentToolButton::faceBottomBorder(paint::Face) const { return QColor(); }

}  // namespace fluent

#include "moc_Button.cpp"
