/*
 * Completes the server's module records with what this machine knows. get copies each record,
 * completes the copy and writes it back only on success, so a record that throws stays as it was.
 * complete checks the picture names, sets imgurl and descimgurl from cache files found by name,
 * and then hands btninfo to get_btn_btninfo. That method reads the installed version code from
 * RegInstalled and the install path to pick one of five button states. The helpers throw
 * RecordError for missing or malformed fields, and get catches any std::exception record by
 * record.
 */
#include "module/tools/DataJsonFormat.h"

#include "kit/core/JsonTruth.h"

#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"
#include "module/common/utils/RegSetting.h"
#include "kit/core/Console.h"
#include "module/tools/Funcutils.h"
#include "platform/DataFolders.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Throws RecordError with where and key in the message, for a non-object as well as for a missing
// key, instead of the library's own exception.
const Json &member(const Json &map, const char *key, const char *where)
{
    if (!map.is_object() || !map.contains(key))
        throw RecordError(std::string(where) + " lacks " + key);
    return map.at(key);
}

QString text(const Json &value, const char *what)
{
    if (!value.is_string())
        throw RecordError(std::string(what) + " is not text");
    return QString::fromStdString(value.get<std::string>());
}

// A whole number from a JSON number or a text of decimal digits.
qint64 wholeNumber(const Json &value, const char *what)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The round trip keeps only integral floats: 12.0 gives 12, while 12.5 falls through to
        // the throw because it is not text.
        if (d == double(qint64(d)))
            return qint64(d);
    }
    if (value.is_string()) {
        bool ok = false;
        // Blanks are trimmed and only base-10 digits with an optional sign are accepted: " 42 "
        // gives 42, while "4.2" or "" fails and throws.
        const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (ok)
            return n;
    }
    throw RecordError(std::string(what) + " is not a whole number");
}

// The installed version code as the settings store gives it back: nothing
// when none is recorded. Numbers come back as text from this store, so "0"
// reads like the number 0.
std::optional<qint64> installedCode(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    const QString t = stored.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    if (!ok)
        throw RecordError("the recorded version code is not a whole number");
    // A recorded 0 reads as not installed, the same as no value at all.
    if (n == 0)
        return std::nullopt;
    return n;
}

void setState(Json &btninfo, const char *type, const char *title, const char *icon)
{
    btninfo["type"] = type;
    btninfo["btntitle"] = title;
    btninfo["icon"] = icon;
}

}  // namespace

DataJsonFormat::DataJsonFormat() : cachePath(cacheFolder()) {}

QString DataJsonFormat::cacheFolder()
{
    return kora::joinPath(platform::appDataFolder(), {QStringLiteral("KoraAI"), QStringLiteral("cache"), QStringLiteral("images")});
}

bool DataJsonFormat::isSet(const Json &value)
{
    return kora::isTruthy(value);
}

QString DataJsonFormat::cachedPicturePath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo picture(path);
    // Regular files only: a FIFO or a device would block the reader.
    const QString folder = QFileInfo(cacheFolder()).canonicalFilePath();
    // canonicalFilePath resolves symlinks and "..". A link in the cache that points elsewhere, a
    // file in a subfolder, a relative path, or a missing cache folder (canonical path empty) all
    // fail here.
    if (!picture.isAbsolute() || !picture.isFile() || folder.isEmpty()
        || QFileInfo(picture.canonicalFilePath()).path() != folder) {
        kora::consoleLine(QStringLiteral("图片不在图片缓存中，不显示：") + path);
        return {};
    }
    return picture.filePath();
}

std::optional<QString> DataJsonFormat::get_image_cache(const QString &name) const
{
    // Names that isSafePictureName rejects are never joined to the cache path.
    if (!kora::isSafePictureName(name))
        return std::nullopt;
    const QString candidate = kora::joinPath(cachePath, name);
    if (QFileInfo(candidate).isFile())
        return candidate;
    return std::nullopt;
}

