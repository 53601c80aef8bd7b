#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectSelection.h"

#include "Platform/Foundation/Localizer.h"

#include <algorithm>

namespace tw {

namespace {

constexpr double defaultBlurRadius = 25;

std::optional<EditCollection> entryFor(EditOption option, std::span<const EditCollection> edits) {
    return EditCollection::entry(option, edits);
}

} // namespace

bool EffectSelection::isEffectSelected(EditOption option) const {
    return !isNoneSelected && selectedEditOption == option;
}

bool EffectSelection::isTileSelected(ComplexShit kind) const {
    const auto option = editOption(kind);
    return option ? isEffectSelected(*option) : isNoneSelected;
}

bool EffectSelection::isEffectApplied(ComplexShit kind) const {
    const auto option = editOption(kind);
    if (!option) return false;
    if (isEffectSelected(*option)) return selectedEditIntensity > 0;
    const auto entry = entryFor(*option, editCollection);
    return entry && entry->intensity > 0;
}

BlurMode EffectSelection::motionBlurMode() const {
    const auto entry = entryFor(EditOption::motion, editCollection);
    return entry ? entry->blurMode : BlurMode::spin;
}

double EffectSelection::motionBlurRadius() const {
    const auto entry = entryFor(EditOption::motion, editCollection);
    return entry ? entry->blurRadius * 100.0 : defaultBlurRadius;
}

EffectControls EffectSelection::controls(const EffectParameters& p) const {
    const bool bloomLike = isEffectSelected(EditOption::halation) || isEffectSelected(EditOption::bloom);
    const bool grain = isEffectSelected(EditOption::grain);
    const bool motion = isEffectSelected(EditOption::motion);

    EffectControls c;
    c.showsSecondary = bloomLike || grain || motion;
    c.showsTertiary = bloomLike || grain;
    c.showsBlurTabs = motion;
    c.intensityResponse = grain ? SliderResponse::easeIn(0.4) : SliderResponse::linear();
    using T = EffectSliderTarget;
    if (bloomLike) {
        c.secondary = EffectSliderSetup{localized("panel.slider.threshold"), 0, 1, p.glow, T::glow};
        c.tertiary = EffectSliderSetup{localized("panel.slider.bloom_threshold"), 0, 1, p.threshold, T::threshold};
    } else if (grain) {
        c.secondary = EffectSliderSetup{localized("panel.slider.color"), 0, 1, p.glow, T::glow};
        c.tertiary = EffectSliderSetup{localized("panel.slider.size"), 0.1, 1, p.size, T::size};
    } else if (motion) {
        if (motionBlurMode() == BlurMode::motion)
            c.secondary = EffectSliderSetup{localized("panel.slider.direction"), 0, 100, p.direction, T::direction};
        else
            c.secondary = EffectSliderSetup{localized("panel.slider.radius"), 0, 100, motionBlurRadius(), T::blurRadius};
    }
    return c;
}

std::string effectTitle(ComplexShit kind) {
    const auto option = editOption(kind);
    return option ? localizedTitle(*option) : localized("panel.effect.none");
}

std::vector<std::vector<std::optional<std::size_t>>> gridPlaces(std::size_t count, std::size_t columns) {
    std::vector<std::vector<std::optional<std::size_t>>> rows;
    if (columns == 0) return rows;
    for (std::size_t first = 0; first < count; first += columns) {
        std::vector<std::optional<std::size_t>> row(columns);
        for (std::size_t i = first; i < std::min(count, first + columns); ++i) row[i - first] = i;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tw
