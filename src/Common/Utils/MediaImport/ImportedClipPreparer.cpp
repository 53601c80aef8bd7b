#include "Common/Utils/MediaImport/ImportedClipPreparer.h"

#include "Common/Utils/MediaImport/LogDetection/SourceLogDetection.h"
#include "Common/Utils/MediaImport/MediaImporter.h"
#include "Platform/Image/IO/Downscale.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Media/ImageGenerator.h"
#include "Rendering/LutLoader.h"
#include "Rendering/Masks/Mask.h"
#include "Video/CompositionPixelTransfer.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

SharedImage share(PixelBuffer pixels) { return std::make_shared<const PixelBuffer>(std::move(pixels)); }

// The still's stages, in the photo editor's order.
Image gradeStill(LutLoader& loader, const ProjectData& project, const Image& source) {
    Image image = source;
    std::vector<Mask> masks = project.masks;
    if (!project.crop.isIdentity()) {
        CroppedFrame cropped = LutLoader::applyCrop(project.crop, source, project.masks, 0, true);
        if (!cropped.image.isNull()) {
            image = std::move(cropped.image);
            masks = std::move(cropped.masks);
        }
    }
    const auto& edits = project.editCollection;
    image = loader.applyExposureComp(image, edits, project.baseLog);
    image = loader.applyLUT(image, edits, project.baseLog);
    image = LutLoader::applyCoreImageLUT(image, ImportedClipPreparer::look(project), project.filterIntensity);
    image = loader.applyBasicAdjustments(image, edits);
    if (!project.masks.empty()) image = LutLoader::applyMasks(image, masks);
    image = loader.applyHalation(image, edits);
    // Curves of a still work in Rec. 709, as the photo editor shows them.
    auto finished = loader.applyFinishingPass(image, edits, project.hslAdjustments, project.curves, false,
                                              project.colorWheels, 0, true);
    return finished ? *finished : Image();
}

VideoGrade videoGrade(const ProjectData& project) {
    VideoGrade grade;
    for (const EditCollection& edit : project.editCollection)
        if (edit.intensity != 0) grade.edits.push_back(edit);
    grade.look = ImportedClipPreparer::look(project);
    grade.filterIntensity = project.filterIntensity;
    grade.baseLog = project.baseLog;
    grade.colorCurves = project.curves;
    grade.hslAdjustments = project.hslAdjustments;
    grade.colorWheels = project.colorWheels;
    grade.masks = assignMissingMaskLabels(project.masks);
    grade.crop = project.crop;
    return grade;
}

CurrentBaseLog detectedBaseLog(const fs::path& url) {
    auto asset = Asset::open(url);
    if (!asset) return CurrentBaseLog::regular;
    return detectBaseLog(*asset).value_or(CurrentBaseLog::regular);
}

} // namespace

ImportedClipPreparer::Steps ImportedClipPreparer::Steps::live() {
    return {[](const fs::path& url) { return MediaImporter::loadVideoPreview(url); }, detectedBaseLog,
            [](const ProjectData& project) { return ImportedClipPreparer::renderGradedThumbnail(project); }};
}

std::optional<FilterData> ImportedClipPreparer::look(const ProjectData& project) {
    if (!project.filterDataName) return std::nullopt;
    for (const auto& [folder, looks] : LutLoader::libraryFilters()) {
        for (const FilterData& candidate : looks)
            if (candidate.name == *project.filterDataName) return candidate;
    }
    return std::nullopt;
}

SharedImage ImportedClipPreparer::sourceThumbnail(const fs::path& url) {
    ImageDecodeOptions options;
    options.maxPixelSize = kSourceThumbnailSize;
    auto decoded = decodeImage(url, options);
    if (!decoded) return nullptr;
    return share(std::move(decoded->pixels));
}

