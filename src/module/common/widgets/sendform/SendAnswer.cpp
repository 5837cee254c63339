/*
 * Filters pool answers down to the dialog's own request. That answer re-enables the submit button
 * and shows a server-reported failure as an error toast; answers to other paths change nothing.
 */
#include "module/common/widgets/sendform/SendAnswer.h"

#include "module/tools/ApiAnswer.h"
#include "module/tools/Messages.h"

#include <QWidget>

namespace sendform {

bool takeAnswer(const QString &sentPath, const QString &path, const QString &answer, QWidget *submit)
{
    if (sentPath.isEmpty() || path != sentPath)
        return false;
    submit->setEnabled(true);
    if (const auto failure = webapi::sendFailureText(answer)) {
        Messages.showToast(*failure, QString(), QStringLiteral("error"));
        return false;
    }
    return true;
}

}  // namespace sendform
