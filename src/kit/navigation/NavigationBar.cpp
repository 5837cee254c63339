/*
 * Keeps the items in one list of route key and guarded pointer, and places each widget in one of
 * three stacked layouts. Adding goes through insertWidget, which registers the widget (click
 * connections, routeKey property, list entry) and then parents and shows it in its section. A
 * click reaches _onWidgetClicked, which reads the sender's routeKey property and hands it to
 * setCurrentItem. Lookups go through indexOf, so a widget that was destroyed stays findable by key
 * until removeWidget drops its entry.
 */
#include "kit/navigation/NavigationBar.h"

#include "kit/fluent/RouteKeyError.h"
#include "kit/fluent/StyleSheet.h"

#include <QVariant>

// history is bound once to the router that fluent::qrouter() returns; removeWidget clears keys
// there as well.
NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent),
      scrollArea(new fluent::SingleDirectionScrollArea(this)),
      scrollWidget(new QWidget()),
      vBoxLayout(new QVBoxLayout(this)),
      topLayout(new QVBoxLayout()),
      bottomLayout(new QVBoxLayout()),
      scrollLayout(new QVBoxLayout(scrollWidget)),
      history(fluent::qrouter())
{
    __initWidget();
}

void NavigationBar::__initWidget()
{
    // Only the width is fixed here (48); the current height is kept.
    resize(48, height());
    setAttribute(Qt::WA_StyledBackground);

    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidget(scrollWidget);  // takes ownership
    scrollArea->setWidgetResizable(true);

    scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    fluent::FluentStyleSheet::NAVIGATION_INTERFACE.apply(this);
    fluent::FluentStyleSheet::NAVIGATION_INTERFACE.apply(scrollWidget);
    __initLayout();
}

void NavigationBar::__initLayout()
{
    vBoxLayout->setContentsMargins(0, 5, 0, 5);
    topLayout->setContentsMargins(4, 0, 4, 0);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    scrollLayout->setContentsMargins(4, 0, 4, 0);
    vBoxLayout->setSpacing(4);
    topLayout->setSpacing(4);
    bottomLayout->setSpacing(4);
    scrollLayout->setSpacing(4);

    // The sections stack top, scroll area, bottom; no stretch is added between them.
    vBoxLayout->addLayout(topLayout, 0);
    vBoxLayout->addWidget(scrollArea, 0);
    vBoxLayout->addLayout(bottomLayout, 0);

    vBoxLayout->setAlignment(Qt::AlignTop);
    topLayout->setAlignment(Qt::AlignTop);
    scrollLayout->setAlignment(Qt::AlignTop);
    bottomLayout->setAlignment(Qt::AlignBottom);
}

// Linear search for the first match, or -1; the insert functions refuse taken keys, so a key
// appears at most once.
int NavigationBar::indexOf(const QString &routeKey) const
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].first == routeKey)
            return i;
    }
    return -1;
}

fluent::NavigationWidget *NavigationBar::widget(const QString &routeKey) const
{
    const int i = indexOf(routeKey);
    // An entry whose widget was destroyed throws as well, even though its key is still listed.
    if (i < 0 || !items[i].second)
        throw fluent::RouteKeyError(routeKey);
    return items[i].second;
}

NavigationBarPushButton *NavigationBar::addItem(const QString &routeKey, const fluent::IconValue &icon,
                                                const QString &text, const Callback &onClick, bool selectable,
                                                const fluent::IconValue &selectedIcon, Position position)
{
    // Index -1 appends to the end of the chosen section's layout.
    return insertItem(-1, routeKey, icon, text, onClick, selectable, selectedIcon, position);
}

void NavigationBar::addWidget(const QString &routeKey, fluent::NavigationWidget *widget, const Callback &onClick,
                              Position position)
{
    insertWidget(-1, routeKey, widget, onClick, position);
}

NavigationBarPushButton *NavigationBar::insertItem(int index, const QString &routeKey, const fluent::IconValue &icon,
                                                   const QString &text, const Callback &onClick, bool selectable,
                                                   const fluent::IconValue &selectedIcon, Position position)
{
    // The key is checked before the button is built, so a taken key creates no widget and returns
    // null.
    if (indexOf(routeKey) >= 0)
        return nullptr;
    auto *button = new NavigationBarPushButton(icon, text, selectable, selectedIcon, this);
    insertWidget(index, routeKey, button, onClick, position);
    return button;
}

