#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tw {

enum class SortOrder { newestFirst, oldestFirst };

// "newestFirst", "oldestFirst": what user defaults store.
std::string_view rawValue(SortOrder order);
// Exact, case-sensitive.
std::optional<SortOrder> sortOrderFromRawValue(std::string_view raw);
std::span<const SortOrder> allSortOrders();

} // namespace tw
