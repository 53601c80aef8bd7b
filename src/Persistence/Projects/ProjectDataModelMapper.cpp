/*
 * Translates between the stored project record and the project the app edits. Reading goes through
 * readFields, which checks the media name and decodes the JSON documents, and makeProject then
 * adds plain values and stills, leaving the large ones as paths to be read later. Writing encodes
 * every document first and touches still files last, so an encoding failure leaves the disk as it
 * was. Records come in and go out by value, and the caller has to store the result. The free
 * functions at the top and bottom decode still files, with a small shared cache for list previews.
 */
#include "Persistence/Projects/ProjectDataModelMapper.h"

#include "Platform/Foundation/FileName.h"
#include "Platform/Image/IO/ImageDecoder.h"

#include <array>
#include <map>
#include <mutex>
#include <memory>
#include <system_error>
#include <utility>

namespace tw {

// The grade encoded by encodeLook, on its way into a record. The optional documents may be absent,
// and an absent one clears its field in the record.
struct ProjectDataModelMapper::LookDocuments {
    Bytes editCollection;
    Bytes curves;
    Bytes hsl;
    Bytes colorWheels;
    std::optional<Bytes> masks;
    std::optional<Bytes> crop;
    std::optional<Bytes> trim;
    std::optional<Bytes> stabilization;
};

namespace {

using ImageKind = ProjectMediaStorage::ImageKind;

// Turns a codec's result into a store result, so that its error can be returned from readFields
// like the other store errors.
template <class T>
ProjectStoreResult<T> passOn(json::Result<T> result) {
    if (!result) return std::unexpected(result.error());
    return std::move(*result);
}

// The name a media file is stored under: the last component of its path,
// which must be a usable bare name ("clip.mov", not "" or "..").
ProjectStoreResult<std::string> mediaName(const std::filesystem::path& documents, const ProjectType& type) {
    // Only the last component is kept, so "/some/folder/clip.mov" is stored as "clip.mov" and is
    // looked up in Documents when it is read back.
    std::string name = type.url().filename().string();
    if (auto checked = resolveBareFileName(documents, name); !checked) return std::unexpected(checked.error());
    return name;
}

std::optional<std::filesystem::path> bareFile(const std::filesystem::path& documents,
                                              const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    auto file = resolveBareFileName(documents, *name);
    return file ? std::optional(std::move(*file)) : std::nullopt;
}

// Sets one of the two media names and clears the other, so a project that changes from image to
// video does not keep its old image name.
void setMedia(ProjectDataModel& model, const ProjectType& type, std::string name) {
    model.isVideo = type.isVideo();
    model.videoURL = type.isVideo() ? std::optional(name) : std::nullopt;
    model.imageURL = type.isVideo() ? std::nullopt : std::optional(std::move(name));
}

// Moves the documents into the record, so the caller cannot use them afterwards. Stabilization is
// deliberately not handled here: each caller sets it beforehand, because updateEdits first
// compares it with the stored bytes.
void setLook(ProjectDataModel& model, const ProjectData& project, auto&& documents) {
    model.baseLog = std::string(rawValue(project.baseLog));
    model.editCollectionData = std::move(documents.editCollection);
    model.filterName = project.filterDataName;
    model.filterIntensity = project.filterIntensity;
    model.appliedPresetId = project.appliedPresetId;
    model.editDate = project.editDate;
    model.curvesData = std::move(documents.curves);
    model.hslData = std::move(documents.hsl);
    model.colorWheelsData = std::move(documents.colorWheels);
    model.masksData = std::move(documents.masks);
    model.cropData = std::move(documents.crop);
    model.trimData = std::move(documents.trim);
}

std::optional<std::string>& stillName(ProjectDataModel& model, ImageKind kind) {
    switch (kind) {
    case ImageKind::preview: return model.previewImageURL;
    case ImageKind::original: return model.originalImageURL;
    case ImageKind::resized: return model.resizedImageURL;
    }
    return model.previewImageURL;
}

const SharedImage& still(const ProjectData& project, ImageKind kind) {
    switch (kind) {
    case ImageKind::preview: return project.previewImage;
    case ImageKind::original: return project.originalImage;
    case ImageKind::resized: return project.resizedImage;
    }
    return project.previewImage;
}

// The stored file that stands for a still not decoded; null when the image is
// there or nothing stands for it.
const std::filesystem::path* unreadFile(const ProjectData& project, ImageKind kind) {
    // A decoded image wins over a path: once the still has been read or replaced, the old file no
    // longer stands for it.
    if (still(project, kind)) return nullptr;
    const auto& file = kind == ImageKind::preview    ? project.unreadPreview
                       : kind == ImageKind::original ? project.unreadOriginal
                                                     : project.unreadResized;
    return file ? &*file : nullptr;
}

// The kinds that makeModel and withStills go through. A new kind has to be added here and in
// stillName, still and unreadFile, whose last branch treats whatever is neither preview nor
// original as resized.
constexpr std::array kImageKinds{ImageKind::preview, ImageKind::original, ImageKind::resized};

// A still's file named by the record, when it is there to be read later.
std::optional<std::filesystem::path> storedStill(const std::filesystem::path& documents,
                                                 const std::optional<std::string>& name) {
    auto file = bareFile(documents, name);
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) return std::nullopt;
    return file;
}

// Gives null both for a name that is not bare and for a file that does not decode, so a bad
// preview leaves the project without a picture but still readable.
SharedImage readPreview(const std::filesystem::path& documents, const std::optional<std::string>& name) {
    const auto file = bareFile(documents, name);
    return file ? readListPreview(*file) : nullptr;
}

} // namespace

