#pragma once
// A question box: title, text and the yes and cancel buttons of its base.
// exec() is true (Accepted) only for the yes button.
#include "kit/fluent/MessageBoxBase.h"

class QLabel;

namespace fluent {

class MessageBox : public MessageBoxBase
{
    Q_OBJECT
public:
    MessageBox(const QString &title, const QString &content, QWidget *parent = nullptr);

    QLabel *titleLabel;
    QLabel *contentLabel;
};

}  // namespace fluent
