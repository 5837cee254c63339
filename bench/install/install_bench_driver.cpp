// Installs one password-protected 7z archive through the install worker and
// prints the wall time of the run.
//
//   install_bench_driver INSTALL_DIR DOWNLOAD_DIR REPO_ID ARCHIVE_NAME [update]
//
// The archive lies in DOWNLOAD_DIR below the repository folder of REPO_ID;
// the password is read as one line from standard input. Exit code 0 when
// the install succeeded.
#include "module/views/pagedown/myDownIng/downMove/DownMoveFileThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: install_bench_driver INSTALL_DIR DOWNLOAD_DIR REPO_ID ARCHIVE_NAME [update]\n");
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    const bool update = args.size() > 5 && args[5] == QStringLiteral("update");

    nlohmann::ordered_json step = {{"type", update ? "updown" : "model"},
                                   {"downtype", "model"},
                                   {"id", args[3].toStdString()},
                                   {"filename", args[4].toStdString()},
                                   {"iszip", true},
                                   {"password", password},
                                   {"tips", "bench"}};
    DownMoveFileThread worker;
    bool ok = false;
    QObject::connect(&worker, &DownMoveFileThread::movefinished, [&](bool result) { ok = result; });
    worker.set_data(nlohmann::ordered_json::array({step}), args[1], args[2]);
    QElapsedTimer timer;
    timer.start();
    worker.start();
    worker.wait();
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e9);
    return ok ? 0 : 1;
}
