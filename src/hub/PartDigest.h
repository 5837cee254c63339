#pragma once
// The digest of a file fetched in parts, computed while the parts arrive:
// one thread follows the parts in file order, reading each part file up to
// what its part thread has written, so the digest is ready soon after the
// last byte lands. Each part file is held open from its first byte on, so
// the join may move and delete part files while the thread still reads.
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QFile;
class QThread;

namespace kora {
class Sha256;
}

namespace hub {

class PartDigest {
public:
    struct Part {
        QString path;
        qint64 length = 0;
    };

    // Starts the hashing thread; digest must outlive this object.
    PartDigest(kora::Sha256 &digest, std::vector<Part> parts);
    // Abandons the digest and waits for the thread.
    ~PartDigest();
    PartDigest(const PartDigest &) = delete;
    PartDigest &operator=(const PartDigest &) = delete;

    // From part i's thread: its part file now holds fileLength bytes.
    void written(size_t part, qint64 fileLength);

    // After every part thread has ended (the join may run meanwhile): waits
    // until the thread has hashed all it can. True when the digest covers
    // every part whole; false when it couldn't follow (a part file shrank or
    // couldn't be read), and the digest is then reset.
    bool finish();

private:
    void run();
    bool follow(size_t part);
    bool hasFile(size_t part);

    kora::Sha256 &digest_;
    std::vector<Part> parts_;
    std::vector<qint64> available_;
    std::vector<std::unique_ptr<QFile>> files_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool ended_ = false;
    bool broken_ = false;
    bool complete_ = false;
    std::unique_ptr<QThread> thread_;
};

}  // namespace hub
