#pragma once
// Placeholder of the catalogue list (home) page.
#include "module/main/placeholders/PlaceholderPage.h"

namespace pagelist {

class Widget : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent);

    void init_pivot_info();
    void start_update_view();
    void on_column_count(int width);

    int column_count = 2;
};

}  // namespace pagelist
