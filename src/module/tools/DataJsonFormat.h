#pragma once
// Completes the server's module records from the state of this machine: the
// cached picture paths (imgurl, descimgurl) and the action button's state in
// btninfo (modelvercode, install_path, isdown, type, btntitle, icon).
//
// icon holds the name of a Fluent icon glyph ("STOP_WATCH", "REMOVE_FROM",
// "DOWNLOAD", "UPDATE", "POWER_BUTTON"); the widgets turn it into the icon.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>
#include <stdexcept>

// A record the client can't complete (a missing or malformed field, an
// unsafe module or picture name).
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataJsonFormat {
public:
    using Json = nlohmann::ordered_json;

    DataJsonFormat();

    // The picture cache folder.
    QString cachePath;

    // Completes every record of list (an array) in place and returns the
    // completed records in order. A record that can't be completed stays as
    // it was, is left out of the result and noted on the console.
    Json get(Json &list) const;
    // Completes btninfo in place and returns it; RecordError when it lacks
    // what its state needs (the map may then be partly written).
    Json &get_btn_btninfo(Json &btninfo) const;
    // Full path of a cached picture, or nothing (also for a name that is not
    // one safe file name).
    std::optional<QString> get_image_cache(const QString &name) const;

    // "images" in "cache" of the per-user "KoraAI" folder.
    static QString cacheFolder();
    // path when it names a regular file directly in the cache folder, else
    // empty: a picture path in a record is never opened as given.
    static QString cachedPicturePath(const QString &path);
    // Whether a server value counts as set: true, a non-zero number, a non-empty text.
    static bool isSet(const Json &value);

private:
    void complete(Json &record) const;
};
