#include "Common/Utils/MediaImport/FilesImporter.h"
#include "Common/Utils/MediaImport/ImportFailureCause.h"

#include "Common/Utils/MediaImport/DiskCapacity.h"
#include "Common/Utils/MediaImport/LargeCopy.h"
#include "Common/Utils/MediaImport/MediaImporter.h"
#include "ImportFixtures.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/vfs.h>

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kTemporaryVolume = 1;
constexpr std::uint64_t kExternalDrive = 2;

class FilesImporterTest : public testing::Test {
protected:
    FilesImporterTest() {
        environment.temporaryDirectory = root / "tmp";
        environment.store = std::make_shared<PendingImportStore>(root / "PendingImports");
        environment.hasRoomFor = [this](std::int64_t) { return hasRoom; };
        environment.loadVideoPreview = [this](const fs::path& url) {
            ++previewLoads;
            return previewsLoad ? MediaImporter::loadVideoPreview(url) : std::nullopt;
        };
        // Picked files live under "external" unless a test says otherwise.
        environment.volumeOf = [this](const fs::path& path) -> std::optional<std::uint64_t> {
            if (unreadableVolumes) return std::nullopt;
            return path.string().starts_with((root / "external").string()) ? kExternalDrive : kTemporaryVolume;
        };
        environment.now = [this] { return clock; };
        environment.date = [] { return Date::fromSecondsSince1970(1.7e9); };
        environment.allowsClone = false;
        environment.chunkSize = 1024;
    }

    std::expected<void, FilesImportFailure> import(const fs::path& url, std::stop_token stop = {}) {
        return FilesImporter::importIntoPendingStore(
            url, [this](bool isICloud, std::optional<std::int64_t> size) { starts.emplace_back(isICloud, size); },
            [this](double fraction) {
                fractions.push_back(fraction);
                if (onProgress) onProgress();
            },
            stop, environment);
    }

    fs::path external(const std::string& name) const { return root / "external" / name; }
    std::vector<std::string> workingCopies() const { return fileNames(root / "tmp" / FilesImporter::kWorkingFolderName); }
    std::vector<PendingImport> parked() const { return environment.store->pendingImports(); }

    TemporaryDirectory root;
    FilesImportEnvironment environment;
    bool hasRoom = true;
    bool previewsLoad = true;
    bool unreadableVolumes = false;
    int previewLoads = 0;
    Clock::time_point clock{};
    std::function<void()> onProgress;
    std::vector<std::pair<bool, std::optional<std::int64_t>>> starts;
    std::vector<double> fractions;
};

TEST_F(FilesImporterTest, AFileOfNoMediaTypeFailsBeforeAnythingHappens) {
    writeTextFile(external("notes.txt"), "hello");
    auto result = import(external("notes.txt"));
    ASSERT_FALSE(result);
    EXPECT_EQ(std::get<PendingImportError>(result.error()), PendingImportError::unsupportedType("notes.txt"));
    EXPECT_TRUE(starts.empty());
}

TEST_F(FilesImporterTest, APhotoIsCopiedIntoTheStoreWithoutPreviewCheckAndTheOriginalStays) {
    writePhoto(external("Beach.JPG"));
    const auto size = static_cast<std::int64_t>(fs::file_size(external("Beach.JPG")));
    ASSERT_TRUE(import(external("Beach.JPG")));
    EXPECT_EQ(previewLoads, 0);
    EXPECT_EQ(starts, (std::vector<std::pair<bool, std::optional<std::int64_t>>>{{false, size}}));
    const auto waiting = parked();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].source, MediaImportSource::files);
    EXPECT_EQ(waiting[0].originalFileName, "Beach.JPG");
    EXPECT_FALSE(waiting[0].isVideo);
    EXPECT_EQ(fs::file_size(environment.store->directory() / waiting[0].fileName), static_cast<std::uintmax_t>(size));
    EXPECT_TRUE(fs::exists(external("Beach.JPG")));
    EXPECT_TRUE(workingCopies().empty());
}

TEST_F(FilesImporterTest, ACloneOrAByteCopyGivesTheSameBytes) {
    // Whether the file system clones decides the path; the copy is exact either way.
    const std::string content(5000, 'z');
    writeTextFile(external("photo.jpg"), content);
    environment.allowsClone = true;
    ASSERT_TRUE(import(external("photo.jpg")));
    ASSERT_EQ(parked().size(), 1u);
    EXPECT_EQ(readTextFile(environment.store->directory() / parked()[0].fileName), content);
    EXPECT_LE(fractions.size(), 1u);
}

