#pragma once
// The catalogue home page: header texts and sort tabs from the start-up
// data, a grid of catalogue cards in 2 to 5 columns that follow the window
// width, and the cover pictures filling in as they arrive.
#include "module/common/globals/ModuleRecord.h"
#include "module/views/pagelist/Gui/pageList_ui.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class DataJsonFormat;
class DownloadImagesThread;
class HttpAjax;
class LoadingWidget;
class QSpacerItem;
class listItem;

namespace pagelist {

// The page's records, each shared with the card that shows it.
using ModuleRecordList = std::vector<ModuleRecord>;

class Widget : public QWidget, public Ui_Widget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Delays of the reload request and of the render after an answer;
    // tests shorten them.
    static int requestDelayMs;
    static int renderDelayMs;

    // Columns for a main-window width.
    static int columnsForWidth(int width);

    HttpAjax *httpAjax;
    bool httping = false;
    std::unique_ptr<DataJsonFormat> dataFormat;
    ModuleRecordList pagelist;
    int column_count = 2;
    nlohmann::ordered_json resdata = nlohmann::ordered_json::object();
    std::optional<QString> sortName;
    QString hostpath;
    std::unique_ptr<LoadingWidget> loadingWidget;
    std::unique_ptr<DownloadImagesThread> _DownloadThread;

    void show_loading();
    void hide_loading();
    void init_pivot_info();
    void get_ajax_listdata();
    // The card shown at a list position, or null.
    listItem *cardAt(int index) const;

public slots:
    void http_done_respone(const QString &path, const QString &answer);
    void start_up_pagelist();
    void start_update_view();
    void up_data_done();
    // Not named on_…: connectSlotsByName would look for such an object.
    void update_column_count(int width);
    void click_sort_switch();
    void get_reload_data();
    void _reload_data_ajax(const QString &key);
    void _ds__reload_data_ajax();

private:
    void handleAnswer(const QString &answer);
    void showReload();
    void placeCard(QWidget *card, int index);

    QSpacerItem *gridSpacer = nullptr;
};

}  // namespace pagelist
