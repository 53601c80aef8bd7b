#pragma once

#include <span>

namespace tw {

// Which date orders the projects list.
enum class SortByType { dateCreated, dateEdited };

std::span<const SortByType> allSortByTypes();

} // namespace tw
