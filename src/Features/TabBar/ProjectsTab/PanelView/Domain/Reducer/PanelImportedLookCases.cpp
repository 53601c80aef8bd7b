// Importing a look from a .cube file and deleting an imported look.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/LookImportClaims.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelLookCases.h"
#include "Persistence/FileSystem/FileManagerService.h"
#include "Platform/Foundation/Localizer.h"
#include "Rendering/CubeLoader.h"
#include "Rendering/CubeParser.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace tw::panel_cases {

namespace A = PanelActions;
using Action = PanelReducer::Action;

namespace {

bool sameName(const FilterData& a, const FilterData& b) { return a.name == b.name; }

bool isImported(const LibraryFilters& folders, const std::string& name) {
    const auto imported = folders.find(DirectoryName::imported);
    return imported != folders.end() &&
           std::ranges::any_of(imported->second, [&name](const FilterData& look) { return look.name == name; });
}

// Looked up on the GUI thread, in the language of the moment the import started.
struct LookImportTexts {
    std::string title = localized("error.lut_import.title");
    std::string unreadable = localized("error.lut_import.message");
    std::string lineDetail = localized("error.lut_import.line_detail");
    std::string alreadyExists = localized("error.lut_import.already_exists");
    std::string notSaved = localized("error.lut_import.not_saved");
};

// Names the file and, where one line is at fault, that line, so the user can
// find what to fix; the parser's reason says what is wrong with it.
std::string unreadableMessage(const LookImportTexts& texts, const CubeParseError& error) {
    const std::string detail =
        error.line > 0 ? formatLocalized(texts.lineDetail, {std::to_string(error.line), error.lineText, error.reason})
                       : error.reason;
    return formatLocalized(texts.unreadable, {error.file.filename().string(), detail});
}

} // namespace

// Reading and copying the file may take a while (a network folder, a large
// table), so both run off the GUI thread. The look is registered only once its
// copy is in the Imported folder: a look that exists only in memory would be
// gone at the next launch, which rebuilds the library from that folder. It is
// registered in the library by the effect itself, right after the copy, so a
// copy that finishes after the editor closed is still a look of the library,
// not a file that only the next rebuild finds.
PanelEffect handle(State& state, const A::applyFilterFrom& action) {
    std::set<std::string> taken;
    if (const auto imported = state.filtersDataDict().find(DirectoryName::imported);
        imported != state.filtersDataDict().end())
        for (const FilterData& look : imported->second) taken.insert(look.name);
    const LookImportTexts texts;
    return PanelEffect::run([url = action.url, taken = std::move(taken), files = *state.fileManagerStorage, texts,
                             loader = state.lutLoader](Send<Action> send, std::stop_token stop) {
        const auto alert = [&send, &texts](const std::string& message) {
            send(Action{A::showErrorAlert{texts.title, message}});
        };
        // The parser also refuses what the desktop offers in place of scoped
        // access: a path that is not a readable regular file.
        std::expected<CubeData, CubeParseError> cube = parseCube(url);
        if (!cube) return alert(unreadableMessage(texts, cube.error()));
        // Checked before the copy, which would replace the file of the look already
        // there: against this panel's list, against an import of the name still
        // copying, and against the library, which an import that finished since
        // this panel read it has joined.
        if (taken.contains(cube->name)) return alert(texts.alreadyExists);
        const auto claim = LookImportClaims::claim(cube->name);
        if (!claim || isImported(LutLoader::libraryFilters(), cube->name)) return alert(texts.alreadyExists);
        if (stop.stop_requested()) return;
        if (files.saveCubeFile(url, DirectoryName::imported) != CubeFileSaveResult::stored)
            return alert(texts.notSaved);
        FilterData look = LutLoader::makeFilterData(*cube);
        if (loader) (void)loader->saveImportedCube(look, *cube);
        send(Action{A::importedFilterSaved{std::move(look), std::move(*cube)}});
    });
}

// The library already holds the look (the import's effect put it there); the
// panel shows it first, selects it and draws the picture with it at once, as
// choosing any look does, so the preview shows what an export would write.
PanelEffect handle(State& state, const A::importedFilterSaved& action) {
    const FilterData& look = action.look;
    // The panel lists it already (its own list was refreshed from the library meanwhile).
    if (isImported(state.filtersDataDict(), look.name)) return PanelEffect::none();

    state.modify(State::filtersDataDictKey, [&look](LibraryFilters& folders) {
        auto& list = folders[DirectoryName::imported];
        list.insert(list.begin(), look);
    });
    state.modify(State::filtersDataKey, [&look](std::vector<FilterData>& shown) { shown.insert(shown.begin(), look); });

    state.set(State::selectedFilterKey, look);
    state.set(State::isInEditModeKey, false);
    state.set(State::shouldSaveAfterFilterKey, true);
    setAppliedPresetId(state, std::nullopt);
    state.commitHistory();

    std::vector<PanelEffect> effects{sendCase(A::filter{})};
    if (auto image = stillImage(state.resizedImage()))
        effects.push_back(sendCase(A::loadPreviews{std::vector<FilterData>{look}, std::move(*image)}));
    return PanelEffect::merge(std::move(effects));
}

PanelEffect handle(State& state, const A::deleteImportedFilter& action) {
    const FilterData& look = action.value;
    // The file goes first: a look whose file stays would come back at the next
    // launch, which rebuilds the library from the folder, so it stays now too.
    if (!state.fileManagerStorage->deleteCubeFile(look.name, DirectoryName::imported))
        return sendCase(A::showErrorAlert{localized("error.lut_delete.title"),
                                          formatLocalized(localized("error.lut_delete.message"), {look.name})});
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

    // Snapshots may still name the deleted look.
    state.set(State::undoStackKey, {});
    state.set(State::redoStackKey, {});
    state.committedSnapshot = state.currentSnapshot();
    return sendCase(A::setDirectory{DirectoryName::imported});
}

} // namespace tw::panel_cases
