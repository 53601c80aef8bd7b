/*
 * Saves projects and reads them back to show what survives the trip. One test sends a project with
 * its settings changed through the repository and a second opening of the same store; the others
 * look at the record from the mapper directly. Values known to change on the way are checked one
 * by one and copied into the expected project. A single comparison of everything then reports any
 * other difference.
 */
#include "ProjectsStoreFixture.h"

#include "Persistence/Records/RecordComparison.h"

#include <cmath>

namespace tw {
namespace {

using test::StoreFixture;

// Every setting away from its default, including the values the documents
// are known to drop or re-derive, so each of those shows.
ProjectData everySettingChanged(const StoreFixture& store) {
    // The file is created with a size of 999, while the project claims 12345 further down. The two
    // must differ to show which one comes back.
    ProjectData p = ProjectData::make(ProjectType::video(store.mediaFile("clip.mov", 999)), UUID::random(),
                                      test::kCreated);
    p.baseLog = CurrentBaseLog::sonySLog3Cine;
    for (EditCollection& e : p.editCollection) {
        // The intensity is raised from its own default instead of being set, so entries that start
        // at different values stay different and a mixed-up order would show.
        e.intensity += 7;
        e.glow = 0.25f;
        e.threshold = 0.75f;
        e.roughness = 0.125f;
        e.size = 0.625f;
        e.direction = 0.375f;
        e.blurMode = BlurMode::zoom;
        e.blurCenterX = 0.25f;
        e.blurCenterY = 0.75f;
        e.blurRadius = 0.5f;
    }
    p.filterDataName = "Portra";
    p.filterIntensity = 42.5;
    p.appliedPresetId = UUID::random();
    p.previewImage = test::gradientImage();
    p.originalImage = test::gradientImage();
    p.resizedImage = test::gradientImage();
    p.videoDuration = 12.5;
    // The half second shows whether the stored date keeps fractions.
    p.editDate = Date::fromSecondsSince1970(1'700'000'100.5);
    p.dataSize = 12345;
    for (auto& [channel, points] : p.curves)
        points = {CurvePoint(0, 0.125), CurvePoint(0.5, 0.625), CurvePoint(1, 0.875)};
    p.hslAdjustments.bands[HSLBand::red] = {10, -20, 5};
    // Each value of the green band is below 0.01 in size, so the band counts as neutral and is not
    // kept, while red is far above. The midtones wheel below is built the same way: its hue of 200
    // is lost because the other two values are too small.
    p.hslAdjustments.bands[HSLBand::green] = {0.005, -0.001, 0.002};
    p.colorWheels.shadows = {120, 30, -10};
    p.colorWheels.midtones = {200, 0, 0.004};
    Mask radial(MaskShape::radial);
    radial.invert = true;
    radial.feather = 0.25f;
    radial.adjustments.exposure = 10;
    radial.label = 2;
    Mask brush = Mask::newBrush();
    brush.addStroke(std::vector<Float2>{{0.1f, 0.2f}, {0.3f, 0.4f}}, false, 0.05f, 1.5f);
    brush.label = 1;
    brush.brushRevision = 77;
    p.masks = {radial, brush};
    p.crop.quarterTurns = 1;
    p.crop.flipH = true;
    p.crop.tilt = 5;
    p.crop.rect = {0.125, 0.25, 0.5, 0.625};
    p.crop.aspect = CropAspect::classic43;
    // At 600 units to the second this runs from 1 s to 5 s, inside the 12.5 s duration.
    p.trim = TrimRange{MediaTime::make(600, 600), MediaTime::make(3000, 600)};
    p.stabilization = {StabilizationStrength::maximum,
                       StabilizationAnalysis::make({.id = UUID::random(),
                                                    .aspect = 16.0 / 9.0,
                                                    .times = {0, 1.0 / 30},
                                                    .dx = {0, 0.01f},
                                                    .dy = {0, -0.02f},
                                                    .dAngle = {0, 0.003f}}),
                       true};
    return p;
}

// JPEG changes the pixels, so the images are compared by mean difference per channel value, with
// 0.04 as the limit. The sizes are checked first, since the loop indexes both buffers by the
// length of the source.
void expectLooksLikeGradient(const SharedImage& image, const char* which) {
    ASSERT_TRUE(image) << which;
    const SharedImage source = test::gradientImage();
    ASSERT_EQ(image->width, source->width) << which;
    ASSERT_EQ(image->height, source->height) << which;
    double total = 0;
    for (std::size_t i = 0; i < source->rgba.size(); ++i) total += std::abs(double(image->rgba[i]) - double(source->rgba[i]));
    EXPECT_LT(total / double(source->rgba.size()), 0.04) << which << " comes back as a JPEG, close to what was drawn";
}

TEST(ProjectRoundTrip, EverySettingSurvivesSaveRestartAndFetch) {
    StoreFixture store;
    const ProjectData saved = everySettingChanged(store);
    ASSERT_TRUE(store.repository().saveProject(saved).has_value());

    // A second run of the app: a new container on the same file.
    const auto fetched = store.repository().fetchProjects();
    ASSERT_TRUE(fetched.has_value());
    ASSERT_EQ(fetched->size(), 1u);
    const ProjectData& back = fetched->front();

    // From here on the expected project takes over each known change, right after the check that
    // proves it. A new setting that does not survive belongs here as well, or the last comparison
    // will fail.
    ProjectData expected = saved;
    EXPECT_EQ(back.dataSize, 999) << "the size is measured again, not read from the record";
    expected.dataSize = 999;
    expectLooksLikeGradient(back.previewImage, "preview");
    ASSERT_TRUE(back.unreadOriginal && back.unreadResized) << "the stills stay in their files until asked for";
    expectLooksLikeGradient(readStoredStill(*back.unreadOriginal), "original");
    expectLooksLikeGradient(readStoredStill(*back.unreadResized), "resized");
    // The pictures were judged above by closeness and could not match exactly. Taking them from
    // the project read back keeps them out of the final comparison.
    expected.previewImage = back.previewImage;
    expected.originalImage = back.originalImage;
    expected.resizedImage = back.resizedImage;
    EXPECT_NE(back.curves.at(CurveChannel::red).front().id, saved.curves.at(CurveChannel::red).front().id)
        << "curve points get new ids";
    EXPECT_EQ(back.masks.at(1).brushRevision, 0u) << "a brush read back has revision 0";
    expected.masks[1].brushRevision = 0;
    EXPECT_FALSE(back.hslAdjustments.bands.contains(HSLBand::green)) << "a band below 0.01 is dropped";
    expected.hslAdjustments.bands.erase(HSLBand::green);
    EXPECT_EQ(back.colorWheels.midtones, ColorWheelValues{}) << "a wheel below 0.01 is dropped, hue and all";
    expected.colorWheels.midtones = {};

    // The new curve point ids were not copied into the expected project, so this comparison has to
    // look past them, as well as past the unread still paths that only the fetched project has.
    EXPECT_EQ(firstDifference(expected, back), std::nullopt);
}

// Neutral masks, trim, crop and stabilization are stored as absent and not as documents full of
// defaults. The only entry in the folder is the photo the fixture made, so no still was written
// either.
TEST(ProjectRoundTrip, NeutralProjectStoresNoOptionalDocumentAndNoFile) {
    StoreFixture store;
    const ProjectData project = store.photo();
    const auto model = store.mapper().makeModel(project);
    ASSERT_TRUE(model.has_value());
    EXPECT_FALSE(model->masksData || model->trimData || model->cropData || model->stabilizationData);
    EXPECT_FALSE(model->previewImageURL || model->originalImageURL || model->resizedImageURL);
    EXPECT_EQ(model->imageURL, "photo.jpg");
    EXPECT_FALSE(model->videoURL.has_value());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.documents), {}), 1) << "only the photo";
}

// Only the last component goes into the record, so the name is resolved directly in Documents on
// reading and the Imports folder is not part of the result.
TEST(ProjectRoundTrip, MediaInASubfolderIsStoredByItsLastComponent) {
    StoreFixture store;
    test::writeTextFile(store.documents / "Imports" / "clip.mov", "v");
    ProjectData project = ProjectData::make(ProjectType::video(store.documents / "Imports" / "clip.mov"));
    const auto model = store.mapper().makeModel(project);
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->videoURL, "clip.mov");
    const auto back = store.mapper().makeProject(*model);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->type.url(), store.documents / "clip.mov");
}

} // namespace
} // namespace tw
