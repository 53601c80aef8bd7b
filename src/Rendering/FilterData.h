#pragma once

#include "Platform/Foundation/UUID.h"
#include "Platform/Image/ColorCubeFilter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

// A selectable look: the cube table with its ready colour-cube filter. The id is
// made anew at every load and never stored; looks are found by name elsewhere.
struct FilterData {
    UUID id;
    std::string name;
    // Shared by every copy of the look and never changed. Null when the table does
    // not fit its dimension: such a look renders nothing and the stage keeps its input.
    std::shared_ptr<const ColorCubeFilter> filter;
    std::shared_ptr<const std::vector<float>> cubeData;
    std::int64_t cubeDimension = 0;

    friend bool operator==(const FilterData& a, const FilterData& b) { return a.id == b.id; }
};

} // namespace tw
