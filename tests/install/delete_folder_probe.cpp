// Runs one folder deletion in a process of its own, so a test can run it as
// another user: "delete_folder_probe PATH"; prints "GONE 0|1".
#include "module/common/utils/DeleteFolderThread.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    DeleteFolderThread worker;
    worker.set_folder_path(args[1]);
    worker.start();
    worker.wait();
    std::printf("GONE %d\n", worker.folder_gone() ? 1 : 0);
    return 0;
}
