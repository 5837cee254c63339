#pragma once
// A page's loading state: the loading area stands in for the content, and
// the page's reload button, where it has one, waits hidden until the page has
// loaded, so a reload can't be asked for twice.
#include "kit/fluent/Button.h"

#include <QSize>

class QWidget;

namespace loadings {

void showLoading(QWidget *content, QWidget *loading, QWidget *reload = nullptr);
void hideLoading(QWidget *content, QWidget *loading, QWidget *reload = nullptr);

// The header's reload button: the sync icon; a click reloads the page.
template <typename Page>
void setUpReloadButton(fluent::ToolButton *button, Page *page, void (Page::*reload)())
{
    button->setIcon(fluent::FluentIcon(fluent::FluentIcon::SYNC));
    button->setIconSize(QSize(13, 13));
    QObject::connect(button, &QAbstractButton::clicked, page, reload);
}

}  // namespace loadings
