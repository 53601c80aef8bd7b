#pragma once

#include "Rendering/BlurMode.h"
#include "Rendering/EditOption.h"

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// One tool's settings within a grade. `intensity` is the slider position; stages
// convert it with valueFromSlider before use.
struct EditCollection {
    EditOption option = EditOption::source;
    double intensity = 0;
    float glow = 0;
    float threshold = 0;
    float roughness = 0;
    float size = 0;
    float direction = 0;
    BlurMode blurMode = BlurMode::motion;
    float blurCenterX = 0.5f;
    float blurCenterY = 0.5f;
    float blurRadius = 0.25f;

    // The identity of an entry is its tool's fixed name.
    std::string_view id() const { return name(option); }

    // The first entry for the tool, scanning from the start.
    static std::optional<EditCollection> entry(EditOption option, std::span<const EditCollection> edits);

    friend bool operator==(const EditCollection&, const EditCollection&) = default;
};

} // namespace tw
