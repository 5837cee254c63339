/*
 * Creates the one module-list change bus on first use and binds upDataBus to it during static
 * initialisation.
 */
#include "module/common/signals/UpDataBus.h"

UpDataSignalBus::UpDataSignalBus(QObject *parent) : QObject(parent) {}

UpDataSignalBus &upDataSignalBus()
{
    static UpDataSignalBus instance;
    return instance;
}

UpDataSignalBus &upDataBus = upDataSignalBus();

#include "moc_UpDataBus.cpp"
