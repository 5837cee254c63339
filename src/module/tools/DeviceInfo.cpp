/*
 * Gathers the device description from the active probe, which is either one injected by setProbe
 * or the system probe, and derives the device id from it. The id is the MD5 of an identity string
 * made from host name, volume size and disk serial. getdevinfo stores it in koraGlobals on every
 * call. encodeDevinfo serializes the description, quotes that text as a JSON string again,
 * Base64-encodes it and percent-encodes the result.
 */
#include "module/tools/DeviceInfo.h"

#include "kit/core/PyJson.h"
#include "kit/core/TextCodec.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "module/tools/DeviceProbe.h"
#include "module/tools/Encryptor.h"

#include <atomic>

getDeviceInfo DeviceInfo;

namespace {

// Atomic so that setProbe and probe() on different threads do not race on the pointer. The
// pointed-to probe must stay alive while it is in use.
std::atomic<const DeviceProbe *> injectedProbe{nullptr};

const DeviceProbe &probe()
{
    const DeviceProbe *p = injectedProbe.load();
    return p ? *p : systemDeviceProbe();
}

}  // namespace

void getDeviceInfo::setProbe(const DeviceProbe *p)
{
    injectedProbe.store(p);
}

quint64 getDeviceInfo::get_disk_total_space()
{
    const auto total = probe().systemVolumeTotal();
    // Throwing here stops getdevinfo before setDeviceId, so the stored id stays unchanged.
    if (!total)
        throw DeviceInfoError("the system volume can't be measured");
    return *total;
}

QString getDeviceInfo::get_dev_xuliehao()
{
    const auto serial = probe().systemDiskSerial();
    if (!serial) {
        kora::consoleLine(QStringLiteral("获取C盘 内置硬盘序列号失败"));
        return QString();
    }
    return serial->trimmed();
}

QString getDeviceInfo::identityString(const nlohmann::ordered_json &d)
{
    // at() throws when a key is missing, and DevSpace must convert to an unsigned number.
    return QStringLiteral("KoraMain_") + QString::fromStdString(d.at("PlatformName").get<std::string>())
           + QStringLiteral("___") + QString::number(d.at("DevSpace").get<quint64>()) + QStringLiteral("___")
           + QString::fromStdString(d.at("DevXulie").get<std::string>());
}

QString getDeviceInfo::deviceIdOf(const nlohmann::ordered_json &description)
{
    return md5_string(identityString(description));
}

QString getDeviceInfo::encodeDevinfo(const nlohmann::ordered_json &description)
{
    const std::string once = kora::pyJsonDump(description);
    const std::string twice = kora::pyJsonString(once);
    const QString base64 = kora::base64Encode(QByteArray::fromStdString(twice));
    return kora::percentEncode(base64, u"");
}

nlohmann::ordered_json getDeviceInfo::getdevinfo()
{
    const DeviceProbe &p = probe();
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    d["PlatformName"] = p.hostName().toStdString();
    d["DevSpace"] = get_disk_total_space();
    d["DevXulie"] = get_dev_xuliehao().toStdString();
    d["Platform"] = p.platformText().toStdString();
    // Platform is written to the description but is not part of the identity, so it doesn't affect
    // the id.
    koraGlobals().setDeviceId(deviceIdOf(d));
    return d;
}
