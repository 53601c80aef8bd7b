#include "BatchTestSupport.h"
#include "ClipFactory.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/PhotoMetadata.h"
#include "Rendering/Crop/CropGeometry.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace {

using test::entryOf;

TEST(BatchLook, NeutralSharedEntriesCountAsAbsent) {
    struct Case {
        double exposure;
        bool same;
    };
    for (const Case c : {Case{0, true}, Case{1e-10, true}, Case{0.001, false}}) {
        ProjectData without = test::photoProject();
        std::erase_if(without.editCollection, [](const EditCollection& e) { return e.option == EditOption::exposure; });
        ProjectData with = without;
        entryOf(with, EditOption::exposure).intensity = c.exposure;
        EXPECT_EQ(BatchLook::sameSharedLook(with, without), c.same) << c.exposure;
    }
}

TEST(BatchLook, EntryOrderDoesNotMatterButEveryParameterDoes) {
    ProjectData a = test::photoProject();
    entryOf(a, EditOption::vignette).intensity = 40;
    entryOf(a, EditOption::halation).intensity = 20;
    ProjectData b = a;
    std::ranges::reverse(b.editCollection);
    EXPECT_TRUE(BatchLook::sameSharedLook(a, b));
    entryOf(b, EditOption::halation).glow = 0.9f;
    EXPECT_FALSE(BatchLook::sameSharedLook(a, b));
}

// Per-clip settings split "same look" from "same grade"; stabilisation is neither.
TEST(BatchLook, PerClipSettingsChangeTheGradeOnly) {
    const ProjectData base = test::clipProject();
    const std::vector<std::pair<const char*, std::function<void(ProjectData&)>>> perClip{
        {"source", [](ProjectData& p) { entryOf(p, EditOption::source).intensity = 50; }},
        {"baseLog", [](ProjectData& p) { p.baseLog = CurrentBaseLog::appleLog; }},
        {"crop", [](ProjectData& p) { p.crop.quarterTurns = 1; }},
        {"trim", [](ProjectData& p) { p.trim = TrimRange{MediaTime::make(1, 1), MediaTime::make(4, 1)}; }},
        {"masks", [](ProjectData& p) { p.masks.push_back(Mask(MaskShape::rectangle)); }},
    };
    for (const auto& [field, change] : perClip) {
        ProjectData other = base;
        change(other);
        EXPECT_TRUE(BatchLook::sameSharedLook(base, other)) << field;
        EXPECT_FALSE(BatchLook::sameGrade(base, other)) << field;
    }
    ProjectData stabilised = base;
    stabilised.stabilization.lockCamera = true;
    EXPECT_TRUE(BatchLook::sameGrade(base, stabilised));

    ProjectData otherLook = base;
    otherLook.filterDataName = "Portra";
    EXPECT_FALSE(BatchLook::sameSharedLook(base, otherLook));
}

TEST(BatchLook, CropsMatchWithinTolerance) {
    CropState a;
    a.rect = {0.1, 0.2, 0.5, 0.6};
    CropState near = a;
    near.rect.x += 5e-5;
    near.tilt = 5e-5f;
    EXPECT_TRUE(BatchLook::cropsMatch(a, near));
    CropState far = a;
    far.rect.width += 2e-4;
    EXPECT_FALSE(BatchLook::cropsMatch(a, far));

    CropState minusOne = a, three = a, seven = a;
    minusOne.quarterTurns = -1;
    three.quarterTurns = 3;
    seven.quarterTurns = 7;
    EXPECT_FALSE(BatchLook::cropsMatch(minusOne, three));
    EXPECT_TRUE(BatchLook::cropsMatch(three, seven));
}

TEST(BatchLook, ApplyCopiesTheSharedLookAndKeepsTheClipsOwn) {
    ProjectData source = test::clipProject();
    source.filterDataName = "Portra";
    source.filterIntensity = 80;
    std::erase_if(source.editCollection, [](const EditCollection& e) {
        return e.option == EditOption::vignette || e.option == EditOption::temperatureComp ||
               e.option == EditOption::exposureComp;
    });
    entryOf(source, EditOption::source).intensity = 70;
    entryOf(source, EditOption::exposure).intensity = 30;
    source.editCollection.push_back({.option = EditOption::temperatureComp, .intensity = 12});

    ProjectData target = test::clipProject();
    target.editCollection = {{.option = EditOption::vignette, .intensity = 40, .glow = 0.3f},
                             {.option = EditOption::source, .intensity = 10}};
    target.crop.quarterTurns = 1;
    target.baseLog = CurrentBaseLog::appleLog;
    ProjectData withComp = target;
    withComp.editCollection.push_back({.option = EditOption::temperatureComp, .intensity = 1});

    BatchLook::apply(source, target);
    EXPECT_EQ(target.filterDataName, "Portra");
    EXPECT_EQ(target.editCollection[0].option, EditOption::vignette) << "keeps its place";
    EXPECT_EQ(target.editCollection[0].intensity, 0);
    EXPECT_EQ(target.editCollection[0].glow, 0.3f);
    EXPECT_EQ(target.editCollection[1].intensity, 10) << "the clip's own source conversion";
    EXPECT_FALSE(EditCollection::entry(EditOption::temperatureComp, target.editCollection))
        << "a compensation entry is never added";
    EXPECT_EQ(target.crop.quarterTurns, 1);
    EXPECT_EQ(target.baseLog, CurrentBaseLog::appleLog);

    EXPECT_FALSE(BatchLook::sameSharedLook(source, target)) << "it lacks the source's compensation";
    BatchLook::apply(source, withComp);
    EXPECT_EQ(EditCollection::entry(EditOption::temperatureComp, withComp.editCollection)->intensity, 12);
    EXPECT_TRUE(BatchLook::sameSharedLook(source, withComp));
}

