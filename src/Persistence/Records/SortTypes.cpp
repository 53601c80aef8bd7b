/*
 * Orders projects by one of two dates in either direction, and converts sort settings to strings
 * and hashes. sort() uses goesBefore() as its comparator, which in turn picks the date through
 * sortDate().
 */
#include "Persistence/Records/ProjectSort.h"
#include "Persistence/Records/SortByType.h"
#include "Persistence/Records/SortOrder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tw {

namespace {

// Static storage keeps the spans returned below valid for the whole run. Parsing a raw value also
// searches this array, so an order has to be listed here to be recognised.
constexpr std::array kSortOrders{SortOrder::newestFirst, SortOrder::oldestFirst};
constexpr std::array kSortByTypes{SortByType::dateCreated, SortByType::dateEdited};

Date sortDate(const ProjectData& project, SortByType sortBy) {
    return sortBy == SortByType::dateEdited ? project.editDate : project.creationDate;
}

} // namespace

std::string_view rawValue(SortOrder order) { return order == SortOrder::oldestFirst ? "oldestFirst" : "newestFirst"; }

std::optional<SortOrder> sortOrderFromRawValue(std::string_view raw) {
    for (SortOrder order : kSortOrders)
        if (rawValue(order) == raw) return order;
    return std::nullopt;
}

std::span<const SortOrder> allSortOrders() { return kSortOrders; }
std::span<const SortByType> allSortByTypes() { return kSortByTypes; }

bool ProjectSort::goesBefore(const ProjectData& a, const ProjectData& b) const {
    const Date da = sortDate(a, sortBy);
    const Date db = sortDate(b, sortBy);
    // Both directions compare strictly: with >= or <=, equal dates would each go before the other,
    // breaking the ordering std::stable_sort requires.
    return order == SortOrder::newestFirst ? da > db : da < db;
}

void ProjectSort::sort(std::vector<ProjectData>& projects) const {
    std::stable_sort(projects.begin(), projects.end(),
                     [this](const ProjectData& a, const ProjectData& b) { return goesBefore(a, b); });
}

} // namespace tw

std::size_t std::hash<tw::ProjectSort>::operator()(const tw::ProjectSort& sort) const noexcept {
    // Hashes the same two members that == compares, so equal sorts hash alike.
    const std::size_t first = std::hash<int>{}(static_cast<int>(sort.sortBy));
    const std::size_t second = std::hash<std::string_view>{}(tw::rawValue(sort.order));
    return first ^ (second + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
}
