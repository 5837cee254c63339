#pragma once
// Appends whole files to another inside the kernel (copy_file_range), with a
// read-and-write copy where the file system refuses that.
#include <QString>

namespace hub {

// Appends the whole content of source to the end of target.
// FileSystemError when either can't be opened, read or written.
void appendFileContent(const QString &target, const QString &source);

// Tests force the read-and-write copy with false; true by default.
void setKernelCopyAllowed(bool allowed);

}  // namespace hub
