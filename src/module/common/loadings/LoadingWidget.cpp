/*
 * Creates a centred label showing the loading picture from the Qt resources and appends it to the
 * host's layout. If the host has no layout, a vertical one is created.
 */
#include "module/common/loadings/LoadingWidget.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QVBoxLayout>

LoadingWidget::LoadingWidget(QWidget *loadingWidget) : labelLoading(new QLabel(loadingWidget))
{
    labelLoading->setAlignment(Qt::AlignCenter);
    labelLoading->setPixmap(QPixmap(QStringLiteral(":/images/loading")));
    // With a fixed 177 by 60 box and scaled contents, the picture is stretched to that box
    // whatever its own size.
    labelLoading->setFixedSize(177, 60);
    labelLoading->setScaledContents(true);
    QLayout *layout = loadingWidget->layout();
    if (!layout)
        layout = new QVBoxLayout(loadingWidget);  // every host has one; a bare host gets a plain column
    layout->addWidget(labelLoading);
}
