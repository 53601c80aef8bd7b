#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipEdits.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "UI/Core/ImageRedraw.h"

#include <algorithm>

namespace tw {

namespace {

constexpr double kClipStillMaxDimension = 1980;
constexpr double kPhotoStillMaxDimension = 720;
constexpr double kPreviewMaxDimension = 720;

SharedImage redrawn(const SharedImage& image, double maxDimension) {
    if (!image) return image;
    return redrawnInSRGB(BitmapImage{image}, maxDimension).pixels;
}

} // namespace

bool storeEditedBatchClip(const ProjectData& edited, std::vector<ProjectData>& projects) {
    const auto found = std::ranges::find(projects, edited.id, &ProjectData::id);
    // The editor's preview is rendered at its own working size and is written
    // whole to the store; the list keeps it only at the size a list is read.
    ProjectData listed = edited;
    listed.previewImage = redrawn(edited.previewImage, kListPreviewSide);
    if (found == projects.end()) {
        projects.push_back(std::move(listed));
        return true;
    }
    const bool cropChanged = found->crop != edited.crop;
    *found = std::move(listed);
    return cropChanged;
}

LeftBatchClip takeLeftBatchClip(const ProjectData& left, const ProjectData* stored, Date now) {
    LeftBatchClip taken{left, true};
    if (!stored) return taken;
    taken.gradeChanged = !BatchLook::sameGrade(*stored, left);
    taken.project.editDate = taken.gradeChanged ? now : stored->editDate;
    taken.project.previewImage = stored->previewImage;
    return taken;
}

std::optional<ProjectData> compactedBatchClipImages(const ProjectData& project) {
    ProjectData compacted = project;
    const double stillMax = project.type.isVideo() ? kClipStillMaxDimension : kPhotoStillMaxDimension;
    compacted.originalImage = redrawn(project.originalImage, stillMax);
    compacted.previewImage = redrawn(project.previewImage, kPreviewMaxDimension);
    if (compacted.originalImage == project.originalImage && compacted.previewImage == project.previewImage)
        return std::nullopt;
    return compacted;
}

bool applyCompactedBatchImages(const ProjectData& before, const ProjectData& after,
                               std::vector<ProjectData>& projects) {
    const auto found = std::ranges::find(projects, before.id, &ProjectData::id);
    if (found == projects.end()) return false;
    if (found->originalImage == before.originalImage) found->originalImage = after.originalImage;
    if (found->previewImage == before.previewImage) found->previewImage = after.previewImage;
    return true;
}

} // namespace tw
