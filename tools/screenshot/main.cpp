// Saves a picture of the whole X screen: kora-screenshot OUTPUT.png
// (the run script uses it under Xvfb, where no desktop tool is at hand).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kora-screenshot OUTPUT.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kora-screenshot: could not grab or save the screen\n");
        return 1;
    }
    return 0;
}
