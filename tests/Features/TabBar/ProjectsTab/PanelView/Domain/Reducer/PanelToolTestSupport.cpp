#include "PanelToolTestSupport.h"

#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::test {

namespace {

using Action = PanelReducer::Action;
using CancelID = PanelReducer::CancelID;

std::string cancelName(const CancelKey& key) {
    static const std::vector<std::pair<CancelID, std::string>> names{
        {CancelID::trimPoster, "trimPoster"},   {CancelID::filterIntensity, "filterIntensity"},
        {CancelID::effectsFilter, "effectsFilter"}, {CancelID::baseLogFilter, "baseLogFilter"},
        {CancelID::selectFilter, "selectFilter"}, {CancelID::previewGeneration, "previewGeneration"},
        {CancelID::colorCurves, "colorCurves"}, {CancelID::histogram, "histogram"},
        {CancelID::hsl, "hsl"},                 {CancelID::colorWheels, "colorWheels"},
        {CancelID::masks, "masks"},             {CancelID::crop, "crop"},
        {CancelID::stabilization, "stabilization"}};
    for (const auto& [id, name] : names)
        if (CancelKey(id) == key) return name;
    return "?";
}

void collect(const PanelEffect& effect, const std::string& suffix, std::vector<std::string>& out) {
    const auto* node = effect.node();
    if (!node) return;
    std::visit(
        [&](const auto& n) {
            using N = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<N, PanelEffect::SendNode>) {
                out.push_back("send " + std::string(caseNameOf(n.action)) + suffix);
            } else if constexpr (std::is_same_v<N, PanelEffect::RunNode>) {
                out.push_back("run" + suffix);
            } else if constexpr (std::is_same_v<N, PanelEffect::CancelNode>) {
                out.push_back("cancel " + cancelName(n.key));
            } else if constexpr (std::is_same_v<N, PanelEffect::CancellableNode>) {
                for (const auto& e : n.inner) collect(e, " @" + cancelName(n.key) + (n.cancelInFlight ? "!" : ""), out);
            } else if constexpr (requires { n.effects; }) {
                for (const auto& e : n.effects) collect(e, suffix, out);
            } else if constexpr (requires { n.inner; }) {
                for (const auto& e : n.inner) collect(e, suffix, out);
            }
        },
        *node);
}

void execute(const PanelEffect& effect, std::vector<Action>& out) {
    const auto* node = effect.node();
    if (!node) return;
    std::visit(
        [&](const auto& n) {
            using N = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<N, PanelEffect::SendNode>) {
                out.push_back(n.action);
            } else if constexpr (std::is_same_v<N, PanelEffect::RunNode>) {
                std::stop_source never;
                n.body(Send<Action>([&out](Action a) { out.push_back(std::move(a)); }), never.get_token());
            } else if constexpr (requires { n.effects; }) {
                for (const auto& e : n.effects) execute(e, out);
            } else if constexpr (requires { n.inner; }) {
                for (const auto& e : n.inner) execute(e, out);
            }
        },
        *node);
}

} // namespace

std::vector<std::string> describe(const PanelEffect& effect) {
    std::vector<std::string> out;
    collect(effect, "", out);
    return out;
}

std::vector<Action> runEffect(const PanelEffect& effect) {
    std::vector<Action> out;
    execute(effect, out);
    return out;
}

std::vector<std::string> caseNames(const std::vector<Action>& actions) {
    std::vector<std::string> names;
    for (const auto& a : actions) names.emplace_back(caseNameOf(a));
    return names;
}

PanelEffect reduce(PanelReducer::State& state, Action action) { return PanelReducer{}.reduce(state, action); }

std::shared_ptr<const Asset> writeTinyClip(const std::filesystem::path& file, int frames, AffineTransform transform) {
    auto writer = MediaWriter::make(file);
    if (!writer) return nullptr;
    VideoEncoderSettings video;
    video.codec = VideoCodec::h264;
    video.width = 64;
    video.height = 48;
    video.frameDuration = MediaTime::make(1, 30);
    video.averageBitRate = 2'000'000;
    video.preset = "ultrafast";
    video.transform = transform;
    auto input = (*writer)->addVideoInput(video);
    if (!input || !(*writer)->startWriting()) return nullptr;
    (*writer)->startSession(MediaTime::zero);
    for (int j = 0; j < frames; ++j) {
        MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::nv12, 64, 48);
        std::fill(frame.planes[0].begin(), frame.planes[0].end(), static_cast<std::uint8_t>(60 + 10 * j));
        std::fill(frame.planes[1].begin(), frame.planes[1].end(), std::uint8_t{128});
        if (!(*input)->append(frame, MediaTime::make(j, 30))) return nullptr;
    }
    if (!(*writer)->finishWriting()) return nullptr;
    auto asset = Asset::open(file);
    if (!asset) return nullptr;
    return std::make_shared<const Asset>(std::move(*asset));
}

SharedStabilizationAnalysis analysisCovering(double first, double last) {
    StabilizationAnalysis::Fields fields;
    fields.id = UUID::random();
    for (double t = first; t <= last + 1e-9; t += 0.5) fields.times.push_back(t);
    const std::size_t n = fields.times.size();
    fields.dx.assign(n, 0);
    fields.dy.assign(n, 0);
    fields.dAngle.assign(n, 0);
    return StabilizationAnalysis::make(std::move(fields));
}

} // namespace tw::test
