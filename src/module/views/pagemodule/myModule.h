#pragma once
// The my-modules page ("我的模块"): the user's favourite modules in one tab,
// "我收藏的", of the tabbed page frame. It asks for get/getmymodule on its
// first show, at once on its reload button, and 500 ms after a module was
// installed, uninstalled or made a favourite anywhere; an answer is drawn
// 300 ms after it arrives. The loading picture stands from construction until
// the list has been drawn.
#include "module/views/pagemodule/Gui/myModule_ui.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class DataJsonFormat;
class HttpAjax;
class LoadingWidget;
class QStackedWidget;

namespace myFav {
class Widget;
}

namespace pagemodule {

class Widget : public QWidget, public Ui_Widget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Delays of the bus reload and of the render; tests shorten them.
    static int reloadDelayMs;
    static int renderDelayMs;

    std::unique_ptr<HttpAjax> httpAjax;
    std::unique_ptr<DataJsonFormat> dataFormat;
    std::unique_ptr<LoadingWidget> loadingWidget;
    QStackedWidget *stackedWidget = nullptr;
    myFav::Widget *myFav = nullptr;

    bool is_load_page_data = false;
    bool httping = false;
    std::optional<QString> hostpath;
    // data of the latest answer with non-empty data, "myFav" completed; only
    // {"myFav": null} at start; emptied when every tab list has reported.
    nlohmann::ordered_json resdata;
    QStringList check_done_list;
    QStringList is_done_list;

    void load_page_data();
    void get_reload_data();
    void _get_reload_data();
    void get_ajax_listdata();
    void http_done_respone(const QString &path, const QString &res);
    void start_up_pagelist();
    void widget_addItems_done(const QString &name);
    void show_loading();
    void hide_loading();
    void init_piovt_data();
};

}  // namespace pagemodule
