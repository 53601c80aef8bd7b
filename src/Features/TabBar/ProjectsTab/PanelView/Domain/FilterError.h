#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tw {

// The error an editor shows the user: a title and a text, both already
// localised. One case today; a variant so callers switch over cases as more come.
struct FilterError {
    struct Raw {
        std::string title;
        std::string text;
    };
    std::variant<Raw> value;

    static FilterError raw(std::string title, std::string text) { return {Raw{std::move(title), std::move(text)}}; }

    const std::string& title() const { return std::get<Raw>(value).title; }
    const std::string& text() const { return std::get<Raw>(value).text; }
};

} // namespace tw
