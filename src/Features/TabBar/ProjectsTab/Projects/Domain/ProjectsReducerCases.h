#pragma once

// Every case the projects feature's core handles has a `handle(state, payload)`
// overload in one of the area headers below; the dispatch in
// ProjectsReducerCore.cpp sees them all. A case without one changes nothing
// and starts nothing. Add an area by adding its include here, nothing else.
//
// Areas and who keeps them:
//   projects-core    ProjectsListCases.h          projects list, sorting, copy, change media
//                    ProjectsEditorCases.h        opening projects, the editor stack, export hand-off
//                    ProjectsPickerCases.h        photo-picker import actions
//                    ProjectsMediaImportCases.h   handed-over imports, banner, failures
//                    ProjectsSelectionCases.h     selection and batch commands
//                    ProjectsPresentationCases.h  presented screens and entry points
//                    ProjectsNavigationEffects.h  editor navigation and timing effects
//                    ProjectsGridQueries.h        grid items and busy queries
//                    ProjectsBatchFlows.h         what the cases need of the batch flows
//   projects-import  ProjectsImportCases.h        batch import actions
//                    ProjectsPersistenceEffects.h load/save/delete effects, error reports
//                    ProjectsPickerImportEffects.h photo-library import pipeline, original fetch
//                    ProjectsPreviewEffects.h     previews on load, deferred import previews
//                    ProjectsFreeSpace.h          free-space test, import-busy notice
//                    ProjectsBatchRules.h         batch creation rules
//                    ProjectsGridItem.h           ProjectsReducer::GridItem (the grid's entries)
//
// Shared by both: the state, the actions and ProjectsReducer.h (with CancelID,
// already complete) are projects-core's; ask before changing them.
// BatchNotice::importBusy() is declared in BatchNotice.h and defined by
// projects-import with the free-space test.
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsEditorCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsImportCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsListCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsMediaImportCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPickerCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPresentationCases.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsSelectionCases.h"