ProjectDataModelMapper::ProjectDataModelMapper(std::filesystem::path documentsDirectory)
    : mediaStorage{std::move(documentsDirectory)} {}

SharedImage readListPreview(const std::filesystem::path& file) {
    ImageDecodeOptions options;
    // The preview only ever stands for its project in lists and strips, while
    // the file may hold a whole 4K frame: read at their size, JPEG's own
    // scaling decodes a fraction of its pixels, and a library of hundreds of
    // projects holds a few hundred kilopixels each.
    options.maxPixelSize = kListPreviewSide;
    auto decoded = decodeImage(file, options);
    if (!decoded) return nullptr;
    return std::make_shared<const PixelBuffer>(std::move(decoded->pixels));
}

SharedImage listPreview(const ProjectData& project) {
    if (project.previewImage) return project.previewImage;
    if (!project.unreadPreview) return nullptr;
    // While a screen holds a file's picture, asking again gives the same
    // picture: screens compare stills by object, and a strip made twice must
    // compare equal. Nothing is kept once no screen holds it.
    struct Held {
        std::filesystem::file_time_type written;
        std::weak_ptr<const PixelBuffer> image;
    };
    static std::mutex mutex;
    static std::map<std::filesystem::path, Held> held;
    std::error_code error;
    // The date is taken before the file is decoded. If the file is rewritten in between, the entry
    // carries the older date and the next call decodes again instead of returning the stale
    // picture.
    const auto written = std::filesystem::last_write_time(*project.unreadPreview, error);
    if (error) return nullptr;
    // Held through the decoding as well, so two threads asking for the same file get one picture,
    // not two that compare unequal. The price is that previews are decoded one at a time.
    std::scoped_lock lock(mutex);
    if (const auto found = held.find(*project.unreadPreview); found != held.end() && found->second.written == written)
        if (SharedImage image = found->second.image.lock()) return image;
    SharedImage image = readListPreview(*project.unreadPreview);
    // Past 256 entries those whose picture nobody holds are dropped. Entries still in use stay, so
    // the map can grow beyond that number.
    if (held.size() > 256) std::erase_if(held, [](const auto& entry) { return entry.second.image.expired(); });
    // Replaces an entry with an older date. A file that did not decode leaves an expired pointer
    // here, so the next call tries it again.
    held[*project.unreadPreview] = Held{written, image};
    return image;
}

