#pragma once
// Real pointer input on the test's own X server (xdotool), each step waited
// for until the application has handled it: the X connection merges pointer
// moves that wait in its queue. The waits have generous upper bounds only,
// so a slow machine just waits.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace testenv::xpointer {

constexpr int kWaitMs = 20000;

// Runs xdotool with the arguments; false when it fails or hangs.
inline bool xdotool(const QStringList &arguments, QString *output = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Notes the pointer events as the application handles them, once per event
// (where it reaches its window).
class PointerLog : public QObject
{
public:
    PointerLog() { qApp->installEventFilter(this); }
    ~PointerLog() override { qApp->removeEventFilter(this); }

    QPoint lastMove{-1, -1};
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType())
            return false;
        if (event->type() == QEvent::MouseMove)
            lastMove = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        else if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

// Real pointer input, each step handled by the application before it returns.
class Pointer
{
public:
    bool moveTo(const QPoint &p)
    {
        return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())})
               && QTest::qWaitFor([&] { return log.lastMove == p; }, kWaitMs);
    }

    bool press()
    {
        const int before = log.presses;
        return xdotool({QStringLiteral("mousedown"), QStringLiteral("1")})
               && QTest::qWaitFor([&] { return log.presses > before; }, kWaitMs);
    }

    bool release()
    {
        const int before = log.releases;
        return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")})
               && QTest::qWaitFor([&] { return log.releases > before; }, kWaitMs);
    }

private:
    PointerLog log;
};

}  // namespace testenv::xpointer
