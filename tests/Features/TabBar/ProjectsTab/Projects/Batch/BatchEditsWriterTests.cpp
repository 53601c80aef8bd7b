#include "BatchTestSupport.h"
#include "Persistence/Projects/ProjectsStoreFixture.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Persistence/Projects/ProjectsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

// Records each pass as (project id -> look name) and can fail a pass or run
// something while a pass is being written.
class PassRecorder final : public ProjectsRepositoryProtocol {
public:
    using Pass = std::map<UUID, std::optional<std::string>>;

    mutable std::vector<Pass> passes;
    std::function<void(std::size_t pass)> duringPass;
    std::set<std::size_t> failingPasses;
    std::set<std::size_t> throwingPasses;

    ProjectStoreResult<void> saveBatchEdits(const std::vector<ProjectData>& projects) const override {
        Pass pass;
        for (const ProjectData& p : projects) pass[p.id] = p.filterDataName;
        passes.push_back(pass);
        const std::size_t index = passes.size() - 1;
        if (duringPass) duringPass(index);
        if (throwingPasses.contains(index)) throw std::runtime_error("disk vanished");
        if (failingPasses.contains(index)) return std::unexpected(ProjectPersistenceError::imageEncodingFailed);
        return {};
    }

    ProjectStoreResult<std::vector<ProjectData>> fetchProjects() const override { return {}; }
    // The whole records saved, as (project id, look name), in order.
    mutable std::vector<std::pair<UUID, std::optional<std::string>>> records;
    std::set<UUID> failingRecords;
    ProjectStoreResult<void> saveProject(const ProjectData& p) const override {
        records.emplace_back(p.id, p.filterDataName);
        if (failingRecords.contains(p.id)) return std::unexpected(ProjectPersistenceError::imageEncodingFailed);
        return {};
    }
    ProjectStoreResult<void> storePreviewData(const Bytes&, const UUID&) const override { return {}; }
    ProjectStoreResult<void> deleteProject(const ProjectData&) const override { return {}; }
    void cleanUpOrphanedFiles() const override {}
};

ProjectData withLook(ProjectData project, std::string look) {
    project.filterDataName = std::move(look);
    return project;
}

class BatchEditsWriterTest : public ::testing::Test {
protected:
    CrashReporter reporter;
    BatchEditsWriter writer{&reporter};
    PassRecorder repository;
    ProjectData a = test::clipProject("a.mov"), b = test::clipProject("b.mov");
};

TEST_F(BatchEditsWriterTest, AnOlderGenerationNeverOverwritesANewerOne) {
    writer.submit({withLook(a, "five")}, 5, repository);
    writer.submit({withLook(a, "three")}, 3, repository);
    writer.submit({withLook(a, "five again"), withLook(a, "five last")}, 5, repository);
    ASSERT_EQ(repository.passes.size(), 2u) << "the stale edit is dropped even after the newer one was written";
    EXPECT_EQ(repository.passes[0].at(a.id), "five");
    EXPECT_EQ(repository.passes[1].at(a.id), "five last") << "one generation: the later edit replaces the earlier";
}

// Submits that arrive while a pass is written return at once; their edits go
// into the next pass, the newest per project, and a failed pass stops nothing.
TEST_F(BatchEditsWriterTest, EditsArrivingDuringAPassAreCoalescedIntoTheNext) {
    repository.failingPasses = {0};
    repository.duringPass = [&](std::size_t pass) {
        if (pass != 0) return;
        writer.submit({withLook(a, "second"), withLook(b, "second")}, 2, repository);
        writer.submit({withLook(b, "third")}, 3, repository);
        writer.submit({withLook(a, "stale")}, 1, repository);
        EXPECT_EQ(repository.passes.size(), 1u) << "nested submits wrote nothing themselves";
    };
    writer.submit({withLook(a, "first")}, 1, repository);

    ASSERT_EQ(repository.passes.size(), 2u);
    EXPECT_EQ(repository.passes[1], (PassRecorder::Pass{{a.id, "second"}, {b.id, "third"}}));
    const auto entries = reporter.recentEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["userInfo"]["operation"], "batch_look_write");

    repository.throwingPasses = {2};
    writer.submit({withLook(a, "thrown")}, 4, repository);
    writer.submit({withLook(a, "after")}, 5, repository);
    EXPECT_EQ(repository.passes.size(), 4u) << "the writer is idle again after a failure";
    EXPECT_EQ(reporter.recentEntries().size(), 2u);
}

// An edited project of its own is saved as its whole record, ordered with the
// looks: the newest edit of a project decides what is written.
TEST_F(BatchEditsWriterTest, WholeEditsAreSavedAsRecordsUnderTheSameOrder) {
    using Write = BatchEditsWriter::Write;
    repository.duringPass = [&](std::size_t pass) {
        if (pass != 0) return;
        writer.submit({withLook(a, "whole")}, 2, repository, Write::whole);
        writer.submit({withLook(b, "look")}, 2, repository);
    };
    writer.submit({withLook(a, "first")}, 1, repository);
    writer.submit({withLook(a, "stale")}, 1, repository, Write::whole);

    ASSERT_EQ(repository.passes.size(), 2u);
    EXPECT_EQ(repository.passes[1], (PassRecorder::Pass{{b.id, "look"}}));
    EXPECT_EQ(repository.records, (std::vector<std::pair<UUID, std::optional<std::string>>>{{a.id, "whole"}}));
}

