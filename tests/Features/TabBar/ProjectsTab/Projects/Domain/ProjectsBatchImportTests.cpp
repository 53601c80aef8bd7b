#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchImport.h"

#include "FakePhotoLibrary.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "UI/Core/LocalizedFormat.h"
#include "ProjectsTestSupport.h"
#include "RecordingProjectsRepository.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1 << 20;

// The feature's own handling, without opening editors: the opening actions a
// grouping sends are received and stop there.
struct BatchImportOnly {
    Effect<PAction> reduce(PState& state, const PAction& action) const {
        if (tw::holds_alternative<pa::batchTapped>(action) || tw::holds_alternative<pa::projectSelected>(action))
            return Effect<PAction>::none();
        return Projects::reduceCore(state, action);
    }
};

FakeAsset photoAsset(const std::string& id) {
    FakeAsset a;
    a.asset = PhotoAsset{id, PhotoMediaType::image, "/library/" + id + ".jpg"};
    return a;
}

FakeAsset cloudClip(const std::string& id) {
    FakeAsset a = videoAsset(id);
    a.subtypes = kHighFrameRateVideoSubtype; // the original is what gets imported
    a.originalLocal = false;
    a.originalInCloud = true;
    return a;
}

Bytes tinyPNG() { return *encodePNG(PixelBuffer(2, 2)); }

// Numbered ids that remember the last one handed out (a new batch's).
struct IdLog {
    std::mutex lock;
    std::uint64_t next = 1;
    UUID last;
    UUIDGenerator generator(std::shared_ptr<IdLog> self) {
        return UUIDGenerator([self] {
            std::scoped_lock guard(self->lock);
            self->last = UUIDGenerator::numbered(self->next++);
            return self->last;
        });
    }
    UUID lastID() {
        std::scoped_lock guard(lock);
        return last;
    }
};

struct BatchImportFixture : ProjectsFixture {
    TemporaryDirectory documents{"tintwell-batch-import"};
    std::vector<FakeAsset> assets;
    std::shared_ptr<RecordingProjectsRepository> repository = std::make_shared<RecordingProjectsRepository>();
    std::shared_ptr<CrashReporter> reporter = std::make_shared<CrashReporter>();
    std::shared_ptr<std::optional<std::int64_t>> freeSpace = std::make_shared<std::optional<std::int64_t>>();
    bool isExpensive = false;
    std::shared_ptr<IdLog> ids = std::make_shared<IdLog>();
    // Photos whose picker transfer runs until it is cancelled.
    std::set<std::string> slowPhotos;

    PhotoLibraryImportClient library() {
        auto client = fakeLibrary(documents.path(), assets);
        // Progress reports are the import cases' concern; here they would only interleave.
        client.requestResourceData = [inner = client.requestResourceData](const AssetResource& r, bool network,
                                                                         const auto& receive, const auto&,
                                                                         std::stop_token stop) {
            return inner(r, network, receive, nullptr, stop);
        };
        client.transferVideo = [inner = client.transferVideo](const PhotoAsset& item, const auto&, std::stop_token stop) {
            return inner(item, nullptr, stop);
        };
        client.transferImage = [slow = slowPhotos, clock = clock](const PhotoAsset& item, const auto&,
                                                                  std::stop_token stop)
            -> std::expected<std::optional<PickerImageModel>, std::error_code> {
            if (slow.contains(item.localIdentifier)) (void)clock->sleep(10s, stop);
            auto model = PickerImageModel::fromData(tinyPNG());
            if (!model) return std::unexpected(std::make_error_code(std::errc::io_error));
            return std::optional<PickerImageModel>(std::move(*model));
        };
        return client;
    }

    ImportFlowClient flow() {
        auto client = ImportFlowClient::inert();
        client.freeDiskSpace = [space = freeSpace] { return *space; };
        client.prepareVideo = [](const ProjectData& project, std::optional<CurrentBaseLog>) {
            return std::optional<ImportedClipPreparer::PreparedVideo>({project, false});
        };
        return client;
    }

    TestStore<PState, PAction> store(PState initial) {
        auto opts = options();
        opts.dependencies = [base = opts.dependencies, library = library(), flow = flow(), repository = repository,
                             reporter = reporter, expensive = isExpensive, ids = ids](DependencyValues& d) {
            base(d);
            d.set<UUIDKey>(ids->generator(ids));
            d.set<PhotoLibraryImportClient>(library);
            d.set<ImportFlowClient>(flow);
            d.set<ProjectsRepositoryKey>(repository);
            d.set<ProjectsCrashReporterKey>(reporter);
            d.set<NetworkMonitorClientKey>(NetworkMonitorClient{[] { return true; }, [expensive] { return expensive; }});
        };
        return TestStore<PState, PAction>(std::move(initial), BatchImportOnly{}, std::move(opts));
    }
    TestStore<PState, PAction> store() { return store(state()); }

    std::vector<PhotosPickerItem> items() const {
        std::vector<PhotosPickerItem> picked;
        for (const auto& a : assets) picked.push_back(a.asset);
        return picked;
    }
    std::size_t filesInDocuments() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(documents.path()), fs::directory_iterator()));
    }
};

