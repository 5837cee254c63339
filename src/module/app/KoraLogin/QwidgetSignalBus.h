#pragma once
// The login program's one signal bus: the panel asks the window to show
// itself through it. Emitted on the GUI thread only.
#include <QObject>

class QwidgetSignalBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Show the login window (and end the launcher).
    void show_main();
    // As show_main, with square corners: the window's update mode.
    void hide_radius();
};

QwidgetSignalBus &qwidgetSignalBus();
extern QwidgetSignalBus &mainQwidgetSignal;
