/*
 * Checks how a stored project record turns into project data and back, with stills kept as files
 * in a Documents folder. A test builds a record by hand or gets one from makeModel, which also
 * writes the stills, then reads it with makeProject or changes it through update or updateEdits.
 * The fixture supplies the folder and the mapper, so the record and the files on disk have to be
 * judged together. Failures come back as typed errors, and the tests check which type, since
 * callers can tell causes apart by it.
 */
#include "ProjectsStoreFixture.h"

#include "Platform/Image/IO/ImageEncoder.h"

#include <limits>

namespace tw {
namespace {

using test::StoreFixture;

// Fills in only what a readable record needs, so a test changes the one field it is about. The
// base log is a valid raw value and the dates are fixed. The other optional columns stay empty,
// and each test sets the ones it wants to see.
ProjectDataModel storedRecord(bool isVideo, std::optional<std::string> video, std::optional<std::string> image) {
    ProjectDataModel model;
    model.id = UUID::random();
    model.isVideo = isVideo;
    model.videoURL = std::move(video);
    model.imageURL = std::move(image);
    model.baseLog = "Regular";
    model.createdAt = test::kCreated;
    model.editDate = test::kCreated;
    return model;
}

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The rows cover both the choice between video and image and the shape of the name. No row writes
// its media file, so what decides the outcome is the record's text and not what lies on disk.
TEST(ProjectDataModelMapper, MediaIsResolvedFromBareStoredNamesOnly) {
    struct Case {
        const char* label;
        bool isVideo;
        std::optional<std::string> video, image;
        std::optional<ProjectType::Kind> kind; // none: invalidStoredProjectType
        // Expected name directly inside Documents. It is read only for rows that have a kind, so
        // the failing rows leave it at its default.
        const char* file = "";
    };
    // The fallback runs one way. A video record without a video name reads as its image, but an
    // image record that has only a video name fails. A name that is empty, is a dot-dot or holds a
    // separator fails instead of being cleaned up.
    const Case cases[] = {
        {"video", true, "v.mov", "a.jpg", ProjectType::Kind::video, "v.mov"},
        {"video without its name reads as the image", true, std::nullopt, "a.jpg", ProjectType::Kind::image, "a.jpg"},
        {"no name at all", true, std::nullopt, std::nullopt, std::nullopt},
        {"an image record names only a video", false, "v.mov", std::nullopt, std::nullopt},
        {"parent reference", true, "../v.mov", std::nullopt, std::nullopt},
        {"separator", false, std::nullopt, "sub/a.jpg", std::nullopt},
        {"absolute", false, std::nullopt, "/etc/passwd", std::nullopt},
        {"dot-dot", false, std::nullopt, "..", std::nullopt},
        {"empty", false, std::nullopt, "", std::nullopt},
    };
    StoreFixture store;
    for (const Case& c : cases) {
        const auto project = store.mapper().makeProject(storedRecord(c.isVideo, c.video, c.image));
        // Rows without a kind must stop here: a failed result holds no project, so the checks
        // below the branch would have nothing to look at.
        if (!c.kind) {
            ASSERT_FALSE(project.has_value()) << c.label;
            EXPECT_TRUE(project.error().is(ProjectPersistenceError::invalidStoredProjectType)) << c.label;
            continue;
        }
        ASSERT_TRUE(project.has_value()) << c.label;
        EXPECT_EQ(project->type.kind(), *c.kind) << c.label;
        EXPECT_EQ(project->type.url(), store.documents / c.file) << c.label;
    }
}

// A base log that is not recognised does not fail the read, so a project with an odd value still
// opens. This differs from an unusable media name, which makes the whole record unreadable.
TEST(ProjectDataModelMapper, UnknownBaseLogReadsAsRegular) {
    StoreFixture store;
    auto model = storedRecord(false, std::nullopt, "a.jpg");
    model.baseLog = "regular"; // raw values are matched exactly: the stored one is "Regular"
    EXPECT_EQ(store.mapper().makeProject(model)->baseLog, CurrentBaseLog::regular);
}

// Edit collection, curves and HSL make the read fail when damaged. The other five documents fall
// back to their neutral value, so damage there costs that one setting and not the project.
TEST(ProjectDataModelMapper, DocumentThatDoesNotDecodeFailsOnlyForTheGradeItself) {
    struct Case {
        const char* label;
        // A pointer to member lets one loop body damage a different document in each row while the
        // rest of the record stays good.
        std::optional<Bytes> ProjectDataModel::*field;
        bool failsTheRead;
    };
    const Case cases[] = {
        {"editCollectionData", &ProjectDataModel::editCollectionData, true},
        {"curvesData", &ProjectDataModel::curvesData, true},
        {"hslData", &ProjectDataModel::hslData, true},
        {"colorWheelsData", &ProjectDataModel::colorWheelsData, false},
        {"masksData", &ProjectDataModel::masksData, false},
        {"cropData", &ProjectDataModel::cropData, false},
        {"trimData", &ProjectDataModel::trimData, false},
        {"stabilizationData", &ProjectDataModel::stabilizationData, false},
    };
    StoreFixture store;
    for (const Case& c : cases) {
        auto model = storedRecord(false, std::nullopt, "a.jpg");
        // The text opens an object and never forms one, so it fails in the JSON parser itself and
        // not later, over a missing key or a wrong type.
        model.*c.field = bytesOf("{not json");
        const auto project = store.mapper().makeProject(model);
        EXPECT_EQ(project.has_value(), !c.failsTheRead) << c.label;
        if (c.failsTheRead) {
            EXPECT_NE(project.error().as<JsonError>(), nullptr) << c.label;
            continue;
        }
        // All five lenient documents are checked in each passing row. Four of them were never
        // stored and one is damaged, and both cases must read as the same neutral state.
        EXPECT_EQ(project->colorWheels, ColorWheelsAdjustments::neutral()) << c.label;
        EXPECT_TRUE(project->masks.empty()) << c.label;
        EXPECT_EQ(project->crop, CropState::identity()) << c.label;
        EXPECT_FALSE(project->trim.has_value()) << c.label;
        EXPECT_TRUE(project->stabilization.isNeutral()) << c.label;
    }
}

// The stored size is 12345 and the file is made with 999, so the result shows which one was used.
// Once the file is removed the size becomes empty; it does not fall back to 12345.
TEST(ProjectDataModelMapper, SizeIsTheMediaFilesNotTheStoredOne) {
    StoreFixture store;
    store.mediaFile("a.jpg", 999);
    auto model = storedRecord(false, std::nullopt, "a.jpg");
    model.dataSize = 12345;
    EXPECT_EQ(store.mapper().makeProject(model)->dataSize, 999);
    std::filesystem::remove(store.documents / "a.jpg");
    EXPECT_EQ(store.mapper().makeProject(model)->dataSize, std::nullopt);
}

// Three stills go wrong in different ways at two moments. The name and the file's presence are
// judged when the record is read, the content only when readStoredStill is called. None of them
// makes the project itself unreadable.
TEST(ProjectDataModelMapper, MissingOrForeignStillsReadAsNoImage) {
    StoreFixture store;
    // The file outside Documents is a real picture, so a missing preview can only come from
    // refusing the path and not from a failed decode.
    ASSERT_TRUE(writeJPEG(store.root / "outside.jpg", *test::gradientImage()).has_value());
    ASSERT_TRUE(writeJPEG(store.documents / "resized_x.jpg", *test::gradientImage()).has_value());
    test::writeTextFile(store.documents / "original_x.jpg", "not a picture");
    auto model = storedRecord(false, std::nullopt, "a.jpg");
    model.previewImageURL = "../outside.jpg";
    model.originalImageURL = "original_x.jpg";
    model.resizedImageURL = "resized_x.jpg";
    const auto project = store.mapper().makeProject(model);
    ASSERT_TRUE(project.has_value());
    EXPECT_FALSE(project->previewImage) << "a name reaching outside Documents is not followed";
    // Both paths must be set before they are dereferenced below. The original's is set although
    // its file holds plain text, because reading the record does not look inside the file.
    ASSERT_TRUE(project->unreadOriginal && project->unreadResized);
    EXPECT_FALSE(readStoredStill(*project->unreadOriginal)) << "bytes that are no picture give no image";
    EXPECT_TRUE(readStoredStill(*project->unreadResized));

    // The second read swaps the causes: the original now names a file that does not exist, and the
    // resized still gets the outside path that the preview had before. In both cases no unread
    // path is handed out.
    model.originalImageURL = "original_gone.jpg";
    model.resizedImageURL = "../outside.jpg";
    const auto without = store.mapper().makeProject(model);
    ASSERT_TRUE(without.has_value());
    EXPECT_FALSE(without->unreadOriginal) << "a missing file stands for no still";
    EXPECT_FALSE(without->unreadResized) << "a name reaching outside Documents is not followed";
}

// A launch lists every project; decoded, the two stills of a 4K clip are a
// hundred megabytes, so they stay on disk until an editor asks for them.
TEST(ProjectDataModelMapper, ReadingLeavesTheStillsUndecodedAtTheirFiles) {
    StoreFixture store;
    ProjectData project = store.video();
    project.originalImage = test::gradientImage();
    project.resizedImage = test::gradientImage();
    // makeModel writes both stills to Documents and puts their names in the record. The reads
    // below are compared with those names.
    const auto model = store.mapper().makeModel(project);
    ASSERT_TRUE(model.has_value());
    // Both ways of reading must treat the two large stills alike; they differ only in what they do
    // with the preview. hasStills has to count stills that are still undecoded, or a project fresh
    // from a listing would seem to have none.
    for (const auto& read : {store.mapper().makeProject(*model), store.mapper().makeProjectLeavingPreviewUnread(*model)}) {
        ASSERT_TRUE(read.has_value());
        EXPECT_FALSE(read->originalImage || read->resizedImage);
        EXPECT_EQ(read->unreadOriginal, store.documents / *model->originalImageURL);
        EXPECT_EQ(read->unreadResized, store.documents / *model->resizedImageURL);
        EXPECT_TRUE(read->hasStills());
    }
}

// A preview stands for its project in lists only; stored as a whole 4K frame,
// it is read at list size. The original keeps its pixels.
TEST(ProjectDataModelMapper, APreviewIsReadAtListSizeHoweverLargeItsFile) {
    StoreFixture store;
    ProjectData project = store.photo();
    const auto large = [](int width, int height) {
        PixelBuffer pixels(width, height);
        // Pixels are four floats each, with alpha at index 3, so every fourth value is 1 for
        // opaque and the rest give a mid grey.
        for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = (i % 4 == 3) ? 1.0f : 0.5f;
        return std::make_shared<const PixelBuffer>(std::move(pixels));
    };
    struct Case {
        int width, height, readWidth, readHeight;
    };
    // The longer side is brought down to 400 and the other follows in proportion: 2160 * 400 /
    // 3840 = 225, and 900 * 400 / 1600 = 225 for the upright one. The 400 by 300 case already fits
    // and must come back unchanged.
    for (const Case c : {Case{3840, 2160, 400, 225}, Case{900, 1600, 225, 400}, Case{400, 300, 400, 300}}) {
        SCOPED_TRACE(c.width);
        project.previewImage = large(c.width, c.height);
        project.originalImage = large(c.width, c.height);
        // The project keeps its id through the loop, and file names are built from kind and id, so
        // each pass writes over the stills of the pass before. The width check on the original
        // would also catch a file left from an earlier size.
        auto model = store.mapper().makeModel(project);
        ASSERT_TRUE(model.has_value());
        const auto read = store.mapper().makeProject(*model);
        ASSERT_TRUE(read && read->previewImage && read->unreadOriginal);
        EXPECT_EQ(read->previewImage->width, c.readWidth);
        EXPECT_EQ(read->previewImage->height, c.readHeight);
        const SharedImage original = readStoredStill(*read->unreadOriginal);
        ASSERT_TRUE(original);
        EXPECT_EQ(original->width, c.width);
    }
}

// Stills a launch did not decode are the project's all the same: saving it
// back keeps their files byte for byte, a copy gets files of its own, and only
// a change of media lets them go.
TEST(ProjectDataModelMapper, SavingAProjectWithUndecodedStillsKeepsTheirFiles) {
    using Kind = ProjectMediaStorage::ImageKind;
    // The resized still is drawn with a different argument from the original, so that the byte
    // comparisons can tell the two files apart. The test then follows one listed project through a
    // save, a copy and a change of media.
    StoreFixture store;
    ProjectData project = store.video();
    project.previewImage = test::gradientImage();
    project.originalImage = test::gradientImage();
    project.resizedImage = test::gradientImage(0.5f);
    const auto model = store.mapper().makeModel(project);
    ASSERT_TRUE(model.has_value());
    // A file that cannot be read gives empty bytes instead of stopping the test. That is why the
    // originals are asserted to be non-empty first: otherwise two missing files would compare as
    // equal.
    const auto bytes = [&](Kind kind, const UUID& id) {
        return readFile(store.documents / ProjectMediaStorage::fileName(kind, id)).value_or(Bytes{});
    };
    const Bytes original = bytes(Kind::original, project.id), resized = bytes(Kind::resized, project.id);
    ASSERT_FALSE(original.empty() || resized.empty());

    const auto listed = store.mapper().makeProjectLeavingPreviewUnread(*model);
    ASSERT_TRUE(listed.has_value());
    // The listed project holds only paths for its stills. An update that looked just at the
    // decoded images would find none and delete the files; one that decoded and encoded them again
    // would lose quality with each save.
    const auto saved = store.mapper().update(*model, *listed);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->originalImageURL, model->originalImageURL);
    EXPECT_EQ(saved->resizedImageURL, model->resizedImageURL);
    EXPECT_EQ(bytes(Kind::original, project.id), original) << "kept, not decoded and written again";
    EXPECT_EQ(bytes(Kind::resized, project.id), resized);

