#pragma once
// A fetched page's text as the label may show it. Qt's rich text reads every
// picture, style sheet and background a page names from the local disk
// (/dev/zero fills the memory, a FIFO holds the GUI thread), and a label
// offers no way to stop it. So a page that names any is read once by a
// document that loads nothing, its pictures and background pictures are
// taken out, and the label gets that document's markup instead.
#include <QString>

namespace pageweb {

// text unchanged when it is plain text or names no resource; else the same
// page without what it names.
QString inertPageText(const QString &text);

}  // namespace pageweb
