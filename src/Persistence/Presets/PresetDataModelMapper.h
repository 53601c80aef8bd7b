#pragma once

#include "Persistence/Codecs/ColorCurvesCodec.h"
#include "Persistence/Codecs/ColorWheelsCodec.h"
#include "Persistence/Codecs/EditCollectionCodec.h"
#include "Persistence/Codecs/HSLCodec.h"
#include "Persistence/Presets/PresetDataModel.h"
#include "Persistence/Presets/PresetThumbnailStorage.h"
#include "Persistence/Presets/PresetsFailure.h"
#include "Persistence/Records/PresetData.h"

namespace tw {

// Converts presets to their stored records and back: the grade's structured
// parts through their JSON documents (pretty-printed, dates in milliseconds
// since 1970), the preview through its JPEG file. The repository makes a fresh
// one for every operation.
struct PresetDataModelMapper {
    EditCollectionCodec editCollectionCodec;
    ColorCurvesCodec colorCurvesCodec;
    HSLCodec hslCodec;
    ColorWheelsCodec colorWheelsCodec;
    PresetThumbnailStorage thumbnailStorage;

    // Thumbnails in the app's Documents folder (AppPaths::shared()).
    PresetDataModelMapper();
    explicit PresetDataModelMapper(PresetThumbnailStorage storage);

    // A damaged edit-collection, curves or HSL document fails the conversion; a
    // damaged colour-wheels document reads as neutral wheels, and a missing or
    // unreadable thumbnail as none.
    PresetsResult<PresetData> makePreset(const PresetDataModel& model) const;
    // May write the thumbnail file; the documents are encoded before it, so a
    // preset that cannot be encoded writes nothing.
    PresetsResult<PresetDataModel> makeModel(const PresetData& preset) const;
    // Everything but id and createdAt. On failure the record is left as it was
    // (a thumbnail file already written stays, under the preset's own name).
    PresetsResult<void> update(PresetDataModel& model, const PresetData& preset) const;

private:
    struct Documents {
        Bytes editCollection, curves, hsl, colorWheels;
    };
    PresetsResult<Documents> encodeDocuments(const PresetData& preset) const;
};

} // namespace tw