    // The copy has an id of its own, so its stills get new file names although their content still
    // comes from the source's files. Sharing one file would let deleting either project take the
    // stills of the other.
    const ProjectData copy = listed->makeCopy();
    const auto copied = store.mapper().makeModel(copy);
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->originalImageURL, ProjectMediaStorage::fileName(Kind::original, copy.id));
    EXPECT_EQ(bytes(Kind::original, copy.id), original);
    EXPECT_EQ(bytes(Kind::resized, copy.id), resized);
    EXPECT_EQ(bytes(Kind::original, project.id), original) << "the source keeps its own";

    // Changing the media makes the old stills wrong for the project, so it gives up their paths.
    // The update then clears both names in the record and removes the files, which the record
    // passed in still names.
    ProjectData changed = *listed;
    changed.changeMedia(ProjectType::video(store.mediaFile("other.mov")));
    const auto replaced = store.mapper().update(*saved, changed);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_FALSE(replaced->originalImageURL || replaced->resizedImageURL);
    EXPECT_FALSE(store.exists(*model->originalImageURL) || store.exists(*model->resizedImageURL));
}

TEST(ProjectDataModelMapper, UpdateRewritesStillsAndRemovesTheOnesGone) {
    StoreFixture store;
    ProjectData project = store.photo();
    project.previewImage = test::gradientImage();
    project.originalImage = test::gradientImage();
    auto model = store.mapper().makeModel(project);
    ASSERT_TRUE(model.has_value());
    const std::string preview = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id);
    const std::string original = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::original, project.id);
    ASSERT_TRUE(store.exists(preview) && store.exists(original));

    // The record is made to disagree with the files: one name points outside Documents and the
    // other names a file that was never written. The update has to go by the project's id and not
    // trust either name.
    test::writeTextFile(store.root / "keep.jpg", "outside");
    model->resizedImageURL = "../keep.jpg";
    model->originalImageURL = "old_name.jpg";
    // With neither a decoded image nor an unread path, the preview counts as gone, so its file and
    // its name in the record must both disappear.
    project.previewImage.reset();
    const auto updated = store.mapper().update(*model, project);
    ASSERT_TRUE(updated.has_value());
    EXPECT_FALSE(store.exists(preview));
    EXPECT_FALSE(updated->previewImageURL.has_value());
    EXPECT_EQ(updated->originalImageURL, original) << "written under its own name, whatever the name was";
    EXPECT_FALSE(updated->resizedImageURL.has_value());
    EXPECT_TRUE(std::filesystem::exists(store.root / "keep.jpg")) << "a stored name never reaches outside Documents";
    EXPECT_EQ(updated->id, model->id);
    EXPECT_EQ(updated->createdAt, model->createdAt);
}

