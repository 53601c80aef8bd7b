#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCropCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <cmath>

namespace tw::panel_cases {

namespace A = PanelActions;
using CancelID = PanelReducer::CancelID;

namespace {

// Within one percent, a rectangle already has the aspect's shape.
constexpr double kAspectTolerance = 0.01;

template <class Change>
void changeCrop(State& state, Change&& change) {
    state.modify(State::cropKey, std::forward<Change>(change));
}

void clampCropRect(State& state) {
    const auto geometry = state.cropTransform();
    if (!geometry) return;
    const Rect2D clamped = geometry->clampedRect(state.crop().rect);
    changeCrop(state, [&](CropState& crop) { crop.rect = clamped; });
}

PanelEffect commitCrop(State& state) {
    clampCropRect(state);
    state.commitHistory();
    if (!state.isCropping()) state.set(State::originalCompositionKey, nullptr);
    return PanelEffect::merge(panel_steps::sendSave(), panel_steps::render(CancelID::crop));
}

PanelEffect throttledCropRender(State& state) {
    const Date now = dependency<DateKey>().now();
    const auto& last = state.lastCropRenderAt();
    const double interval = std::chrono::duration<double>(panel_effects::kRenderThrottleInterval).count();
    if (last && now.secondsSince(*last) < interval)
        return panel_effects::delayedRenderRequest().cancellable(CancelID::crop, true);
    state.set(State::lastCropRenderAtKey, now);
    return panel_steps::render(CancelID::crop);
}

std::optional<double> targetRatio(const State& state) {
    const auto geometry = state.cropTransform();
    if (!geometry) return std::nullopt;
    return geometry->targetAspectRatio();
}

bool matches(double actual, double target) { return std::abs(actual / target - 1) <= kAspectTolerance; }

// A crop whose rectangle lost its aspect's shape (a turned frame, another
// media size) gets the turned counterpart when that fits, else a refit.
void correctAspectOnEntry(State& state) {
    const auto target = targetRatio(state);
    const Rect2D& rect = state.crop().rect;
    const Size2D media = state.mediaSize();
    if (!target || !(rect.height > 0) || !(media.height > 0)) return;
    const double actual = (rect.width * media.width) / (rect.height * media.height);
    if (matches(actual, *target)) return;
    const CropState before = state.crop();
    const auto counterpart = rotatedCounterpart(before.aspect);
    if (!counterpart) {
        refitCropRectToAspect(state);
        return;
    }
    changeCrop(state, [&](CropState& crop) { crop.aspect = *counterpart; });
    if (const auto turned = targetRatio(state); turned && matches(actual, *turned)) {
        // The correction is no edit of the user's, so it adds no undo step.
        if (state.committedSnapshot.crop == before) state.committedSnapshot.crop = state.crop();
        return;
    }
    changeCrop(state, [&](CropState& crop) { crop.aspect = before.aspect; });
    refitCropRectToAspect(state);
}

} // namespace

PanelEffect handle(State& state, const A::cropToolTapped&) {
    if (state.activeMaskID() || state.isCropping()) return PanelEffect::none();
    PanelEffect leaving;
    if (state.isTrimming()) leaving = panel_steps::leaveTrim(state);
    state.set(State::isStabilizingKey, false);
    state.set(State::isCroppingKey, true);
    state.set(State::cropDialBaseRectKey, std::nullopt);
    correctAspectOnEntry(state);
    return PanelEffect::merge(std::move(leaving), panel_steps::render(CancelID::effectsFilter));
}

PanelEffect handle(State& state, const A::exitCrop&) {
    if (!state.isCropping()) return PanelEffect::none();
    return panel_steps::leaveCrop(state);
}

PanelEffect handle(State& state, const A::cropDialChanged& action) {
    if (!state.isCropping()) return PanelEffect::none();
    if (!state.cropDialBaseRect()) state.set(State::cropDialBaseRectKey, state.crop().rect);
    changeCrop(state, [&](CropState& crop) { crop.setDisplayedTilt(action.value); });
    clampCropRect(state);
    return throttledCropRender(state);
}

PanelEffect handle(State& state, const A::cropDialEditingChanged& action) {
    if (action.value) {
        state.set(State::cropDialBaseRectKey, state.crop().rect);
        return PanelEffect::none();
    }
    state.set(State::cropDialBaseRectKey, std::nullopt);
    state.commitHistory();
    return PanelEffect::merge(panel_steps::sendSave(), panel_steps::render(CancelID::crop));
}

PanelEffect handle(State& state, const A::cropRectChanged& action) {
    if (!state.isCropping()) return PanelEffect::none();
    changeCrop(state, [&](CropState& crop) { crop.rect = action.value; });
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::cropRectEditingChanged& action) {
    if (action.value) return PanelEffect::none();
    state.commitHistory();
    return panel_steps::sendSave();
}

PanelEffect handle(State& state, const A::cropAspectSelected& action) {
    changeCrop(state, [&](CropState& crop) {
        if (action.value == crop.aspect && usesSwapFlag(action.value)) {
            crop.isAspectSwapped = !crop.isAspectSwapped;
        } else {
            crop.aspect = action.value;
            crop.isAspectSwapped = false;
        }
    });
    refitCropRectToAspect(state);
    state.commitHistory();
    return panel_steps::sendSave();
}

PanelEffect handle(State& state, const A::cropRotateLeft&) {
    changeCrop(state, [](CropState& crop) { crop.rotateQuarterTurn(); });
    return commitCrop(state);
}

PanelEffect handle(State& state, const A::cropFlip& action) {
    changeCrop(state, [&](CropState& crop) { crop.toggleFlip(action.horizontal); });
    return commitCrop(state);
}

PanelEffect handle(State& state, const A::cropReset&) {
    changeCrop(state, [](CropState& crop) {
        const bool guides = crop.showsGuides;
        crop = CropState::identity();
        crop.showsGuides = guides;
    });
    return commitCrop(state);
}

PanelEffect handle(State& state, const A::cropGuidesToggled&) {
    changeCrop(state, [](CropState& crop) { crop.showsGuides = !crop.showsGuides; });
    return panel_steps::sendSave();
}

PanelEffect handle(State& state, const A::mediaSizeLoaded& action) {
    if (action.value.width > 0 && action.value.height > 0) state.set(State::mediaSizeKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::cropRendered& action) {
    // An older render's crop would mark the shown crop stale again.
    if (state.isSupersededRender(action.generation)) return PanelEffect::none();
    state.set(State::renderedCropKey, action.value);
    if (state.isVideo()) return PanelEffect::none();
    state.set(State::isCropPreviewStaleKey, state.isCropping() || action.value != state.crop());
    if (!state.isCropThumbnailPending() || state.isCropPreviewStale()) return PanelEffect::none();
    state.set(State::isCropThumbnailPendingKey, false);
    return panel_steps::sendSave();
}

} // namespace tw::panel_cases
