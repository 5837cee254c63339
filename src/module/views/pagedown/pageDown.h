#pragma once
// The downloads page: tabs "我下载的" (installed modules) and "正在下载" (the
// download queue) over a stack. It loads the installed modules' records,
// records the version of every finished install, and hands newly queued
// modules to the queue.
#include "module/views/pagemodule/Gui/myModule_ui.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class HttpAjax;
class LoadingWidget;
class DataJsonFormat;
namespace myDown {
class Widget;
}
namespace myDownIng {
class Widget;
}

namespace pagedown {

// Delays of the page; tests shorten them.
struct PageTiming {
    std::chrono::milliseconds render{300};
    std::chrono::milliseconds reloadAfterInstall{500};
    static PageTiming &current();
};

class Widget : public QWidget, public pagemodule::Ui_Widget {
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    void load_page_data();
    void JumpDownIng(const QString &name);
    void JumpWaitDownIng(const QString &name);
    void get_reload_data();
    void _get_reload_data();
    void unwidget_list(const QString &name);
    void down_error_tips();
    void http_done_respone(const QString &path, const QString &res);

    // The installed list reports here, by name, once it has rendered.
    Q_INVOKABLE void widget_addItems_done(const QString &name);

    // The value of `names`: installed names joined by "_", form-encoded twice; none when nothing is installed.
    static std::optional<QString> get_names();

    // Quit: stops the running download or install and waits up to limit.
    bool stopDownloadsForQuit(std::chrono::milliseconds limit);

    bool is_load_page_data = false;
    myDown::Widget *myDown = nullptr;
    myDownIng::Widget *myDownIng = nullptr;
    QStackedWidget *stackedWidget = nullptr;

private:
    void init_piovt_data();
    void show_loading();
    void hide_loading();
    void get_ajax_listdata();
    void start_up_pagelist();
    void down_done_updata(const nlohmann::ordered_json &btninfo);

    std::unique_ptr<HttpAjax> httpAjax;
    std::unique_ptr<LoadingWidget> loadingWidget;
    std::unique_ptr<DataJsonFormat> dataFormat;
    nlohmann::ordered_json resdata = nlohmann::ordered_json::object();
    std::optional<QString> names;
    QString hostpath;
};

}  // namespace pagedown
