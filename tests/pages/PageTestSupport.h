/*
 * Builds demo catalogue records in the completed shape the cards receive. Each field derives from
 * the name, the picture is named "<name>_cover.png" with no url yet, the tags are numbered, and
 * the button's title and icon follow its type.
 */
#pragma once
// Helpers of the catalogue tests: demo records.
#include <nlohmann/json.hpp>

#include <string>

namespace pagetest {

using Json = nlohmann::ordered_json;

// A completed catalogue record as the cards get it.
inline Json cardRecord(const std::string &name, const std::string &type = "down", int tags = 2)
{
    Json tagList = Json::array();
    for (int i = 0; i < tags; ++i)
        tagList.push_back("标签" + std::to_string(i + 1));
    // "update" and "start" pick their own title and icon; any other type gets the download ones.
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

}  // namespace pagetest
