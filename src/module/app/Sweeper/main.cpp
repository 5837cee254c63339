// Sweeper: run when the product is removed; keeps or removes the installed
// modules and the program's data. Its exit code tells the caller the outcome.
#include "kit/core/DotEnv.h"
#include "module/app/Sweeper/Sweeper.h"
#include "module/common/globals/ProcessEnd.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The data folders are the ones the other programs use, also when the
    // ".env" beside the programs moves them.
    kora::loadDotEnvBesideProgram();
    QApplication app(argc, argv);
    sweeper::Sweeper window;
    window.show();
    const int code = app.exec();
    kora::endProcess(code);
    return code;
}
