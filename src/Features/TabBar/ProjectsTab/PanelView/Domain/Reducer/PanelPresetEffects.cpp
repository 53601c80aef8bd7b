#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelPresetEffects.h"

#include "Persistence/Presets/PresetsRepositoryKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"

#include <array>

namespace tw::panel_effects {

namespace A = PanelActions;
using Action = PanelReducer::Action;

namespace {

bool isStoreUnavailable(const PresetsFailure& failure) {
    const auto* own = std::get_if<PresetsRepositoryError>(&failure);
    return own && *own == PresetsRepositoryError::storeUnavailable;
}

Action alert(std::string_view titleKey, std::string_view messageKey) {
    return Action{A::showErrorAlert{localized(titleKey), localized(messageKey)}};
}

} // namespace

PanelEffect savePresetEffect(PresetData preset) {
    auto repository = dependency<PresetsRepositoryKey>();
    return PanelEffect::run([repository, preset = std::move(preset)](Send<Action> send, std::stop_token) {
        const auto saved = repository->save(preset);
        if (saved) return send(Action{A::presetSaved{preset}});
        if (isStoreUnavailable(saved.error()))
            return send(alert("error.preset.unavailable_title", "error.preset.unavailable_message"));
        Logger::shared().error("Failed to save preset: " + describe(saved.error()));
        send(alert("error.preset.title", "error.preset.save_failed"));
    });
}

PanelEffect loadPresetsEffect() {
    auto repository = dependency<PresetsRepositoryKey>();
    return PanelEffect::run([repository](Send<Action> send, std::stop_token) {
        auto presets = repository->fetch();
        if (!presets) return Logger::shared().error("Failed to load presets: " + describe(presets.error()));
        send(Action{A::presetsLoaded{std::move(*presets)}});
    });
}

PanelEffect deletePresetEffect(PresetData preset) {
    auto repository = dependency<PresetsRepositoryKey>();
    return PanelEffect::run([repository, preset = std::move(preset)](Send<Action> send, std::stop_token) {
        const auto removed = repository->remove(preset);
        if (removed) return send(Action{A::presetDeleted{preset}});
        Logger::shared().error("Failed to delete preset: " + describe(removed.error()));
        send(alert("error.preset.title", "error.preset.delete_failed"));
    });
}

CurvePointsByChannel identityCurves() {
    CurvePointsByChannel curves;
    for (CurveChannel channel : {CurveChannel::rgb, CurveChannel::red, CurveChannel::green, CurveChannel::blue})
        curves[channel] = {CurvePoint(0, 0), CurvePoint(1, 1)};
    return curves;
}

} // namespace tw::panel_effects
