#pragma once
// The column of navigation items at the left of the main window: items under
// unique route keys in a top, a scrolling middle and a bottom section, at most
// one of them selected, each click passed to the caller's callback after the
// selection has moved.
#include "kit/fluent/NavigationWidget.h"
#include "kit/fluent/Router.h"
#include "kit/fluent/ScrollArea.h"
#include "kit/navigation/NavigationBarPushButton.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    using Position = fluent::NavigationItemPosition;

    explicit NavigationBar(QWidget *parent = nullptr);

    // Throws fluent::RouteKeyError when no item has the key.
    fluent::NavigationWidget *widget(const QString &routeKey) const;

    // Null when the route key is taken.
    NavigationBarPushButton *addItem(const QString &routeKey, const fluent::IconValue &icon, const QString &text,
                                     const Callback &onClick = {}, bool selectable = true,
                                     const fluent::IconValue &selectedIcon = {}, Position position = Position::TOP);
    void addWidget(const QString &routeKey, fluent::NavigationWidget *widget, const Callback &onClick = {},
                   Position position = Position::TOP);
    NavigationBarPushButton *insertItem(int index, const QString &routeKey, const fluent::IconValue &icon,
                                        const QString &text, const Callback &onClick = {}, bool selectable = true,
                                        const fluent::IconValue &selectedIcon = {},
                                        Position position = Position::TOP);
    void insertWidget(int index, const QString &routeKey, fluent::NavigationWidget *widget,
                      const Callback &onClick = {}, Position position = Position::TOP);
    void removeWidget(const QString &routeKey);
    void setCurrentItem(const QString &routeKey);
    // Also gives the font to every push button among the items.
    void setFont(const QFont &font);
    void setSelectedTextVisible(bool isVisible);
    // The navigation push buttons among the items, in registration order.
    QList<fluent::NavigationPushButton *> buttons() const;

    fluent::SingleDirectionScrollArea *scrollArea;
    QWidget *scrollWidget;
    QVBoxLayout *vBoxLayout;
    QVBoxLayout *topLayout;
    QVBoxLayout *bottomLayout;
    QVBoxLayout *scrollLayout;
    // Route key -> item, in registration order; the items belong to their
    // Qt parents.
    QList<QPair<QString, QPointer<fluent::NavigationWidget>>> items;
    fluent::Router &history;

private slots:
    void _onWidgetClicked();

private:
    void __initWidget();
    void __initLayout();
    void _registerWidget(const QString &routeKey, fluent::NavigationWidget *widget, const Callback &onClick);
    void _insertWidgetToLayout(int index, fluent::NavigationWidget *widget, Position position);
    int indexOf(const QString &routeKey) const;
};
