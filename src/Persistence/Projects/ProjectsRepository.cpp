#include "Persistence/Projects/ProjectsRepository.h"

#include "Persistence/Projects/OrphanedFileSweep.h"
#include "Platform/Foundation/FileName.h"
#include "Platform/ModelStore/ModelContext.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace tw {

namespace {

using Model = ProjectDataModel;

constexpr std::size_t kFetchHelpers = 7;

FetchDescriptor withID(const UUID& id) { return FetchDescriptor{ModelAttribute("id") == id, {}, {}, 0}; }

// Whether another record than `id` names the same media file.
ProjectStoreResult<bool> isNamedElsewhere(const ModelContext& context, const char* attribute,
                                          const std::optional<std::string>& name, const UUID& id) {
    if (!name) return false;
    const FetchDescriptor others{(ModelAttribute("id") != id) && (ModelAttribute(attribute) == *name), {}, {}, 0};
    auto count = context.fetchCount<Model>(others);
    if (!count) return std::unexpected(count.error());
    return *count > 0;
}

void addNamedFiles(const Model& record, std::set<std::string, std::less<>>& names) {
    for (const auto* name : {&record.videoURL, &record.imageURL, &record.previewImageURL, &record.originalImageURL,
                             &record.resizedImageURL})
        if (*name) names.insert(**name);
}

} // namespace

ProjectsRepository::ProjectsRepository(ModelContainer modelContainer, MakeMapper makeMapper,
                                       std::filesystem::path documentsDirectory, Options options)
    : modelContainer_(std::move(modelContainer)), makeMapper_(std::move(makeMapper)),
      documentsDirectory_(std::move(documentsDirectory)),
      isPersistent_(options.isPersistent && !options.unavailable), isNewStore_(options.isNewStore),
      unavailable_(std::move(options.unavailable)),
      crashReporter_(options.crashReporter ? *options.crashReporter : CrashReporter::shared()) {}

ProjectsRepository::ProjectsRepository(ModelContainer modelContainer, MakeMapper makeMapper,
                                       std::filesystem::path documentsDirectory)
    : ProjectsRepository(std::move(modelContainer), std::move(makeMapper), std::move(documentsDirectory), Options{}) {}

ProjectStoreResult<std::vector<ProjectData>> ProjectsRepository::fetchProjects() const {
    auto listing = fetchListing(true);
    if (!listing) return std::unexpected(listing.error());
    return std::move(listing->projects);
}

ProjectStoreResult<std::vector<ProjectData>> ProjectsRepository::fetchProjectsLeavingPreviewsUnread() const {
    auto listing = fetchListing(false);
    if (!listing) return std::unexpected(listing.error());
    return std::move(listing->projects);
}

// One unreadable record must not hide every other project: it is left out of
// the list, named among the unreadable and reported under its id, and stays in
// the store untouched for a later build that can read it.
ProjectStoreResult<ProjectsListing> ProjectsRepository::fetchListing(bool readsPreviews) const {
    if (unavailable_) return std::unexpected(*unavailable_);
    const ModelContext context(modelContainer_);
    const auto mapper = makeMapper_();
    auto records = context.fetch<Model>(FetchDescriptor{{}, {{"createdAt", SortOrder::descending}}, {}, 0});
    if (!records) return std::unexpected(records.error());
    // Each record reads its preview file, a JPEG decode; a library of hundreds
    // reads them on several cores, each record on one.
    std::vector<std::optional<ProjectStoreResult<ProjectData>>> mapped(records->size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < records->size();)
            mapped[i] = readsPreviews ? mapper.makeProject((*records)[i])
                                      : mapper.makeProjectLeavingPreviewUnread((*records)[i]);
    };
    {
        const std::size_t helpers = std::min<std::size_t>(records->size() / 8, kFetchHelpers);
        std::vector<std::jthread> threads;
        for (std::size_t h = 0; h < helpers; ++h) threads.emplace_back(work);
        work();
    }
    ProjectsListing listing;
    listing.projects.reserve(records->size());
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        auto& project = *mapped[i];
        if (!project) {
            recordError(project.error(),
                        {{"operation", "fetch_projects_item"}, {"projectID", (*records)[i].id.uuidString()}});
            listing.unreadableIDs.push_back((*records)[i].id);
            continue;
        }
        listing.projects.push_back(std::move(*project));
    }
    return listing;
}

