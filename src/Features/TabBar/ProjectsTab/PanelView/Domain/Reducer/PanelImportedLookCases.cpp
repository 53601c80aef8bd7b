// Importing a look from a .cube file and deleting an imported look.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelLookCases.h"
#include "Platform/Foundation/Localizer.h"
#include "Rendering/CubeLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tw::panel_cases {

namespace A = PanelActions;

namespace {

PanelEffect importAlert(std::string_view messageKey) {
    return sendCase(A::showErrorAlert{localized("error.lut_import.title"), localized(messageKey)});
}

// What the desktop offers in place of scoped access: the picked path must be a
// readable regular file.
bool isReadableFile(const std::filesystem::path& url) {
    std::error_code error;
    return std::filesystem::is_regular_file(url, error) && !error;
}

bool sameName(const FilterData& a, const FilterData& b) { return a.name == b.name; }

} // namespace

PanelEffect handle(State& state, const A::applyFilterFrom& action) {
    if (!isReadableFile(action.url)) return importAlert("error.lut_import.message");
    const std::optional<CubeData> cube = CubeLoader::loadCubeData(action.url);
    if (!cube) return importAlert("error.lut_import.message");
    const FilterData look = LutLoader::makeFilterData(*cube);

    const auto& catalogue = state.filtersDataDict();
    const auto imported = catalogue.find(DirectoryName::imported);
    if (imported == catalogue.end() ||
        std::any_of(imported->second.begin(), imported->second.end(),
                    [&look](const FilterData& other) { return sameName(other, look); }))
        return importAlert("error.lut_import.already_exists");

    state.modify(State::filtersDataDictKey, [&look](LibraryFilters& folders) {
        auto& list = folders[DirectoryName::imported];
        list.insert(list.begin(), look);
    });
    (void)state.lutLoader->saveImportedCube(look, *cube);
    state.modify(State::filtersDataKey, [&look](std::vector<FilterData>& shown) { shown.insert(shown.begin(), look); });
    state.fileManagerStorage->saveCubeFile(action.url, DirectoryName::imported);

    state.set(State::selectedFilterKey, look);
    state.commitHistory();

    auto image = stillImage(state.resizedImage());
    if (!image) return PanelEffect::none();
    return sendCase(A::loadPreviews{std::vector<FilterData>{look}, std::move(*image)});
}

PanelEffect handle(State& state, const A::deleteImportedFilter& action) {
    const FilterData& look = action.value;
    state.set(State::isInEditModeKey, false);
    state.modify(State::filtersDataKey, [&look](std::vector<FilterData>& shown) {
        const auto found = std::find_if(shown.begin(), shown.end(), [&look](const auto& f) { return sameName(f, look); });
        if (found != shown.end()) shown.erase(found);
    });
    state.modify(State::filtersDataDictKey, [&look](LibraryFilters& folders) {
        if (auto list = folders.find(DirectoryName::imported); list != folders.end())
            std::erase_if(list->second, [&look](const FilterData& f) { return sameName(f, look); });
    });
    if (const auto& selected = state.selectedFilter(); selected && selected->name == look.name)
        state.set(State::selectedFilterKey, std::nullopt);

    (void)state.lutLoader->removeImportedCube(look);
    state.fileManagerStorage->deleteCubeFile(look.name, DirectoryName::imported);

    // Snapshots may still name the deleted look.
    state.set(State::undoStackKey, {});
    state.set(State::redoStackKey, {});
    state.committedSnapshot = state.currentSnapshot();
    return sendCase(A::setDirectory{DirectoryName::imported});
}

} // namespace tw::panel_cases
