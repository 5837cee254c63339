/*
 * Draws a row of text tabs, each a PivotItem button, with a short accent bar under the current one
 * that slides between tabs. Pivot keeps the items in layout order in m_items and their click
 * handlers by route key in m_handlers. setCurrentItem records where the bar was and restarts
 * m_slide, and paintEvent uses the 0–1 progress to move the bar's left edge toward the new item.
 * Lookups by route key walk m_items, so keys must be unique, which insertItem enforces.
 */
#include "kit/fluent/Pivot.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Painting.h"
#include "kit/fluent/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace fluent {

namespace {

constexpr int kItemPadding = 12;
// The indicator is a 16 by 3 px bar; each item also keeps kIndicatorHeight free below its text.
constexpr qreal kIndicatorWidth = 16;
constexpr qreal kIndicatorHeight = 3;

}  // namespace

PivotItem::PivotItem(const QString &routeKey, const QString &text, QWidget *parent)
    : QAbstractButton(parent), m_routeKey(routeKey)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
}

void PivotItem::setSelected(bool selected)
{
    // Returning early on no change avoids a repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize PivotItem::sizeHint() const
{
    const QFontMetrics fm(font());
    // Example: text 40 px wide gives 40 + 24 = 64 px; an icon adds its 16 px plus an 8 px gap,
    // matching the 24 px that paintEvent shifts the text by.
    int width = fm.horizontalAdvance(text()) + 2 * kItemPadding;
    if (!icon().isNull())
        width += 16 + 8;
    return QSize(width, fm.height() + 16);
}

void PivotItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Selected enabled items keep full primary text; unselected ones fade to alpha 160, or 230
    // under the mouse, so the current tab stands out.
    QColor color = paint::primaryText();
    if (!isEnabled())
        color.setAlpha(92);
    else if (isDown())
        color.setAlpha(isDarkTheme() ? 150 : 130);
    else if (!m_selected)
        color.setAlpha(underMouse() ? 230 : 160);
    painter.setPen(color);
    painter.setFont(font());
    // leave room at the bottom for the indicator
    QRectF r = QRectF(rect()).adjusted(kItemPadding, 0, -kItemPadding, -kIndicatorHeight);
    // The icon is a 16 px square, vertically centred at the left of the text area, and the text
    // area then starts 24 px further right.
    if (!icon().isNull()) {
        icon().paint(&painter, QRect(int(r.left()), int(r.center().y() - 8), 16, 16));
        r.setLeft(r.left() + 24);
    }
    painter.drawText(r, Qt::AlignCenter, text());
}

void PivotItem::enterEvent(QEnterEvent *event)
{
    // Hover changes the text alpha, so entering and leaving must repaint.
    QAbstractButton::enterEvent(event);
    update();
}

void PivotItem::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

Pivot::Pivot(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this)), m_slide(new QVariantAnimation(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignLeft);
    // The animation yields only a progress from 0 to 1 over 150 ms; the positions come from
    // m_slideFrom and the current item at paint time.
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(150);
    m_slide->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_slideProgress = value.toReal();
        update();
    });
}

PivotItem *Pivot::addItem(const QString &routeKey, const QString &text, std::function<void()> onClick,
                          const IconValue &icon)
{
    return insertItem(-1, routeKey, text, std::move(onClick), icon);
}

PivotItem *Pivot::insertItem(int index, const QString &routeKey, const QString &text, std::function<void()> onClick,
                             const IconValue &icon)
{
    // A duplicate key returns null and leaves the existing item and its handler untouched.
    if (item(routeKey))
        return nullptr;
    auto *pivotItem = new PivotItem(routeKey, text, this);
    pivotItem->setFont(getFont(m_fontSize));
    if (!icon.isNull())
        pivotItem->setIcon(icon.toQIcon());
    // The click lambda captures only the key and looks the handler up when clicked, so a handler
    // dropped by removeWidget is never run.
    m_handlers.insert(routeKey, std::move(onClick));
    connect(pivotItem, &PivotItem::clicked, this, [this, routeKey] {
        // current first, so the handler already sees the new key
        setCurrentItem(routeKey);
        const auto handler = m_handlers.value(routeKey);
        if (handler)
            handler();
    });
    // Negative or past-the-end indices append; index 7 with three items becomes 3.
    if (index < 0 || index > m_items.size())
        index = m_items.size();
    m_items.insert(index, pivotItem);
    // Using the same index keeps m_items and the layout in the same order.
    m_layout->insertWidget(index, pivotItem, 0, Qt::AlignLeft);
    pivotItem->show();
    updateGeometry();
    return pivotItem;
}