ProjectStoreResult<ProjectData> ProjectDataModelMapper::makeProject(const ProjectDataModel& model) const {
    return makeProject(model, true);
}

ProjectStoreResult<ProjectData> ProjectDataModelMapper::makeProjectLeavingPreviewUnread(
    const ProjectDataModel& model) const {
    return makeProject(model, false);
}

StoredStillFiles ProjectDataModelMapper::storedStillFiles(const ProjectDataModel& model) const {
    const auto& documents = mediaStorage.documentsDirectory;
    return {storedStill(documents, model.originalImageURL), storedStill(documents, model.resizedImageURL)};
}

// Runs the same checks as makeProject without decoding a picture. Since readFields is the only
// step there that can fail, no error here means makeProject accepts the record's fields too.
std::optional<ProjectStoreError> ProjectDataModelMapper::readProblem(const ProjectDataModel& model) const {
    auto fields = readFields(model);
    if (!fields) return fields.error();
    return std::nullopt;
}

ProjectStoreResult<ProjectData> ProjectDataModelMapper::readFields(const ProjectDataModel& model) const {
    const auto& documents = mediaStorage.documentsDirectory;
    ProjectData project;
    project.id = model.id;
    // A video record without a usable video name falls through to the image name. As setMedia
    // clears that for videos, a record with isVideo set, videoURL ".." and no imageURL ends as
    // invalidStoredProjectType.
    if (auto video = bareFile(documents, model.videoURL); model.isVideo && video)
        project.type = ProjectType::video(std::move(*video));
    else if (auto image = bareFile(documents, model.imageURL))
        project.type = ProjectType::image(std::move(*image));
    else
        return std::unexpected(ProjectPersistenceError::invalidStoredProjectType);
    project.baseLog = currentBaseLogFromRawValue(model.baseLog).value_or(CurrentBaseLog::regular);

    // Edits, curves and HSL are required to decode: an error in one of them fails the whole
    // project.
    auto edits = passOn(editCollectionCodec.decode(model.editCollectionData));
    if (!edits) return std::unexpected(edits.error());
    auto curves = passOn(colorCurvesCodec.decode(model.curvesData));
    if (!curves) return std::unexpected(curves.error());
    auto hsl = passOn(hslCodec.decode(model.hslData));
    if (!hsl) return std::unexpected(hsl.error());
    project.editCollection = std::move(*edits);
    project.curves = std::move(*curves);
    project.hslAdjustments = std::move(*hsl);
    // From here on an unreadable document falls back to its neutral value, so the project still
    // opens without that part of the grade.
    project.colorWheels = colorWheelsCodec.decode(model.colorWheelsData).value_or(ColorWheelsAdjustments::neutral());
    project.masks = maskCodec.decode(model.masksData).value_or(std::vector<Mask>{});
    project.crop = cropCodec.decode(model.cropData).value_or(CropState::identity());
    project.trim = trimCodec.decode(model.trimData).value_or(std::nullopt);
    project.stabilization = stabilizationCodec.decode(model.stabilizationData).value_or(StabilizationState{});
    return project;
}

ProjectStoreResult<ProjectData> ProjectDataModelMapper::makeProject(const ProjectDataModel& model,
                                                                    bool readsPreview) const {
    const auto& documents = mediaStorage.documentsDirectory;
    auto fields = readFields(model);
    if (!fields) return std::unexpected(fields.error());
    ProjectData project = std::move(*fields);

    project.filterDataName = model.filterName;
    project.filterIntensity = model.filterIntensity;
    project.appliedPresetId = model.appliedPresetId;
    // An unread preview path is set without checking that the file exists. listPreview copes by
    // returning null when it cannot read the file's date, and keepUnreadStill by dropping the
    // name. The larger stills below are checked through storedStill.
    if (readsPreview) project.previewImage = readPreview(documents, model.previewImageURL);
    else project.unreadPreview = bareFile(documents, model.previewImageURL);
    // Decoded they are tens of megabytes a project, and only an editor that
    // opens the project needs them.
    project.unreadOriginal = storedStill(documents, model.originalImageURL);
    project.unreadResized = storedStill(documents, model.resizedImageURL);
    project.videoDuration = model.videoDuration;
    project.creationDate = model.createdAt;
    project.editDate = model.editDate;
    // Measured afresh from the media file; the size stored in the record is not used when reading.
    project.dataSize = measureMediaFileSize(project.type.url());
    return project;
}

