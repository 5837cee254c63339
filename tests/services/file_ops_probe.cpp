// Runs one file operation in a process of its own, so a test can run it as
// another user: "delete_dir PATH" or "delete_file PATH"; prints "RESULT 0|1".
#include "module/tools/StaticFileManager.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    bool result = false;
    if (args[1] == QStringLiteral("delete_dir"))
        result = StaticFileManager::delete_dir(args[2]);
    else if (args[1] == QStringLiteral("delete_file"))
        result = StaticFileManager::delete_file(args[2]);
    else
        return 2;
    std::printf("RESULT %d\n", result ? 1 : 0);
    return 0;
}