void NavigationBar::insertWidget(int index, const QString &routeKey, fluent::NavigationWidget *widget,
                                 const Callback &onClick, Position position)
{
    // A taken key leaves the widget untouched: not connected, not reparented, not shown.
    if (indexOf(routeKey) >= 0)
        return;
    // Registration comes before placement, so the entry exists by the time the widget is visible.
    _registerWidget(routeKey, widget, onClick);
    _insertWidgetToLayout(index, widget, position);
}

void NavigationBar::_registerWidget(const QString &routeKey, fluent::NavigationWidget *widget,
                                    const Callback &onClick)
{
    connect(widget, &fluent::NavigationWidget::clicked, this, &NavigationBar::_onWidgetClicked);
    // Connected second, so the selection has moved when the callback runs.
    if (onClick)
        connect(widget, &fluent::NavigationWidget::clicked, widget, [onClick] { onClick(); });
    // _onWidgetClicked maps the sender back to its key through this property.
    widget->setProperty("routeKey", routeKey);
    items.append({routeKey, widget});
}

void NavigationBar::_insertWidgetToLayout(int index, fluent::NavigationWidget *widget, Position position)
{
    // The index counts within the chosen section only, while items always appends: insertItem(0,
    // "a", ..., SCROLL) puts "a" first in the scroll section but last in items.
    if (position == Position::TOP) {
        widget->setParent(this);
        topLayout->insertWidget(index, widget, 0, Qt::AlignTop | Qt::AlignHCenter);
    } else if (position == Position::SCROLL) {
        // Scroll items belong to scrollWidget, so they move with the scroll area's content.
        widget->setParent(scrollWidget);
        scrollLayout->insertWidget(index, widget, 0, Qt::AlignTop | Qt::AlignHCenter);
    } else {
        widget->setParent(this);
        bottomLayout->insertWidget(index, widget, 0, Qt::AlignBottom | Qt::AlignHCenter);
    }
    // Changing a widget's parent hides it, so it has to be shown again.
    widget->show();
}

void NavigationBar::_onWidgetClicked()
{
    // Called directly rather than through a signal, sender() is null and nothing happens.
    auto *item = qobject_cast<fluent::NavigationWidget *>(sender());
    if (!item || !item->isSelectable)
        return;
    setCurrentItem(item->property("routeKey").toString());
}

void NavigationBar::setCurrentItem(const QString &routeKey)
{
    // An unknown key leaves the current selection in place instead of clearing it.
    if (indexOf(routeKey) < 0)
        return;
    // Each remaining item is set selected exactly when its key matches, so at most one ends up
    // selected.
    for (const auto &[key, item] : items) {
        if (item)
            item->setSelected(key == routeKey);
    }
}

void NavigationBar::removeWidget(const QString &routeKey)
{
    const int i = indexOf(routeKey);
    if (i < 0)
        return;
    // takeAt removes the entry; deleteLater defers destruction, and an entry whose widget is
    // already gone just disappears.
    if (fluent::NavigationWidget *item = items.takeAt(i).second)
        item->deleteLater();
    // The key leaves history even when the widget was already destroyed.
    history.remove(routeKey);
}

void NavigationBar::setFont(const QFont &font)
{
    // The bar's own font is set first; then every push button gets it set explicitly.
    QWidget::setFont(font);
    for (fluent::NavigationPushButton *button : buttons())
        button->setFont(font);
}

void NavigationBar::setSelectedTextVisible(bool isVisible)
{
    // Only the rows know the setting; other push buttons are passed over.
    for (fluent::NavigationPushButton *button : buttons()) {
        if (auto *row = qobject_cast<NavigationBarPushButton *>(button))
            row->setSelectedTextVisible(isVisible);
    }
}

QList<fluent::NavigationPushButton *> NavigationBar::buttons() const
{
    QList<fluent::NavigationPushButton *> result;
    for (const auto &[key, item] : items) {
        // A destroyed entry yields a null pointer, which qobject_cast turns into null, so it is
        // skipped.
        if (auto *button = qobject_cast<fluent::NavigationPushButton *>(item.data()))
            result.append(button);
    }
    return result;
}

#include "moc_NavigationBar.cpp"
