/*
 * Builds a modal box on the stack, adds the stay-on-top hint to its current flags and blocks in
 * its own event loop until OK closes it.
 */
#include "module/tools/TopMostMessageBox.h"

#include <QMessageBox>

void TopMostMessageBox::information(QWidget *, const QString &title, const QString &text)
{
    QMessageBox box;
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);  // the text may be a server's message
    box.setText(text);
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
