#pragma once
// Placeholder of the web-text dialog: keeps the address and title; run with exec().
#include "module/main/placeholders/PlaceholderDialog.h"

class pageWebWidget : public PlaceholderDialog
{
    Q_OBJECT
public:
    pageWebWidget(QWidget *parent, const QString &url, const QString &title);

    QString url;
    QString title;
};
