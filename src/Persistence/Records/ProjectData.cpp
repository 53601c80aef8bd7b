/*
 * Creates projects, copies them and moves them to other media, measuring the media file's size
 * again each time. A still or preview can be present as an image or as the path of a stored file,
 * so code that tests or clears one has to handle both forms.
 */
#include "Persistence/Records/ProjectData.h"

#include <system_error>

namespace tw {

std::vector<EditCollection> newProjectEditCollection() {
    std::vector<EditOption> options(allEditOptions().begin(), allEditOptions().end());
    options.push_back(EditOption::exposureComp);
    options.push_back(EditOption::temperatureComp);
    std::vector<EditCollection> edits;
    edits.reserve(options.size());
    for (EditOption option : options) {
        // Entries differ just in option and intensity; the other settings start the same whatever
        // the tool.
        edits.push_back(EditCollection{.option = option,
                                       .intensity = displayValue(option, defaultValue(option)),
                                       .glow = 0.5f,
                                       .threshold = 0.4833f,
                                       .roughness = 0.5f,
                                       .size = 0.5f,
                                       .direction = 0.0f,
                                       .blurMode = BlurMode::spin,
                                       .blurCenterX = 0.5f,
                                       .blurCenterY = 0.5f,
                                       .blurRadius = 0.25f});
    }
    return edits;
}

std::optional<std::int64_t> measureMediaFileSize(const std::filesystem::path& url) {
    std::error_code error;
    const auto size = std::filesystem::file_size(url, error);
    // Checked before the cast, since a failed call returns the largest unsigned value, which would
    // become -1.
    if (error) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

ProjectData ProjectData::make(ProjectType type, UUID id, Date now) {
    ProjectData project;
    project.id = id;
    project.type = std::move(type);
    project.editCollection = newProjectEditCollection();
    project.creationDate = now;
    project.editDate = now;
    // Reads the project's own type, because the parameter was moved from above.
    project.dataSize = measureMediaFileSize(project.type.url());
    return project;
}

ProjectData ProjectData::makeCopy(UUID newId, Date now) const {
    // Whatever is not replaced below carries over, including the revision and the unread paths,
    // which go on naming this project's stored files.
    ProjectData copy = *this;
    copy.id = newId;
    copy.creationDate = now;
    copy.editDate = now;
    copy.dataSize = measureMediaFileSize(type.url());
    return copy;
}

void ProjectData::changeMedia(ProjectType to) {
    type = std::move(to);
    videoDuration.reset();
    trim.reset();
    // Just the analysis goes; the other stabilization settings stay, as do the id and both dates.
    stabilization.analysis.reset();
    dropStills();
    previewImage.reset();
    unreadPreview.reset();
    dataSize = measureMediaFileSize(type.url());
}

bool ProjectData::hasStills() const {
    // The two stills may be in different forms: a decoded original with an unread resized one
    // counts, but one still alone does not.
    return (originalImage || unreadOriginal) && (resizedImage || unreadResized);
}

void ProjectData::dropStills() {
    originalImage.reset();
    resizedImage.reset();
    // Were the paths left, hasStills could still be true and a save would keep the files.
    unreadOriginal.reset();
    unreadResized.reset();
}

// Two copies that differ only in masks, crop, unread paths or revision compare equal, so equality
// does not show that one can replace the other.
bool operator==(const ProjectData& a, const ProjectData& b) {
    return a.id == b.id && a.previewImage == b.previewImage && a.editDate == b.editDate &&
           a.videoDuration == b.videoDuration && a.dataSize == b.dataSize && a.trim == b.trim;
}

ProjectData::ProjectData(const ProjectData&) = default;
// Being noexcept lets a growing vector move its projects instead of copying them.
ProjectData::ProjectData(ProjectData&&) noexcept = default;
ProjectData& ProjectData::operator=(const ProjectData&) = default;
ProjectData& ProjectData::operator=(ProjectData&&) noexcept = default;
ProjectData::~ProjectData() = default;

} // namespace tw
