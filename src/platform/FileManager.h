#pragma once
#include <QString>

namespace platform {

// Shows path selected in the desktop's file manager, or opens its folder where
// the desktop offers no such service. Returns false with error set when nothing
// could be started.
bool showInFileManager(const QString &path, QString *error = nullptr);

}  // namespace platform
