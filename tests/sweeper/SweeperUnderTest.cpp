// The module remover as the program test runs it: the shipped start, and at
// the first turn of its event loop one line "QT-TEXT <Qt's own text for
// Cancel>" on standard output, after which it ends.
#include "module/app/Sweeper/SweeperEntry.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void reportQtText()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        std::printf("QT-TEXT %s\n", cancel.toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(0);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(reportQtText)

int main(int argc, char **argv)
{
    return sweeper::runSweeper(argc, argv);
}
