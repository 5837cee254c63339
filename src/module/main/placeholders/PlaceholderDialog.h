#pragma once
// Stand-in for a dialog whose own part is not in the program yet: a modal
// box over its parent (the main window by default) that names the dialog.
#include <QDialog>

class PlaceholderDialog : public QDialog
{
    Q_OBJECT
public:
    PlaceholderDialog(QWidget *parent, const QString &objectName, const QString &title);
};
