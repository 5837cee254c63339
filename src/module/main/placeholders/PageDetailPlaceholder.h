#pragma once
// Placeholder of the module detail page.
#include "module/main/placeholders/PlaceholderPage.h"

namespace pagedetail {

class Widget : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent);

    void start_load_data(const QString &name);

    QString moduleName;
};

}  // namespace pagedetail
