#pragma once
// Stand-in for a page whose own part is not in the program yet: an empty
// page with its name.
#include <QWidget>

class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(QWidget *parent, const QString &objectName, const QString &title);
};
