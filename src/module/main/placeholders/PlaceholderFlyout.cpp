/*
 * Builds a popup frame with the title and a 即将推出 note, then places and shows it from the
 * constructor.
 */
#include "module/main/placeholders/PlaceholderFlyout.h"

#include "kit/fluent/Label.h"

#include <QVBoxLayout>

PlaceholderFlyout::PlaceholderFlyout(QWidget *anchor, QWidget *parent, const QString &objectName,
                                     const QString &title)
    : QFrame(parent ? parent : anchor, Qt::Popup)
{
    setObjectName(objectName);
    // The object is deleted once the popup closes, so only a guarded pointer can outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new fluent::BodyLabel(title + QStringLiteral("（即将推出）"), this));
    // The size is settled first because the placement below reads height().
    adjustSize();
    if (anchor)
        move(anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() - height())));
    show();
}
