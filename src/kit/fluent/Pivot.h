#pragma once
// A row of text tabs with an accent indicator under the current one. A click
// makes the item current first and then runs its handler; setCurrentItem
// changes the current item without running any handler.
#include "kit/fluent/FluentIcon.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QRectF>

#include <functional>

class QHBoxLayout;
class QVariantAnimation;

namespace fluent {

class PivotItem : public QAbstractButton
{
    Q_OBJECT
public:
    PivotItem(const QString &routeKey, const QString &text, QWidget *parent = nullptr);

    QString routeKey() const { return m_routeKey; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_routeKey;
    bool m_selected = false;
};

class Pivot : public QWidget
{
    Q_OBJECT
public:
    explicit Pivot(QWidget *parent = nullptr);

    // Returns the new item, or null when the route key is already taken.
    PivotItem *addItem(const QString &routeKey, const QString &text, std::function<void()> onClick = {},
                       const IconValue &icon = {});
    PivotItem *insertItem(int index, const QString &routeKey, const QString &text,
                          std::function<void()> onClick = {}, const IconValue &icon = {});
    void removeWidget(const QString &routeKey);
    void clear();

    // Unknown keys change nothing.
    void setCurrentItem(const QString &routeKey);
    QString currentRouteKey() const { return m_currentKey; }
    PivotItem *currentItem() const;
    PivotItem *item(const QString &routeKey) const;
    QList<PivotItem *> items() const { return m_items; }

    void setItemFontSize(int pixelSize);
    int itemFontSize() const { return m_fontSize; }
    void setItemText(const QString &routeKey, const QString &text);

    QSize sizeHint() const override;

signals:
    void currentItemChanged(const QString &routeKey);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF indicatorRect(const PivotItem *item) const;

    QHBoxLayout *m_layout;
    QList<PivotItem *> m_items;
    QHash<QString, std::function<void()>> m_handlers;
    QString m_currentKey;
    int m_fontSize = 18;
    QVariantAnimation *m_slide;
    QRectF m_slideFrom;
    qreal m_slideProgress = 1;
};

}  // namespace fluent
