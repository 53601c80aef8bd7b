#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportLooks.h"

#include "Rendering/LutLoader.h"

namespace tw::batch_export {

std::optional<FilterData> findLook(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    for (const auto& [folder, looks] : LutLoader::libraryFilters())
        for (const FilterData& look : looks)
            if (look.name == *name) return look;
    return std::nullopt;
}

} // namespace tw::batch_export
