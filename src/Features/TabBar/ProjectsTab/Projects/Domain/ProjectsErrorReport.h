#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"
#include "Persistence/Projects/ProjectStoreError.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Services/CrashReporter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tw {

// The crash reporter as the projects feature reaches it; the `crashReporter`
// dependency. Tests get a reporter of their own that keeps entries in memory.
struct ProjectsCrashReporterKey {
    using Value = std::shared_ptr<CrashReporter>;
    static constexpr std::string_view name = "crashReporter";
    static Value liveValue();
    static Value testValue() { return std::make_shared<CrashReporter>(); }
};

enum class ProjectsErrorOperation { loadProjects, saveProject, deleteProject, imagePicker, videoPicker };

// "load_projects", "save_project", "delete_project", "image_picker", "video_picker".
std::string_view operationName(ProjectsErrorOperation operation);

// An error as the report files it, whatever kind of error it was.
struct ReportedError {
    ImportFailureReason reason;
    std::string errorType; // the kind of error
    std::string domain;
    std::int64_t code = 0;
    std::string description;

    static ReportedError from(const std::error_code& error);
    static ReportedError from(const ProjectStoreError& error);
};

// Records a failure of the projects feature under fixed keys ("feature",
// "operation", "error_category", "error_type", "is_expected",
// "swift_error_type", "ns_error_domain", "ns_error_code",
// "ns_error_description", then five keys of the project when there is one);
// `extra` entries come last and win. Expected failures are not recorded.
void reportProjectsError(CrashReporter& reporter, const ReportedError& error, ProjectsErrorOperation operation,
                         const ProjectData* project = nullptr, const CrashReporter::UserInfo& extra = {});

// The record of a picked video that took the picker's copy instead of the
// library original, with the reason and the original's size when known.
void logVideoImportFallback(CrashReporter& reporter, std::string_view reason, std::optional<std::int64_t> fileSize);

} // namespace tw
