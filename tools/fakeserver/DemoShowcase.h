#pragma once
// The demo module that shows every part of the detail page: eight tags, a
// second description without a title, a third description shown, all four
// requirement rows, and a description picture taller than the viewer's limit.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>

namespace fakeserver {

inline constexpr const char *kShowcaseModule = "PhotoStudio";

// The module record as the server sends it.
nlohmann::ordered_json showcaseModule();
// Width and height of a demo picture.
std::pair<int, int> demoPictureSize(const std::string &name);

}  // namespace fakeserver
