/*
 * Carries a preset between its in-memory form and its stored record. Reading decodes four
 * documents and loads the preview; writing encodes all four documents first, then touches the
 * thumbnail file, and only then fills in the record. The first error ends a conversion, except
 * that reading tolerates bad colour wheels and previews. Putting the finished record in a context
 * and saving it is left to the caller.
 */
#include "Persistence/Presets/PresetDataModelMapper.h"

#include "Platform/Foundation/AppPaths.h"

namespace tw {

namespace {

// Widens a codec's result to PresetsResult: the error becomes one alternative of PresetsFailure,
// and the value is moved across, not copied.
template <class T>
PresetsResult<T> passOn(json::Result<T> read) {
    if (!read) return std::unexpected(read.error());
    return std::move(*read);
}

} // namespace

PresetDataModelMapper::PresetDataModelMapper()
    : PresetDataModelMapper(PresetThumbnailStorage{AppPaths::shared().documents()}) {}

PresetDataModelMapper::PresetDataModelMapper(PresetThumbnailStorage storage) : thumbnailStorage(std::move(storage)) {}

PresetsResult<PresetData> PresetDataModelMapper::makePreset(const PresetDataModel& model) const {
    PresetData preset;
    preset.id = model.id;
    preset.name = model.name;
    preset.filterName = model.filterName;
    preset.filterIntensity = model.filterIntensity;
    auto edits = passOn(editCollectionCodec.decode(model.editCollectionData));
    if (!edits) return std::unexpected(edits.error());
    preset.editCollection = std::move(*edits);
    // A load that fails gives a null image and no error, so a lost preview still leaves a usable
    // preset.
    if (model.thumbnailPath) preset.thumbnail = thumbnailStorage.loadThumbnail(*model.thumbnailPath);
    preset.createdAt = model.createdAt;
    auto curves = passOn(colorCurvesCodec.decode(model.curvesData));
    if (!curves) return std::unexpected(curves.error());
    preset.curves = std::move(*curves);
    auto hsl = passOn(hslCodec.decode(model.hslData));
    if (!hsl) return std::unexpected(hsl.error());
    preset.hsl = std::move(*hsl);
    // The wheels came last to presets; a document an older build wrote badly must
    // not cost the whole preset.
    auto wheels = colorWheelsCodec.decode(model.colorWheelsData);
    // The decode error is dropped here, not passed on or logged. Saving the preset as read then
    // stores neutral wheels in place of the damaged document.
    preset.colorWheels = wheels ? *wheels : ColorWheelsAdjustments::neutral();
    return preset;
}

// All four or none: the documents are returned only once each has encoded, so callers can move the
// parts out without checking them one by one.
PresetsResult<PresetDataModelMapper::Documents> PresetDataModelMapper::encodeDocuments(const PresetData& preset) const {
    Documents documents;
    auto edits = passOn(editCollectionCodec.encode(preset.editCollection));
    if (!edits) return std::unexpected(edits.error());
    documents.editCollection = std::move(*edits);
    auto curves = passOn(colorCurvesCodec.encode(preset.curves));
    if (!curves) return std::unexpected(curves.error());
    documents.curves = std::move(*curves);
    auto hsl = passOn(hslCodec.encode(preset.hsl));
    if (!hsl) return std::unexpected(hsl.error());
    documents.hsl = std::move(*hsl);
    auto wheels = passOn(colorWheelsCodec.encode(preset.colorWheels));
    if (!wheels) return std::unexpected(wheels.error());
    documents.colorWheels = std::move(*wheels);
    return documents;
}

PresetsResult<PresetDataModel> PresetDataModelMapper::makeModel(const PresetData& preset) const {
    // Documents first: a preset that cannot be encoded leaves no file behind.
    auto documents = encodeDocuments(preset);
    if (!documents) return std::unexpected(documents.error());
    // A preset without a preview gets an empty optional back, which counts as success: no file is
    // written and thumbnailPath stays unset.
    auto thumbnail = thumbnailStorage.saveThumbnail(preset.thumbnail, preset.id);
    if (!thumbnail) return std::unexpected(thumbnail.error());

    PresetDataModel model;
    model.id = preset.id;
    model.name = preset.name;
    model.filterName = preset.filterName;
    model.filterIntensity = preset.filterIntensity;
    model.editCollectionData = std::move(documents->editCollection);
    model.thumbnailPath = std::move(*thumbnail);
    model.createdAt = preset.createdAt;
    model.curvesData = std::move(documents->curves);
    model.hslData = std::move(documents->hsl);
    model.colorWheelsData = std::move(documents->colorWheels);
    return model;
}

// Each step that reports an error runs before the first assignment to the model; keep that order,
// or a failed update leaves a half-changed record.
PresetsResult<void> PresetDataModelMapper::update(PresetDataModel& model, const PresetData& preset) const {
    auto documents = encodeDocuments(preset);
    if (!documents) return std::unexpected(documents.error());
    std::optional<std::string> thumbnailPath;
    // The file name depends on the id alone, so a new preview replaces the file saved earlier for
    // this preset. Without a preview the old file is deleted, and the local path stays empty so
    // that the record stops naming it.
    if (preset.thumbnail) {
        auto saved = thumbnailStorage.saveThumbnail(preset.thumbnail, model.id);
        if (!saved) return std::unexpected(saved.error());
        thumbnailPath = std::move(*saved);
    } else if (auto deleted = thumbnailStorage.deleteThumbnail(model.thumbnailPath); !deleted) {
        return std::unexpected(deleted.error());
    }
    // The id is what the store matches on, and createdAt decides the list order, so an edited
    // preset keeps its place.
    model.name = preset.name;
    model.filterName = preset.filterName;
    model.filterIntensity = preset.filterIntensity;
    model.editCollectionData = std::move(documents->editCollection);
    model.curvesData = std::move(documents->curves);
    model.hslData = std::move(documents->hsl);
    model.colorWheelsData = std::move(documents->colorWheels);
    model.thumbnailPath = std::move(thumbnailPath);
    return {};
}

} // namespace tw
