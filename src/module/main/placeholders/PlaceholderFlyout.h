#pragma once
// Stand-in for a flyout whose own part is not in the program yet: a small
// popup beside its anchor that names it; not modal, gone on the next click outside.
#include <QFrame>

class PlaceholderFlyout : public QFrame
{
    Q_OBJECT
public:
    PlaceholderFlyout(QWidget *anchor, QWidget *parent, const QString &objectName, const QString &title);
};
