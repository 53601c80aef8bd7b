#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/EditsStoreFailure.h"
#include "Persistence/Projects/ProjectLibraryProblem.h"

#include <cstddef>

namespace tw {

// What the projects screen tells the person about the store of their projects.

// The store could not be opened, or cannot be written, naming the file.
BatchNotice libraryUnavailableNotice(const ProjectLibraryProblem& problem);
// `count` records (at least one) could not be read and are kept as they are.
BatchNotice unreadableProjectsNotice(std::size_t count);
// An import asked for while the store is out of use: nothing is added.
BatchNotice importRefusedNotice(const ProjectLibraryProblem& problem);

// Edits could not be stored and are held for the next try: the editors say
// so in their alert, the projects screen in its notice.
BatchNotice unsavedEditsNotice(EditsStoreFailure failure);
// The last try, as the program closes, failed too.
BatchNotice unsavedEditsOnQuitNotice(EditsStoreFailure failure);

struct ProjectsReducerState;
// With the store out of use, shows importRefusedNotice and gives true: the
// import asked for does not start, so no file is copied in for nothing.
bool refusesImport(ProjectsReducerState& state);

} // namespace tw
