/*
 * Ties the preset record's members to the attribute names the model store knows them by, and
 * builds the schema from that same mapping, so the two list the same attributes.
 */
#include "Persistence/Presets/PresetDataModel.h"

namespace tw {

const EntityMapping<PresetDataModel>& PresetDataModel::entity() {
    using E = EntityMapping<PresetDataModel>;
    // Built on the first call and shared after that; initialization of a function-local static is
    // thread-safe. The repository's queries spell "id" and "createdAt" as they stand here, so
    // renaming either attribute means changing those queries too.
    static const E mapping("PresetDataModel", {
                                                  E::unique("id", &PresetDataModel::id),
                                                  E::field("name", &PresetDataModel::name),
                                                  E::field("filterName", &PresetDataModel::filterName),
                                                  E::field("filterIntensity", &PresetDataModel::filterIntensity),
                                                  E::field("editCollectionData", &PresetDataModel::editCollectionData),
                                                  E::field("thumbnailPath", &PresetDataModel::thumbnailPath),
                                                  E::field("createdAt", &PresetDataModel::createdAt),
                                                  E::field("curvesData", &PresetDataModel::curvesData),
                                                  E::field("hslData", &PresetDataModel::hslData),
                                                  E::field("colorWheelsData", &PresetDataModel::colorWheelsData),
                                              });
    return mapping;
}

Schema PresetDataModel::schema() { return Schema{1, {entity().description()}}; }

} // namespace tw
