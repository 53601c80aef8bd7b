#include "Common/Utils/MediaImport/MediaImporter.h"

#include "Common/Utils/MediaImport/ImportFailureCause.h"
#include "ImportFixtures.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/CrashReporter.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"
#include "Video/ExportOptions/LocalizedArgument.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

void setModificationDate(const fs::path& file, Date date) {
    using namespace std::chrono;
    const auto since1970 = duration_cast<system_clock::duration>(duration<double>(date.secondsSince1970()));
    fs::last_write_time(file, file_clock::from_sys(system_clock::time_point(since1970)));
}

class MediaImporterTest : public testing::Test {
protected:
    std::unique_ptr<MediaImporter> makeImporter(std::shared_ptr<const ProjectsRepositoryProtocol> repo = nullptr) {
        MediaImporter::Services services;
        services.awaitLaunchCleanup = [this] { ++cleanupWaits; };
        services.reportMediaImported = [this](std::string_view source, bool isVideo) {
            events.emplace_back(std::string(source), isVideo);
        };
        services.crashReporter = &reporter;
        services.now = [this] { return now; };
        services.makeID = [this] { return nextFileID; };
        return std::make_unique<MediaImporter>(store, repo ? repo : repository, documents, services);
    }

    PendingImport park(const std::string& name, double secondsAgo = 0,
                       MediaImportSource source = MediaImportSource::shareSheet) {
        return test::park(store, home.root() / "staging", name, now.addingSeconds(-secondsAgo), source);
    }

    std::vector<Json> reports() const { return reporter.recentEntries(); }

    TestHome home;
    PendingImportStore store{home.root() / "AppGroup" / "PendingImports"};
    fs::path documents = home.paths().documents();
    std::shared_ptr<RecordingProjectsRepository> repository = std::make_shared<RecordingProjectsRepository>();
    CrashReporter reporter;
    std::vector<std::pair<std::string, bool>> events;
    Date now = Date::now();
    UUID nextFileID = UUID::random();
    int cleanupWaits = 0;
};

TEST_F(MediaImporterTest, AnEmptyStoreHasNothingAndEndsADrainAtOnce) {
    auto importer = makeImporter();
    EXPECT_FALSE(importer->hasPending());
    EXPECT_FALSE(importer->importNext(false));
    EXPECT_FALSE(importer->isDraining());
}