// A project's stills are in the store only once a whole write of that edit,
// or of a newer one, succeeded: a look write touches no file, and a failed
// write may have left older files or none.
TEST_F(BatchEditsWriterTest, StoredWholeOnlyAfterASuccessfulWholeWriteOfThatEditOrANewer) {
    using Write = BatchEditsWriter::Write;
    ProjectData c = test::clipProject("c.mov");
    repository.failingRecords = {c.id};
    writer.submit({a}, 4, repository, Write::whole);
    writer.submit({b}, 4, repository, Write::look);
    writer.submit({c}, 4, repository, Write::whole);
    struct Case {
        const char* name;
        UUID id;
        std::uint64_t generation;
        bool stored;
    };
    for (const Case& k : {Case{"that edit", a.id, 4, true}, Case{"an older edit", a.id, 3, true},
                          Case{"a newer edit not written yet", a.id, 5, false}, Case{"a look write", b.id, 4, false},
                          Case{"a failed write", c.id, 4, false}}) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(writer.storedWhole(k.id, k.generation), k.stored);
    }
    repository.failingRecords = {a.id};
    writer.submit({a}, 6, repository, Write::whole);
    EXPECT_FALSE(writer.storedWhole(a.id, 4)) << "the last write failed: the files may be an older edit's";
}

TEST(BatchEditsWriterStore, WritesLooksIntoTheStoredProjects) {
    test::StoreFixture store;
    const auto repository = store.repository();
    ProjectData a = store.photo("a.jpg"), b = store.photo("b.jpg");
    ASSERT_TRUE(repository.saveProject(a));
    ASSERT_TRUE(repository.saveProject(b));

    BatchEditsWriter writer{&store.reporter};
    writer.submit({withLook(a, "Portra"), withLook(b, "Portra")}, 7, repository);
    writer.submit({withLook(b, "Older")}, 6, repository);
    EXPECT_EQ(store.record(a.id)->filterName, "Portra");
    EXPECT_EQ(store.record(b.id)->filterName, "Portra");
    EXPECT_TRUE(store.errors().empty());
}

// A store with no room refuses the edit as a full disk would: the edit is
// held, not lost, the cause is kept for the person, a newer edit of the
// project takes its place, and the first try once there is room stores it.
TEST(BatchEditsWriterStore, AnEditTheFullStoreRefusesIsHeldAndStoredOnceThereIsRoom) {
    auto limits = std::make_shared<StoreLimits>();
    const auto before = projects_store::connectionSettings();
    projects_store::setConnectionSettings({limits, before.busyTimeout});
    test::StoreFixture store;
    const auto repository = store.repository();
    projects_store::setConnectionSettings(before);
    const ProjectData a = store.photo("a.jpg"), b = store.photo("b.jpg");
    ASSERT_TRUE(repository.saveProject(a));
    ASSERT_TRUE(repository.saveProject(b));
    // Looks long enough that storing one needs pages the store cannot take.
    const auto look = [](char c) { return std::string(32 * 1024, c); };

    BatchEditsWriter writer{&store.reporter};
    limits->maxPageCount = 1;
    writer.submit({withLook(a, look('x'))}, 1, repository, BatchEditsWriter::Write::whole);
    EXPECT_EQ(writer.heldFailure(), EditsStoreFailure::diskFull);
    EXPECT_EQ(store.record(a.id)->filterName, std::nullopt);
    writer.submit({withLook(a, look('y'))}, 2, repository, BatchEditsWriter::Write::whole);
    writer.submit({withLook(b, look('z'))}, 2, repository);
    writer.retryHeld(repository);
    EXPECT_EQ(writer.heldFailure(), EditsStoreFailure::diskFull) << "still no room: still held";
    EXPECT_EQ(store.record(a.id)->filterName, std::nullopt);

    limits->maxPageCount = 0;
    writer.retryHeld(repository);
    EXPECT_EQ(writer.heldFailure(), std::nullopt);
    EXPECT_EQ(store.record(a.id)->filterName, look('y')) << "the newer edit took the held one's place";
    EXPECT_EQ(store.record(b.id)->filterName, look('z'));
    writer.retryHeld(repository);
    EXPECT_EQ(store.record(a.id)->filterName, look('y')) << "a stored edit is not held again";
}

TEST(BatchEditsWriter, NamesWhyAStoreFailedInThePersonsTerms) {
    const std::pair<ProjectStoreError, EditsStoreFailure> cases[] = {
        {ModelStoreError::make(ModelStoreErrorCode::full, "save", "s", "database or disk is full"),
         EditsStoreFailure::diskFull},
        {FileError::make(FileErrorCode::noSpace, "write", "preview.jpg", "No space left on device"),
         EditsStoreFailure::diskFull},
        {ModelStoreError::make(ModelStoreErrorCode::readOnly, "save", "s", "attempt to write a readonly database"),
         EditsStoreFailure::cannotWrite},
        {FileError::make(FileErrorCode::permissionDenied, "write", "preview.jpg", "Read-only file system"),
         EditsStoreFailure::cannotWrite},
        {ModelStoreError::make(ModelStoreErrorCode::ioError, "save", "s", "disk I/O error"), EditsStoreFailure::ioError},
        {FileError::make(FileErrorCode::ioFailure, "write", "preview.jpg", "Input/output error"),
         EditsStoreFailure::ioError},
    };
    for (const auto& [error, failure] : cases) EXPECT_EQ(editsStoreFailure(error), failure) << error.message();
}

} // namespace
} // namespace tw
