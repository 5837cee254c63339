/*
 * Swaps a page between its content and its loading area. An optional reload button is hidden while
 * loading and shown again once the page has loaded.
 */
#include "module/common/loadings/LoadingView.h"

#include <QWidget>

namespace loadings {

void showLoading(QWidget *content, QWidget *loading, QWidget *reload)
{
    content->hide();
    loading->show();
    // A null reload means the page has no button. Both functions then touch only the two areas.
    if (reload)
        reload->hide();
}

void hideLoading(QWidget *content, QWidget *loading, QWidget *reload)
{
    loading->hide();
    content->show();
    if (reload)
        reload->show();
}

}  // namespace loadings
