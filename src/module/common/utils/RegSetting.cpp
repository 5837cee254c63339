/*
 * Each instance wraps one QSettings for its scope, opened on first use. Each write goes through
 * writeOut, which creates the folder, writes the store out and narrows permissions to the owner.
 * Each read syncs first, so values another program wrote are seen. Numbers and truth values are
 * read back as text. This way a value reads the same whether it was written a moment ago in memory
 * or loaded from the file. The three scopes are function-local singletons, and the global
 * references bind to them.
 */
#include "module/common/utils/RegSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// A number or truth value comes back as the text the settings file holds,
// whether this process wrote it a moment ago or another program did.
QVariant asStored(const QVariant &value)
{
    // Example: after setValue("x", 3), getValue("x") returns "3", not the int 3, just as it would
    // after a restart.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    default:
        return value;
    }
}

}  // namespace

toolRegSetting::toolRegSetting(QObject *parent, const QString &application)
    : QObject(parent), application_(application)
{
}

toolRegSetting::~toolRegSetting() = default;

QSettings &toolRegSetting::settings() const
{
    // Opened lazily, so the location in effect at first use is the one used.
    if (!settings_)
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                default_name, application_);
    return *settings_;
}

QSettings &toolRegSetting::settingsToChange()
{
    // A store that has met an error is dropped and reopened from disk. Changes it still held but
    // never wrote are lost.
    if (settings_ && settings_->status() != QSettings::NoError)
        settings_.reset();
    return settings();
}

QString toolRegSetting::fileName() const
{
    return settings().fileName();
}

// Writes the change out now and keeps the file to its owner: it holds the login token.
bool toolRegSetting::writeOut()
{
    QSettings &s = settings();
    const QFileInfo file(s.fileName());
    // Only a store with an absolute file path gets its folder created and its permissions
    // narrowed; any other store is left to QSettings alone.
    if (file.isAbsolute()) {
        const QString folder = file.absolutePath();
        QDir().mkpath(folder);
        // The folder is made owner-only before sync creates the file inside it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    s.sync();
    if (file.isAbsolute() && QFileInfo::exists(file.absoluteFilePath()))
        QFile::setPermissions(file.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    // The result reflects the status after sync, so a failed write reports false to removeValue.
    return s.status() == QSettings::NoError;
}

void toolRegSetting::sync()
{
    writeOut();
}

void toolRegSetting::setValue(const QString &key, const QVariant &value)
{
    settingsToChange().setValue(key, value);
    writeOut();
}

QVariant toolRegSetting::getValue(const QString &key, const QVariant &defaultValue) const
{
    QSettings &s = settings();
    s.sync();  // picks up what another program wrote meanwhile
    return s.contains(key) ? asStored(s.value(key)) : defaultValue;
}

bool toolRegSetting::removeValue(const QString &key)
{
    settingsToChange().remove(key);
    return writeOut();
}

void toolRegSetting::clearSettings()
{
    settingsToChange().clear();
    writeOut();
}

QVariantMap toolRegSetting::get_all_settings() const
{
    QSettings &s = settings();
    s.sync();
    QVariantMap all;
    for (const QString &key : s.allKeys())
        all.insert(key, asStored(s.value(key)));
    return all;
}

toolRegSetting &regWindowSettings()
{
    // Created on first call; since QSettings opens lazily, creating an instance does not yet fix
    // where the store lives.
    static toolRegSetting instance(nullptr, QStringLiteral("WindowSettings"));
    return instance;
}

toolRegSetting &regInstalled()
{
    static toolRegSetting instance(nullptr, QStringLiteral("Installed"));
    return instance;
}

toolRegSetting &regModulespath()
{
    static toolRegSetting instance(nullptr, QStringLiteral("ModulesPath"));
    return instance;
}

// These references bind when the unit loads, creating the three instances but not their stores.
toolRegSetting &RegWindowSettings = regWindowSettings();
toolRegSetting &RegInstalled = regInstalled();
toolRegSetting &RegModulespath = regModulespath();

#include "moc_RegSetting.cpp"
