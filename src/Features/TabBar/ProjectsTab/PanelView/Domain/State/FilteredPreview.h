#pragma once

#include "Persistence/Records/SharedImage.h"
#include "Rendering/FilterData.h"

#include <string>

namespace tw {

// One look's thumbnail rendered on the current photo.
struct FilteredPreview {
    SharedImage image; // null while there is none
    std::string name;  // the look's name, also the preview's identity
    FilterData filterData;

    const std::string& id() const { return name; }

    // Image by object, then name, then the look by id.
    friend bool operator==(const FilteredPreview& a, const FilteredPreview& b) {
        return a.image == b.image && a.name == b.name && a.filterData == b.filterData;
    }
};

} // namespace tw
