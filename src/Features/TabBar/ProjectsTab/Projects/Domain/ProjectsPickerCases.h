#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducer.h"

// Importing one item picked in the photo picker, the question about a cloud
// original, and the bindings of the pickers' selections.
namespace tw::projects_cases {

using Action = ProjectsReducer::Action;
using State = ProjectsReducer::State;
namespace pa = ProjectsActions;

// The new project of an imported clip; a log profile found on the original
// grades it with the source conversion at full strength.
ProjectData importedVideoProject(const std::filesystem::path& url, std::optional<CurrentBaseLog> logFromOriginal);

Effect<Action> handle(State& state, const pa::binding&);
Effect<Action> handle(State& state, const pa::photosTapped&);
Effect<Action> handle(State& state, const pa::showGalleryPicker&);
Effect<Action> handle(State& state, const pa::photosPickerClosed&);
Effect<Action> handle(State& state, const pa::handlePickerSelection&);
Effect<Action> handle(State& state, const pa::handleImageSelection&);
Effect<Action> handle(State& state, const pa::handleVideoSelection&);
Effect<Action> handle(State& state, const pa::pickerImportStarted&);
Effect<Action> handle(State& state, const pa::pickerImportProgress&);
Effect<Action> handle(State& state, const pa::pickerImportSlow&);
Effect<Action> handle(State& state, const pa::cancelPickerImportTapped&);
Effect<Action> handle(State& state, const pa::handleImageImportResult&);
Effect<Action> handle(State& state, const pa::handleVideoImportResult&);
Effect<Action> handle(State& state, const pa::promptOriginalVideoDownload&);
Effect<Action> handle(State& state, const pa::downloadOriginalVideoTapped&);
Effect<Action> handle(State& state, const pa::usePickerVideoTapped&);
Effect<Action> handle(State& state, const pa::dismissOriginalVideoPrompt&);
Effect<Action> handle(State& state, const pa::originalVideoDownloadProgress&);
Effect<Action> handle(State& state, const pa::originalVideoDownloadFinished&);
Effect<Action> handle(State& state, const pa::cancelOriginalVideoDownloadTapped&);
Effect<Action> handle(State& state, const pa::dismissImportFailure&);

} // namespace tw::projects_cases
