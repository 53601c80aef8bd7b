#pragma once

#include "Rendering/EditOption.h"

#include <string>
#include <string_view>

namespace tw {

// One row of the adjust panel's option strip or grid: an adjustment option or
// one of the tools that share the strip.
struct AdjustRowItem {
    enum class Kind { option, trimTool, stabilizeTool, cropTool, maskTool };

    Kind kind = Kind::option;
    EditOption option = EditOption::source; // meaningful for `option` only

    static AdjustRowItem of(EditOption option) { return {Kind::option, option}; }
    static AdjustRowItem trimTool() { return {Kind::trimTool}; }
    static AdjustRowItem stabilizeTool() { return {Kind::stabilizeTool}; }
    static AdjustRowItem cropTool() { return {Kind::cropTool}; }
    static AdjustRowItem maskTool() { return {Kind::maskTool}; }

    bool isOption() const { return kind == Kind::option; }

    friend bool operator==(const AdjustRowItem& a, const AdjustRowItem& b) {
        return a.kind == b.kind && (a.kind != Kind::option || a.option == b.option);
    }
};

// The localisation key of the row's title ("Localizable").
std::string_view titleKey(const AdjustRowItem& item);
std::string title(const AdjustRowItem& item);

} // namespace tw