void Pivot::removeWidget(const QString &routeKey)
{
    PivotItem *found = item(routeKey);
    if (!found)
        return;
    m_items.removeOne(found);
    m_handlers.remove(routeKey);
    m_layout->removeWidget(found);
    // The item leaves view at once, while its destruction is put off until the event loop runs
    // again.
    found->hide();
    found->deleteLater();
    // Removing the current item leaves no current key, and paintEvent then draws no indicator.
    if (m_currentKey == routeKey)
        m_currentKey.clear();
    updateGeometry();
    update();
}

void Pivot::clear()
{
    // The loop walks a copy, since each removeWidget shrinks m_items.
    const QList<PivotItem *> all = m_items;
    for (PivotItem *pivotItem : all)
        removeWidget(pivotItem->routeKey());
}

void Pivot::setCurrentItem(const QString &routeKey)
{
    PivotItem *next = item(routeKey);
    // Unknown keys and the current key return before any state changes or the signal.
    if (!next || routeKey == m_currentKey)
        return;
    PivotItem *previous = currentItem();
    if (previous)
        previous->setSelected(false);
    next->setSelected(true);
    m_currentKey = routeKey;
    // The bar slides only when there was a previous item and the pivot is visible; otherwise
    // progress 1 places it on the new item at once. Stopping before resetting restarts a slide
    // already running, from the old item's spot.
    if (previous && isVisible()) {
        m_slideFrom = indicatorRect(previous);
        m_slide->stop();
        m_slideProgress = 0;
        m_slide->start();
    } else {
        m_slideProgress = 1;
    }
    update();
    emit currentItemChanged(routeKey);
}

PivotItem *Pivot::currentItem() const
{
    return item(m_currentKey);
}

PivotItem *Pivot::item(const QString &routeKey) const
{
    for (PivotItem *pivotItem : m_items)
        if (pivotItem->routeKey() == routeKey)
            return pivotItem;
    return nullptr;
}

void Pivot::setItemFontSize(int pixelSize)
{
    m_fontSize = pixelSize;
    for (PivotItem *pivotItem : m_items) {
        pivotItem->setFont(getFont(pixelSize));
        pivotItem->updateGeometry();
    }
    updateGeometry();
}

void Pivot::setItemText(const QString &routeKey, const QString &text)
{
    if (PivotItem *pivotItem = item(routeKey)) {
        pivotItem->setText(text);
        pivotItem->updateGeometry();
    }
}

QSize Pivot::sizeHint() const
{
    return m_layout->sizeHint();
}

QRectF Pivot::indicatorRect(const PivotItem *pivotItem) const
{
    const QRect g = pivotItem->geometry();
    // QRect::bottom() is one pixel above the lower edge, hence the + 1. Example: geometry at x 0,
    // width 60, height 40 gives centre x 29, left 22 and top 37, so the bar spans x 22 to 38 and y
    // 37 to 40.
    return QRectF(g.center().x() + 1 - kIndicatorWidth / 2, g.bottom() + 1 - kIndicatorHeight, kIndicatorWidth,
                  kIndicatorHeight);
}

void Pivot::paintEvent(QPaintEvent *)
{
    const PivotItem *current = currentItem();
    if (!current)
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF to = indicatorRect(current);
    QRectF r = to;
    // Only the left edge is interpolated; the width stays 16. Example: sliding from left 22 to
    // left 102, at t 0.5 the bar's left is 62.
    if (m_slideProgress < 1 && m_slideFrom.isValid()) {
        const qreal t = m_slideProgress;
        r.moveLeft(m_slideFrom.left() + (to.left() - m_slideFrom.left()) * t);
    }
    painter.setPen(Qt::NoPen);
    // The dark theme lightens the accent to 120 % for contrast.
    painter.setBrush(isDarkTheme() ? themeColor().lighter(120) : themeColor());
    painter.drawRoundedRect(r, kIndicatorHeight / 2, kIndicatorHeight / 2);
}

}  // namespace fluent

#include "moc_Pivot.cpp"
