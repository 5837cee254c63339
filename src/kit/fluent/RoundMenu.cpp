/*
 * Builds rounded popup menus. RoundMenu makes QMenu frameless and translucent, gives it a light
 * and a dark style sheet from menuSheet, and adds an outline shaped to the same rounded rect.
 * Action lets menu entries take an IconValue.
 */
#include "kit/fluent/RoundMenu.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/StyleSheet.h"
#include "kit/fluent/WindowOutline.h"

namespace fluent {

namespace {

constexpr int kMenuRadius = 8;

QString menuSheet(bool dark, int itemRightPadding)
{
    const QString background = dark ? "rgb(43, 43, 43)" : "rgb(249, 249, 249)";
    const QString border = dark ? "rgba(255, 255, 255, 0.08)" : "rgba(0, 0, 0, 0.1)";
    const QString text = dark ? "white" : "black";
    const QString hover = dark ? "rgba(255, 255, 255, 0.08)" : "rgba(0, 0, 0, 0.06)";
    const QString shortcut = dark ? "rgba(255, 255, 255, 0.6)" : "rgba(0, 0, 0, 0.55)";
    // The five-string arg fills %1 to %5 and the two int args then fill %6 and %7; %2 serves both
    // the border and the separator, and %5 colours disabled items.
    return QStringLiteral(
               "QMenu { background-color: %1; border: 1px solid %2; border-radius: %7px; padding: 4px 0px; }"
               "QMenu::item { color: %3; background-color: transparent; padding: 7px %6px 7px 12px;"
               " margin: 0px 5px; border-radius: 5px; }"
               "QMenu::item:selected { background-color: %4; }"
               "QMenu::item:disabled { color: %5; }"
               "QMenu::icon { padding-left: 10px; }"
               "QMenu::separator { height: 1px; background-color: %2; margin: 4px 10px; }"
               "QMenu::right-arrow { width: 10px; height: 10px; }")
        .arg(background, border, text, hover, shortcut)
        .arg(itemRightPadding)
        .arg(kMenuRadius);
}

}  // namespace

Action::Action(QObject *parent) : QAction(parent)
{
}

Action::Action(const QString &text, QObject *parent) : QAction(text, parent)
{
}

Action::Action(const IconValue &icon, const QString &text, QObject *parent) : QAction(text, parent)
{
    // This calls the IconValue overload below, which converts through toQIcon.
    setIcon(icon);
}

void Action::setIcon(const IconValue &icon)
{
    QAction::setIcon(toQIcon(icon));
}

RoundMenu::RoundMenu(const QString &title, QWidget *parent) : QMenu(title, parent)
{
    // Frameless and translucent, so the rounded corners are seen.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // The translucent background lets the area outside the style sheet's border-radius show what
    // lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    // The style sheet paints the menu half a pixel inside its edges.
    new WindowOutline(this, [this] {
        // The outline region uses the same kMenuRadius as the sheet's border-radius.
        return roundedRegion(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMenuRadius);
    });
    setFont(getFont(14));
    // Both sheets get the same 28 px right item padding.
    setThemedStyleSheet(this, menuSheet(false, 28), menuSheet(true, 28));
}

void RoundMenu::exec(const QPoint &pos)
{
    // popup returns at once, unlike QMenu::exec, whose overloads this name hides for callers
    // holding a RoundMenu.
    popup(pos);
}

SystemTrayMenu::SystemTrayMenu(const QString &title, QWidget *parent) : RoundMenu(title, parent)
{
    setMinimumWidth(160);
}

}  // namespace fluent

#include "moc_RoundMenu.cpp"
