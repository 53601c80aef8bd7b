#pragma once

#include "Rendering/EditOption.h"
#include "Rendering/Masks/LocalAdjustments.h"

#include <optional>
#include <span>

namespace tw {

// Which edit tools a mask carries locally, and where each one's value lives in
// its local adjustments. The adjust panel shows a mask's sliders in this order.
std::span<const EditOption> maskOptions();
bool isMaskOption(EditOption option);
// The local field of a tool; none for a tool without one.
std::optional<LocalAdjustmentField> localAdjustmentField(EditOption option);

// The value of the tool's local field; 0 for a tool without one.
double value(const LocalAdjustments& adjustments, EditOption option);
// Stores the value in the tool's local field; a tool without one is ignored.
void setValue(LocalAdjustments& adjustments, double value, EditOption option);

} // namespace tw
