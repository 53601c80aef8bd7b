#pragma once

#include "Common/Utils/MediaImport/VideoPreview.h"
#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/SharedImage.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/FilterData.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tw {

// Graded thumbnails for the batch flows and the preparation of clips that
// were imported in bulk. Works on project values and saves nothing; every
// failure is an absent result. All operations block on the caller's thread
// and may run on any thread (the shared loader's context guards itself).
struct ImportedClipPreparer {
    // Stills are graded from a version of the photo at most this large.
    static constexpr int kSourceThumbnailSize = 720;
    // The value the Source tool gets once a log profile is set.
    static constexpr double kSourceValueForLog = 100;

    struct PreparedVideo {
        ProjectData project;
        bool hasGradedThumbnail = false; // the preview is the graded frame, not the plain one
    };

    // The steps preparation takes, so callers and tests can stand in for the
    // clip's own reading; live() is the importer's preview, the log detection
    // and renderGradedThumbnail.
    struct Steps {
        std::function<std::optional<VideoPreview>(const std::filesystem::path&)> loadVideoPreview;
        // Never fails: a detection that cannot tell gives `regular`.
        std::function<CurrentBaseLog(const std::filesystem::path&)> detectBaseLog;
        std::function<SharedImage(const ProjectData&)> renderGradedThumbnail;

        static Steps live();
    };

    // The photo upright, scaled to fit kSourceThumbnailSize; none when it does not decode.
    static SharedImage sourceThumbnail(const std::filesystem::path& url);
    // The project's grade on the photo's thumbnail.
    static SharedImage renderGradedImage(const ProjectData& project, const std::filesystem::path& imageURL);
    // The graded frame at the trim's start (else time zero), fitted inside
    // kSourceThumbnailSize; none for a missing file or a clip without video.
    static SharedImage renderVideoThumbnail(const ProjectData& project, const std::filesystem::path& videoURL);
    static SharedImage renderGradedThumbnail(const ProjectData& project);

    // Fills in a missing preview and duration, takes `baseLog` or detects the
    // profile, and shows the graded frame when it renders. None for a photo or
    // a clip that yields no preview.
    static std::optional<PreparedVideo> prepareVideo(const ProjectData& project, std::optional<CurrentBaseLog> baseLog,
                                                     const Steps& steps = Steps::live());

    // Sets a log profile and turns the Source tool up; `regular` changes nothing.
    static void applyBaseLog(CurrentBaseLog baseLog, ProjectData& project);
    // The prepared project while the stored one is unchanged; else the stored
    // one with only the detected profile carried over.
    static ProjectData reconcile(const ProjectData& prepared, const ProjectData& current);

    // The look the project names, searched in every folder of the library.
    static std::optional<FilterData> look(const ProjectData& project);
};

} // namespace tw
