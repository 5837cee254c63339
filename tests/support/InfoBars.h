#pragma once
// The notification bars shown over a test's window.
#include "kit/fluent/InfoBar.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace testenv {

// Texts of the bars over the window, oldest first.
inline QStringList barTexts(const QWidget *window)
{
    QStringList texts;
    for (const fluent::InfoBar *bar : window->findChildren<fluent::InfoBar *>())
        texts << bar->contentLabel->text();
    return texts;
}

// Removes every bar at once, without waiting for their fade.
inline void deleteBars(const QWidget *window)
{
    qDeleteAll(window->findChildren<fluent::InfoBar *>());
}

}  // namespace testenv