ProjectStoreResult<void> ProjectsRepository::saveProject(const ProjectData& project) const {
    if (unavailable_) return std::unexpected(*unavailable_);
    // Checked first too, so a save that comes after the delete writes no still at all.
    if (wasDeleted(project.id)) return {};
    ModelContext context(modelContainer_);
    const auto mapper = makeMapper_();
    auto existing = context.fetch<Model>(withID(project.id));
    if (!existing) return std::unexpected(existing.error());
    const bool isNew = existing->empty();
    auto record = isNew ? mapper.makeModel(project) : mapper.update(existing->front(), project);
    auto saved = record ? commitSave(context, *record, mapper) : ProjectStoreResult<void>(std::unexpected(record.error()));
    // A project the store never took leaves nothing of it behind: its stills
    // are named after its id and the sweep would find them only at a later
    // launch. A save of the same project that landed meanwhile owns them.
    if (!saved && isNew) {
        auto landed = ModelContext(modelContainer_).fetch<Model>(withID(project.id));
        if (landed && landed->empty()) dropStillsOf(project.id, mapper);
    }
    return saved;
}

void ProjectsRepository::dropStillsOf(const UUID& id, const ProjectDataModelMapper& mapper) const {
    using Kind = ProjectMediaStorage::ImageKind;
    for (const Kind kind : {Kind::preview, Kind::original, Kind::resized})
        (void)mapper.mediaStorage.deleteFile(std::optional<std::string>(ProjectMediaStorage::fileName(kind, id)));
}

std::optional<StoredStillFiles> ProjectsRepository::storedStillFiles(const UUID& id) const {
    if (unavailable_ || !isPersistent_) return std::nullopt;
    const ModelContext context(modelContainer_);
    auto existing = context.fetch<Model>(withID(id));
    if (!existing || existing->empty()) return std::nullopt;
    return makeMapper_().storedStillFiles(existing->front());
}

ProjectStoreResult<void> ProjectsRepository::commitSave(ModelContext& context, const Model& record,
                                                        const ProjectDataModelMapper& mapper) const {
    std::lock_guard lock(deletions_->mutex);
    if (deletions_->deleted.contains(record.id)) {
        for (const auto* name : {&record.previewImageURL, &record.originalImageURL, &record.resizedImageURL})
            if (*name && isBareFileName(**name)) (void)mapper.mediaStorage.deleteFile(*name);
        return {};
    }
    context.insert(record);
    if (auto saved = context.save(); !saved) return std::unexpected(saved.error());
    return {};
}

bool ProjectsRepository::wasDeleted(const UUID& id) const {
    std::lock_guard lock(deletions_->mutex);
    return deletions_->deleted.contains(id);
}

// Each record gets its new look whole or keeps its old one: a failed item is
// reported and left out, and the others are saved together.
ProjectStoreResult<void> ProjectsRepository::saveBatchEdits(const std::vector<ProjectData>& projects) const {
    if (projects.empty()) return {};
    if (unavailable_) return std::unexpected(*unavailable_);
    ModelContext context(modelContainer_);
    std::map<UUID, const ProjectData*> byID;
    std::vector<ModelValue> ids;
    for (const ProjectData& project : projects) {
        if (byID.insert_or_assign(project.id, &project).second) ids.emplace_back(project.id);
    }
    const auto mapper = makeMapper_();
    auto records = context.fetch<Model>(FetchDescriptor{ModelAttribute("id").in(std::move(ids)), {}, {}, 0});
    if (!records) return std::unexpected(records.error());
    for (Model& record : *records) {
        const auto it = byID.find(record.id);
        if (it == byID.end()) continue;
        auto updated = mapper.updateEdits(std::move(record), *it->second);
        if (!updated) {
            recordError(updated.error(),
                        {{"operation", "batch_save_edits_item"}, {"projectID", it->first.uuidString()}});
            continue;
        }
        context.insert(*updated);
    }
    if (auto saved = context.save(); !saved) return std::unexpected(saved.error());
    return {};
}

