#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Persistence/Records/ProjectType.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/Masks/Mask.h"
#include "Stabilization/State/StabilizationState.h"
#include "Video/Trim/TrimRange.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// One photo or video with everything done to it. A plain value: copies share
// the three stills.
struct ProjectData {
    UUID id;
    ProjectType type;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    std::vector<EditCollection> editCollection;
    std::optional<std::string> filterDataName;
    double filterIntensity = 65; // the look slider's 0...100 scale
    std::optional<UUID> appliedPresetId;
    SharedImage previewImage;
    // The stored preview file while the preview is not read yet: a launch
    // lists the projects first and reads their previews after. A save keeps
    // that file as the project's preview, as if the image were there.
    std::optional<std::filesystem::path> unreadPreview;
    SharedImage originalImage;
    SharedImage resizedImage;
    // The stored files of the two stills while they are not decoded: a launch
    // lists every project without them, and the screen that needs the pixels
    // reads them (readStoredStill) when it opens. A save keeps these files as
    // the project's stills, as if the images were there.
    std::optional<std::filesystem::path> unreadOriginal;
    std::optional<std::filesystem::path> unreadResized;
    std::optional<double> videoDuration; // seconds
    Date creationDate;
    Date editDate;
    std::optional<std::int64_t> dataSize; // bytes of the media file
    CurvePointsByChannel curves = defaultCurves();
    HSLAdjustments hslAdjustments = HSLAdjustments::neutral();
    ColorWheelsAdjustments colorWheels = ColorWheelsAdjustments::neutral();
    std::vector<Mask> masks;
    CropState crop = CropState::identity();
    std::optional<TrimRange> trim;
    StabilizationState stabilization;
    // When in this run the grade it carries was taken from an editor, or put
    // on it by a look spread to its batch: the higher, the newer. Copies of
    // one project on their way to the list and the store at the same time
    // are told apart by it, so a late copy of an older grade never replaces
    // a newer one. 0 for a record as the store gave it; never stored.
    std::uint64_t revision = 0;

    // Not an aggregate, so that copying, moving and destroying a project are
    // compiled once, in the source file, not again in every file that holds
    // one. The default constructor stays inline and defaulted, so `ProjectData{}`
    // still value-initialises every field.
    ProjectData() = default;
    ProjectData(const ProjectData&);
    ProjectData(ProjectData&&) noexcept;
    ProjectData& operator=(const ProjectData&);
    ProjectData& operator=(ProjectData&&) noexcept;
    ~ProjectData();

    // A new project for a media file: default grade, both dates `now`, the
    // file's size measured (none when it cannot be).
    static ProjectData make(ProjectType type, UUID id = UUID::random(), Date now = Date::now());

    // The same media and grade under a new id and fresh dates, the size
    // measured again; the stills are shared with this project.
    ProjectData makeCopy(UUID newId = UUID::random(), Date now = Date::now()) const;

    // Points the project at other media, keeping its grade: everything that
    // belonged to the old file (stills, duration, trim, analysis) goes.
    void changeMedia(ProjectType to);

    // Deliberately partial: identity, the preview object, the edit date, the
    // duration, the size and the trim. Lists of projects compare cheaply this
    // way; a change of grade alone always comes with a new edit date. Tests
    // that need every field use firstDifference (ProjectDataComparison.h).
    friend bool operator==(const ProjectData& a, const ProjectData& b);

    // Whether the project has both stills, decoded or stored.
    bool hasStills() const;
    // Lets go of the stills, decoded and stored alike, so that a save removes them.
    void dropStills();
};

// The 25 entries of a new project: the tools in panel order, then the two
// log-compensation tools, each at its default.
std::vector<EditCollection> newProjectEditCollection();

// The file's size in bytes; none when the file system cannot say.
std::optional<std::int64_t> measureMediaFileSize(const std::filesystem::path& url);

} // namespace tw
