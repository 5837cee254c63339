/*
 * Shows the running modules without any network request. Every load and reload path ends in
 * http_done_respone, which logs the running-modules map and schedules start_up_pagelist after
 * renderDelayMs; that call hands the live map to the myRun tab. The tab's report through
 * widget_addItems_done ends the loading state and marks the page as loaded. A run that has ended,
 * announced by RunExeList.unRunItem, removes its card directly.
 */
#include "module/views/pagerun/pageRunMain.h"

#include "module/common/globals/runexe_globals.h"
#include "module/common/loadings/LoadingView.h"
#include "module/common/loadings/LoadingWidget.h"
#include "module/common/signals/UpDataBus.h"
#include "kit/core/Console.h"
#include "module/views/pagerun/myRun/myRunMain.h"

#include "module/views/pagemodule/Gui/TabStack.h"

#include <QTimer>

using kora::consoleLine;

namespace pagerun {
namespace {
// File-local and shared by every page; setRenderDelay changes it for all of them. The default is
// 300 ms.
int renderDelayMs = 300;
}

void Widget::setRenderDelay(int ms)
{
    renderDelayMs = ms;
}

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // The loading picture stays from construction until the tab's first report.
    show_loading();
    PushButton->hide();
    loadingWidget = std::make_unique<LoadingWidget>(widget_loading);
    is_load_page_data = false;
    loadings::setUpReloadButton(ToolButton_reload, this, &Widget::get_reload_data);
    init_piovt_data();
    // A bus reload skips show_loading, unlike the reload button.
    connect(&upDataBus, &UpDataSignalBus::upRuns, this, &Widget::_get_reload_data);
    connect(&RunExeList, &RunExeProcessList::unRunItem, this, &Widget::unwidget_list);
    setObjectName(QStringLiteral("pageRunMain"));
}

Widget::~Widget() = default;

void Widget::init_piovt_data()
{
    stackedWidget = pagemodule::makeTabStack(*this);
    myRun = new myRun::Widget(this);
    pagemodule::addTab(*this, stackedWidget, myRun, QStringLiteral("正在运行"));
    pagemodule::showTab(*this, stackedWidget, myRun);
}

void Widget::load_page_data()
{
    consoleLine(QStringLiteral("导航页打开了 加载数据"));
    // Only the first view fills; widget_addItems_done sets the flag.
    if (is_load_page_data)
        return;
    http_done_respone();
}

void Widget::get_reload_data()
{
    consoleLine(QStringLiteral("刷新"));
    show_loading();
    _get_reload_data();
}

void Widget::_get_reload_data()
{
    http_done_respone();
}

void Widget::http_done_respone()
{
    const nlohmann::ordered_json &running = RunExeList.runDataList;
    // Logged only when at least one module runs.
    if (!running.empty())
        consoleLine(QStringLiteral("getmyRun结果： res=") + QString::fromStdString(running.dump()));
    // Each render reads the live map.
    QTimer::singleShot(renderDelayMs, this, &Widget::start_up_pagelist);
}

void Widget::start_up_pagelist()
{
    // The live map: a module that ended or started meanwhile is rendered as it is now.
    myRun->addItems(&RunExeList.runDataList);
}

void Widget::widget_addItems_done(const QString &name)
{
    // Reports under any other name are ignored; "myRun" is the tab's ObjectName.
    if (name != QStringLiteral("myRun"))
        return;
    consoleLine(QStringLiteral("pageRun 子页面全部渲染完成"));
    hide_loading();
    // Set after every fill, so load_page_data does nothing once a fill has completed.
    is_load_page_data = true;
    update();
}

void Widget::unwidget_list(const QString &name)
{
    consoleLine(QStringLiteral("已成功停止：") + name);
    // Passed by module name; the tab turns it into the card's object name.
    myRun->del_favwidget(name);
}

void Widget::show_loading()
{
    loadings::showLoading(widget_content, widget_loading, ToolButton_reload);
}

void Widget::hide_loading()
{
    loadings::hideLoading(widget_content, widget_loading, ToolButton_reload);
}

}  // namespace pagerun

#include "moc_pageRunMain.cpp"
