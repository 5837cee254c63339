#pragma once
// The e-mail subscription dialog: the user leaves an address to be told when
// a module that is announced or not yet downloadable can be downloaded. Drawn
// over the main window (or the given parent); run it with exec(). Submitting
// sends the address with the module id and keeps it as the user's e-mail in
// the start-up data.
#include "kit/fluent/MessageBoxBase.h"

#include <QString>

namespace fluent {
class LineEdit;
}

class EmailBackWidget : public fluent::MessageBoxBase
{
    Q_OBJECT
public:
    explicit EmailBackWidget(QWidget *parent = nullptr, const QString &moduleId = QStringLiteral("0"));

    // The module id sent with the subscription.
    const QString moduleId;
    fluent::LineEdit *emailEdit;

private:
    void submit();
};
