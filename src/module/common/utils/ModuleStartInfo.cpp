/*
 * Assembles the start information handed to a module program from the catalogue record, the global
 * values and the start-up data. It then serialises that information and encrypts it into the
 * single command-line argument. moduleStartInfo must run first, and its result goes to
 * moduleStartArgument.
 */
#include "module/common/utils/ModuleStartInfo.h"

#include "kit/core/PyJson.h"
#include "module/common/globals/koraglobals.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/Encryptor.h"
#include "platform/Processes.h"

#include <chrono>
#include <cstdint>

namespace modulestart {
namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

}  // namespace

double unixTimeNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Counting in microseconds and dividing by 1e6 keeps the fraction. For example, 1500000 µs
    // gives 1.5.
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1e6;
}

nlohmann::ordered_json moduleStartInfo(const nlohmann::ordered_json &record, double t)
{
    // at() throws on a missing key, so an incomplete record stops the start instead of sending a
    // default.
    const nlohmann::ordered_json &btninfo = record.at("btninfo");
    const nlohmann::ordered_json &appInfo = KoraGlobals.app_data.at("appInfo");
    // The record's imgurl is sent only when the start-up data asks for module icons. Otherwise an
    // empty string is sent.
    const nlohmann::ordered_json moduleicon =
        DataJsonFormat::isSet(appInfo.at("setModuleIcon")) ? record.at("imgurl") : nlohmann::ordered_json("");

    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    info["t"] = t;
    info["name"] = btninfo.at("name");
    info["moduleId"] = record.at("id");
    // A theme with no value is sent as "LIGHT".
    info["theme"] = utf8(KoraGlobals.theme().value_or(QStringLiteral("LIGHT")));
    info["token"] = utf8(KoraGlobals.token);
    info["installPath"] = btninfo.at("install_path");
    info["deviceId"] = utf8(KoraGlobals.deviceId());
    // Always sent as null.
    info["modelPath"] = nullptr;
    info["moduleicon"] = moduleicon;
    info["savefilespath"] = utf8(KoraGlobals.savefilespath);
    info["iscpu"] = record.at("iscpu");
    info["desc"] = btninfo.at("desc");
    info["torchPath"] = utf8(KoraGlobals.torchpath);
    info["torchNames"] = record.at("torchnames");
    info["darkcolor"] = appInfo.at("darkcolor");
    // Widened to an unsigned 64-bit number so the handle value is stored as a JSON integer.
    info["winId"] = static_cast<std::uint64_t>(KoraGlobals.winId);
    info["pid"] = platform::currentProcessId();
    return info;
}

QString moduleStartArgument(const nlohmann::ordered_json &info)
{
    // The text from pyJsonText is encrypted, not the JSON object's own dump.
    return Encryptor.encrypt(kora::pyJsonText(info));
}

}  // namespace modulestart
