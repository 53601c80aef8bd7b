#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tw {

// The tab of the export options sheet; its raw value is the stored preference.
enum class ExportOptionsTab { standard, pro };

inline constexpr std::array<ExportOptionsTab, 2> allExportOptionsTabs{ExportOptionsTab::standard,
                                                                      ExportOptionsTab::pro};

// "standard", "pro".
std::string_view rawValue(ExportOptionsTab tab);
std::optional<ExportOptionsTab> exportOptionsTabFromRawValue(std::string_view raw);

} // namespace tw
