#pragma once
// Small named values that the programs keep between runs and hand to each
// other, one scope per instance, under the organisation "Vantoro" in the
// system's native settings at user scope. Values come back in the form the
// store keeps them (file-based stores give numbers back as text); readers
// convert. Every change is written out at once and every read looks at the
// stored file again, so another program sees a change straight away.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QSettings;

class toolRegSetting : public QObject {
    Q_OBJECT
public:
    explicit toolRegSetting(QObject *parent = nullptr,
                            const QString &application = QStringLiteral("WindowSettings"));
    ~toolRegSetting() override;

    const QString default_name = QStringLiteral("Vantoro");

    // The scope (Qt's application name) of this instance.
    QString scope() const { return application_; }
    // Where the values of this scope are stored.
    QString fileName() const;

    void setValue(const QString &key, const QVariant &value);
    // The stored value, unconverted; defaultValue when the key is absent (an
    // invalid QVariant when none is given).
    QVariant getValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // False when the removal could not be written out (the store's file or
    // folder can't be written): the file keeps the value, and other programs
    // still see it.
    bool removeValue(const QString &key);
    void clearSettings();
    // Writes anything pending out now (before the process ends at once).
    void sync();
    // Every key of the scope with its value.
    QVariantMap get_all_settings() const;

private:
    QSettings &settings() const;
    // The store for a change: one that met an error starts afresh, since
    // QSettings keeps reporting its first error for good.
    QSettings &settingsToChange();
    // Whether the change reached the file.
    bool writeOut();

    QString application_;
    // Opened at first use, so the locations in effect then (set by a ".env"
    // file or a test) are the ones used, not those of the moment the unit loads.
    mutable std::unique_ptr<QSettings> settings_;
};

toolRegSetting &regWindowSettings();
toolRegSetting &regInstalled();
toolRegSetting &regModulespath();

extern toolRegSetting &RegWindowSettings;  // "WindowSettings"
extern toolRegSetting &RegInstalled;       // "Installed": module name -> installed version code
extern toolRegSetting &RegModulespath;     // "ModulesPath": module name -> chosen base folder