TEST(ProjectDataModelMapper, UpdateEditsTouchesOnlyTheLook) {
    StoreFixture store;
    ProjectData project = store.video();
    project.previewImage = test::gradientImage();
    project.videoDuration = 3;
    project.dataSize = 10;
    const auto model = store.mapper().makeModel(project);
    ASSERT_TRUE(model.has_value());

    // Both kinds of field are changed here: the look, which must reach the record, and media,
    // preview, duration, size and creation date, which must not.
    ProjectData look = project;
    look.type = ProjectType::image(store.documents / "other.jpg");
    look.previewImage.reset();
    look.videoDuration = 99;
    look.dataSize = 99;
    look.creationDate = Date::now();
    look.filterDataName = "Kodak";
    look.baseLog = CurrentBaseLog::appleLog;
    look.editDate = Date::fromSecondsSince1970(1'800'000'000);
    const auto updated = store.mapper().updateEdits(*model, look);
    ASSERT_TRUE(updated.has_value());

    // The expected record starts as the old one and takes over just the filter, the base log and
    // the edit date. Comparing whole records means that any other column touched by updateEdits
    // fails the test, without being listed here.
    ProjectDataModel expected = *model;
    expected.filterName = "Kodak";
    expected.baseLog = "Apple Log";
    expected.editDate = look.editDate;
    EXPECT_EQ(*updated, expected);
}

// JSON has no form for NaN, so the curves cannot be encoded. The documents must be encoded before
// the stills are written; in the other order a failed save would leave a preview file that no
// record names.
TEST(ProjectDataModelMapper, ValueJsonCannotHoldFailsBeforeAnyFileIsWritten) {
    StoreFixture store;
    ProjectData project = store.photo();
    project.previewImage = test::gradientImage();
    project.curves[CurveChannel::rgb][1].y = std::numeric_limits<double>::quiet_NaN();
    const auto model = store.mapper().makeModel(project);
    ASSERT_FALSE(model.has_value());
    EXPECT_NE(model.error().as<JsonError>(), nullptr);
    EXPECT_FALSE(store.exists(ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id)));
}