Json &DataJsonFormat::get_btn_btninfo(Json &btninfo) const
{
    if (!btninfo.is_object())
        throw RecordError("btninfo is not a map");
    const QString name = text(member(btninfo, "name", "btninfo"), "btninfo.name");
    if (!kora::isSafeModuleName(name))
        throw RecordError("unsafe module name");

    // Defaults are written first, so a module that is not installed carries 0 and null whatever
    // the server sent.
    btninfo["modelvercode"] = 0;
    btninfo["install_path"] = nullptr;
    const std::optional<qint64> installed = installedCode(RegInstalled.getValue(name));
    std::optional<QString> installPath;
    if (installed) {
        btninfo["modelvercode"] = *installed;
        // The install path is looked up only when a version code is recorded. A recorded code
        // without a path still counts as not installed below.
        installPath = toolFuncutils::get_install_path(name);
        if (installPath)
            btninfo["install_path"] = installPath->toStdString();
    }

    // The first match wins: yugao over everything, then not downloadable, then not installed. For
    // example, yugao 0, ondown 1, an install path, modelvercode 3, vercode "5" and isupdate 1 give
    // update; with isupdate 0 the state is start.
    if (isSet(member(btninfo, "yugao", "btninfo"))) {
        setState(btninfo, "yugao", "预告", "STOP_WATCH");
    } else if (!isSet(member(btninfo, "ondown", "btninfo"))) {
        setState(btninfo, "ondown", "不可下载", "REMOVE_FROM");
    } else if (!installPath || installPath->isEmpty()) {
        setState(btninfo, "down", "下载", "DOWNLOAD");
    } else {
        // vercode is required only in the installed branch. Records in the other states may lack
        // it.
        const qint64 current = wholeNumber(member(btninfo, "vercode", "btninfo"), "btninfo.vercode");
        const bool update = *installed < current && isSet(member(btninfo, "isupdate", "btninfo"));
        if (update)
            setState(btninfo, "update", "更新版本", "UPDATE");
        else
            setState(btninfo, "start", "启动", "POWER_BUTTON");
        // isdown is set only for installed modules. The other states keep whatever value the
        // server sent.
        btninfo["isdown"] = true;
    }
    return btninfo;
}

void DataJsonFormat::complete(Json &record) const
{
    if (!record.is_object())
        throw RecordError("the record is not a map");
    // imgname must be present and be text, even if it is empty.
    const QString cover = text(member(record, "imgname", "the record"), "imgname");
    // An empty name only means there is no picture yet; the card shows its placeholder.
    if (!cover.isEmpty() && !kora::isSafePictureName(cover))
        throw RecordError("unsafe picture name");
    std::optional<QString> descName;
    // descimgname is optional. A missing, empty, zero or false value means there is no description
    // picture.
    if (record.contains("descimgname") && isSet(record["descimgname"])) {
        descName = text(record["descimgname"], "descimgname");
        if (!kora::isSafePictureName(*descName))
            throw RecordError("unsafe picture name");
    }
    if (!record.contains("btninfo") || record["btninfo"].is_null())
        throw RecordError("the record lacks btninfo");

    const auto coverPath = get_image_cache(cover);
    // A name with no file in the cache, including an empty name, gives null.
    record["imgurl"] = coverPath ? Json(coverPath->toStdString()) : Json(nullptr);
    if (descName) {
        const auto descPath = get_image_cache(*descName);
        record["descimgurl"] = descPath ? Json(descPath->toStdString()) : Json(nullptr);
    } else if (record.contains("descimgurl") && isSet(record["descimgurl"])) {
        // Pictures come from the cache by name; a path the server sent is dropped.
        kora::consoleLine(QStringLiteral("忽略服务器给出的图片路径：") + QString::fromStdString(record["descimgurl"].dump()));
        record["descimgurl"] = nullptr;
    }
    // Taken only now: adding keys to the record moves its members.
    get_btn_btninfo(record["btninfo"]);
}

DataJsonFormat::Json DataJsonFormat::get(Json &list) const
{
    Json result = Json::array();
    if (!list.is_array())
        return result;
    for (Json &record : list) {
        // Completing a copy keeps a throw halfway through from leaving the caller's record partly
        // written.
        Json completed = record;
        try {
            complete(completed);
        } catch (const std::exception &e) {
            QString name;
            // The name for the console line comes from the untouched record and stays empty when
            // it is missing or not text.
            if (record.is_object() && record.contains("name") && record["name"].is_string())
                name = QString::fromStdString(record["name"].get<std::string>());
            kora::consoleLine(QStringLiteral("模块数据不完整，已跳过：") + name + QStringLiteral(" 原因：") + QString::fromUtf8(e.what()));
            continue;
        }
        // The caller's list is changed in place as well as returned.
        record = completed;
        result.push_back(completed);
    }
    return result;
}
