#pragma once
// The module detail page: one catalogue module's title, counts, tags, main
// button, favourite pill, pictures, descriptions and the check of this
// machine against the module's requirements. The main window makes the one
// instance and opens it with start_load_data; the back button leaves it.
#include "module/views/pagedetail/Gui/pageDetail_ui.h"
#include "module/common/globals/ModuleRecord.h"
#include "module/tools/DataJsonFormat.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class HttpAjax;
class LoadingWidget;

namespace pagedetail {

class CustomPixmapLabel;
class RightClickFilter;

class Widget : public QWidget, public Ui_Widget
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Name of the module on show; nothing until the first opening.
    std::optional<QString> name;
    QString hostpath;
    // The detail records of the last answer, waiting for the render.
    Json resdata = Json::array();
    // The completed record on show; the buttons act on it.
    ModuleRecord datainfo = makeModuleRecord();

    std::unique_ptr<HttpAjax> httpAjax;
    DataJsonFormat dataFormat;
    std::unique_ptr<LoadingWidget> loadingWidget;
    // The page's own picture labels in place of the form's.
    CustomPixmapLabel *iconLabel = nullptr;
    CustomPixmapLabel *contentimageLabel = nullptr;
    std::unique_ptr<RightClickFilter> right_click_filter;

    // Whether the loading area is on show instead of the content.
    bool isLoading() const { return m_loading; }

public slots:
    void start_load_data(const QString &name);
    void get_ajax_listdata();
    void http_done_respone(const QString &path, const QString &res);
    void start_up_pagelist();
    void start_updata_view();
    void set_fav_status();
    void set_down_button();
    void button_click_fav();
    void open_btn_down();
    void click_close_widget();
    void show_loading();
    void hide_loading();
    void full_zhutu_image();
    void full_image();

    // Requirements check (one row per key of "OS", "GPU", "CUDA", "NVCC").
    void set_run_system();

private:
    void handleAnswer(const QString &path, const QString &res);
    void renderWaitingRecord();
    void bind_event_filter_to_labels();
    // Nothing to draw while the page still loads: the user is told and sent back.
    void noRecord();
    void _check_and_update_ui(const QString &hardware_key, const Json &config, const Json &device,
                              fluent::IconWidget *icon_widget, fluent::CaptionLabel *label_widget,
                              fluent::CaptionLabel *tips_widget, QWidget *hide_widget);
    void _update_ui_elements(bool is_compatible, const QString &device_name, fluent::IconWidget *icon_widget,
                             fluent::CaptionLabel *label_widget);

    bool m_loading = false;
};

}  // namespace pagedetail