TEST_F(MediaImporterTest, DrainsOneItemPerCallOldestFirst) {
    park("a.jpg", 30);
    park("b.jpg", 10);
    park("c.jpg", 20);
    auto importer = makeImporter();
    ASSERT_TRUE(importer->hasPending());
    importer->prepareDrain();
    EXPECT_TRUE(importer->isDraining());
    std::vector<std::string> order;
    while (auto outcome = importer->importNext(false)) {
        ASSERT_NE(outcome->importedMedia(), nullptr);
        order.push_back(outcome->importedMedia()->originalFileName);
        nextFileID = UUID::random();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg"}));
    EXPECT_FALSE(importer->isDraining());
    EXPECT_EQ(repository->saved().size(), 3u);
    EXPECT_EQ(fileNames(documents).size(), 3u);
    EXPECT_TRUE(fileNames(store.directory()).empty());
}

TEST_F(MediaImporterTest, ClaimsLeftByAnInterruptedRunWaitAgainUnlessTheirMediaIsGone) {
    const PendingImport kept = park("kept.jpg", 20);
    const PendingImport lost = park("lost.jpg", 10);
    ASSERT_TRUE(store.claim(kept));
    ASSERT_TRUE(store.claim(lost));
    fs::remove(store.directory() / lost.fileName);

    auto importer = makeImporter();
    EXPECT_TRUE(importer->hasPending());
    auto outcome = importer->importNext(false);
    ASSERT_TRUE(outcome && outcome->importedMedia());
    EXPECT_EQ(outcome->importedMedia()->originalFileName, "kept.jpg");
    EXPECT_FALSE(importer->importNext(false));
    EXPECT_TRUE(fileNames(store.directory()).empty());
}

TEST_F(MediaImporterTest, DuringADrainAClaimedItemIsNotHandedOutAgain) {
    auto importer = makeImporter();
    importer->prepareDrain();
    const PendingImport claimed = park("busy.jpg");
    ASSERT_TRUE(store.claim(claimed));
    EXPECT_FALSE(importer->hasPending());
    EXPECT_TRUE(fs::exists(store.directory() / (claimed.id.uuidString() + ".claimed")));
}

TEST_F(MediaImporterTest, NamesTheImportedFileByItsRecordAndTheParkedExtension) {
    const UUID id = UUID::random();
    EXPECT_EQ(importedMediaFileName(id, "clip.MOV"), id.uuidString() + ".MOV");
    EXPECT_EQ(importedMediaFileName(id, "clip"), id.uuidString() + ".");

    const PendingImport parked = park("Holiday.MOV");
    auto outcome = makeImporter()->importNext(false);
    ASSERT_TRUE(outcome && outcome->importedMedia());
    const ProjectData& project = outcome->importedMedia()->project;
    EXPECT_TRUE(project.type.isVideo());
    EXPECT_EQ(project.type.url(), documents / (parked.id.uuidString() + ".mov"));
    EXPECT_EQ(project.id, nextFileID) << "the project takes a new id";
    EXPECT_TRUE(fs::exists(project.type.url()));
    EXPECT_EQ(outcome->importedMedia()->originalFileName, "Holiday.MOV");
}

// A run killed part-way leaves its claim, and the media placed in Documents
// with or without its project saved. Taken up again, each item becomes
// exactly one project over exactly one file.
struct Interruption {
    const char* name;
    bool linked;       // the same file in Documents; otherwise a whole copy (another volume)
    bool projectSaved; // killed after the save, before the record was completed
};

class MediaImporterResumes : public MediaImporterTest, public testing::WithParamInterface<Interruption> {};

TEST_P(MediaImporterResumes, AnImportCutShortBecomesOneProjectOverOneFile) {
    const Interruption& c = GetParam();
    writePhoto(home.root() / "staging" / "cut.jpg", 1200, 800);
    const PendingImport parked = park("cut.jpg");
    ASSERT_TRUE(store.claim(parked));
    const fs::path placed = documents / (parked.id.uuidString() + ".jpg");
    fs::create_directories(documents);
    if (c.linked) fs::create_hard_link(store.directory() / parked.fileName, placed);
    else fs::copy_file(store.directory() / parked.fileName, placed);
    const UUID earlier = UUID::random();
    if (c.projectSaved) {
        ASSERT_TRUE(repository->saveProject(ProjectData::make(ProjectType::image(placed), earlier)));
    }

    auto importer = makeImporter();
    ASSERT_TRUE(importer->hasPending()) << "the claim waits again: its media is still parked";
    importer->prepareDrain();
    auto outcome = importer->importNext(false);
    ASSERT_TRUE(outcome && outcome->importedMedia()) << (outcome && outcome->failure() ? describe(outcome->failure()->error) : "");
    EXPECT_EQ(outcome->importedMedia()->project.type.url(), placed);
    EXPECT_EQ(outcome->importedMedia()->project.id, c.projectSaved ? earlier : nextFileID);
    EXPECT_EQ(repository->saved().size(), 1u);
    EXPECT_EQ(fileNames(documents), (std::vector<std::string>{placed.filename().string()}));
    EXPECT_TRUE(fileNames(store.directory()).empty());
    EXPECT_FALSE(importer->importNext(false));
}

INSTANTIATE_TEST_SUITE_P(Cases, MediaImporterResumes,
                         testing::Values(Interruption{"LinkedNotSaved", true, false}, Interruption{"LinkedAndSaved", true, true},
                                         Interruption{"CopiedNotSaved", false, false},
                                         Interruption{"CopiedAndSaved", false, true}),
                         [](const testing::TestParamInfo<Interruption>& param) { return std::string(param.param.name); });

// Until its project is saved, the store keeps the parked file whole: a kill at any moment loses nothing.
TEST_F(MediaImporterTest, TheParkedFileStaysUntilTheProjectIsSaved) {
    const PendingImport parked = park("keep.jpg");
    struct Watching : RecordingProjectsRepository {
        fs::path parkedFile;
        mutable bool parkedAtSave = false;
        ProjectStoreResult<void> saveProject(const ProjectData& project) const override {
            parkedAtSave = fs::exists(parkedFile);
            return RecordingProjectsRepository::saveProject(project);
        }
    };
    auto watching = std::make_shared<Watching>();
    watching->parkedFile = store.directory() / parked.fileName;
    auto outcome = makeImporter(watching)->importNext(false);
    ASSERT_TRUE(outcome && outcome->importedMedia());
    EXPECT_TRUE(watching->parkedAtSave);
    EXPECT_FALSE(fs::exists(watching->parkedFile)) << "completed, the import's parked file goes";
    EXPECT_TRUE(fs::exists(outcome->importedMedia()->project.type.url()));
}

TEST_F(MediaImporterTest, AClipForTheListIsSavedBareAndForTheEditorWithPreviewAndDuration) {
    park("list.mov", 20);
    park("editor.mov", 10);
    auto importer = makeImporter();

    auto forList = importer->importNext(false);
    ASSERT_TRUE(forList && forList->importedMedia());
    const ImportedMedia& bare = *forList->importedMedia();
    EXPECT_TRUE(bare.isPreviewDeferred);
    EXPECT_FALSE(bare.project.previewImage);
    EXPECT_FALSE(bare.project.videoDuration);

    nextFileID = UUID::random();
    auto forEditor = importer->importNext(true);
    ASSERT_TRUE(forEditor && forEditor->importedMedia());
    const ImportedMedia& full = *forEditor->importedMedia();
    EXPECT_FALSE(full.isPreviewDeferred);
    ASSERT_TRUE(full.project.previewImage);
    EXPECT_EQ(full.project.previewImage->width, 64);
    ASSERT_TRUE(full.project.videoDuration);
    EXPECT_NEAR(*full.project.videoDuration, 10.0 / 30.0, 1e-6);
    EXPECT_EQ(repository->saved().size(), 2u);
}

// The editor reads the photo itself when it opens, so a drain of many large photos holds none at full size.
TEST_F(MediaImporterTest, APhotoIsImportedWithItsPreviewOnlyForTheListAndTheEditorAlike) {
    writePhoto(home.root() / "staging" / "big.png", 1600, 1000);
    park("big.png", 20);
    writePhoto(home.root() / "staging" / "other.png", 1600, 1000);
    park("other.png", 10);
    auto importer = makeImporter();

    for (const bool forEditor : {false, true}) {
        SCOPED_TRACE(forEditor);
        auto outcome = importer->importNext(forEditor);
        ASSERT_TRUE(outcome && outcome->importedMedia());
        EXPECT_FALSE(outcome->importedMedia()->image);
        ASSERT_TRUE(outcome->importedMedia()->project.previewImage);
        EXPECT_EQ(outcome->importedMedia()->project.previewImage->width, MediaImporter::kPreviewMaxPixelSize);
        nextFileID = UUID::random();
    }
}

struct RejectedCase {
    const char* name;
    const char* fileName;
    bool preparesForEditor;
    MediaImportError expected;
};

class MediaImporterRejects : public MediaImporterTest, public testing::WithParamInterface<RejectedCase> {};

TEST_P(MediaImporterRejects, AFailedItemLeavesNothingBehindAndIsLogged) {
    const RejectedCase& c = GetParam();
    writeJunk(home.root() / "staging" / c.fileName);
    const PendingImport parked = park(c.fileName);
    auto outcome = makeImporter()->importNext(c.preparesForEditor);
    ASSERT_TRUE(outcome && outcome->failure());
    EXPECT_EQ(outcome->failure()->fileName, c.fileName);
    ASSERT_TRUE(std::holds_alternative<MediaImportError>(outcome->failure()->error));
    const auto& error = std::get<MediaImportError>(outcome->failure()->error);
    EXPECT_EQ(error, c.expected);

    EXPECT_TRUE(fileNames(store.directory()).empty());
    EXPECT_TRUE(fileNames(documents).empty());
    EXPECT_TRUE(repository->saved().empty());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0]["type"], "log");
    EXPECT_EQ(reports()[0]["message"], "Media import rejected (" + parked.uti + ", shareSheet): " + error.errorDescription());
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaImporterRejects,
    testing::Values(RejectedCase{"PhotoForTheList", "broken.jpg", false, MediaImportError::unreadableImage("broken.jpg")},
                    RejectedCase{"PhotoForTheEditor", "broken.png", true, MediaImportError::unreadableImage("broken.png")},
                    RejectedCase{"ClipForTheEditor", "broken.mov", true, MediaImportError::unsupportedVideo("broken.mov")}),
    [](const testing::TestParamInfo<RejectedCase>& param) { return std::string(param.param.name); });

