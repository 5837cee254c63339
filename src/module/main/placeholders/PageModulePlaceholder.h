#pragma once
// Placeholder of the my-modules page.
#include "module/main/placeholders/PlaceholderPage.h"

#include <memory>

class HttpAjax;

namespace pagemodule {

class Widget : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent);
    ~Widget() override;

    // Asks for the user's favourite modules once.
    void load_page_data();

    bool is_load_page_data = false;

private:
    std::unique_ptr<HttpAjax> httpajax_;
};

}  // namespace pagemodule
