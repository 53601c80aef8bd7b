#include "Rendering/CurrentBaseLog.h"

#include "Platform/Foundation/Localizer.h"

#include <array>
#include <utility>

namespace tw {

namespace {

constexpr std::array<std::pair<CurrentBaseLog, std::string_view>, 11> kRawValues{{
    {CurrentBaseLog::regular, "Regular"},
    {CurrentBaseLog::appleLog, "Apple Log"},
    {CurrentBaseLog::appleLog2, "Apple LOG2"},
    {CurrentBaseLog::lunaUltra, "Luna Ultra (I-Log)"},
    {CurrentBaseLog::goUltra, "GO Ultra (I-Log)"},
    {CurrentBaseLog::acePro2, "Ace Pro 2 (I-Log)"},
    {CurrentBaseLog::dLogM, "D-Log M"},
    {CurrentBaseLog::pocket4DLog, "OSMO Pocket 4 (D-Log)"},
    {CurrentBaseLog::pocket4DLog2, "OSMO Pocket 4 Pro (D-Log2)"},
    {CurrentBaseLog::sonySLog2, "Sony S-Log2"},
    {CurrentBaseLog::sonySLog3Cine, "Sony S-Log3 Cine"},
}};

constexpr std::array<CurrentBaseLog, 11> kAll = [] {
    std::array<CurrentBaseLog, 11> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = kRawValues[i].first;
    return all;
}();

} // namespace

std::string_view rawValue(CurrentBaseLog log) { return kRawValues[static_cast<std::size_t>(log)].second; }

std::optional<CurrentBaseLog> currentBaseLogFromRawValue(std::string_view raw) {
    for (const auto& [log, text] : kRawValues) {
        if (text == raw) return log;
    }
    return std::nullopt;
}

std::string title(CurrentBaseLog log) {
    if (log == CurrentBaseLog::regular) return localized("edit.option.source_regular", "Localizable");
    return std::string(rawValue(log));
}

std::span<const CurrentBaseLog> allCurrentBaseLogs() { return kAll; }

} // namespace tw