TEST_F(MediaImporterTest, AProjectThatCannotBeSavedLeavesNothingBehindAndIsRecorded) {
    const PendingImport parked = park("photo.jpg", 0, MediaImportSource::files);
    auto outcome = makeImporter(std::make_shared<RecordingProjectsRepository>(true))->importNext(false);
    ASSERT_TRUE(outcome && outcome->failure());
    EXPECT_TRUE(std::holds_alternative<ProjectStoreError>(outcome->failure()->error));
    EXPECT_TRUE(fileNames(store.directory()).empty());
    EXPECT_TRUE(fileNames(documents).empty());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0]["type"], "error");
    EXPECT_EQ(reports()[0]["userInfo"]["operation"], "media_import");
    EXPECT_EQ(reports()[0]["userInfo"]["source"], "files");
    EXPECT_EQ(reports()[0]["userInfo"]["uti"], parked.uti);
}

// The store's refusal of the new project is told by its cause: a store or a
// still that met a full disk is a lack of space, a folder that refused a still
// cannot be written, anything else stays a plain failure.
TEST(MediaImportFailureKind, TheStoresRefusalIsNamedByItsCause) {
    const std::vector<std::pair<ProjectStoreError, ImportFailureKind>> cases{
        {ModelStoreError::make(ModelStoreErrorCode::full, "save", "/a/default.store", "database or disk is full"),
         ImportFailureKind::noSpace},
        {FileError::make(FileErrorCode::noSpace, "write", "/a/Documents/preview_A.jpg", "full"), ImportFailureKind::noSpace},
        {FileError::make(FileErrorCode::permissionDenied, "write", "/a/Documents/preview_A.jpg", "refused"),
         ImportFailureKind::cannotWrite},
        {ModelStoreError::make(ModelStoreErrorCode::ioError, "save", "/a/default.store", "disk I/O error"),
         ImportFailureKind::other},
        {ProjectPersistenceError::imageEncodingFailed, ImportFailureKind::other},
    };
    for (const auto& [error, kind] : cases) {
        SCOPED_TRACE(error.message());
        EXPECT_EQ(importFailureKind(MediaImportFailure{error}), kind);
    }
}

