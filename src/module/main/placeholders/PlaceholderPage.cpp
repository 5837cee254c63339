/*
 * Builds a plain page with its title as a subtitle; the stretch keeps the title at the top as the
 * page grows.
 */
#include "module/main/placeholders/PlaceholderPage.h"

#include "kit/fluent/Label.h"

#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(QWidget *parent, const QString &objectName, const QString &title)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 24, 36, 24);
    layout->addWidget(new fluent::SubtitleLabel(title, this));
    layout->addStretch(1);
}
