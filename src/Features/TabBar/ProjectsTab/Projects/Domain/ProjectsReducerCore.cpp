#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerCases.h"
// The batch import, its grouping into batches and the import from files.
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchGrouping.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchImport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsFilesImport.h"

#include <variant>

namespace tw {

namespace projects_cases {

template <class Case>
Effect<ProjectsReducer::Action> handle(ProjectsReducer::State&, const Case&) {
    return Effect<ProjectsReducer::Action>::none();
}

} // namespace projects_cases

Effect<ProjectsReducer::Action> ProjectsReducer::reduceCore(State& state, const Action& action) {
    return tw::visit([&](const auto& payload) { return projects_cases::handle(state, payload); }, action);
}

} // namespace tw
