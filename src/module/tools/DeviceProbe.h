#pragma once
// What the device description is made of, as this system reports it. The
// real probe asks the system; tests put in a fixed one.
#include <QString>

#include <optional>

class DeviceProbe {
public:
    virtual ~DeviceProbe() = default;
    // The computer's network name; empty when the system gives none.
    virtual QString hostName() const = 0;
    // Total bytes of the system volume (the one holding "/"); nothing when it can't be measured.
    virtual std::optional<quint64> systemVolumeTotal() const = 0;
    // Serial number of the physical disk that holds the system volume; empty
    // when there is none; nothing when the lookup failed on the way.
    virtual std::optional<QString> systemDiskSerial() const = 0;
    // "<system>-<release>-<machine>-with-<libc><version>", e.g.
    // "Linux-6.1.0-18-amd64-x86_64-with-glibc2.36".
    virtual QString platformText() const = 0;
};

// The probe of this machine.
const DeviceProbe &systemDeviceProbe();