SharedImage ImportedClipPreparer::renderGradedImage(const ProjectData& project, const fs::path& imageURL) {
    SharedImage thumbnail = sourceThumbnail(imageURL);
    if (!thumbnail) return nullptr;
    LutLoader& loader = LutLoader::shared();
    const std::shared_ptr<RenderContext> context = loader.sharedContext();
    const Image graded = gradeStill(loader, project, Image::fromPixels(thumbnail, true));
    SharedImage rendered;
    if (!graded.isNull() && !graded.size().isEmpty()) rendered = share(context->render(graded));
    // One still at a time: nothing of it is worth keeping for the next.
    context->purgeCaches();
    return rendered;
}

SharedImage ImportedClipPreparer::renderVideoThumbnail(const ProjectData& project, const fs::path& videoURL) {
    std::error_code error;
    if (!fs::exists(videoURL, error)) return nullptr;
    auto asset = Asset::open(videoURL);
    if (!asset) return nullptr;
    const std::vector<AssetTrack> tracks = asset->tracks(MediaType::video);
    if (tracks.empty()) return nullptr;

    ImageGenerator generator(*asset);
    generator.appliesPreferredTrackTransform = true;
    generator.requestedTimeToleranceBefore = MediaTime::zero;
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    const MediaTime time = project.trim ? project.trim->start : MediaTime::zero;
    auto frame = generator.copyImage(time);
    if (!frame) return nullptr;
    auto source = decodeToWorkingSpace(frame->image);
    if (!source) return nullptr;

    GradedFrameRenderer::Input input;
    input.loader = GradedFrameRenderer::sharedLoader();
    input.grade = videoGrade(project);
    input.frameRate = tracks.front().nominalFrameRate > 0 ? tracks.front().nominalFrameRate : 30.0;
    input.isHDR = loadVideoExportColorMetadata(tracks.front()).isHDR();
    const GradedFrameRenderer renderer(std::move(input), GradedFrameRenderer::Budget::preview);
    PixelBuffer graded = renderer.renderPixels(*source, frame->actualTime);
    if (graded.pixelCount() == 0) return nullptr;
    return share(downscaleToFit(graded, kSourceThumbnailSize));
}

SharedImage ImportedClipPreparer::renderGradedThumbnail(const ProjectData& project) {
    if (project.type.isVideo()) return renderVideoThumbnail(project, project.type.url());
    return renderGradedImage(project, project.type.url());
}

std::optional<ImportedClipPreparer::PreparedVideo> ImportedClipPreparer::prepareVideo(
    const ProjectData& project, std::optional<CurrentBaseLog> baseLog, const Steps& steps) {
    if (!project.type.isVideo()) return std::nullopt;
    PreparedVideo prepared{project, false};
    ProjectData& clip = prepared.project;
    if (!clip.previewImage || !clip.videoDuration) {
        auto preview = steps.loadVideoPreview ? steps.loadVideoPreview(clip.type.url()) : std::nullopt;
        if (!preview) return std::nullopt;
        clip.previewImage = preview->thumbnail;
        clip.videoDuration = preview->duration;
    }
    const CurrentBaseLog log =
        baseLog ? *baseLog : (steps.detectBaseLog ? steps.detectBaseLog(clip.type.url()) : CurrentBaseLog::regular);
    applyBaseLog(log, clip);
    if (SharedImage graded = steps.renderGradedThumbnail ? steps.renderGradedThumbnail(clip) : nullptr) {
        clip.previewImage = std::move(graded);
        prepared.hasGradedThumbnail = true;
    }
    return prepared;
}

void ImportedClipPreparer::applyBaseLog(CurrentBaseLog baseLog, ProjectData& project) {
    if (baseLog == CurrentBaseLog::regular) return;
    project.baseLog = baseLog;
    for (EditCollection& edit : project.editCollection) {
        if (edit.option == EditOption::source) {
            edit.intensity = kSourceValueForLog;
            break;
        }
    }
}

ProjectData ImportedClipPreparer::reconcile(const ProjectData& prepared, const ProjectData& current) {
    if (current.editDate == prepared.editDate) return prepared;
    ProjectData kept = current;
    applyBaseLog(prepared.baseLog, kept);
    return kept;
}

} // namespace tw
