#pragma once
// Context menus with rounded corners in the theme's colours, and the menu
// action that takes a Fluent icon.
#include "kit/fluent/FluentIcon.h"

#include <QAction>
#include <QMenu>

namespace fluent {

class Action : public QAction
{
    Q_OBJECT
public:
    explicit Action(QObject *parent = nullptr);
    Action(const QString &text, QObject *parent = nullptr);
    // A Fluent icon follows the theme; a QIcon or a file path is used as it is.
    Action(const IconValue &icon, const QString &text, QObject *parent = nullptr);

    using QAction::setIcon;
    void setIcon(const IconValue &icon);
};

class RoundMenu : public QMenu
{
    Q_OBJECT
public:
    explicit RoundMenu(const QString &title = QString(), QWidget *parent = nullptr);

    // Opens the menu at pos and returns at once; the chosen action triggers later.
    void exec(const QPoint &pos);
};

// The menu of a tray icon.
class SystemTrayMenu : public RoundMenu
{
    Q_OBJECT
public:
    explicit SystemTrayMenu(const QString &title = QString(), QWidget *parent = nullptr);
};

}  // namespace fluent
