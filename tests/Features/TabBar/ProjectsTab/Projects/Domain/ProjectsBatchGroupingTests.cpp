#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchGrouping.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Platform/Foundation/Localizer.h"
#include "ProjectsTestSupport.h"
#include "RecordingProjectsRepository.h"
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using Grouping = ProjectsBatchGrouping;

std::vector<ProjectData> clips(int n) {
    std::vector<ProjectData> made;
    for (int i = 0; i < n; ++i) made.push_back(clipProject("clip" + std::to_string(i) + ".mov"));
    return made;
}

std::vector<ProjectData> photos(int n) {
    std::vector<ProjectData> made;
    for (int i = 0; i < n; ++i) made.push_back(photoProject("photo" + std::to_string(i) + ".jpg"));
    return made;
}

std::vector<ProjectData> join(std::vector<ProjectData> a, const std::vector<ProjectData>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<UUID> idsOf(const std::vector<ProjectData>& projects) {
    std::vector<UUID> ids;
    for (const auto& p : projects) ids.push_back(p.id);
    return ids;
}

std::string batchName(int n) {
    return formatLocalized(localized("projects.batch.default_name", "Localizable"), {std::to_string(n)});
}

// A finished import of `imported`, listed with `others`.
PState finishedImport(ProjectsFixture& f, const std::vector<ProjectData>& imported, std::vector<ProjectData> others = {},
                      std::vector<BatchGroup> batches = {}, std::optional<UUID> target = std::nullopt) {
    PState s = f.state();
    s.set(PState::projectsKey, join(std::move(others), imported));
    s.set(PState::batchesKey, std::move(batches));
    BatchImportState record;
    record.importedIDs = idsOf(imported);
    record.targetGroupID = target;
    s.set(PState::batchImportKey, record);
    return s;
}

std::vector<std::size_t> batchSizes(const PState& s) {
    std::vector<std::size_t> sizes;
    for (const auto& g : s.batches()) sizes.push_back(g.memberIDs.size());
    return sizes;
}

TEST(ProjectsBatchGrouping, NewBatchesAreBalancedOfOneKindClipsFirstWithConsecutiveNames) {
    struct Case {
        const char* name;
        std::vector<ProjectData> imported;
        std::vector<std::size_t> sizes;
    };
    const std::vector<Case> cases{
        {"25 photos", photos(25), {13, 12}},
        {"21 clips", clips(21), {11, 10}},
        {"41 clips", clips(41), {14, 14, 13}},
        {"3 clips and a photo", join(photos(1), clips(3)), {3}},
        {"one clip", clips(1), {}},
        {"2 photos before 2 clips", join(photos(2), clips(2)), {2, 2}},
    };
    for (const auto& c : cases) {
        ProjectsFixture f;
        PState s = finishedImport(f, c.imported);
        (void)Grouping::groupImportedProjects(s, /*opensEditor*/ false);
        EXPECT_EQ(batchSizes(s), c.sizes) << c.name;
        EXPECT_FALSE(s.batchImport()) << c.name;
        std::set<std::string> names;
        for (const auto& g : s.batches()) names.insert(g.name);
        EXPECT_EQ(names.size(), s.batches().size()) << c.name << ": every new batch gets a name of its own";
        if (!s.batches().empty()) {
            EXPECT_EQ(s.batches().front().name, batchName(1)) << c.name;
        }
        if (!s.batches().empty()) {
            const auto& first = *std::ranges::find(s.projects(), s.batches().front().memberIDs.front(), &ProjectData::id);
            EXPECT_EQ(first.type.isVideo(), std::ranges::any_of(c.imported, [](const auto& p) { return p.type.isVideo(); }))
                << c.name << ": clip batches come first";
        }
    }
}

// The feature's own handling; the opening actions are received and stop there.
struct ImportOnly {
    Effect<PAction> reduce(PState& state, const PAction& action) const {
        if (tw::holds_alternative<pa::batchTapped>(action) || tw::holds_alternative<pa::projectSelected>(action))
            return Effect<PAction>::none();
        return Projects::reduceCore(state, action);
    }
};

TEST(ProjectsBatchGrouping, TheNewBatchOrTheOneProjectOpensOnlyWhenNothingElseIsOnScreen) {
    enum class Opens { batch, project, nothing };
    struct Case {
        const char* name;
        std::vector<ProjectData> imported;
        bool exportShown;
        Opens opens;
    };
    const std::vector<Case> cases{
        {"clip batch", join(photos(1), clips(3)), false, Opens::batch},
        {"single project", photos(1), false, Opens::project},
        {"export on screen", clips(3), true, Opens::nothing},
        {"one of each kind", join(photos(1), clips(1)), false, Opens::nothing},
    };
    for (const auto& c : cases) {
        ProjectsFixture f;
        PState initial = finishedImport(f, c.imported);
        initial.set(PState::exportShownKey, c.exportShown);
        TestStore<PState, PAction> store(std::move(initial), ImportOnly{}, f.options());
        store.send(PAction{pa::batchImportFinished{}}, [&](PState& s) {
            s.set(PState::batchImportKey, std::nullopt);
            s.set(PState::batchesKey, store.state().batches());
            s.modify(PState::renderedBatchThumbnailIDsKey, [&](std::set<UUID>& ids) {
                for (const auto& p : c.imported)
                    if (!p.type.isVideo()) ids.insert(p.id);
            });
            if (c.opens != Opens::nothing) s.set(PState::heldImportFailuresKey, ImportFailures{});
        });
        EXPECT_EQ(batchSizes(store.state()), c.opens == Opens::batch || c.exportShown ? std::vector<std::size_t>{3}
                                                                                        : std::vector<std::size_t>{})
            << c.name;
        store.receive<pa::sort>([](PState& s) {
            const ProjectSort sort = s.projectSort();
            s.modify(PState::projectsKey, [&](std::vector<ProjectData>& projects) { sort.sort(projects); });
        });
        if (c.opens == Opens::batch) {
            const UUID batch = store.state().batches().front().id;
            store.receive<pa::batchTapped>([=](const pa::batchTapped& a) { return a.value == batch; });
        }
        if (c.opens == Opens::project)
            store.receive<pa::projectSelected>([&](const pa::projectSelected& a) { return a.value.id == c.imported[0].id; });
        store.finish();
    }
}

TEST(ProjectsBatchGrouping, ImportsIntoABatchFillItUpToItsLimitAndReportTheRest) {
    struct Case {
        const char* name;
        int members;
        std::vector<ProjectData> imported;
        std::size_t after;
        std::optional<BatchNotice> notice;
    };
    const auto title = formatLocalized(localized("projects.batch_full.title", "Localizable"), {"Trip"});
    const std::vector<Case> cases{
        {"8 clips into 15", 15, clips(8), 20,
         BatchNotice{title, formatLocalized(localized("projects.batch_full.left_clips", "Localizable"), {"20", "3"})}},
        {"5 clips into 16", 16, clips(5), 20,
         BatchNotice{title, formatLocalized(localized("projects.batch_full.left_clip", "Localizable"), {"20"})}},
        {"photos into a clip batch", 4, photos(3), 4, std::nullopt},
        {"2 clips and a photo into 4", 4, join(photos(1), clips(2)), 6, std::nullopt},
    };
    for (const auto& c : cases) {
        ProjectsFixture f;
        const auto members = clips(c.members);
        const BatchGroup target = batchOf(idsOf(members), "Trip");
        PState s = finishedImport(f, c.imported, members, {target}, target.id);
        (void)Grouping::groupImportedProjects(s, /*opensEditor*/ true);
        ASSERT_EQ(s.batches().size(), 1u) << c.name;
        EXPECT_EQ(s.batches()[0].memberIDs.size(), c.after) << c.name;
        EXPECT_EQ(s.batchNotice(), c.notice) << c.name;
        EXPECT_FALSE(s.heldImportFailures()) << c.name << ": no editor opens on this path";
        const auto& kept = s.batches()[0].memberIDs;
        EXPECT_TRUE(std::equal(members.begin(), members.end(), kept.begin(),
                               [](const ProjectData& p, const UUID& id) { return p.id == id; }))
            << c.name << ": old members keep their places";
    }

    ProjectsFixture f;
    const auto imported = photos(2);
    PState s = finishedImport(f, imported, {}, {}, UUID::random());
    (void)Grouping::groupImportedProjects(s, true);
    EXPECT_EQ(batchSizes(s), std::vector<std::size_t>{2}) << "a target that is gone gives a new batch";
}

TEST(ProjectsBatchGrouping, ClipsAddedToABatchThatSharesItsLookTakeTheCoversLook) {
    ProjectsFixture f;
    auto members = clips(3);
    for (auto& entry : members[1].editCollection)
        if (entry.option == EditOption::saturation) entry.intensity = 1.4;
    BatchGroup target = batchOf(idsOf(members), "Trip");
    target.syncLook = true;
    target.coverID = members[1].id;
    target.ownLookIDs = {members[2].id};
    const auto imported = clips(2);
    ASSERT_FALSE(BatchLook::sameSharedLook(members[1], imported[0]));
    PState s = finishedImport(f, imported, members, {target}, target.id);
    (void)Grouping::groupImportedProjects(s, true);
    for (const auto& clip : imported) {
        const auto& stored = *std::ranges::find(s.projects(), clip.id, &ProjectData::id);
        EXPECT_TRUE(BatchLook::sameSharedLook(stored, members[1]));
        EXPECT_TRUE(s.staleBatchThumbnailIDs().contains(clip.id));
    }
    const auto& own = *std::ranges::find(s.projects(), members[2].id, &ProjectData::id);
    EXPECT_FALSE(BatchLook::sameSharedLook(own, members[1])) << "a member with its own look keeps it";
}

TEST(ProjectsBatchGrouping, FailuresAreHeldWhileHeldElseShownTogether) {
    ProjectsFixture f;
    PState held = finishedImport(f, {});
    held.set(PState::heldImportFailuresKey, ImportFailures{.other = {"a"}});
    held.modify(PState::batchImportKey, [](auto& p) { p->failures = ImportFailures{.other = {"b"}, .outOfSpace = 2}; });
    (void)Grouping::groupImportedProjects(held, true);
    EXPECT_EQ(held.heldImportFailures(), (ImportFailures{.other = {"a", "b"}, .outOfSpace = 2}));
    EXPECT_FALSE(held.importFailureAlert());

    PState shown = finishedImport(f, {});
    shown.set(PState::importFailureAlertKey, ImportFailures{.unsupported = {"x"}});
    shown.modify(PState::batchImportKey, [](auto& p) { p->failures = ImportFailures{.unsupported = {"y"}}; });
    (void)Grouping::groupImportedProjects(shown, true);
    EXPECT_EQ(shown.importFailureAlert(), (ImportFailures{.unsupported = {"x", "y"}}));
}

TEST(ProjectsBatchGrouping, SharedClipsArePreparedInTheBackgroundThenGrouped) {
    ProjectsFixture f;
    const auto shared = join(clips(2), photos(1));
    PState initial = f.state();
    initial.set(PState::projectsKey, shared);
    auto opts = f.options(/*exhaustive*/ false);
    auto repository = std::make_shared<RecordingProjectsRepository>();
    opts.dependencies = [base = opts.dependencies, repository](DependencyValues& d) {
        base(d);
        auto flow = ImportFlowClient::inert();
        flow.prepareVideo = [](const ProjectData& project, std::optional<CurrentBaseLog>) {
            return std::optional<ImportedClipPreparer::PreparedVideo>({project, true});
        };
        d.set<ImportFlowClient>(flow);
        d.set<ProjectsRepositoryKey>(repository);
    };
    TestStore<PState, PAction> store(std::move(initial), ImportOnly{}, std::move(opts));
    store.send(PAction{pa::groupSharedProjects{idsOf(shared)}}, [&](PState& s) {
        BatchImportState record;
        record.phase = BatchImportState::preparing{};
        record.isPhotosOnly = false;
        record.total = 2;
        record.importedIDs = idsOf(shared);
        s.set(PState::batchImportKey, record);
        s.set(PState::deferredSharedClipIDsKey, {shared[0].id, shared[1].id});
    });
    EXPECT_EQ(f.defaults.stringArray("deferredSharedClipIDs"),
              (std::vector<std::string>{shared[0].id.uuidString(), shared[1].id.uuidString()}));
    store.receive<pa::batchImportFinished>();
    store.receive<pa::batchTapped>();
    const PState& after = store.state();
    EXPECT_FALSE(after.batchImport());
    EXPECT_EQ(batchSizes(after), std::vector<std::size_t>{2});
    EXPECT_TRUE(after.renderedBatchThumbnailIDs().contains(shared[0].id)) << "prepared before the grouping";
    EXPECT_TRUE(after.renderedBatchThumbnailIDs().contains(shared[1].id));
    // Each clip leaves the deferred list once its save reports back (the import cases' part).
    store.finish();
}

TEST(ProjectsBatchGrouping, SharedProjectsWhileExportingWaitUnpreparedAndResumeLater) {
    ProjectsFixture f;
    const auto shared = clips(2);
    PState s = f.state();
    s.set(PState::projectsKey, shared);
    s.set(PState::exportShownKey, true);
    (void)Grouping::groupSharedProjects(idsOf(shared), s);
    EXPECT_FALSE(s.batchImport());
    EXPECT_EQ(batchSizes(s), std::vector<std::size_t>{2});
    EXPECT_EQ(s.deferredSharedClipIDs(), idsOf(shared));

    // Later a project of the list is gone: the list shrinks and is written again.
    s.modify(PState::projectsKey, [](std::vector<ProjectData>& projects) { projects.erase(projects.begin()); });
    (void)Grouping::resumeDeferredSharedClips(s);
    EXPECT_EQ(s.deferredSharedClipIDs(), std::vector<UUID>{shared[1].id});
    EXPECT_EQ(f.defaults.stringArray("deferredSharedClipIDs"), std::vector<std::string>{shared[1].id.uuidString()});

    // While an import record exists, shared ids are dropped.
    PState busy = finishedImport(f, photos(1));
    (void)Grouping::groupSharedProjects(idsOf(shared), busy);
    EXPECT_TRUE(busy.batches().empty());
    EXPECT_TRUE(busy.deferredSharedClipIDs().empty());
}

// Files handed over together are imported a moment apart and grouped in the
// order given; the first batch opens in the editor. Left as it was, it keeps
// its place: the batches list one after another, the newest first, as every
// card of the grid does.
TEST(ProjectsBatchGrouping, BatchesOfOneHandOverListInTheOrderTheyWereMade) {
    for (const int handedOver : {21, 41, 50}) {
        SCOPED_TRACE(handedOver);
        ProjectsFixture f;
        TestStore<PState, PAction> store(f.state(), Projects{}, f.options(/*exhaustive*/ false));
        const auto shared = photos(handedOver);
        const Date start = Date::fromSecondsSince1970(1'800'000'000);
        for (int i = 0; i < handedOver; ++i) {
            ProjectData project = shared[static_cast<std::size_t>(i)];
            project.creationDate = project.editDate = start.addingSeconds(0.001 * i);
            store.send(PAction{pa::mediaImported{ImportedMedia{project, "shared.jpg", nullptr, false}, false}});
            store.receiveAll();
        }
        store.send(PAction{pa::groupSharedProjects{idsOf(shared)}});
        store.receiveAll();
        const std::size_t made = store.state().batches().size();
        ASSERT_GE(made, 2u);

        // The editor the grouping opened hands its photo back unchanged when it closes.
        const BatchGroup& first = store.state().batches().front();
        ProjectData opened = *std::ranges::find(store.state().projects(), first.memberIDs.front(), &ProjectData::id);
        opened.editDate = start.addingSeconds(60);
        store.send(PAction{pa::path{StackElementAction<ProjectsPath::Action>{
            StackElementID{99}, ProjectsPath::imageFilterAction{image_action::projectSaved{opened}}}}});
        store.receiveAll();

        std::vector<std::string> listed;
        for (const auto& item : gridItems(store.state()))
            if (const auto* batch = std::get_if<ProjectsGridItem::batch>(&item.value)) listed.push_back(batch->group.name);
        std::vector<std::string> expected;
        for (auto n = made; n >= 1; --n) expected.push_back(batchName(static_cast<int>(n)));
        EXPECT_EQ(listed, expected);
        store.finish();
    }
}

} // namespace
} // namespace tw::test
