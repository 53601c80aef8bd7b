#pragma once

#include "Persistence/FileSystem/DirectoryName.h"

#include <optional>
#include <string>
#include <vector>

namespace tw {

// The grid layout's category header: title, chevrons and dots, from the
// categories on offer and the selection. Paging stops at both ends.
struct CategoryPager {
    std::vector<DirectoryName> categories;
    DirectoryName selected = DirectoryName::cinematic;
    // The category that holds the applied look.
    std::optional<DirectoryName> lookCategory;

    // Position of the selection, 0 when it is not on offer.
    int index() const;
    bool canGoBack() const { return found() && index() > 0; }
    bool canGoForward() const { return found() && index() + 1 < static_cast<int>(categories.size()); }
    std::optional<DirectoryName> previous() const;
    std::optional<DirectoryName> next() const;
    // " •" marks the category that holds the applied look.
    std::string title(const std::string& localizedCategory) const;

private:
    bool found() const;
};

// The dots under the category title: 5-point dots centred in a row, spaced
// to fit the width between 2 and 5 points; hidden below two categories.
struct CategoryDotsLayout {
    static constexpr double dotSize = 5;
    static constexpr double maxSpacing = 5;
    static constexpr double minSpacing = 2;
    static constexpr double height = 24;

    int count = 0;
    double width = 0;

    double spacing() const;
    // Left edge of each dot.
    double dotX(int index) const;
    bool hidden() const { return count < 2; }
    // The dot whose centre is nearest; the first of two equally near. None without dots.
    std::optional<int> nearestDot(double x) const;
};

} // namespace tw
