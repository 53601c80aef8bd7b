#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelToolExits.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Rendering/MaskOptions.h"

#include <algorithm>

namespace tw {

float brushStrokeWidth(double brushSize) { return static_cast<float>(brushSize / 100.0) * 0.288f + 0.012f; }

double brushSizeForStrokeWidth(float width) {
    return static_cast<double>(std::clamp((width - 0.012f) / 0.288f * 100.0f, 0.0f, 100.0f));
}

} // namespace tw

namespace tw::panel_cases {

namespace A = PanelActions;
using Action = PanelReducer::Action;
using CancelID = PanelReducer::CancelID;

namespace {

// The geometry that carries panel positions back to the source, when the
// displayed frame is cropped at all.
std::optional<CropGeometry> displayMapping(const State& state) {
    if (state.effectiveCrop().isIdentity()) return std::nullopt;
    return state.effectiveCropTransform();
}

PanelEffect selectAndSave(const std::optional<UUID>& id) {
    return PanelEffect::merge(PanelEffect::send(Action{A::selectMask{id}}), panel_steps::sendSave());
}

PanelEffect appendMask(State& state, Mask mask) {
    mask.label = nextMaskLabel(state.masks());
    const UUID id = mask.id;
    state.modify(State::masksKey, [&](std::vector<Mask>& masks) { masks.push_back(std::move(mask)); });
    state.commitHistory();
    return selectAndSave(id);
}

template <class Change>
void changeMask(State& state, std::size_t index, Change&& change) {
    state.modify(State::masksKey, [&](std::vector<Mask>& masks) { change(masks[index]); });
}

// At most one render every throttle interval, plus a trailing one after a burst.
PanelEffect throttledMaskRender(State& state) {
    const Date now = dependency<DateKey>().now();
    const auto& last = state.lastMaskRenderAt();
    const double interval = std::chrono::duration<double>(panel_effects::kRenderThrottleInterval).count();
    if (last && now.secondsSince(*last) < interval)
        return panel_effects::delayedRenderRequest().cancellable(CancelID::masks, true);
    state.set(State::lastMaskRenderAtKey, now);
    return panel_steps::render(CancelID::masks);
}

} // namespace

PanelEffect handle(State& state, const A::addMask& action) {
    Mask mask(action.value);
    if (const auto mapping = displayMapping(state)) mask = mapping->mapMaskToSource(mask);
    return appendMask(state, std::move(mask));
}

PanelEffect handle(State& state, const A::addBrushMask&) { return appendMask(state, Mask::newBrush()); }

PanelEffect handle(State& state, const A::selectMask& action) {
    PanelEffect leaving;
    if (action.value && state.isTrimming()) leaving = panel_steps::leaveTrim(state);
    if (action.value) state.set(State::isStabilizingKey, false);
    state.set(State::activeMaskIDKey, action.value);
    state.set(State::isMaskOverlayDismissedKey, false);
    state.set(State::isBrushSubtractingKey, false);

    const auto mask = state.activeMask();
    if (!mask) {
        state.set(State::isMaskShapingSelectedKey, false);
        if (const auto entry = EditCollection::entry(state.selectedEditOption(), state.editCollection()))
            state.set(State::selectedEditIntensityKey, entry->intensity);
        return leaving;
    }
    state.set(State::isMaskShapingSelectedKey, true);
    if (!localAdjustmentField(state.selectedEditOption())) state.set(State::selectedEditOptionKey, EditOption::exposure);
    state.set(State::selectedEditIntensityKey, value(mask->adjustments, state.selectedEditOption()));
    if (const auto width = mask->brushWidth())
        state.set(State::brushSizeKey, brushSizeForStrokeWidth(*width * state.cropMaskScale()));
    return leaving;
}

PanelEffect handle(State& state, const A::maskGeometryChanged& action) {
    const auto& masks = state.masks();
    const auto found = std::find_if(masks.begin(), masks.end(), [&](const Mask& m) { return m.id == action.id; });
    if (found == masks.end()) return PanelEffect::none();
    const auto index = static_cast<std::size_t>(found - masks.begin());
    Mask edited = *found;
    edited.setGeometry(action.geometry);
    edited.feather = action.feather;
    if (const auto mapping = displayMapping(state)) {
        const Mask mapped = mapping->mapMaskToSource(edited);
        edited.setGeometry(mapped.geometry());
        edited.feather = mapped.feather;
    }
    const bool isEmpty = edited.adjustments.isNeutral();
    changeMask(state, index, [&](Mask& mask) {
        mask.setGeometry(edited.geometry());
        mask.feather = edited.feather;
    });
    // A mask that adjusts nothing looks the same wherever it lies.
    if (isEmpty) return PanelEffect::none();
    return throttledMaskRender(state);
}

PanelEffect handle(State& state, const A::addBrushStroke& action) {
    const auto index = state.activeMaskIndex();
    if (!index || !state.masks()[*index].isBrush()) return PanelEffect::none();
    float width = brushStrokeWidth(state.brushSize());
    std::vector<Float2> points = action.uvPoints;
    float aspect = action.aspect;
    if (const auto mapping = displayMapping(state)) {
        points = warpedPoints(points, *mapping);
        width /= state.cropMaskScale();
        const Size2D media = state.mediaSize();
        aspect = static_cast<float>(media.width / std::max(1.0, media.height));
    }
    const bool isEraser = state.isBrushSubtracting();
    changeMask(state, *index, [&](Mask& mask) { mask.addStroke(points, isEraser, width, aspect); });
    if (state.masks()[*index].adjustments.isNeutral()) return PanelEffect::none();
    return panel_steps::render(CancelID::masks);
}

PanelEffect handle(State& state, const A::setBrushSubtracting& action) {
    const auto mask = state.activeMask();
    if (!mask || !mask->isBrush()) return PanelEffect::none();
    state.set(State::isBrushSubtractingKey, action.value);
    state.set(State::isMaskShapingSelectedKey, true);
    state.set(State::isMaskOverlayDismissedKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::setMaskRegionVisible& action) {
    state.set(State::isMaskRegionVisibleKey, action.value);
    state.set(State::isMaskOverlayDismissedKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::peekActiveMask& action) {
    const std::optional<UUID> target = action.value ? state.activeMaskID() : std::nullopt;
    if (target == state.peekedMaskID()) return PanelEffect::none();
    state.set(State::peekedMaskIDKey, target);
    return panel_steps::render(CancelID::masks);
}

PanelEffect handle(State& state, const A::maskPeekRendered& action) {
    state.set(State::renderedPeekMaskIDKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::deleteActiveMask&) {
    const auto index = state.activeMaskIndex();
    if (!index) return PanelEffect::none();
    state.modify(State::masksKey, [&](std::vector<Mask>& masks) {
        masks.erase(masks.begin() + static_cast<std::ptrdiff_t>(*index));
    });
    state.commitHistory();
    state.set(State::shouldSaveAfterFilterKey, true);
    const auto& masks = state.masks();
    std::optional<UUID> next;
    if (!masks.empty()) next = masks[std::min(*index, masks.size() - 1)].id;
    return PanelEffect::merge(selectAndSave(next), panel_steps::render(CancelID::masks));
}

PanelEffect handle(State& state, const A::maskShapingSelected&) {
    if (!state.activeMaskID()) return PanelEffect::none();
    state.set(State::isMaskShapingSelectedKey, true);
    state.set(State::isMaskOverlayDismissedKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::revealMaskOverlay&) {
    state.set(State::isMaskOverlayDismissedKey, false);
    state.set(State::isMaskShapingSelectedKey, true);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::duplicateActiveMask&) {
    const auto index = state.activeMaskIndex();
    if (!index) return PanelEffect::none();
    Mask copy = state.masks()[*index].duplicated();
    copy.label = nextMaskLabel(state.masks());
    const UUID id = copy.id;
    state.modify(State::masksKey, [&](std::vector<Mask>& masks) {
        masks.insert(masks.begin() + static_cast<std::ptrdiff_t>(*index) + 1, std::move(copy));
    });
    state.commitHistory();
    return PanelEffect::merge(selectAndSave(id), panel_steps::render(CancelID::masks));
}

} // namespace tw::panel_cases
