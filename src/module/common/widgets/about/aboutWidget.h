#pragma once
// The About menu: five text entries (contact, terms, privacy, update check,
// settings), a separator and the information text of the start-up data, in
// a flyout that opens beside the navigation bar. Every entry closes the menu
// first, then does its job.
#include "kit/flyout/Flyout.h"
#include "kit/flyout/FlyoutViewBase.h"
#include "module/common/widgets/about/Gui/about_ui.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace fluent {
class InfoBadge;
}

namespace about {

// Carries the request to close whichever About menu is open.
class closeBusSignal : public QObject
{
    Q_OBJECT
signals:
    void closewid();
};

closeBusSignal &closeBus();
extern closeBusSignal &CustomCloseWidget;

// The menu's content: the entries, the information text and the update badge.
class aboutGui : public QWidget, public Ui_Widget
{
    Q_OBJECT
public:
    explicit aboutGui(QWidget *parent = nullptr);

    // The start-up data's sections where the run keeps them, so the badge's
    // "red" written here is what every later reader sees.
    static nlohmann::ordered_json &aboutInfo();
    static nlohmann::ordered_json &updateinfo();

    QPointer<fluent::InfoBadge> info_badge;

public slots:
    void _close();
    void button_contactus();
    void button_url_terms();
    void button_url_privacy();
    void button_checkverup();
    void button_pagesetting();
    void button_update();
};

// The menu's view: one aboutGui on the flyout's rounded box.
class CustomMessageBox : public flyout::FlyoutViewBase
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr);

    QVBoxLayout *vBoxLayout;
    aboutGui *userWidget;
};

// The menu's window: the panel 110 px below a transparent top band; closes
// on the menu's close request and stops its show animations as it closes.
class CustomFlyout : public flyout::Flyout
{
    Q_OBJECT
public:
    explicit CustomFlyout(flyout::FlyoutViewBase *view, QWidget *parent = nullptr, bool isDeleteOnClose = true);

protected:
    void closeEvent(QCloseEvent *event) override;
};

// Opens the About menu beside `parent`, which owns the object. It keeps the
// flyout it opened (hidden, not deleted, once closed) and takes it along when
// it goes; opening a new menu beside the same widget lets the older ones go.
class AboutWidget : public QObject
{
    Q_OBJECT
public:
    explicit AboutWidget(QWidget *parent = nullptr);
    ~AboutWidget() override;

    CustomFlyout *flyout() const { return flyout_; }

private:
    QPointer<CustomFlyout> flyout_;
};

}  // namespace about
