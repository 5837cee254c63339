#pragma once
// The page "运行中": the running modules under the one tab "正在运行". It
// reads the running-modules map only: filled on first view, reloaded when a
// module is ready or on the reload button, and a card leaves when its
// module's run has ended.
#include "module/views/pagemodule/Gui/myModule_ui.h"

#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <memory>

class LoadingWidget;

namespace myRun {
class Widget;
}

namespace pagerun {

class Widget : public QWidget, public pagemodule::Ui_Widget {
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    std::unique_ptr<LoadingWidget> loadingWidget;
    bool is_load_page_data = false;
    QStackedWidget *stackedWidget = nullptr;
    myRun::Widget *myRun = nullptr;

    // Time from a reload request to the render (tests shorten it).
    static void setRenderDelay(int ms);

    void load_page_data();
    void http_done_respone();
    void start_up_pagelist();
    void show_loading();
    void hide_loading();
    void init_piovt_data();

public slots:
    void get_reload_data();
    void _get_reload_data();
    void widget_addItems_done(const QString &name);
    void unwidget_list(const QString &name);
};

}  // namespace pagerun
