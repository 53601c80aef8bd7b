#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"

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

std::string_view unsavedEditsKey(EditsStoreFailure failure) {
    switch (failure) {
    case EditsStoreFailure::diskFull: return "disk_full";
    case EditsStoreFailure::cannotWrite: return "cannot_write";
    case EditsStoreFailure::ioError: break;
    }
    return "io_error";
}

std::string unsavedEditsText(EditsStoreFailure failure, std::string_view part) {
    return localized("projects.edits_unsaved." + std::string(unsavedEditsKey(failure)) + "." + std::string(part));
}

} // namespace

BatchNotice unsavedEditsNotice(EditsStoreFailure failure) {
    return {unsavedEditsText(failure, "title"), unsavedEditsText(failure, "message")};
}

BatchNotice unsavedEditsOnQuitNotice(EditsStoreFailure failure) {
    return {unsavedEditsText(failure, "title"), unsavedEditsText(failure, "on_quit")};
}

bool refusesImport(ProjectsReducerState& state) {
    const auto& problem = state.libraryProblem();
    if (!problem) return false;
    state.set(ProjectsReducerState::batchNoticeKey, importRefusedNotice(*problem));
    return true;
}

} // namespace tw
