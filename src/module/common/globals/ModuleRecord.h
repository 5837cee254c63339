#pragma once
// One module record (a catalogue record completed by DataJsonFormat), shared
// by the page that listed it, the card that shows it and the actions run on
// it: what one of them writes back (imgurl, isfav, btninfo.install_path) the
// others see. Used on the GUI thread only.
#include <nlohmann/json.hpp>

#include <memory>

using ModuleRecord = std::shared_ptr<nlohmann::ordered_json>;

inline ModuleRecord makeModuleRecord(nlohmann::ordered_json record = nlohmann::ordered_json::object())
{
    return std::make_shared<nlohmann::ordered_json>(std::move(record));
}
