/*
 * Converts the sheet's tab to and from its stored text; the reverse lookup reuses rawValue, so
 * unknown text gives none.
 */
#include "Video/ExportOptions/ExportOptionsTab.h"

namespace tw {

std::string_view rawValue(ExportOptionsTab tab) { return tab == ExportOptionsTab::pro ? "pro" : "standard"; }

std::optional<ExportOptionsTab> exportOptionsTabFromRawValue(std::string_view raw) {
    for (const ExportOptionsTab tab : allExportOptionsTabs)
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

} // namespace tw
