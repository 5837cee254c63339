#pragma once
// Placeholder of the e-mail subscription dialog for one module; run with exec().
#include "module/main/placeholders/PlaceholderDialog.h"

class EmailBackWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    EmailBackWidget(QWidget *parent, const QString &moduleId);

    QString moduleId;
};
