#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/ComplexShit.h"
#include "Persistence/Records/ProjectData.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

bool isEffect(EditOption option) {
    const auto effects = effectOptions();
    return std::find(effects.begin(), effects.end(), option) != effects.end();
}

bool isActiveEffect(const EditCollection& entry) { return isEffect(entry.option) && entry.intensity > 0; }

} // namespace

EditCollection defaultEditEntry(EditOption option) {
    // A new project's list holds every option at its default: one table of defaults for both.
    static const std::vector<EditCollection> defaults = newProjectEditCollection();
    const auto found = std::find_if(defaults.begin(), defaults.end(),
                                    [option](const EditCollection& entry) { return entry.option == option; });
    return *found;
}

std::span<const EditOption> panelEditOptions() { return allEditOptions(); }

std::span<const EditOption> loadedPanelEditOptions() {
    static const std::vector<EditOption> options = [] {
        std::vector<EditOption> all(allEditOptions().begin(), allEditOptions().end());
        all.push_back(EditOption::exposureComp);
        all.push_back(EditOption::temperatureComp);
        return all;
    }();
    return options;
}

std::span<const EditOption> effectSearchOrder() {
    static const std::vector<EditOption> order = [] {
        std::vector<EditOption> options;
        for (ComplexShit kind : allComplexShitCases())
            if (auto option = editOption(kind)) options.push_back(*option);
        return options;
    }();
    return order;
}

std::vector<EditCollection> defaultEditEntries(std::span<const EditOption> options) {
    std::vector<EditCollection> entries;
    entries.reserve(options.size());
    for (EditOption option : options) entries.push_back(defaultEditEntry(option));
    return entries;
}

bool hasAnyActiveEffect(std::span<const EditCollection> edits) {
    return std::any_of(edits.begin(), edits.end(), isActiveEffect);
}

std::optional<EditCollection> firstActiveEffectEntry(std::span<const EditCollection> edits) {
    const auto found = std::find_if(edits.begin(), edits.end(), isActiveEffect);
    if (found == edits.end()) return std::nullopt;
    return *found;
}

std::optional<EditOption> firstActiveEffectOption(std::span<const EditCollection> edits) {
    for (EditOption option : effectSearchOrder()) {
        const bool active = std::any_of(edits.begin(), edits.end(), [option](const EditCollection& entry) {
            return entry.option == option && entry.intensity > 0;
        });
        if (active) return option;
    }
    return std::nullopt;
}

std::optional<FilterData> firstFilter(std::string_view name, std::span<const FilterData> filters) {
    const auto found =
        std::find_if(filters.begin(), filters.end(), [name](const FilterData& look) { return look.name == name; });
    if (found == filters.end()) return std::nullopt;
    return *found;
}

} // namespace tw
