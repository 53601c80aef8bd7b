#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionReducer.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionClient.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Services/Logger.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/SafeTruncation.h"
#include "Video/ExportOptions/VideoQualityFitting.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

using OptionEffect = Effect<ExportOptionAction>;
using State = ExportOptionState;
namespace act = export_option_action;

OptionEffect haptic(ImpactFeedbackStyle style) {
    return OptionEffect::run(
        [client = dependency<HapticsClientKey>(), style](Send<ExportOptionAction>, std::stop_token) {
            client.generateFeedback(style);
        });
}

// The choice still applies to this card when it cannot be remembered; the log says so.
template <class Value>
void remember(const UserDefault<Value>& preference, const Value& value) {
    if (auto stored = preference.setWrappedValue(value); !stored)
        Logger::shared().warning("Could not store " + preference.key() + ": " + stored.error().message);
}

OptionEffect tabSelected(State& state, ExportOptionsTab tab) {
    if (tab == state.tab()) return OptionEffect::none();
    if (tab == ExportOptionsTab::pro && !state.allowsPro()) return OptionEffect::none();
    state.set(State::tabKey, tab);
    remember(state.preferredExportTab, tab);
    return haptic(ImpactFeedbackStyle::light);
}

OptionEffect qualitySelected(State& state, VideoQuality quality) {
    if (quality == state.selectedQuality()) return OptionEffect::none();
    state.set(State::selectedQualityKey, quality);
    return haptic(ImpactFeedbackStyle::rigid);
}

OptionEffect resolutionSelected(State& state, VideoQuality resolution) {
    ProExportSettings settings = state.settings();
    if (resolution == settings.resolution) return OptionEffect::none();
    if (state.exportSource()) {
        // A bitrate set by hand keeps its bits per pixel at the new size.
        if (!settings.followsSuggested && !settings.followsMinimum) {
            const double ratio = state.pixelCount(resolution, ProExportCodec::hevc) /
                                 state.pixelCount(settings.resolution, ProExportCodec::hevc);
            settings.bitrate = truncatedInt64(ratio * static_cast<double>(settings.bitrate));
        }
        settings.resolution = resolution;
        settings = state.normalized(settings);
    } else {
        settings.resolution = resolution;
    }
    state.set(State::settingsKey, settings);
    return haptic(ImpactFeedbackStyle::rigid);
}

OptionEffect codecSelected(State& state, ProExportCodec codec) {
    const auto offered = state.availableCodecs();
    if (std::ranges::find(offered, codec) == offered.end()) return haptic(ImpactFeedbackStyle::light);
    ProExportSettings settings = state.settings();
    if (codec == settings.codec) return OptionEffect::none();
    // ProRes has one fixed rate; leaving it goes back to the suggested one.
    if (settings.codec == ProExportCodec::proRes) settings.followsSuggested = true;
    settings.codec = codec;
    remember(state.preferredCodec, codec);
    if (state.exportSource()) settings = state.normalized(settings);
    state.set(State::settingsKey, settings);
    return haptic(ImpactFeedbackStyle::rigid);
}

OptionEffect bitrateSliderMoved(State& state, double position) {
    const BitrateRange range = state.bitrateRange();
    const std::int64_t suggested = state.suggestedBitrate();
    std::int64_t bitrate = ExportOptionRules::bitrateForSliderPosition(range.minimum, range.maximum, position);
    const double snap = ExportOptionReducer::kSnapShare * static_cast<double>(suggested);
    if (std::abs(static_cast<double>(bitrate - suggested)) < snap) bitrate = suggested;
    ProExportSettings settings = state.settings();
    if (bitrate == settings.bitrate) return OptionEffect::none();
    const bool snappedOn = bitrate == suggested && !settings.followsSuggested;
    settings.bitrate = bitrate;
    settings.followsSuggested = bitrate == suggested;
    settings.followsMinimum = bitrate == range.minimum;
    state.set(State::settingsKey, settings);
    return snappedOn ? haptic(ImpactFeedbackStyle::rigid) : OptionEffect::none();
}

OptionEffect sourceProbed(State& state, const ProExportSource& source) {
    state.set(State::exportSourceKey, source);
    // A clip whose size is unknown offers no resolution; the settings then fall back.
    State::Qualities offered =
        source.naturalSize.isUsable() ? state.sizes.available(source.naturalSize, false) : State::Qualities{};
    const VideoQuality resolution = bestAvailable(offered).value_or(VideoQuality::p540);
    state.set(State::availableResolutionsProKey, std::move(offered));
    const ProExportSettings requested{state.preferredCodec.wrappedValue(), resolution, state.settings().fps,
                                      ExportOptionReducer::kProbedStartBitrate, true, false};
    state.set(State::settingsKey, state.normalized(requested));
    return OptionEffect::none();
}

OptionEffect onAppear(const State& state) {
    return OptionEffect::run([client = dependency<ExportOptionClientKey>(), asset = state.asset, trim = state.trim(),
                        crop = state.crop()](Send<ExportOptionAction> send, std::stop_token stop) {
        send(ExportOptionAction{act::diskSpaceLoaded{client.freeDiskSpace()}});
        if (!asset || stop.stop_requested()) return;
        if (auto source = client.probe(*asset, trim, crop)) send(ExportOptionAction{act::sourceProbed{*source}});
    });
}

} // namespace

Effect<ExportOptionAction> ExportOptionReducer::reduce(State& state, const Action& action) const {
    return std::visit(
        [&state](const auto& a) -> OptionEffect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::tabSelected>) return tabSelected(state, a.tab);
            else if constexpr (std::is_same_v<A, act::qualitySelected>) return qualitySelected(state, a.quality);
            else if constexpr (std::is_same_v<A, act::resolutionSelectedPro>)
                return resolutionSelected(state, a.resolution);
            else if constexpr (std::is_same_v<A, act::codecSelected>) return codecSelected(state, a.codec);
            else if constexpr (std::is_same_v<A, act::bitrateSliderMoved>) return bitrateSliderMoved(state, a.position);
            else if constexpr (std::is_same_v<A, act::diskSpaceLoaded>) {
                state.set(State::freeDiskSpaceKey, a.bytes);
                return OptionEffect::none();
            } else if constexpr (std::is_same_v<A, act::sourceProbed>) return sourceProbed(state, a.source);
            else if constexpr (std::is_same_v<A, act::onAppear>) return onAppear(state);
            else if constexpr (std::is_same_v<A, act::exportTapped>) return haptic(ImpactFeedbackStyle::heavy);
            else return OptionEffect::none();
        },
        action);
}

} // namespace tw
