#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/ModelStore/EntityMapping.h"
#include "Platform/ModelStore/Schema.h"

#include <optional>
#include <string>

namespace tw {

// The stored form of a preset: one record per preset in the presets store.
// Simple fields are kept natively; the grade's structured parts are the exact
// bytes of their JSON documents, and the thumbnail is a JPEG file beside the
// store whose bare file name the record holds. Only the mapper reads and
// writes these records.
struct PresetDataModel {
    UUID id; // unique in the store: saving a preset of the same id updates its record
    std::string name;
    std::optional<std::string> filterName;
    double filterIntensity = 65.0;
    std::optional<Bytes> editCollectionData;
    std::optional<std::string> thumbnailPath;
    Date createdAt;
    std::optional<Bytes> curvesData;
    std::optional<Bytes> hslData;
    std::optional<Bytes> colorWheelsData;

    // "PresetDataModel" with its ten attributes in the order above.
    static const EntityMapping<PresetDataModel>& entity();
    // The presets store's schema, version 1 ("1.0.0"), with this one entity.
    static Schema schema();
};

} // namespace tw
