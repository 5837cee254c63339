#pragma once
// Helpers of the catalogue tests: demo records and an answerer for the
// modal message boxes the page opens.
#include "kit/fluent/MessageBox.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <string>

namespace pagetest {

using Json = nlohmann::ordered_json;

// A completed catalogue record as the cards get it.
inline Json cardRecord(const std::string &name, const std::string &type = "down", int tags = 2)
{
    Json tagList = Json::array();
    for (int i = 0; i < tags; ++i)
        tagList.push_back("标签" + std::to_string(i + 1));
    const bool update = type == "update";
    return {{"id", "9" + name},
            {"name", name},
            {"imgname", name + "_cover.png"},
            {"imgurl", nullptr},
            {"downcount", "1234"},
            {"readcount", "5678"},
            {"tags", tagList},
            {"isfav", false},
            {"btninfo",
             {{"name", name},
              {"title", "标题" + name},
              {"desc", "介绍" + name},
              {"type", type},
              {"btntitle", update ? "更新版本" : type == "start" ? "启动" : "下载"},
              {"icon", update ? "UPDATE" : type == "start" ? "POWER_BUTTON" : "DOWNLOAD"}}}};
}

// Clicks the confirm button of every message box that opens while it lives
// and keeps the texts it saw.
class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                QList<fluent::MessageBox *> boxes = top->findChildren<fluent::MessageBox *>();
                if (auto *self = qobject_cast<fluent::MessageBox *>(top))
                    boxes << self;
                for (fluent::MessageBox *box : boxes)
                    if (box->isVisible() && !box->property("answeredByTest").toBool()) {
                        box->setProperty("answeredByTest", true);
                        texts << box->contentLabel->text();
                        box->yesButton->click();
                    }
            }
        });
        m_timer.start();
    }

    QStringList texts;

private:
    QTimer m_timer;
};

}  // namespace pagetest
