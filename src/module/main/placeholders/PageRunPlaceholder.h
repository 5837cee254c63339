#pragma once
// Placeholder of the running-modules page.
#include "module/main/placeholders/PlaceholderPage.h"

namespace pagerun {

class Widget : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent);

    void load_page_data();

    bool is_load_page_data = false;
};

}  // namespace pagerun
