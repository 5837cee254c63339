#pragma once
// The launcher's run: the splash, the login program from "drivers" below the
// launcher's own folder with the launcher's pid, and an end after a fixed
// time at the latest (usually the login program ends the launcher first).
// A missing "drivers" folder or login program is said in a box instead.
#include <QString>

#include <chrono>

namespace launcher {

// Where the launcher looks, below the folder that holds it.
struct LaunchPaths {
    QString drivers;
    QString loginProgram;
    QString logo;
};

LaunchPaths pathsBelow(const QString &programFolder);

// The box text for what keeps the login program from starting; empty when
// nothing does.
QString missingPartText(const LaunchPaths &paths);

class Launcher {
public:
    explicit Launcher(QString programFolder, std::chrono::milliseconds lifetime = std::chrono::seconds(30));

    // Runs to the end; the exit code, 0 on every path.
    int run();

private:
    QString programFolder_;
    std::chrono::milliseconds lifetime_;
};

}  // namespace launcher