ProjectStoreResult<ProjectDataModel> ProjectDataModelMapper::makeModel(const ProjectData& project) const {
    // The name check and the encoding come before the stills, so a project that fails either of
    // them leaves no files behind.
    auto name = mediaName(mediaStorage.documentsDirectory, project.type);
    if (!name) return std::unexpected(name.error());
    auto documents = encodeLook(project);
    if (!documents) return std::unexpected(documents.error());
    ProjectDataModel model;
    model.id = project.id;
    setMedia(model, project.type, std::move(*name));
    model.createdAt = project.creationDate;
    model.videoDuration = project.videoDuration;
    model.dataSize = project.dataSize;
    model.stabilizationData = std::move(documents->stabilization);
    setLook(model, project, std::move(*documents));
    for (ImageKind kind : kImageKinds) {
        // A still known only by its path is kept or copied as a file; a decoded one is written out
        // by saveImage. Both name the file after the project's id.
        const std::filesystem::path* unread = unreadFile(project, kind);
        auto saved = unread ? keepUnreadStill(*unread, kind, project.id)
                            : mediaStorage.saveImage(still(project, kind), kind, project.id);
        if (!saved) return std::unexpected(saved.error());
        stillName(model, kind) = std::move(*saved);
    }
    return model;
}

// Rewrites everything but the id and createdAt, which stay as the record has them. The record is a
// copy, so on an error the caller's own is unchanged. withStills comes last because it writes and
// deletes files.
ProjectStoreResult<ProjectDataModel> ProjectDataModelMapper::update(ProjectDataModel model,
                                                                    const ProjectData& project) const {
    auto name = mediaName(mediaStorage.documentsDirectory, project.type);
    if (!name) return std::unexpected(name.error());
    auto documents = encodeLook(project);
    if (!documents) return std::unexpected(documents.error());
    setMedia(model, project.type, std::move(*name));
    model.videoDuration = project.videoDuration;
    model.dataSize = project.dataSize;
    model.stabilizationData = std::move(documents->stabilization);
    setLook(model, project, std::move(*documents));
    return withStills(std::move(model), project);
}

// Stores only the grade and the edit date. Media names, duration, size and still files are left
// alone, so no image is written, and a changed picture needs update instead.
ProjectStoreResult<ProjectDataModel> ProjectDataModelMapper::updateEdits(ProjectDataModel model,
                                                                         const ProjectData& project) const {
    auto documents = encodeLook(project);
    if (!documents) return std::unexpected(documents.error());
    // The analysis can be large; leaving equal bytes alone spares rewriting them.
    if (documents->stabilization != model.stabilizationData)
        model.stabilizationData = std::move(documents->stabilization);
    setLook(model, project, std::move(*documents));
    return model;
}

// Writes the bytes as they come, without decoding them, under the preview name made from the
// record's id. The record gets the name only after the write has succeeded.
ProjectStoreResult<ProjectDataModel> ProjectDataModelMapper::storePreviewData(std::span<const std::uint8_t> bytes,
                                                                              ProjectDataModel model) const {
    std::string name = ProjectMediaStorage::fileName(ImageKind::preview, model.id);
    if (auto written = mediaStorage.writeFile(bytes, name); !written) return std::unexpected(written.error());
    model.previewImageURL = std::move(name);
    return model;
}

