/*
 * Builds the showcase module record the fake server sends and gives the pixel size of each demo
 * picture by its name.
 */
#include "DemoShowcase.h"

#include <nlohmann/json.hpp>

namespace fakeserver {

nlohmann::ordered_json showcaseModule()
{
    nlohmann::ordered_json r;
    // The id and the counts are sent as display strings, not numbers.
    r["id"] = "105";
    r["name"] = kShowcaseModule;
    r["imgname"] = "PhotoStudio_cover.png";
    r["descimgname"] = "PhotoStudio_desc.png";
    r["downcount"] = "1.2万";
    r["readcount"] = "35,018";
    r["tags"] = {"图像", "修图", "抠图", "换背景", "超分", "上色", "批量", "离线"};
    r["isfav"] = false;
    r["iscpu"] = false;
    r["torchnames"] = "torch-2.1";
    r["sort"] = "image";
    r["desc1"] = {{"title", "简介"},
                  {"body", "一站式图片工作室：抠图、换背景、超分辨率放大与黑白照片上色。\n全部在本机完成，图片不出电脑。"}};
    // This description is shown but has an empty title.
    r["desc2"] = {{"show", true}, {"title", ""}, {"body", "支持 PNG、JPG 与 WEBP，单张最大 8000 × 8000 像素。"}};
    r["desc3"] = {{"show", "1"}, {"title", "更新日志"}, {"body", "2.0：新增批量处理。\n1.5：上色速度提升一倍。"}};
    // The show flags arrive as a bool, the number 1, and the strings "1" and "0", and the sizes as
    // strings or numbers, so a reader of this record meets each form.
    r["peizhi"] = {
        {"OS", {{"show", true}, {"tips", "系统版本 10 及以上"}, {"size", "10"}}},
        {"GPU", {{"show", true}, {"tips", "显存 8GB 及以上"}, {"size", 8}}},
        {"CUDA", {{"show", 1}, {"tips", "CUDA 12.1 及以上"}, {"size", "12.1"}}},
        {"NVCC", {{"show", "0"}, {"tips", "NVCC 11.8 及以上"}, {"size", 11.8}}},
    };
    r["btninfo"] = {
        {"name", kShowcaseModule}, {"title", "光影 图片工作室"}, {"desc", "抠图、换背景、超分与上色。"},
        {"size", "5.4GB"}, {"vercode", 4}, {"isupdate", true}, {"yugao", false},
        {"ondown", true}, {"isdown", false},
    };
    return r;
}

// Any name other than the two PhotoStudio pictures gets 96 by 64.
std::pair<int, int> demoPictureSize(const std::string &name)
{
    // The description picture is the tall one, 760 pixels high.
    if (name == "PhotoStudio_desc.png")
        return {480, 760};
    if (name == "PhotoStudio_cover.png")
        return {420, 280};
    return {96, 64};
}

}  // namespace fakeserver
