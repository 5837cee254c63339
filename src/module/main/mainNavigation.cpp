// Pages and navigation rows, page switching, the detail page over the
// current page, red dots and the jumps to the downloads page.
#include "module/main/mainWidget.h"

#include "module/common/globals/UnexpectedError.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/JsonTruth.h"
#include "module/main/MainParts.h"
#include "kit/core/Console.h"

#include <QIcon>

using kora::consoleLine;

void mainWindow::initNavigation()
{
    // All five pages take the window as parent. The first four get navigation rows through
    // addSubInterface; the detail page only joins the stack at the end.
    page_list_widget = new pagelist::Widget(this);
    page_module_widget = new pagemodule::Widget(this);
    page_down_widget = new pagedown::Widget(this);
    page_run_widget = new pagerun::Widget(this);
    page_detail_widget = new pagedetail::Widget(this);

    using fluent::FluentIcon;
    nav_home = addSubInterface(page_list_widget, FluentIcon::HOME, QStringLiteral("首页"), FluentIcon::HOME);
    nav_modele = addSubInterface(page_module_widget, FluentIcon::APPLICATION, QStringLiteral("我的模块"),
                                 FluentIcon::APPLICATION);
    nav_down = addSubInterface(page_down_widget, FluentIcon::DOWNLOAD, QStringLiteral("已下载"), FluentIcon::DOWNLOAD);
    nav_run = addSubInterface(page_run_widget, FluentIcon::PLAY, QStringLiteral("运行中"), FluentIcon::PLAY);

    const QIcon appIcon(QStringLiteral(":/images/ico"));
    // at() throws when a key is missing, so app_data must already hold the server data;
    // initMainWindow stores it before calling this.
    const Json &userInfo = KoraGlobals.app_data.at("userInfo");
    const auto bottom = fluent::NavigationItemPosition::BOTTOM;
    navigationInterface->addItem(QStringLiteral("myuser"), appIcon, kora::textAt(userInfo, "nick"),
                                 [this] { guarded([&] { showMyUser(); }); }, false, {}, bottom);
    navigationInterface->addItem(QStringLiteral("feedback"), FluentIcon::MESSAGE, QStringLiteral("需求反馈"),
                                 [this] { guarded([&] { showFeedback(); }); }, false, {}, bottom);
    nav_about = navigationInterface->addItem(QStringLiteral("about"), FluentIcon::INFO, QStringLiteral("关于"),
                                             [this] { guarded([&] { showAbout(); }); }, false, {},
                                             bottom);

    // Sets the about row's red dot at start when appUpdate.red is truthy; show_ShowRedDot can
    // change it later.
    if (kora::isTruthy(KoraGlobals.app_data.at("appUpdate").at("red")))
        nav_about->setShowRedDot(true);

    // The detail page has no navigation row, so it becomes current only through
    // onclick_show_detail.
    stackedWidget->addWidget(page_detail_widget);
}

// Connected to the stack's currentChanged. Only the downloads, modules and running pages, matched
// by object name, reload their data; the home and detail pages switch without a reload.
void mainWindow::leftNavShowPage(int index)
{
    QWidget *page = stackedWidget->widget(index);
    // An index with no page, such as -1, yields null, and nothing is logged.
    if (!page)
        return;
    const QString name = page->objectName();
    consoleLine(QStringLiteral("切换页面：") + name);
    if (name == QLatin1String("pageDownMain"))
        page_down_widget->load_page_data();
    else if (name == QLatin1String("pageModuleMain"))
        page_module_widget->load_page_data();
    else if (name == QLatin1String("pageRunMain"))
        page_run_widget->load_page_data();
}

void mainWindow::onclick_show_detail(const QString &name)
{
    // Remembers the page under the detail page so that onclick_hide_detail can return to it.
    Active_widget = stackedWidget->currentWidget();
    page_detail_widget->start_load_data(name);
    stackedWidget->setCurrentWidget(page_detail_widget, false);
}

void mainWindow::onclick_hide_detail()
{
    page_detail_widget->hide();
    // Active_widget is null until a detail was first shown, because init_app_widget resets it.
    // Before that, hiding only hides the detail page.
    if (Active_widget)
        stackedWidget->setCurrentWidget(Active_widget, false);
}

void mainWindow::show_ShowRedDot(const QString &name, bool value)
{
    // Only "nav_down" and "nav_about" are known; any other name is ignored.
    if (name == QLatin1String("nav_down"))
        nav_down->setShowRedDot(value);
    else if (name == QLatin1String("nav_about"))
        nav_about->setShowRedDot(value);
}

void mainWindow::_click_JumpDownIng(const QString &name)
{
    // The page learns its target entry before it becomes current. The switch then fires
    // currentChanged, which makes leftNavShowPage reload the downloads page.
    page_down_widget->JumpDownIng(name);
    stackedWidget->setCurrentWidget(page_down_widget);
}

void mainWindow::_click_JumpWaitDownIng(const QString &name)
{
    page_down_widget->JumpWaitDownIng(name);
    stackedWidget->setCurrentWidget(page_down_widget);
}
