// The video render: the graded player composition and the composition of the original clip.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"

#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Stabilization/StabilizationPlan.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/GradedVideoComposition.h"
#include "Video/NominalFrameRate.h"
#include "Video/OnceSignal.h"
#include "Video/VideoExportColorMetadataLoading.h"
#include "Video/WideColorVideoComposition.h"

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace tw::panel_effects {

namespace A = PanelActions;
using Action = PanelReducer::Action;

namespace {

VideoGrade videoGrade(const PhotoRenderRequest& grade) {
    return VideoGrade{grade.edits, grade.look, grade.intensity, grade.baseLog, grade.curves,
                      grade.hsl,   grade.wheels, grade.masks,  grade.crop};
}

// Released once by the composition's first graded frame (or its timeout); a
// cancel of the effect releases the wait too.
class FirstFrameWait {
public:
    std::shared_ptr<OnceSignal> signal() {
        return std::make_shared<OnceSignal>([state = state_] {
            std::lock_guard lock(state->mutex);
            state->fired = true;
            state->condition.notify_all();
        });
    }
    // True when the frame arrived, false when the effect was cancelled first.
    bool wait(std::stop_token stop) {
        std::unique_lock lock(state_->mutex);
        return state_->condition.wait(lock, stop, [this] { return state_->fired; });
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable_any condition;
        bool fired = false;
    };
    std::shared_ptr<Shared> state_ = std::make_shared<Shared>();
};

std::optional<Size2D> shownSize(const AssetTrack& track) {
    const MediaSize size = track.preferredTransform.applyToSize(track.naturalSize);
    const Size2D shown{std::abs(size.width), std::abs(size.height)};
    if (!(shown.width > 0) || !(shown.height > 0)) return std::nullopt;
    return shown;
}

// The clip as shot, with only its crop, stabilisation and source conversion: the
// before view and the base of the exports.
std::shared_ptr<const VideoComposition> originalComposition(const Asset& asset, const VideoRenderRequest& request) {
    const auto loaderHandle = GradedFrameRenderer::sharedLoader();
    const auto loader = loaderHandle.lock();
    if (!loader) return nullptr;
    const VideoExportColorMetadata colorMetadata = loadVideoExportColorMetadata(asset);
    const VideoGrade grade = videoGrade(request.grade);
    GradedFrameRenderer::Input input{
        loaderHandle, grade,
        StabilizationPlan::buildWarps(request.stabilization.strength, request.stabilization.analysis,
                                      request.stabilization.lockCamera),
        nominalFrameRate(asset), colorMetadata.isHDR(), true};
    auto renderer = std::make_shared<const GradedFrameRenderer>(std::move(input), GradedFrameRenderer::Budget::preview);
    const bool wideColor = grade.baseLog != CurrentBaseLog::regular || colorMetadata.isHDR();
    WideColorVideoComposition composition(
        asset, const_cast<LutLoader&>(*loader).sharedContext(), nullptr, wideColor,
        [renderer](const WideColorVideoComposition::FrameRequest& frame) -> std::expected<Image, MediaError> {
            return renderGradedFrame(frame, *renderer, nullptr);
        });
    setCompositionColorTags(composition, colorMetadata, grade);
    const int width = composition.renderWidth();
    const int height = composition.renderHeight();
    if (width <= 0 || height <= 0) return nullptr;
    const Size2D output = grade.crop.outputSize({static_cast<double>(width), static_cast<double>(height)});
    composition.setRenderSize(static_cast<int>(output.width), static_cast<int>(output.height));
    if (composition.renderWidth() <= 0 || composition.renderHeight() <= 0) return nullptr;
    return std::make_shared<const VideoComposition>(composition.immutableCopy());
}

} // namespace

VideoRenderRequest videoRenderRequest(const PanelReducer::State& state) {
    PhotoRenderRequest grade = photoRenderRequest(state);
    grade.image = nullptr;
    const auto& peeked = state.peekedMaskID();
    const Size2D media = state.mediaSize();
    return VideoRenderRequest{
        .item = state.item(),
        .grade = std::move(grade),
        .stabilization = state.stabilization(),
        .tracksLoaded = state.isTracksLoaded(),
        .needsMediaSize = !(media.width > 0 && media.height > 0),
        .pendingPeek = peeked != state.renderedPeekMaskID() ? peeked : std::nullopt,
        .cropChanged = state.effectiveCrop() != state.renderedCrop(),
        .needsOriginalComposition = state.originalComposition() == nullptr,
        .sendsHistogramUpdate = state.isEditingColorCurves(),
        .resumesPlayback = state.isInitialFilterApplied(),
        .saves = state.shouldSaveAfterFilter(),
        .ticket = CompositionInstallOrder::shared().ticket(),
    };
}

PanelEffect videoRender(const PanelReducer::State& state) { return videoRender(videoRenderRequest(state)); }

PanelEffect videoRender(VideoRenderRequest request) {
    auto clock = dependency<ClockKey>();
    return PanelEffect::run([request = std::move(request), clock](Send<Action> send, std::stop_token stop) {
        if (!request.item) return;
        const Asset& asset = request.item->asset();
        const std::vector<AssetTrack> tracks = asset.tracks(MediaType::video);
        if (!request.tracksLoaded) {
            if (tracks.empty()) return;
            send(Action{A::assetTracksLoaded{}});
        }
        if (request.needsMediaSize && !tracks.empty())
            if (const auto size = shownSize(tracks.front())) send(Action{A::mediaSizeLoaded{*size}});

        const bool waits = request.pendingPeek.has_value() || request.cropChanged;
        FirstFrameWait firstFrame;
        GradedCompositionInput input{
            .loader = GradedFrameRenderer::sharedLoader(),
            .signal = waits ? firstFrame.signal() : nullptr,
            .playerItem = request.item,
            .grade = videoGrade(request.grade),
            .showOriginal = false,
            .stabilization = request.stabilization,
            .clock = clock,
            .order = &CompositionInstallOrder::shared(),
            .ticket = request.ticket,
        };
        (void)buildGradedComposition(input);
        if (waits && !firstFrame.wait(stop)) return;

        if (request.pendingPeek) send(Action{A::maskPeekRendered{request.pendingPeek}});
        send(Action{A::cropRendered{request.grade.crop}});
        if (request.needsOriginalComposition) send(Action{A::originalCompositionBuilt{originalComposition(asset, request)}});
        if (request.sendsHistogramUpdate) send(Action{A::updateVideoHistogram{}});
        if (request.resumesPlayback) send(Action{A::playerShouldPlay{}});
        if (request.saves) send(Action{A::save{}});
    });
}

} // namespace tw::panel_effects