void progress(PState& s, const std::function<void(BatchImportState&)>& f) {
    s.modify(PState::batchImportKey, [&](std::optional<BatchImportState>& p) { f(*p); });
}

BatchImportState started(std::int64_t total, bool photosOnly, std::optional<UUID> target = std::nullopt) {
    BatchImportState p;
    p.total = total;
    p.isPhotosOnly = photosOnly;
    p.targetGroupID = target;
    return p;
}

void receiveStarted(TestStore<PState, PAction>& store, std::int64_t item) {
    store.receive<pa::batchImportItemStarted>([=](const pa::batchImportItemStarted& a) { return a.value == item; },
                                              [=](PState& s) { progress(s, [=](auto& p) { p.currentItem = item; }); });
}

// An item's project arriving: listed first, counted, its current item ended.
ProjectData receiveImported(TestStore<PState, PAction>& store, bool graded) {
    auto project = std::make_shared<ProjectData>();
    store.receive<pa::batchImportItemImported>(
        [=](const pa::batchImportItemImported& a) {
            *project = a.value;
            return a.hasGradedThumbnail == graded;
        },
        [=](PState& s) {
            s.modify(PState::projectsKey, [&](auto& projects) { projects.insert(projects.begin(), *project); });
            if (graded) s.modify(PState::renderedBatchThumbnailIDsKey, [&](auto& ids) { ids.insert(project->id); });
            progress(s, [&](BatchImportState& p) {
                p.currentItem.reset();
                p.currentItemIsInCloud = false;
                p.done += 1;
                p.importedIDs.push_back(project->id);
            });
        });
    return *project;
}

void sortProjects(PState& s) {
    const ProjectSort sort = s.projectSort();
    s.modify(PState::projectsKey, [&](std::vector<ProjectData>& projects) { sort.sort(projects); });
}

TEST(ProjectsBatchImport, PhotosImportOneAfterAnotherAndBecomeABatchThatOpens) {
    BatchImportFixture f;
    f.assets = {photoAsset("p1"), photoAsset("p2")};
    *f.freeSpace = 300'000'000; // above the photo floor
    auto store = f.store();
    store.send(PAction{pa::importPickedItems{f.items(), std::nullopt}},
               [](PState& s) { s.set(PState::batchImportKey, started(2, true)); });
    std::vector<ProjectData> imported;
    for (std::int64_t item : {0, 1}) {
        receiveStarted(store, item);
        store.receive<pa::batchImportTransferStarted>([=](const pa::batchImportTransferStarted& a) { return a.item == item && !a.isInCloud; });
        imported.push_back(receiveImported(store, true));
    }
    store.receive<pa::batchImportPickedFinished>([](const pa::batchImportPickedFinished& a) { return !a.value; }, [&](PState& s) {
        s.set(PState::batchImportKey, std::nullopt);
        BatchGroup group;
        group.id = f.ids->lastID();
        group.name = formatLocalized(localized("projects.batch.default_name", "Localizable"), {"1"});
        group.memberIDs = {imported[0].id, imported[1].id};
        s.set(PState::batchesKey, {group});
        s.set(PState::heldImportFailuresKey, ImportFailures{});
    });
    store.receive<pa::sort>(sortProjects);
    store.receive<pa::batchTapped>();
    store.finish();
    EXPECT_EQ(f.repository->saved().size(), 2u);
    EXPECT_EQ(f.filesInDocuments(), 2u);
}

TEST(ProjectsBatchImport, TooLittleSpaceStopsThePassAndCountsTheItemsLeft) {
    BatchImportFixture f;
    f.assets = {videoAsset("c1"), videoAsset("c2")};
    *f.freeSpace = 900 * kMiB; // below the video floor
    auto store = f.store();
    store.send(PAction{pa::importPickedItems{f.items(), std::nullopt}},
               [](PState& s) { s.set(PState::batchImportKey, started(2, false)); });
    store.receive<pa::batchImportOutOfSpace>([](const pa::batchImportOutOfSpace& a) { return a.count == 2; }, [](PState& s) {
        progress(s, [](auto& p) { p.done = 2; p.failures.outOfSpace = 2; });
    });
    store.receive<pa::batchImportPickedFinished>([](const pa::batchImportPickedFinished& a) { return !a.value; }, [](PState& s) {
        s.set(PState::batchImportKey, std::nullopt);
        s.set(PState::importFailureAlertKey, ImportFailures{.outOfSpace = 2});
    });
    store.finish();
    EXPECT_TRUE(f.repository->saved().empty());
}

