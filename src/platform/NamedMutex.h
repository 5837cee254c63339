#pragma once
// A named guard between processes of one user: a lock file in the per-user
// runtime folder, held with flock for the life of the holder. The lock goes
// with the process, however it ends.
#include <QString>

namespace platform {

class NamedMutex
{
public:
    // Creates (or opens) the guard and tries to hold it. alreadyExists() then
    // tells whether another process holds it.
    explicit NamedMutex(const QString &name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    bool held() const { return held_; }
    bool alreadyExists() const { return alreadyExists_; }
    // Why the guard could not be made (no runtime folder, file error); empty otherwise.
    const QString &error() const { return error_; }

    // Whether some process holds the guard, without taking it.
    static bool isHeld(const QString &name);
    // The lock file that stands for the name.
    static QString lockFilePath(const QString &name);

private:
    int fd_ = -1;
    bool held_ = false;
    bool alreadyExists_ = false;
    QString error_;
};

}  // namespace platform
