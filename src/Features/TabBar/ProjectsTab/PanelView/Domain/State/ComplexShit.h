#pragma once

#include "Rendering/EditOption.h"

#include <optional>
#include <span>

namespace tw {

// The effect kinds of the effects panel; `none` is the chip that turns every
// effect off. The declaration order is the order in which a loaded project's
// first active effect is looked for.
enum class ComplexShit { none, bloom, grain, halation, motion, glitch, scratch };

// The edit tool of an effect kind; none for `none`.
std::optional<EditOption> editOption(ComplexShit kind);

std::span<const ComplexShit> allComplexShitCases();

} // namespace tw
