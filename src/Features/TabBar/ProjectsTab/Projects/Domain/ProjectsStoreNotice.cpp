#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNoticeQueue.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <string>

namespace tw {

namespace {

bool cannotWrite(const ProjectLibraryProblem& problem) {
    return problem.kind == ProjectLibraryProblem::Kind::cannotWrite;
}

std::string withPlace(std::string_view key, const ProjectLibraryProblem& problem) {
    return formatLocalized(localized(key), {problem.place.string()});
}

} // namespace

BatchNotice libraryUnavailableNotice(const ProjectLibraryProblem& problem) {
    if (problem.kind == ProjectLibraryProblem::Kind::inUse)
        return {localized("projects.library.in_use.title"), withPlace("projects.library.in_use.message", problem)};
    if (problem.kind == ProjectLibraryProblem::Kind::diskFull)
        return {localized("projects.library.disk_full.title"), withPlace("projects.library.disk_full.message", problem)};
    if (cannotWrite(problem))
        return {localized("projects.library.cannot_write.title"),
                withPlace("projects.library.cannot_write.message", problem)};
    return {localized("projects.library.cannot_open.title"),
            withPlace("projects.library.cannot_open.message", problem)};
}

BatchNotice unreadableProjectsNotice(std::size_t count) {
    if (count == 1)
        return {localized("projects.library.unreadable_one.title"),
                localized("projects.library.unreadable_one.message")};
    return {formatLocalized(localized("projects.library.unreadable_multiple.title"), {std::to_string(count)}),
            localized("projects.library.unreadable_multiple.message")};
}

BatchNotice importRefusedNotice(const ProjectLibraryProblem& problem) {
    return {localized("projects.import_failed.title"),
            withPlace(cannotWrite(problem) ? "projects.library.import_refused.cannot_write"
                                           : "projects.library.import_refused.cannot_open",
                      problem)};
}

namespace {

// Each cause's texts by their whole keys, so every key the code looks up
// can be found in it as written.
struct UnsavedEditsKeys {
    const char* title;
    const char* message;
    const char* onQuit;
};

UnsavedEditsKeys unsavedEditsKeys(EditsStoreFailure failure) {
    switch (failure) {
    case EditsStoreFailure::diskFull:
        return {"projects.edits_unsaved.disk_full.title", "projects.edits_unsaved.disk_full.message",
                "projects.edits_unsaved.disk_full.on_quit"};
    case EditsStoreFailure::cannotWrite:
        return {"projects.edits_unsaved.cannot_write.title", "projects.edits_unsaved.cannot_write.message",
                "projects.edits_unsaved.cannot_write.on_quit"};
    case EditsStoreFailure::ioError: break;
    }
    return {"projects.edits_unsaved.io_error.title", "projects.edits_unsaved.io_error.message",
            "projects.edits_unsaved.io_error.on_quit"};
}

} // namespace

BatchNotice unsavedEditsNotice(EditsStoreFailure failure) {
    const UnsavedEditsKeys keys = unsavedEditsKeys(failure);
    return {localized(keys.title), localized(keys.message)};
}

BatchNotice unsavedEditsOnQuitNotice(EditsStoreFailure failure) {
    const UnsavedEditsKeys keys = unsavedEditsKeys(failure);
    return {localized(keys.title), localized(keys.onQuit)};
}

bool refusesImport(ProjectsReducerState& state) {
    const auto& problem = state.libraryProblem();
    if (!problem) return false;
    showNotice(state, importRefusedNotice(*problem));
    return true;
}

} // namespace tw
