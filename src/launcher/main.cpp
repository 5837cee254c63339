// KoraLauncher: what the user starts. Shows the splash and starts the login
// program from "drivers" beside it.
#include "launcher/Launcher.h"
#include "platform/Processes.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    launcher::Launcher launcher(platform::currentProgramFolder());
    return launcher.run();
}