// Nothing could be saved: the file is not even moved in, and the failure names the store.
TEST_F(MediaImporterTest, WithTheProjectsStoreOutOfUseAnItemIsRefusedBeforeItsFileMoves) {
    struct OutOfUse : RecordingProjectsRepository {
        std::optional<ProjectLibraryProblem> libraryProblem() const override {
            return ProjectLibraryProblem{ProjectLibraryProblem::Kind::cannotOpen, "/home/a/default.store", "damaged"};
        }
    };
    park("photo.jpg");
    const auto repository = std::make_shared<OutOfUse>();
    auto outcome = makeImporter(repository)->importNext(false);
    ASSERT_TRUE(outcome && outcome->failure());
    const auto* error = std::get_if<ProjectStoreError>(&outcome->failure()->error);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->as<ProjectLibraryProblem>(), nullptr);
    EXPECT_TRUE(repository->saved().empty());
    EXPECT_TRUE(fileNames(documents).empty());
}

TEST_F(MediaImporterTest, MediaThatCannotBeMovedIsDiscardedAndRecorded) {
    park("photo.jpg");
    fs::create_directories(documents.parent_path());
    writeJunk(documents); // a file where the Documents folder should be
    auto outcome = makeImporter()->importNext(false);
    ASSERT_TRUE(outcome && outcome->failure());
    EXPECT_TRUE(std::holds_alternative<FileError>(outcome->failure()->error));
    EXPECT_TRUE(fileNames(store.directory()).empty());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0]["userInfo"]["operation"], "media_import");
}