TEST_F(FilesImporterTest, AClipFromAnotherVolumeIsCopiedOnlyWhenItsPreviewLoads) {
    writeClipFile(external("clip.mov"));
    previewsLoad = false;
    auto refused = import(external("clip.mov"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(std::get<MediaImportError>(refused.error()), MediaImportError::unsupportedVideo("clip.mov"));
    EXPECT_TRUE(parked().empty());

    previewsLoad = true;
    ASSERT_TRUE(import(external("clip.mov")));
    ASSERT_EQ(parked().size(), 1u);
    EXPECT_TRUE(parked()[0].isVideo);
    EXPECT_EQ(previewLoads, 2);
}

TEST_F(FilesImporterTest, AClipOnTheTemporaryVolumeSkipsThePreviewCheck) {
    writeClipFile(root / "local" / "clip.mov");
    ASSERT_TRUE(import(root / "local" / "clip.mov"));
    EXPECT_EQ(previewLoads, 0);
}

TEST_F(FilesImporterTest, AByteCopyReportsItsFirstFractionAtOnceThenAtMostFourTimesASecond) {
    writeTextFile(external("photo.jpg"), std::string(10 * 1024, 'x'));
    // The clock moves 100 ms per chunk, so every third chunk may report.
    onProgress = nullptr;
    environment.now = [this] {
        const auto now = clock;
        clock += std::chrono::milliseconds(100);
        return now;
    };
    ASSERT_TRUE(import(external("photo.jpg")));
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.front(), 0.1);
    EXPECT_EQ(fractions, (std::vector<double>{0.1, 0.4, 0.7, 1.0}));
}

TEST_F(FilesImporterTest, CancellingDuringTheCopyLeavesNoCopyNoFolderAndNoRecord) {
    writeTextFile(external("photo.jpg"), std::string(64 * 1024, 'x'));
    std::stop_source stop;
    onProgress = [&stop] { stop.request_stop(); };
    environment.now = [this] { return clock += std::chrono::seconds(1); };
    auto result = import(external("photo.jpg"), stop.get_token());
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<ImportCancelled>(result.error()));
    EXPECT_EQ(fractions.size(), 1u);
    EXPECT_TRUE(workingCopies().empty());
    EXPECT_TRUE(parked().empty());
    EXPECT_TRUE(fileNames(environment.store->directory()).empty());
}

TEST_F(FilesImporterTest, CancellingBeforeTheCopyCopiesNothing) {
    writePhoto(external("photo.jpg"));
    std::stop_source stop;
    stop.request_stop();
    auto result = import(external("photo.jpg"), stop.get_token());
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<ImportCancelled>(result.error()));
    EXPECT_TRUE(workingCopies().empty());
    EXPECT_TRUE(parked().empty());
}

TEST_F(FilesImporterTest, NoRoomForARealCopyFailsWithNothingLeft) {
    writePhoto(external("photo.jpg"));
    hasRoom = false;
    auto result = import(external("photo.jpg"));
    ASSERT_FALSE(result);
    EXPECT_EQ(std::get<FilesImportError>(result.error()), FilesImportError::insufficientFreeSpace);
    EXPECT_TRUE(workingCopies().empty());
    EXPECT_TRUE(parked().empty());
    EXPECT_TRUE(fs::exists(external("photo.jpg")));
}

TEST_F(FilesImporterTest, AFileThatCannotBeReadFailsWithTheFileSystemsError) {
    fs::create_directories(external("folder.jpg")); // opens, but reads fail
    auto result = import(external("folder.jpg"));
    ASSERT_FALSE(result);
    ASSERT_TRUE(std::holds_alternative<FileError>(result.error()));
    EXPECT_EQ(std::get<FileError>(result.error()).code, FileErrorCode::isDirectory);
    EXPECT_EQ(importFailureKind(result.error(), external("folder.jpg")), ImportFailureKind::unreadable);
    EXPECT_TRUE(workingCopies().empty());
    EXPECT_TRUE(parked().empty());
}

// The copy's writes stop part-way, as a disk that fills (or a folder that turns
// read-only) stops them: the user hears the cause, and no partial copy stays.
TEST_F(FilesImporterTest, AWriteThatFailsPartWayIsNamedByItsCauseAndLeavesNothing) {
    const std::vector<std::pair<int, ImportFailureKind>> cases{
        {ENOSPC, ImportFailureKind::noSpace},    {EDQUOT, ImportFailureKind::noSpace},
        {EACCES, ImportFailureKind::cannotWrite}, {EROFS, ImportFailureKind::cannotWrite},
        {EIO, ImportFailureKind::other},
    };
    const fs::path photo = external("photo.jpg");
    writeTextFile(photo, std::string(4 * environment.chunkSize, 'x')); // the copy never decodes a photo
    for (const auto& [error, kind] : cases) {
        SCOPED_TRACE(std::strerror(error));
        int writes = 0;
        const FileWrites system = FileWrites::system();
        environment.writes.writeAll = [&, error = error](int fd, std::span<const std::byte> bytes) {
            return ++writes > 1 ? error : system.writeAll(fd, bytes);
        };
        auto result = import(photo);
        ASSERT_FALSE(result);
        EXPECT_EQ(importFailureKind(result.error(), photo), kind) << describe(result.error());
        EXPECT_TRUE(workingCopies().empty());
        EXPECT_TRUE(parked().empty());
        EXPECT_TRUE(fs::exists(photo));
    }
}

