// One empty window with the main window's title: the floor for start-up time.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("柯拉AI"));
    window.resize(1080, 700);
    window.show();
    return app.exec();
}
