#pragma once
// A volume list of one root while it lives, to make a folder a drive root for
// a test.
#include "platform/Volumes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platformtest {

class OneRootVolume final : public platform::VolumeProvider {
public:
    explicit OneRootVolume(QString root) : root_(std::move(root)) { platform::setVolumeProvider(this); }
    ~OneRootVolume() override { platform::setVolumeProvider(nullptr); }
    OneRootVolume(const OneRootVolume &) = delete;
    OneRootVolume &operator=(const OneRootVolume &) = delete;
    QStringList roots() const override { return {root_}; }
    std::optional<qint64> freeBytes(const QString &) const override { return 1; }
    std::optional<qint64> totalBytes(const QString &) const override { return 1; }

private:
    QString root_;
};

}  // namespace platformtest
