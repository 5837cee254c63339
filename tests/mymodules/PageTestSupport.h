/*
 * Provides the PageTest fixture and cardRecord for the my-modules tests. The fixture builds a
 * shown pagemodule::Widget in the ActionsTest window and collects every unexpected error. Its
 * helpers read the cards, their titles and the loading and empty views straight out of the page's
 * widgets and layouts.
 */
#pragma once
// The my-modules page under the fake web API, with helpers to read its cards.
#include "actions/ActionsTestSupport.h"

#include "module/common/globals/UnexpectedError.h"
#include "module/views/pagemodule/myFav/myFavItem.h"
#include "module/views/pagemodule/myFav/myFavMain.h"
#include "module/views/pagemodule/myModule.h"

#include <QStackedWidget>

namespace pagetest {

using Json = nlohmann::ordered_json;

// A record as the card reads it, completed by hand.
inline Json cardRecord(const std::string &name, const std::string &type = "start", bool isfav = true)
{
    // Maps each button type to its button title and icon name. states.at throws std::out_of_range
    // for any type not listed.
    static const std::map<std::string, std::pair<std::string, std::string>> states = {
        {"update", {"更新版本", "UPDATE"}}, {"start", {"启动", "POWER_BUTTON"}}, {"down", {"下载", "DOWNLOAD"}},
        {"yugao", {"预告", "STOP_WATCH"}},  {"ondown", {"不可下载", "REMOVE_FROM"}},
    };
    const auto &[title, icon] = states.at(type);
    return {{"id", "id-" + name},
            {"name", name},
            {"isfav", isfav},
            {"tags", Json::array({"标签"})},
            {"btninfo",
             {{"name", name}, {"title", "标题 " + name}, {"desc", "说明 " + name}, {"type", type},
              {"btntitle", title}, {"icon", icon}, {"yugao", type == "yugao"}, {"ondown", type != "ondown"},
              {"isdown", type == "start" || type == "update"}, {"isupdate", type == "update"}}}};
}

class PageTest : public actionstest::ActionsTest {
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // Each unexpected error is stored as type:message so tests can assert that errors is
        // empty. TearDown installs an empty handler again.
        setUnexpectedErrorHandler([this](const QString &type, const QString &message) {
            errors << type + u':' + message;
        });
        // The page is parented to the fixture window but owned by the unique_ptr. TearDown resets
        // it first, before the handler and the base fixture are torn down.
        page = std::make_unique<pagemodule::Widget>(&window);
        page->resize(1000, 700);
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        setUnexpectedErrorHandler({});
        ActionsTest::TearDown();
    }

    size_t listRequests() const { return server.count("POST", "/api/get/getmymodule"); }

    // Cards of the list in layout order.
    QList<myFav::pageItem *> cards() const
    {
        QList<myFav::pageItem *> out;
        // Reads the scroll area's layout directly. For any layout item that is not a card, such as
        // a spacer, the entry is null.
        QLayout *layout = page->myFav->widget_scroll->layout();
        for (int i = 0; i < layout->count(); ++i)
            out << qobject_cast<myFav::pageItem *>(layout->itemAt(i)->widget());
        return out;
    }

    // Titles of the cards on show, in order.
    QStringList shownTitles() const
    {
        QStringList titles;
        // Cards the page keeps in the layout but has hidden are not counted.
        for (myFav::pageItem *card : cards())
            if (!card->isHidden())
                titles << card->Title->text();
        return titles;
    }

    bool loading() const { return !page->widget_loading->isHidden(); }
    bool emptyView() const { return !page->myFav->widget_empty->isHidden(); }

    QStringList errors;
    std::unique_ptr<pagemodule::Widget> page;
};

}  // namespace pagetest
