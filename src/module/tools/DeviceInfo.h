#pragma once
// The device description sent with every web API request, and the device id
// made from it (left in KoraGlobals). Gathered afresh for every request.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <stdexcept>

class DeviceProbe;

// The description could not be made: the request that needed it is not sent.
class DeviceInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class getDeviceInfo {
public:
    // {PlatformName, DevSpace, DevXulie, Platform} in this order; stores the
    // device id in KoraGlobals. DeviceInfoError when the system volume can't
    // be measured (the id then keeps its previous value).
    static nlohmann::ordered_json getdevinfo();
    // Total bytes of the system volume; DeviceInfoError when unknown.
    static quint64 get_disk_total_space();
    // Serial of the system disk, trimmed; "" when there is none or it can't be read.
    static QString get_dev_xuliehao();

    // "KoraMain_" + PlatformName + "___" + DevSpace + "___" + DevXulie.
    static QString identityString(const nlohmann::ordered_json &description);
    // MD5 of the identity string.
    static QString deviceIdOf(const nlohmann::ordered_json &description);
    // The request value: JSON text, as a JSON string once more, Base64, then
    // percent-encoded with only letters, digits and "-._~" left as they are.
    static QString encodeDevinfo(const nlohmann::ordered_json &description);

    // Tests hand in a fixed probe; nullptr restores the system's.
    static void setProbe(const DeviceProbe *probe);
};

extern getDeviceInfo DeviceInfo;
