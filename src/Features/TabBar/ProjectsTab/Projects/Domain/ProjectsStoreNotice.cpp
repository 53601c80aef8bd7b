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

bool refusesImport(ProjectsReducerState& state) {
    const auto& problem = state.libraryProblem();
    if (!problem) return false;
    showNotice(state, importRefusedNotice(*problem));
    return true;
}

} // namespace tw
