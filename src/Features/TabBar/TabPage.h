#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tw {

// The pages of the tab bar; titles and pictures are the screen's.
enum class TabPage { projects, profile };

inline constexpr std::array<TabPage, 2> allTabPages{TabPage::projects, TabPage::profile};

constexpr std::string_view rawValue(TabPage page) { return page == TabPage::projects ? "projects" : "profile"; }

// Exactly the two raw values, compared case-sensitively.
constexpr std::optional<TabPage> tabPage(std::string_view raw) {
    for (const TabPage page : allTabPages)
        if (rawValue(page) == raw) return page;
    return std::nullopt;
}

} // namespace tw
