#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditingMode.h"

#include "Platform/Foundation/Localizer.h"

#include <array>

namespace tw {

std::string_view localizationKey(EditingMode mode) {
    switch (mode) {
    case EditingMode::filters: return "editing.mode.filters";
    case EditingMode::edit: return "editing.mode.adjust";
    case EditingMode::effects: return "editing.mode.effects";
    }
    return "editing.mode.filters";
}

std::string description(EditingMode mode) { return localized(localizationKey(mode)); }

std::span<const EditingMode> allEditingModes() {
    static constexpr std::array modes{EditingMode::filters, EditingMode::edit, EditingMode::effects};
    return modes;
}

} // namespace tw
