#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"

#include "UI/Core/Formatters.h"

namespace tw {

ProjectsCrashReporterKey::Value ProjectsCrashReporterKey::liveValue() {
    // The process's reporter lives for the whole run; nothing here owns it.
    return {std::shared_ptr<CrashReporter>(), &CrashReporter::shared()};
}

std::string_view operationName(ProjectsErrorOperation operation) {
    switch (operation) {
    case ProjectsErrorOperation::loadProjects: return "load_projects";
    case ProjectsErrorOperation::saveProject: return "save_project";
    case ProjectsErrorOperation::deleteProject: return "delete_project";
    case ProjectsErrorOperation::imagePicker: return "image_picker";
    case ProjectsErrorOperation::videoPicker: return "video_picker";
    }
    return "unknown";
}

ReportedError ReportedError::from(const std::error_code& error) {
    return {importFailureReason(error), error.category().name(), error.category().name(), error.value(),
            error.message()};
}

ReportedError ReportedError::from(const ProjectStoreError& error) {
    static constexpr const char* kTypes[] = {"ProjectPersistenceError", "ModelStoreError", "FileError", "JsonError",
                                             "ProjectLibraryProblem"};
    return {importFailureReason(error), kTypes[error.value.index()], error.domain(), error.code(), error.message()};
}

void reportProjectsError(CrashReporter& reporter, const ReportedError& error, ProjectsErrorOperation operation,
                         const ProjectData* project, const CrashReporter::UserInfo& extra) {
    if (error.reason.isExpected) return;
    CrashReporter::UserInfo info{
        {"feature", "projects"},
        {"operation", std::string(operationName(operation))},
        {"error_category", error.reason.category},
        {"error_type", error.reason.type},
        {"is_expected", "false"},
        {"swift_error_type", error.errorType},
        {"ns_error_domain", error.domain},
        {"ns_error_code", std::to_string(error.code)},
        {"ns_error_description", error.description},
    };
    if (project) {
        info["project_id"] = project->id.uuidString();
        info["project_media_type"] = project->type.isVideo() ? "video" : "image";
        info["project_has_preview"] = project->previewImage ? "true" : "false";
        info["project_has_original"] = project->originalImage || project->unreadOriginal ? "true" : "false";
        info["project_has_resized"] = project->resizedImage || project->unreadResized ? "true" : "false";
    }
    for (const auto& [key, value] : extra) info[key] = value;
    reporter.log("Projects error: " + std::string(operationName(operation)) + " - " + error.reason.type);
    reporter.recordError(error.domain, error.code, error.description, info);
}

void logVideoImportFallback(CrashReporter& reporter, std::string_view reason, std::optional<std::int64_t> fileSize) {
    CrashReporter::UserInfo info{
        {"feature", "projects"}, {"operation", "video_import_fallback"}, {"reason", std::string(reason)}};
    if (fileSize) {
        info["file_size_bytes"] = std::to_string(*fileSize);
        info["file_size"] = formattedByteCount(*fileSize);
    }
    reporter.recordError("Tintwell.VideoImportFallback", 1, "Video import fell back to the picker's copy", info);
}

} // namespace tw
