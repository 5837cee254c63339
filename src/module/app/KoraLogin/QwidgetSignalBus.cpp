/*
 * One bus, built on first use; mainQwidgetSignal names it.
 */
#include "module/app/KoraLogin/QwidgetSignalBus.h"

QwidgetSignalBus &qwidgetSignalBus()
{
    static QwidgetSignalBus bus;
    return bus;
}

QwidgetSignalBus &mainQwidgetSignal = qwidgetSignalBus();

#include "moc_QwidgetSignalBus.cpp"
