/*
 * A background thread hashes the parts in file order while each part's thread reports through
 * written() how long its part file has grown. The vectors available_ and files_ and the flags
 * ended_, broken_ and complete_ are guarded by lock_, and changed_ wakes the hashing thread
 * whenever any of them moves. follow() reads a part only up to its reported length and then waits
 * for more, so a later part that arrives early is held back until the parts before it are hashed.
 * finish() or the destructor ends the waiting, and only a run that reached every part's full
 * length with nothing broken keeps the digest.
 */
#include "hub/PartDigest.h"

#include "hub/HubLog.h"
#include "kit/core/Sha256.h"

#include <QFile>
#include <QThread>

namespace hub {

PartDigest::PartDigest(kora::Sha256 &digest, std::vector<Part> parts)
    : digest_(digest), parts_(std::move(parts)), available_(parts_.size(), 0), files_(parts_.size())
{
    // run() starts before any part thread reports; lengths reported in the meantime wait in
    // available_ until the thread looks at them.
    thread_.reset(QThread::create([this] { run(); }));
    thread_->setObjectName(QStringLiteral("download_digest"));
    thread_->start();
}

// Setting broken_ as well as ended_ makes follow() return false at its next wait, so the thread
// stops even when reported bytes remain unhashed.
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

// The file is opened outside the lock so a slow open doesn't hold up the hashing thread; a zero
// length needs no file yet, since follow() reads nothing until the length passes what it has
// hashed.
void PartDigest::written(size_t part, qint64 fileLength)
{
    std::unique_ptr<QFile> file;
    if (fileLength > 0 && !hasFile(part)) {
        // Only this part's thread opens its file, so no second open can race.
        file = std::make_unique<QFile>(parts_[part].path);
        // Without the file this part can't be hashed, so the whole digest is given up rather than
        // left with a gap.
        if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            qCWarning(hubLog) << "cannot follow" << parts_[part].path << file->errorString();
            file.reset();
            std::lock_guard guard(lock_);
            broken_ = true;
            changed_.notify_all();
            return;
        }
    }
    {
        std::lock_guard guard(lock_);
        if (file)
            files_[part] = std::move(file);
        // Bytes already hashed may have been taken away: the digest can't follow.
        if (fileLength < available_[part])
            broken_ = true;
        // Example: a part reported at 5 MiB and then at 0 after its file is emptied sets broken_
        // above; a part growing from 5 to 6 MiB just lets follow() read one more MiB.
        available_[part] = fileLength;
    }
    changed_.notify_all();
}

bool PartDigest::hasFile(size_t part)
{
    std::lock_guard guard(lock_);
    return files_[part] != nullptr;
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
    // A digest that covers less than every part is reset here, so the caller never keeps a partial
    // hash.
    if (!complete_ || broken_) {
        digest_.reset();
        return false;
    }
    return true;
}

void PartDigest::run()
{
    // Part i+1 is not read until part i has been hashed to its full length, which keeps the digest
    // in the order of the joined file.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!follow(i))
            return;
    std::lock_guard guard(lock_);
    complete_ = true;
}

bool PartDigest::follow(size_t part)
{
    const qint64 length = parts_[part].length;
    qint64 hashed = 0;
    constexpr qint64 block = 1024 * 1024;
    QByteArray buffer(block, Qt::Uninitialized);
    QFile *file = nullptr;
    while (hashed < length) {
        qint64 available = 0;
        {
            std::unique_lock guard(lock_);
            // Wakes for an abandonment, for the end, or as soon as this part has more bytes than
            // hashed; after ended_ alone it still hashes whatever was reported.
            changed_.wait(guard, [&] { return broken_ || ended_ || available_[part] > hashed; });
            if (broken_ || available_[part] <= hashed)
                return false;
            // Clamped to the part's length, so bytes past it never enter the digest as part of
            // this part.
            available = std::min(available_[part], length);
            // The raw pointer stays usable after unlocking because only follow() itself resets
            // files_[part], once the part is done.
            file = files_[part].get();
        }
        while (hashed < available) {
            // A short or failed read ends the run without complete_, so finish() resets the
            // digest.
            const qint64 n = file->read(buffer.data(), std::min(block, available - hashed));
            if (n <= 0)
                return false;
            digest_.update(QByteArrayView(buffer.constData(), n));
            hashed += n;
        }
    }
    // Done with it: a part file the join has deleted frees its space now.
    std::lock_guard guard(lock_);
    files_[part].reset();
    return true;
}

}  // namespace hub
