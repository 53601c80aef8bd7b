/*
 * Lists, saves and deletes presets on a model store. Each operation opens a context on the shared
 * container and gets a mapper; save and remove look the record up by id, change it in the context
 * and commit last, while fetch only reads. Thumbnail files are written or deleted before the
 * commit and are not part of it.
 */
#include "Persistence/Presets/PresetsRepository.h"

#include "Platform/ModelStore/ModelContext.h"

namespace tw {

// The reporter is held by reference, so one passed in must outlive the repository.
PresetsRepository::PresetsRepository(ModelContainer modelContainer, MakeMapper makeMapper, bool isPersistent,
                                     CrashReporter* crashReporter, std::optional<std::filesystem::path> unopenedStore)
    : modelContainer_(std::move(modelContainer)), makeMapper_(std::move(makeMapper)), isPersistent_(isPersistent),
      crashReporter_(crashReporter ? *crashReporter : CrashReporter::shared()), unopenedStore_(std::move(unopenedStore)) {}

// An empty list means no record has the id, and is not an error here: save then inserts a new
// record, while remove fails with presetNotFound.
PresetsResult<std::vector<PresetDataModel>> PresetsRepository::records(const ModelContext& context,
                                                                       const UUID& id) const {
    FetchDescriptor matching;
    matching.predicate = ModelAttribute("id") == ModelValue(id);
    auto found = context.fetch<PresetDataModel>(matching);
    if (!found) return std::unexpected(found.error());
    return std::move(*found);
}

PresetsResult<std::vector<PresetData>> PresetsRepository::fetch() {
    const ModelContext context(modelContainer_);
    const PresetDataModelMapper mapper = makeMapper_();
    FetchDescriptor newestFirst;
    newestFirst.sortBy = {SortDescriptor{"createdAt", SortOrder::descending}};
    auto models = context.fetch<PresetDataModel>(newestFirst);
    if (!models) return std::unexpected(models.error());
    std::vector<PresetData> presets;
    presets.reserve(models->size());
    for (const PresetDataModel& model : *models) {
        auto preset = mapper.makePreset(model);
        if (!preset) {
            // The report identifies the record by its id. Nothing marks it as reported, so a
            // record that stays damaged is reported again on each fetch.
            crashReporter_.recordError("PresetsRepository", 1, describe(preset.error()),
                                       {{"operation", "presets_fetch_item"}, {"presetID", model.id.uuidString()}});
            continue;
        }
        presets.push_back(std::move(*preset));
    }
    return presets;
}

PresetsResult<void> PresetsRepository::save(const PresetData& preset) {
    // Checked before the mapper is made, so a refused save writes no thumbnail either.
    if (!isPersistent_) return std::unexpected(PresetsRepositoryError::storeUnavailable);
    ModelContext context(modelContainer_);
    const PresetDataModelMapper mapper = makeMapper_();
    auto existing = records(context, preset.id);
    if (!existing) return std::unexpected(existing.error());
    if (!existing->empty()) {
        PresetDataModel& model = existing->front();
        if (auto updated = mapper.update(model, preset); !updated) return std::unexpected(updated.error());
        context.insert(model); // the unique id makes this an update of the stored row
    } else {
        auto made = mapper.makeModel(preset);
        if (!made) return std::unexpected(made.error());
        context.insert(*made);
    }
    if (auto saved = context.save(); !saved) return std::unexpected(saved.error());
    return {};
}

PresetsResult<void> PresetsRepository::remove(const PresetData& preset) {
    ModelContext context(modelContainer_);
    const PresetDataModelMapper mapper = makeMapper_();
    auto existing = records(context, preset.id);
    if (!existing) return std::unexpected(existing.error());
    if (existing->empty()) return std::unexpected(PresetsRepositoryError::presetNotFound);
    const PresetDataModel& model = existing->front();
    // The file goes before the record: if it cannot be deleted, the record stays and still names
    // it, so the delete can be tried again. If the commit fails instead, the record stays without
    // its file, and its preview loads as none.
    if (auto deleted = mapper.thumbnailStorage.deleteThumbnail(model.thumbnailPath); !deleted)
        return std::unexpected(deleted.error());
    context.remove(model);
    if (auto saved = context.save(); !saved) return std::unexpected(saved.error());
    return {};
}

} // namespace tw
