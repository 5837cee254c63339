#pragma once
// The answer to what a dialog sent, as the subscription and feedback dialogs
// take it.
#include <QString>

class QWidget;

namespace sendform {

// Takes an answer of the request pool: only the one to the dialog's own send
// (to sentPath; empty before the first send) counts. That answer makes the
// submit button usable again, and a failure shows in an error bar. True when
// the server took what was sent.
bool takeAnswer(const QString &sentPath, const QString &path, const QString &answer, QWidget *submit);

}  // namespace sendform