ProjectStoreResult<void> ProjectsRepository::storePreviewData(const Bytes& data, const UUID& projectID) const {
    if (unavailable_) return std::unexpected(*unavailable_);
    if (wasDeleted(projectID)) return {};
    ModelContext context(modelContainer_);
    auto existing = context.fetch<Model>(withID(projectID));
    if (!existing) return std::unexpected(existing.error());
    if (existing->empty()) return {};
    const auto mapper = makeMapper_();
    auto record = mapper.storePreviewData(data, existing->front());
    if (!record) return std::unexpected(record.error());
    return commitSave(context, *record, mapper);
}

// The files go only once the record's removal is committed: a failed save
// leaves the project listed with everything it needs. A project with no
// record yet (its first save still running) counts as deleted all the same.
ProjectStoreResult<void> ProjectsRepository::deleteProject(const ProjectData& project) const {
    if (unavailable_) return std::unexpected(*unavailable_);
    ModelContext context(modelContainer_);
    auto existing = context.fetch<Model>(withID(project.id));
    if (!existing) return std::unexpected(existing.error());
    if (existing->empty()) {
        std::lock_guard lock(deletions_->mutex);
        deletions_->deleted.insert(project.id);
        return {};
    }
    const Model& record = existing->front();
    auto videoShared = isNamedElsewhere(context, "videoURL", record.videoURL, record.id);
    if (!videoShared) return std::unexpected(videoShared.error());
    auto imageShared = isNamedElsewhere(context, "imageURL", record.imageURL, record.id);
    if (!imageShared) return std::unexpected(imageShared.error());
    {
        std::lock_guard lock(deletions_->mutex);
        context.remove(record);
        if (auto saved = context.save(); !saved) return std::unexpected(saved.error());
        deletions_->deleted.insert(project.id);
    }
    record.deleteMediaFiles(documentsDirectory_, crashReporter_, *videoShared, *imageShared);
    return {};
}

void ProjectsRepository::cleanUpOrphanedFiles() const {
    if (!isPersistent_) return;
    if (isUsersOwnDocumentsFolder(documentsDirectory_)) {
        crashReporter_.log("Orphan sweep refused on the user's own folder " + documentsDirectory_.string());
        return;
    }
    // The records are read one at a time and let go, each leaving only the
    // names of its files: a library of thousands never holds them all at once
    // beside the listing that launches with it.
    const auto mapper = makeMapper_();
    std::set<std::string, std::less<>> names;
    bool unreadable = false;
    const ModelContext context(modelContainer_);
    auto read = context.fetchEach<Model>({}, [&](Model&& record) {
        if (mapper.readProblem(record)) {
            unreadable = true;
            return false;
        }
        addNamedFiles(record, names);
        return true;
    });
    if (!read) {
        recordError(read.error());
        return;
    }
    // A file only an unreadable record or a store lost before this one names
    // would look like an orphan: nothing is judged on such a launch.
    if (isNewStore_) {
        crashReporter_.log("Orphan sweep skipped: the projects store was made at this launch");
        return;
    }
    if (unreadable) {
        crashReporter_.log("Orphan sweep skipped: some projects could not be read");
        return;
    }
    OrphanedFileSweep sweep;
    sweep.referencedNames = std::move(names);
    sweep.gracePeriod = kOrphanGracePeriod;
    sweep.run(documentsDirectory_);
}

void ProjectsRepository::recordError(const ProjectStoreError& error, CrashReporter::UserInfo userInfo) const {
    crashReporter_.recordError(error.domain(), error.code(), error.message(), userInfo);
}

} // namespace tw