TEST_F(FilesImporterTest, AStoreThatRefusesTheFileLeavesNoWorkingCopy) {
    writePhoto(external("photo.jpg"));
    writeTextFile(root / "PendingImports", "a file where the store's folder should be");
    auto result = import(external("photo.jpg"));
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<FileError>(result.error()));
    EXPECT_TRUE(workingCopies().empty());
    EXPECT_TRUE(fs::exists(external("photo.jpg")));
}

TEST_F(FilesImporterTest, LaunchCleanUpRemovesWhatACrashLeft) {
    writeTextFile(root / "tmp" / FilesImporter::kWorkingFolderName / "some-id" / "photo.jpg", "half");
    FilesImporter::removeTemporaryCopies(environment);
    EXPECT_FALSE(fs::exists(root / "tmp" / FilesImporter::kWorkingFolderName));
    EXPECT_TRUE(fs::exists(root / "tmp"));
}

TEST_F(FilesImporterTest, OnlyFilesAboveFiveGigabytesOnAnotherVolumeAreLargeCopies) {
    const auto sparse = [](const fs::path& file, std::uintmax_t size) {
        writeTextFile(file, "");
        fs::resize_file(file, size);
    };
    sparse(external("exact.mov"), 5'000'000'000);
    sparse(external("over.mov"), 5'000'000'001);
    sparse(root / "local" / "big.mov", 6'000'000'000);
    const std::vector<fs::path> picked{external("exact.mov"), external("missing.mov"), root / "local" / "big.mov",
                                       external("over.mov")};
    const std::vector<LargeCopy> both{{root / "local" / "big.mov", 6'000'000'000}, {external("over.mov"), 5'000'000'001}};
    int probes = 0;
    bool clones = true;
    environment.clonesIn = [&](const fs::path& folder) {
        ++probes;
        EXPECT_EQ(folder, root / "tmp");
        return clones;
    };
    // A file on the working copies' volume is cloned only where its file system clones (not ext4, say).
    struct Case {
        bool allowsClone;
        bool clones;
        std::vector<LargeCopy> large;
        int probes;
    };
    for (const Case& c : {Case{true, true, {{external("over.mov"), 5'000'000'001}}, 1}, Case{true, false, both, 1},
                          Case{false, true, both, 0}}) {
        SCOPED_TRACE(testing::Message() << "allowsClone " << c.allowsClone << ", clones " << c.clones);
        environment.allowsClone = c.allowsClone;
        clones = c.clones;
        probes = 0;
        EXPECT_EQ(LargeCopy::find(picked, environment), c.large);
        EXPECT_EQ(probes, c.probes) << "asked once per scan, and only when it decides";
    }
    probes = 0;
    environment.allowsClone = true;
    const std::vector<fs::path> other{external("over.mov")};
    EXPECT_EQ(LargeCopy::find(other, environment).size(), 1u);
    EXPECT_EQ(probes, 0) << "no trial for files on other volumes";

    unreadableVolumes = true;
    EXPECT_EQ(LargeCopy::find(picked, environment),
              (std::vector<LargeCopy>{{root / "local" / "big.mov", 6'000'000'000}, {external("over.mov"), 5'000'000'001}}));
    EXPECT_FALSE(FilesImporter::isOnTemporaryVolume(root / "local" / "big.mov", environment));
}

TEST(CloneProbe, ATrialCloneAnswersForTheFileSystemAndLeavesNothingBehind) {
    TemporaryDirectory folder;
    const bool clones = FilesImporter::probeClone(folder / "area");
    struct statfs info {};
    ASSERT_EQ(::statfs(folder.path().c_str(), &info), 0);
    constexpr auto kExt4 = 0xEF53; // ext2, ext3 and ext4 share it; none clones
    if (info.f_type == kExt4) {
        EXPECT_FALSE(clones);
    }
    EXPECT_TRUE(fileNames(folder / "area").empty());
    // A file where the folder belongs: nothing can be tried there.
    writeTextFile(folder / "taken", "");
    EXPECT_FALSE(FilesImporter::probeClone(folder / "taken"));
}

TEST(DiskCapacity, ACopyNeedsItsSizePlusTheReserve) {
    TemporaryDirectory folder;
    const auto space = fs::space(folder.path());
    EXPECT_FALSE(availableDiskCapacity(std::numeric_limits<std::int64_t>::max(), folder.path()));
    EXPECT_EQ(availableDiskCapacity(0, folder / "not" / "made" / "yet"),
              space.available > static_cast<std::uintmax_t>(kImportFreeSpaceReserve));
}

} // namespace
} // namespace tw::test
