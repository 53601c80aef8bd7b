#pragma once

#include <optional>
#include <string>

namespace tw {

// The colour description a stream or a frame carries; absent means untagged.
struct ColorTagSet {
    std::optional<std::string> colorPrimaries;
    std::optional<std::string> transferFunction;
    std::optional<std::string> yCbCrMatrix;
    // Full (0-255) or video (16-235) range; absent when the stream does not say.
    std::optional<bool> fullRange;

    friend bool operator==(const ColorTagSet&, const ColorTagSet&) = default;
};

} // namespace tw
