#pragma once
// An information box with one OK button that has no parent and stays above
// every window: for times when no main window can carry a dialog.
#include <QString>

class QWidget;

class TopMostMessageBox
{
public:
    // Returns when the box was closed. `window` is not used.
    static void information(QWidget *window = nullptr, const QString &title = QStringLiteral("柯拉AI"),
                            const QString &text = QStringLiteral("内容"));
};
