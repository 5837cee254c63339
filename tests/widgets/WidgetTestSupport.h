#pragma once
// Small helpers of the widget tests: saving pictures for review and running
// code once a modal dialog's loop has started.
#include "support/Pictures.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace widgettest {

// Saves the widget's current look under the review folder as <name>.png and
// returns it.
inline QImage savePicture(QWidget *widget, const QString &name)
{
    const QImage picture = widget->grab().toImage();
    testenv::savePicture(picture, QStringLiteral("widgets"), name);
    return picture;
}

// Runs `step` from the event loop as soon as it runs (e.g. inside exec()).
inline void soon(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

// A main window that counts the Escape presses that reach it.
class CountingWindow : public QWidget
{
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

// A shown window of the given size for dialogs to cover.
template <int Width, int Height>
struct CoveredWindowTest : ::testing::Test
{
    void SetUp() override
    {
        window.resize(Width, Height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void pressEscapeOnWindow()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
    }

    CountingWindow window;
};

}  // namespace widgettest
