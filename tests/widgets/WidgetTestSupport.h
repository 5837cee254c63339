#pragma once
// Small helpers of the widget tests: saving pictures for review and running
// code once a modal dialog's loop has started.
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace widgettest {

// Saves the widget's current look under the review folder as <name>.png.
inline void savePicture(QWidget *widget, const QString &name)
{
    widget->grab().save(testenv::outputFolder(QStringLiteral("widgets")) + u'/' + name + QStringLiteral(".png"));
}

// Runs `step` from the event loop as soon as it runs (e.g. inside exec()).
inline void soon(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

}  // namespace widgettest