CropState squareCrop(Point2D centre, double width, double height) {
    CropState crop;
    crop.aspect = CropAspect::square;
    crop.rect = Rect2D::centred(centre, width, height);
    return crop;
}

TEST(BatchLookTransferCrop, KeepsTheCropBetweenFramesOfNearlyOneRatio) {
    const CropState crop = squareCrop({0.3, 0.4}, 0.2, 0.35);
    EXPECT_EQ(BatchLook::transferCrop(crop, {1920, 1080}, {1918, 1080}), crop);
    EXPECT_EQ(BatchLook::transferCrop(crop, {0, 1080}, {1080, 1920}), crop);
}

TEST(BatchLookTransferCrop, FreeCropIsClampedIntoTheTargetPicture) {
    CropState crop;
    crop.tilt = 10;
    crop.rect = {0.02, 0.3, 0.96, 0.4};
    const Size2D target{1080, 1920};
    const CropState moved = BatchLook::transferCrop(crop, {1920, 1080}, target);
    EXPECT_TRUE(CropGeometry(crop, target).accepts(moved.rect));
    EXPECT_NE(moved.rect, crop.rect);
    EXPECT_EQ(moved.tilt, crop.tilt);
}

// A square at half the source's height becomes a square at half the
// target's width; one that would leave the picture slides toward the centre.
TEST(BatchLookTransferCrop, FixedAspectKeepsItsZoomAndCentre) {
    const Size2D landscape{1920, 1080}, portrait{1080, 1920};
    const CropState centred = BatchLook::transferCrop(squareCrop({0.5, 0.5}, 0.28125, 0.5), landscape, portrait);
    EXPECT_NEAR(centred.rect.x, 0.25, 1e-3);
    EXPECT_NEAR(centred.rect.y, 0.359375, 1e-3);
    EXPECT_NEAR(centred.rect.width, 0.5, 1e-3);
    EXPECT_NEAR(centred.rect.height, 0.28125, 1e-3);
    EXPECT_EQ(centred.aspect, CropAspect::square);

    const CropState offCentre = BatchLook::transferCrop(squareCrop({0.8, 0.5}, 0.28125, 0.5), landscape, portrait);
    EXPECT_NEAR(offCentre.rect.width, 0.5, 1e-3);
    EXPECT_NEAR(offCentre.rect.maxX(), 1.0, 1e-4);
    EXPECT_TRUE(CropGeometry(offCentre, portrait).accepts(offCentre.rect));
}

class BatchLookFrameSize : public ::testing::Test {
protected:
    test::TemporaryDirectory folder{"tintwell-batch-frames"};
};

TEST_F(BatchLookFrameSize, PhotoTurnedByItsOrientation) {
    const auto path = folder / "turned.jpg";
    ASSERT_TRUE(writeJPEG(path, PixelBuffer(40, 30)));
    ProjectData photo = ProjectData::make(ProjectType::image(path));
    EXPECT_EQ(BatchLook::frameSize(photo).value(), (Size2D{40, 30}));
    ASSERT_TRUE(writeOrientationMetadata(path, 6));
    EXPECT_EQ(BatchLook::frameSize(photo).value(), (Size2D{30, 40}));

    test::writeTextFile(folder / "not-a-photo.jpg", "text");
    EXPECT_EQ(BatchLook::frameSize(ProjectData::make(ProjectType::image(folder / "not-a-photo.jpg"))).value(),
              std::nullopt);
}

TEST_F(BatchLookFrameSize, ClipTurnedByItsTrackTransform) {
    const auto path = folder / "turned.mov";
    test::ClipSpec recipe;
    recipe.frameCount = 2;
    recipe.transform = AffineTransform{0, 1, -1, 0, 48, 0};
    ASSERT_TRUE(test::writeClip(path, recipe));
    EXPECT_EQ(BatchLook::frameSize(ProjectData::make(ProjectType::video(path))).value(), (Size2D{48, 64}));

    EXPECT_FALSE(BatchLook::frameSize(ProjectData::make(ProjectType::video(folder / "missing.mov"))).has_value())
        << "a clip whose tracks cannot be loaded is an error";
}

} // namespace
} // namespace tw
