#include "hub/PartDigest.h"

#include "hub/HubLog.h"
#include "hub/Sha256.h"

#include <QFile>
#include <QThread>

namespace hub {

PartDigest::PartDigest(Sha256 &digest, std::vector<Part> parts)
    : digest_(digest), parts_(std::move(parts)), available_(parts_.size(), 0)
{
    thread_.reset(QThread::create([this] { run(); }));
    thread_->setObjectName(QStringLiteral("download_digest"));
    thread_->start();
}

PartDigest::~PartDigest()
{
    {
        std::lock_guard guard(lock_);
        ended_ = true;
        broken_ = true;
    }
    changed_.notify_all();
    thread_->wait();
}

void PartDigest::written(size_t part, qint64 fileLength)
{
    {
        std::lock_guard guard(lock_);
        // Bytes already hashed may have been taken away: the digest can't follow.
        if (fileLength < available_[part])
            broken_ = true;
        available_[part] = fileLength;
    }
    changed_.notify_all();
}

bool PartDigest::finish()
{
    {
        std::lock_guard guard(lock_);
        ended_ = true;
    }
    changed_.notify_all();
    thread_->wait();
    std::lock_guard guard(lock_);
    if (!complete_ || broken_) {
        digest_.reset();
        return false;
    }
    return true;
}

void PartDigest::run()
{
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!follow(i))
            return;
    std::lock_guard guard(lock_);
    complete_ = true;
}

bool PartDigest::follow(size_t part)
{
    const Part &p = parts_[part];
    QFile file(p.path);
    qint64 hashed = 0;
    constexpr qint64 block = 1024 * 1024;
    QByteArray buffer;
    while (hashed < p.length) {
        qint64 available = 0;
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [&] { return broken_ || ended_ || available_[part] > hashed; });
            if (broken_ || available_[part] <= hashed)
                return false;
            available = std::min(available_[part], p.length);
        }
        if (!file.isOpen()) {
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                qCWarning(hubLog) << "cannot follow" << p.path << file.errorString();
                return false;
            }
            buffer.resize(block);
        }
        while (hashed < available) {
            const qint64 n = file.read(buffer.data(), std::min(block, available - hashed));
            if (n <= 0)
                return false;
            digest_.update(QByteArrayView(buffer.constData(), n));
            hashed += n;
        }
    }
    return true;
}

}  // namespace hub