TEST(ProjectsBatchImport, CloudOriginalsComeInASecondPassWithThePickerCopyAsFallback) {
    BatchImportFixture f;
    auto failing = cloudClip("c3");
    failing.dataError = std::make_error_code(std::errc::network_unreachable);
    f.assets = {videoAsset("c1"), cloudClip("c2"), failing};
    f.isExpensive = true;
    auto store = f.store();
    store.send(PAction{pa::importPickedItems{f.items(), std::nullopt}},
               [](PState& s) { s.set(PState::batchImportKey, started(3, false)); });
    receiveStarted(store, 0);
    store.receive<pa::batchImportTransferStarted>([](const pa::batchImportTransferStarted& a) { return a.item == 0; });
    std::vector<ProjectData> clips{receiveImported(store, false)};
    for (std::int64_t item : {1, 2}) {
        receiveStarted(store, item);
        store.receive<pa::batchImportItemDeferred>([](PState& s) { progress(s, [](auto& p) { p.currentItem.reset(); }); });
    }
    store.receive<pa::batchImportPickedFinished>([](const pa::batchImportPickedFinished& a) {
            return a.value && a.value->isCellular && a.value->imports.size() == 2 &&
                   a.value->imports[0].assetIdentifier == "c2" && a.value->imports[1].assetIdentifier == "c3";
        },
        [](PState& s) { s.set(PState::pendingICloudBatchImportKey, PendingICloudBatchImport{}); });

    store.send(PAction{pa::batchImportICloudAnswered{true}}, [](PState& s) {
        s.set(PState::pendingICloudBatchImportKey, std::nullopt);
        progress(s, [](auto& p) { p.phase = BatchImportState::downloading{0}; });
    });
    receiveStarted(store, 10'000);
    clips.push_back(receiveImported(store, false));
    receiveStarted(store, 10'001);
    store.receive<pa::batchImportTransferStarted>([](const pa::batchImportTransferStarted& a) { return a.item == 10'001 && !a.isInCloud; });
    clips.push_back(receiveImported(store, false));
    const BatchNotice notice{localized("projects.batch_import.fallback_title", "Localizable"),
                             localized("projects.batch_import.fallback_message_one", "Localizable")};
    store.receive<pa::batchNoticeShown>([&](const pa::batchNoticeShown& a) { return a.value == notice; },
                                        [&](PState& s) { s.set(PState::batchNoticeKey, notice); });
    store.receive<pa::batchImportFinished>([&](PState& s) {
        s.set(PState::batchImportKey, std::nullopt);
        BatchGroup group;
        group.id = f.ids->lastID();
        group.name = formatLocalized(localized("projects.batch.default_name", "Localizable"), {"1"});
        group.memberIDs = {clips[0].id, clips[1].id, clips[2].id};
        s.set(PState::batchesKey, {group});
        s.set(PState::heldImportFailuresKey, ImportFailures{});
    });
    store.receive<pa::sort>(sortProjects);
    store.receive<pa::batchTapped>();
    store.finish();

    EXPECT_EQ(clips[2].type.url(), f.documents / "picker-c3.mov") << "the failed download took the picker's copy";
    bool loggedFallback = false;
    for (const auto& entry : f.reporter->recentEntries())
        if (entry.dump().find("batch_original_download_failed") != std::string::npos) loggedFallback = true;
    EXPECT_TRUE(loggedFallback);
}

TEST(ProjectsBatchImport, CancellingGroupsWhatArrivedWithoutOpeningAndLeavesNoStrayFile) {
    BatchImportFixture f;
    f.assets = {photoAsset("p1"), photoAsset("p2"), photoAsset("p3")};
    f.slowPhotos = {"p2"};
    auto store = f.store();
    store.send(PAction{pa::importPickedItems{f.items(), std::nullopt}},
               [](PState& s) { s.set(PState::batchImportKey, started(3, true)); });
    receiveStarted(store, 0);
    store.receive<pa::batchImportTransferStarted>([](const pa::batchImportTransferStarted& a) { return a.item == 0; });
    const ProjectData first = receiveImported(store, true);
    receiveStarted(store, 1);
    store.receive<pa::batchImportTransferStarted>([](const pa::batchImportTransferStarted& a) { return a.item == 1; });
    store.send(PAction{pa::batchImportCancelTapped{}}, [](PState& s) { s.set(PState::batchImportKey, std::nullopt); });
    store.receive<pa::sort>(sortProjects);
    store.finish();
    EXPECT_EQ(f.repository->saved().size(), 1u);
    EXPECT_EQ(f.filesInDocuments(), 1u);
    EXPECT_EQ(f.defaults.stringArray("deferredSharedClipIDs"), std::vector<std::string>{});
}

TEST(ProjectsBatchImport, ANewImportWaitsForTheRunningOneAndNeedsItems) {
    BatchImportFixture f;
    f.assets = {photoAsset("p1")};
    PState running = f.state();
    running.set(PState::batchImportKey, started(4, true));
    auto store = f.store(std::move(running));
    store.send(PAction{pa::importPickedItems{f.items(), std::nullopt}});
    store.send(PAction{pa::importPickedItems{{}, std::nullopt}});
    store.finish();
    EXPECT_TRUE(f.repository->saved().empty());
}

TEST(ProjectsBatchImport, ItemNamesCountFromOne) {
    const std::string format = localized("projects.batch_import.video_name", "Localizable");
    EXPECT_EQ(ProjectsBatchImport::itemName(true, 3), formatLocalized(format, {"3"}));
}

} // namespace
} // namespace tw::test
