#pragma once
// A volume list the test writes: roots in order (the first plays the system
// volume) and each root's free bytes, also given as its size. Counts the
// measurements asked of it.
#include "platform/Volumes.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace platformtest {

class FakeVolumes final : public platform::VolumeProvider {
public:
    QStringList list;
    QMap<QString, std::optional<qint64>> free;
    mutable int measured = 0;

    QStringList roots() const override { return list; }
    std::optional<qint64> freeBytes(const QString &root) const override
    {
        ++measured;
        return free.value(root);
    }
    std::optional<qint64> totalBytes(const QString &root) const override { return free.value(root); }
};

}  // namespace platformtest
