// The active mask and the mask list while a mask is peeked.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <algorithm>

namespace tw {

namespace {

std::optional<std::size_t> indexOf(const std::vector<Mask>& masks, const UUID& id) {
    const auto found = std::find_if(masks.begin(), masks.end(), [&id](const Mask& mask) { return mask.id == id; });
    if (found == masks.end()) return std::nullopt;
    return static_cast<std::size_t>(found - masks.begin());
}

} // namespace

std::optional<std::size_t> PanelReducerState::activeMaskIndex() const {
    const auto& id = activeMaskID();
    if (!id) return std::nullopt;
    return indexOf(masks(), *id);
}

std::optional<Mask> PanelReducerState::activeMask() const {
    const auto index = activeMaskIndex();
    if (!index) return std::nullopt;
    return masks()[*index];
}

double PanelReducerState::activeMaskFeatherPercent() const {
    const auto index = activeMaskIndex();
    if (!index) return 0;
    return static_cast<double>(masks()[*index].feather / 0.7f) * 100.0;
}

void PanelReducerState::setActiveMaskFeatherPercent(double percent) {
    const auto index = activeMaskIndex();
    if (!index) return;
    const float feather = static_cast<float>(percent / 100.0) * 0.7f;
    modify(masksKey, [&](std::vector<Mask>& list) { list[*index].feather = feather; });
}

bool PanelReducerState::activeMaskIsEnabled() const {
    const auto index = activeMaskIndex();
    return index ? masks()[*index].isEnabled : true;
}

void PanelReducerState::setActiveMaskIsEnabled(bool isEnabled) {
    const auto index = activeMaskIndex();
    if (!index) return;
    modify(masksKey, [&](std::vector<Mask>& list) { list[*index].isEnabled = isEnabled; });
}

bool PanelReducerState::activeMaskInvert() const {
    const auto index = activeMaskIndex();
    return index ? masks()[*index].invert : false;
}

void PanelReducerState::setActiveMaskInvert(bool invert) {
    const auto index = activeMaskIndex();
    if (!index) return;
    modify(masksKey, [&](std::vector<Mask>& list) { list[*index].invert = invert; });
}

std::vector<Mask> PanelReducerState::masksHidingPeekedMask() const {
    const auto& peeked = peekedMaskID();
    std::vector<Mask> list = masks();
    if (!peeked) return list;
    if (const auto index = indexOf(list, *peeked)) list[*index].isEnabled = false;
    return list;
}

} // namespace tw
