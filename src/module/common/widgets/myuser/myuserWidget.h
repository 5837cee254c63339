#pragma once
// The user menu: a flyout beside the navigation bar with the avatar, the
// user's nick name and mobile number as the start-up data gives them, and a
// two-step logout that forgets the stored login token and ends the program.
#include "kit/flyout/FlyoutViewBase.h"
#include "module/common/widgets/myuser/Gui/myuser_ui.h"

#include <QWidget>

namespace myuser {

class CustomFlyoutView : public flyout::FlyoutViewBase, public Ui_Widget
{
    Q_OBJECT
public:
    explicit CustomFlyoutView(QWidget *parent = nullptr);

public slots:
    // The logout link gives way to the confirm button.
    void click_logout();
    // Forgets the stored login token and ends the program with code 0; when
    // the token can't be removed, says so and the program goes on.
    void click_sure_close();
};

// Opens the user menu beside `parent`; `parent2` owns it until it closes,
// when it deletes itself.
void MyUserWidget(QWidget *parent, QWidget *parent2);

}  // namespace myuser