TEST(ProjectDataModelMapper, StillsThatCannotBeWrittenFailWithTheirCause) {
    StoreFixture store;
    ProjectData project = store.photo();
    // A default pixel buffer is present but has no pixels. It must be reported as a failed
    // encoding, not treated like a missing image.
    project.previewImage = std::make_shared<const PixelBuffer>();
    const auto empty = store.mapper().makeModel(project);
    ASSERT_FALSE(empty.has_value());
    EXPECT_TRUE(empty.error().is(ProjectPersistenceError::imageEncodingFailed));

    // Documents whose parent is a regular file: every write fails.
    test::writeTextFile(store.root / "file", "x");
    const ProjectDataModelMapper blocked(store.root / "file" / "Documents");
    project.previewImage = test::gradientImage();
    const auto written = blocked.makeModel(project);
    ASSERT_FALSE(written.has_value());
    ASSERT_NE(written.error().as<FileError>(), nullptr);
    EXPECT_EQ(written.error().as<FileError>()->code, FileErrorCode::notADirectory);
    // These three bytes are no picture, yet the error is about the file. Preview data goes to disk
    // as given, so here the write is what fails.
    const auto preview = blocked.storePreviewData(Bytes{1, 2, 3}, storedRecord(false, std::nullopt, "a.jpg"));
    ASSERT_FALSE(preview.has_value());
    EXPECT_NE(preview.error().as<FileError>(), nullptr);
}

// The last component of this path is a dot-dot, which would be stored as the media name and then
// refused on every later read. Making the record fails instead, while the caller can still react.
TEST(ProjectDataModelMapper, MediaPathWithoutAFileNameIsRefused) {
    StoreFixture store;
    const ProjectData project = ProjectData::make(ProjectType::video(store.documents / ".."));
    const auto model = store.mapper().makeModel(project);
    ASSERT_FALSE(model.has_value());
    ASSERT_NE(model.error().as<FileError>(), nullptr);
    EXPECT_EQ(model.error().as<FileError>()->code, FileErrorCode::invalidFileName);
}

} // namespace
} // namespace tw