TEST_F(MediaImporterTest, AnImportNeverReplacesAFileInDocuments) {
    const PendingImport parked = park("photo.jpg");
    const fs::path taken = documents / (parked.id.uuidString() + ".jpg");
    writeTextFile(taken, "someone else's");
    auto outcome = makeImporter()->importNext(false);
    ASSERT_TRUE(outcome && outcome->failure());
    ASSERT_TRUE(std::holds_alternative<FileError>(outcome->failure()->error));
    EXPECT_EQ(std::get<FileError>(outcome->failure()->error).code, FileErrorCode::alreadyExists);
    EXPECT_EQ(readTextFile(taken), "someone else's");
    EXPECT_TRUE(repository->saved().empty());
}

TEST_F(MediaImporterTest, EachImportIsAnnouncedWithItsSourceAndKind) {
    park("a.jpg", 20, MediaImportSource::openIn);
    park("b.mov", 10, MediaImportSource::actionExtension);
    auto importer = makeImporter();
    importer->importNext(false);
    nextFileID = UUID::random();
    importer->importNext(false);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"openIn", false}, {"actionExtension", true}}));
}

TEST_F(MediaImporterTest, ErrorTextsAreTheLocalisedTextsWithTheFileName) {
    for (const MediaImportError& error : {MediaImportError::unsupportedVideo("a.mov"), MediaImportError::unreadableImage("a.heic")}) {
        const std::string text = localized(error.descriptionKey(), "Localizable");
        EXPECT_NE(text, error.descriptionKey()) << "the key has no text";
        EXPECT_EQ(error.errorDescription(), withLocalizedArgument(text, error.originalFileName));
        EXPECT_NE(error.errorDescription().find(error.originalFileName), std::string::npos);
    }
}

TEST_F(MediaImporterTest, PrepareDrainWaitsForTheLaunchSweepAndSweepsTheStore) {
    const PendingImport expired = park("old.jpg", 8 * 24 * 3600);
    const PendingImport fresh = park("new.jpg", 60);
    writeJunk(store.directory() / "stray59.jpg");
    setModificationDate(store.directory() / "stray59.jpg", now.addingSeconds(-59 * 60));
    writeJunk(store.directory() / "stray61.jpg");
    setModificationDate(store.directory() / "stray61.jpg", now.addingSeconds(-61 * 60));

    auto importer = makeImporter();
    importer->prepareDrain();
    EXPECT_EQ(cleanupWaits, 1);
    const auto left = fileNames(store.directory());
    EXPECT_EQ(left, (std::vector<std::string>{fresh.id.uuidString() + ".jpg", fresh.id.uuidString() + ".json",
                                              "stray59.jpg"}));
    (void)expired;
}

} // namespace
} // namespace tw::test
