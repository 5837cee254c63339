/*
 * Redirects file descriptor 1 into a numbered file under the test root while a StdoutCapture
 * lives. This catches both C stdio output and direct writes to the descriptor. text() reads what
 * has arrived so far, and restore(), which the destructor also calls, puts the original descriptor
 * back.
 */
#pragma once
// What a test's own process writes to its console.
#include "support/TestEnvironment.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace testenv {

// Everything written to standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        // Flushing first sends any earlier buffered output to the real console, not into the
        // capture file.
        std::fflush(stdout);
        // The counter gives each capture its own file.
        file_ = testenv::root() + QStringLiteral("/stdout-%1.txt").arg(++counter());
        saved_ = ::dup(1);
        const int fd = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::close(fd);
    }
    ~StdoutCapture() { restore(); }
    QString text()
    {
        std::fflush(stdout);
        QFile f(file_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void restore()
    {
        // saved_ is -1 once restored, so a second restore, such as the destructor's after an
        // explicit call, does nothing.
        if (saved_ < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
        saved_ = -1;
    }

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }
    QString file_;
    int saved_ = -1;
};

}  // namespace testenv
