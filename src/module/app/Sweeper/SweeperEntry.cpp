#include "module/app/Sweeper/SweeperEntry.h"

#include "kit/core/Console.h"
#include "kit/core/DotEnv.h"
#include "kit/fluent/AppTexts.h"
#include "module/app/Sweeper/Sweeper.h"
#include "module/common/globals/ProcessEnd.h"

#include <QApplication>

namespace sweeper {

int runSweeper(int argc, char **argv)
{
    // The data folders are the ones the other programs use, also when the
    // ".env" beside the programs moves them.
    kora::loadDotEnvBesideProgram();
    QApplication app(argc, argv);
    if (!fluent::installQtChineseTexts(&app))
        kora::consoleLine(QStringLiteral("未找到 Qt 中文翻译，标准按钮将显示英文"));
    Sweeper window;
    window.show();
    const int code = app.exec();
    kora::endProcess(code);
    return code;
}

}  // namespace sweeper
