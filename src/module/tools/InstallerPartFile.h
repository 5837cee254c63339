#pragma once
// The file a download is written to before it becomes the installer:
// "<name>.part" beside the target, always made anew (a leftover is removed
// first, and a link planted under that name is removed, never followed),
// written through its own handle and, once complete, renamed onto the target
// in the same folder. Unless it was renamed, the part is removed when the
// object goes.
//
//   installer::PartFile part(folder, QStringLiteral("KoraSetup.exe"));
//   if (!part.create() || !part.write(bytes) || !part.commit()) log(part.error());
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace installer {

class PartFile {
public:
    // Opens the folder (which must exist); error() tells when it can't.
    PartFile(const QString &folder, const QString &name);
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    QString partPath() const;
    QString targetPath() const;

    // Bytes this user may still write on the folder's volume; nothing when
    // the folder isn't open or can't be measured.
    std::optional<qint64> freeBytes() const;

    // Removes a leftover part and creates it anew, for this user only.
    bool create();
    bool write(QByteArrayView bytes);
    // Flushes and closes the part and renames it onto the target, which it
    // replaces in one step. Refused when the name no longer holds the file
    // this object wrote.
    bool commit();
    // Closes and removes the part (nothing when it was committed).
    void discard();

    // Why the last step failed.
    QString error() const { return error_; }

private:
    bool fail(const QString &what, int err);

    QString folder_;
    QString name_;
    int folderFd_ = -1;
    int fd_ = -1;
    bool created_ = false;
    QString error_;
};

}  // namespace installer
