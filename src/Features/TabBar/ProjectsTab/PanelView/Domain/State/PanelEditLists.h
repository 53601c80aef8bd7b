#pragma once

#include "Rendering/EditCollection.h"
#include "Rendering/EditOption.h"
#include "Rendering/FilterData.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

// The option lists of the panel and the lookups the reducer and the loader run
// over an adjustment list. An entry is active when its intensity is above 0.

// An entry at the option's neutral value with the panel's default effect parameters.
EditCollection defaultEditEntry(EditOption option);
// The adjust list followed by the effects list: what a fresh panel holds.
std::span<const EditOption> panelEditOptions();
// The 23 options followed by the two log-compensation tools: what a loaded project holds.
std::span<const EditOption> loadedPanelEditOptions();
// The order in which a loaded project's first active effect is looked for.
std::span<const EditOption> effectSearchOrder();

std::vector<EditCollection> defaultEditEntries(std::span<const EditOption> options);

// Some entry is one of the six effects and active.
bool hasAnyActiveEffect(std::span<const EditCollection> edits);
// The first such entry in list order.
std::optional<EditCollection> firstActiveEffectEntry(std::span<const EditCollection> edits);
// The first effect in effectSearchOrder() that has an active entry anywhere in the list.
std::optional<EditOption> firstActiveEffectOption(std::span<const EditCollection> edits);
// The first look of the list with exactly this name.
std::optional<FilterData> firstFilter(std::string_view name, std::span<const FilterData> filters);

} // namespace tw
