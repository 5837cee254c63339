/*
 * Creates the one main-window signal bus on first use and binds signalBus to it during static
 * initialisation.
 */
#include "module/common/signals/SignalBus.h"

MainSignalBus::MainSignalBus(QObject *parent) : QObject(parent)
{
    // Registered by name so that startModuleApp's JSON argument can be carried over queued
    // connections.
    qRegisterMetaType<nlohmann::ordered_json>("nlohmann::ordered_json");
}

MainSignalBus &mainSignalBus()
{
    static MainSignalBus instance;
    return instance;
}

MainSignalBus &signalBus = mainSignalBus();

#include "moc_SignalBus.cpp"