// Encodes all parts before returning any: the first error ends the call, and no record or file has
// been changed by then.
ProjectStoreResult<ProjectDataModelMapper::LookDocuments> ProjectDataModelMapper::encodeLook(
    const ProjectData& project) const {
    LookDocuments documents;
    auto edits = editCollectionCodec.encode(project.editCollection);
    if (!edits) return std::unexpected(edits.error());
    auto curves = colorCurvesCodec.encode(project.curves);
    if (!curves) return std::unexpected(curves.error());
    auto hsl = hslCodec.encode(project.hslAdjustments);
    if (!hsl) return std::unexpected(hsl.error());
    auto wheels = colorWheelsCodec.encode(project.colorWheels);
    if (!wheels) return std::unexpected(wheels.error());
    auto masks = maskCodec.encode(project.masks);
    if (!masks) return std::unexpected(masks.error());
    auto crop = cropCodec.encode(project.crop);
    if (!crop) return std::unexpected(crop.error());
    auto trim = trimCodec.encode(project.trim);
    if (!trim) return std::unexpected(trim.error());
    auto stabilization = stabilizationCodec.encode(project.stabilization);
    if (!stabilization) return std::unexpected(stabilization.error());
    // The order must match the members of LookDocuments. Masks, crop, trim and stabilization share
    // one type there, so swapping two of them could compile and store each under the other's
    // field.
    return LookDocuments{std::move(*edits), std::move(*curves), std::move(*hsl),  std::move(*wheels),
                         std::move(*masks), std::move(*crop),   std::move(*trim), std::move(*stabilization)};
}

ProjectStoreResult<ProjectDataModel> ProjectDataModelMapper::withStills(ProjectDataModel model,
                                                                        const ProjectData& project) const {
    for (ImageKind kind : kImageKinds) {
        auto& name = stillName(model, kind);
        // This has to be asked before the image. An unread still has a null image, and without
        // this test it would pass for a removed one and its file would be deleted below.
        if (const std::filesystem::path* unread = unreadFile(project, kind)) {
            auto kept = keepUnreadStill(*unread, kind, model.id);
            if (!kept) return std::unexpected(kept.error());
            name = std::move(*kept);
            continue;
        }
        if (const SharedImage& image = still(project, kind)) {
            auto saved = mediaStorage.saveImage(image, kind, model.id);
            if (!saved) return std::unexpected(saved.error());
            name = std::move(*saved);
            continue;
        }
        // A stored name that is not bare points outside Documents: it is
        // dropped, never followed.
        if (name && isBareFileName(*name))
            if (auto deleted = mediaStorage.deleteFile(name); !deleted) return std::unexpected(deleted.error());
        // Reached when the project has neither an image nor a path for this kind, so the record
        // stops naming a still.
        name.reset();
    }
    return model;
}

// Gives the name under which an unread still belongs to the project `id`, or none when its file is
// gone or unreadable. Only a failed write is an error, so a lost still does not block saving the
// rest.
ProjectStoreResult<std::optional<std::string>> ProjectDataModelMapper::keepUnreadStill(
    const std::filesystem::path& unread, ImageKind kind, const UUID& id) const {
    std::string name = ProjectMediaStorage::fileName(kind, id);
    const std::filesystem::path own = mediaStorage.documentsDirectory / name;
    // The project's own file needs no copying. For a copy B of project A, `unread` still carries
    // A's id while `own` carries B's, so the bytes are copied below as they are, without encoding
    // the picture again.
    if (unread == own) return std::filesystem::exists(own) ? std::optional(std::move(name)) : std::nullopt;
    // A copy of a project whose stills were not read yet gets files of its own.
    auto bytes = readFile(unread);
    if (!bytes) return std::optional<std::string>{};
    if (auto written = mediaStorage.writeFile(*bytes, name); !written) return std::unexpected(written.error());
    return std::optional(std::move(name));
}

// Decodes the still without the size limit that readListPreview sets, and keeps nothing: each call
// that succeeds makes a new picture. Null means the file could not be read or decoded.
SharedImage readStoredStill(const std::filesystem::path& file) {
    auto bytes = readFile(file);
    if (!bytes) return nullptr;
    auto decoded = decodeImage(*bytes, {}, file);
    if (!decoded) return nullptr;
    return std::make_shared<const PixelBuffer>(std::move(decoded->pixels));
}

} // namespace tw
