/*
 * Declares the downloads page: a titled page with a load flag and the last module name handed to
 * either jump call.
 */
#pragma once
// Placeholder of the downloads page.
#include "module/main/placeholders/PlaceholderPage.h"

namespace pagedown {

class Widget : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent);

    void load_page_data();
    void JumpDownIng(const QString &name);
    void JumpWaitDownIng(const QString &name);
    void down_error_tips();

    bool is_load_page_data = false;
    QString lastJumpName;
};

}  // namespace pagedown
