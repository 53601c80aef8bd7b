#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

constexpr std::array kChannels{CurveChannel::rgb, CurveChannel::red, CurveChannel::green, CurveChannel::blue};

} // namespace

std::string_view rawValue(CurveChannel channel) {
    switch (channel) {
    case CurveChannel::rgb: return "RGB";
    case CurveChannel::red: return "Red";
    case CurveChannel::green: return "Green";
    case CurveChannel::blue: return "Blues";
    }
    return "RGB";
}

std::optional<CurveChannel> curveChannelFromRawValue(std::string_view raw) {
    for (CurveChannel channel : kChannels)
        if (rawValue(channel) == raw) return channel;
    return std::nullopt;
}

std::span<const CurveChannel> allCurveChannels() { return kChannels; }

CurveChannelColor channelColor(CurveChannel channel) {
    switch (channel) {
    case CurveChannel::rgb: return {true, {}};
    case CurveChannel::red: return {false, "CurvesRed"};
    case CurveChannel::green: return {false, "CurvesGreen"};
    case CurveChannel::blue: return {false, "CurvesBlue"};
    }
    return {true, {}};
}

const CurvePointsByChannel& defaultCurves() {
    static const CurvePointsByChannel curves = [] {
        CurvePointsByChannel made;
        for (CurveChannel channel : kChannels) made[channel] = {CurvePoint(0, 0), CurvePoint(1, 1)};
        return made;
    }();
    return curves;
}

bool curvePointsByChannelEqual(const CurvePointsByChannel& lhs, const CurvePointsByChannel& rhs) {
    if (&lhs == &rhs) return true;
    if (lhs.size() != rhs.size()) return false;
    return std::all_of(lhs.begin(), lhs.end(), [&](const auto& entry) {
        const auto other = rhs.find(entry.first);
        return other != rhs.end() && entry.second == other->second;
    });
}

} // namespace tw
