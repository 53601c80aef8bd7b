/*
 * Checks the work behind the photo editor's effects: decoding a batch photo, rendering an export,
 * and reading a file again for a zoomed view. The effect tests go through runBody, which collects
 * the sent actions in order without a store, while the others call the decode and render functions
 * directly. ImageFixture supplies the temporary folder, the loader and a fake client. That client
 * copies the fixture's photos and rendered image when client() is called, so a test has to set
 * them first.
 */
#include "ImageFilterTestSupport.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/BatchPhotoDecode.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerEffects.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoDetail.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoExportRender.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Image/IO/ImageEncoder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw::test {
namespace {

namespace ia = image_action;

// Runs a run effect's body on this thread and returns what it sent.
std::vector<ImageReducerAction> runBody(const Effect<ImageReducerAction>& effect, bool cancelled = false) {
    std::vector<ImageReducerAction> sent;
    const auto* node = effect.node();
    // A null node or a node of another kind ends up as a null pointer here. The caller then gets
    // an empty list, but the recorded failure keeps a test that expects nothing to be sent from
    // passing by accident.
    const auto* run = node ? std::get_if<Effect<ImageReducerAction>::RunNode>(node) : nullptr;
    if (!run) {
        ADD_FAILURE() << "not a run effect";
        return sent;
    }
    std::stop_source stop;
    // Stop is requested before the body starts, so this covers a body that finds itself cancelled
    // from its first check, not one interrupted halfway.
    if (cancelled) stop.request_stop();
    // The callback writes to a local vector by reference, so the body must have sent everything by
    // the time it returns.
    run->body(Send<ImageReducerAction>([&](ImageReducerAction a) { sent.push_back(std::move(a)); }), stop.get_token());
    return sent;
}

TEST(BatchPhotoDecode, TheEditingCopyAndThumbnailAreBoundedAndASmallPhotoIsKept) {
    ImageFixture f;
    struct Case {
        int w, h, originalW, originalH, thumbW, thumbH;
    };
    // The longer side is capped at 1980 for the editing copy and 200 for the thumbnail, with the
    // ratio kept. 2000x1500 is scaled by 0.99 to 1980x1485, and its thumbnail by 0.1 to 200x150.
    // 1200x900 is under the first cap and stays as it is, while its thumbnail is a sixth of it,
    // again 200x150.
    for (const Case c : {Case{2000, 1500, 1980, 1485, 200, 150}, Case{1200, 900, 1200, 900, 200, 150}}) {
        const auto file = f.folder / ("photo" + std::to_string(c.w) + ".png");
        ASSERT_TRUE(writePNG(file, PixelBuffer(c.w, c.h)));
        const auto decoded = decodeBatchPhoto(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->image.pixelWidth(), c.originalW) << "the editor holds its copy, not the whole photo";
        EXPECT_EQ(decoded->photo.original->width, c.originalW);
        EXPECT_EQ(decoded->photo.original->height, c.originalH);
        EXPECT_EQ(decoded->photo.resized->width, c.thumbW);
        EXPECT_EQ(decoded->photo.resized->height, c.thumbH);
        // Only a photo that needed no reduction has its original compared with the editor image's
        // own pixels; the reduced one is checked by size.
        if (c.w <= 1980) {
            EXPECT_EQ(decoded->photo.original, decoded->image.pixels);
        }
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // decode. Unreadable content and a missing file both give an empty result.
    std::ofstream(f.folder / "note.png") << "not a picture";
    EXPECT_FALSE(decodeBatchPhoto(f.folder / "note.png"));
    EXPECT_FALSE(decodeBatchPhoto(f.folder / "missing.png"));
}

TEST(PhotoDecodeEffect, SendsTheLoadedPhotoAFailureOrNothingOnceCancelled) {
    ImageFixture f;
    // The fake client looks photos up by file name alone, so "/x/b.jpg" finds this entry although
    // no such path is needed on disk.
    f.photos.emplace("b.jpg", DecodedBatchPhoto{f.photo(), PreparedPhoto{}});
    const UUID id = UUID::random();
    auto loaded = runBody(image_core::photoDecodeEffect(f.client(), "/x/b.jpg", id));
    ASSERT_EQ(loaded.size(), 1u);
    const auto* photo = extract<ia::batchPhotoLoaded>(loaded[0]);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->id, id);

    auto failed = runBody(image_core::photoDecodeEffect(f.client(), "/x/missing.jpg", id));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(is<ia::batchSwitchFailed>(failed[0]));

    // With stop already requested neither outcome is sent, so an abandoned decode reports neither
    // a photo nor a failure.
    EXPECT_TRUE(runBody(image_core::photoDecodeEffect(f.client(), "/x/b.jpg", id), true).empty());
    EXPECT_TRUE(runBody(image_core::photoDecodeEffect(f.client(), "/x/missing.jpg", id), true).empty());
}

TEST(PhotoExportEffect, ReportsTheProjectWithTheRenderThenNavigatesWithTheSameImage) {
    ImageFixture f;
    ProjectData project = photoProject("p");
    // A recognisable value in the project shows that the effect passes on the project it was given
    // and does not build a new one.
    project.filterDataName = "kept";
    PhotoExportInput input;
    input.baseLog = CurrentBaseLog::sonySLog3Cine;
    const auto sent = runBody(image_core::photoExportEffect(f.client(), input, project));
    // The order matters as well as the count: the project is reported first, then the navigation.
    ASSERT_EQ(sent.size(), 2u);
    const auto* saved = extract<ia::projectSaved>(sent[0]);
    const auto* navigate = extract<ia::navigateToExport>(sent[1]);
    // Both pointers point into the sent list and are dereferenced below, so a missing case has to
    // end the test here.
    ASSERT_TRUE(saved && navigate);
    EXPECT_EQ(saved->value.previewImage, f.rendered.pixels);
    EXPECT_EQ(saved->value.filterDataName, "kept");
    EXPECT_TRUE(navigate->image.isSameImage(f.rendered));
    EXPECT_EQ(navigate->baseLog, CurrentBaseLog::sonySLog3Cine);
    EXPECT_EQ(navigate->sourceImageURL, project.type.url());

    // A video project carries no source image.
    const auto fromClip = runBody(image_core::photoExportEffect(f.client(), input, clipProject("v")));
    ASSERT_EQ(fromClip.size(), 2u);
    EXPECT_FALSE(extract<ia::navigateToExport>(fromClip[1])->sourceImageURL);
}

// The export goes on with the full-size render; the project keeps a preview at
// the size of the editor's copy, as leaving the editor stores it.
TEST(PhotoExportEffect, TheProjectsPreviewIsTheRenderAtTheEditorsSize) {
    ImageFixture f;
    // Replaces the fixture's 8x6 render before client() copies it, so the previews below have
    // something to be reduced from.
    f.rendered = BitmapImage::make(PixelBuffer(120, 80), 1.0, ImageOrientation::up, false);
    struct Case {
        int copyWidth, copyHeight, previewWidth, previewHeight;
    };
    // The preview is fitted to the longer side of the editor's copy. For a 120x80 render, a 30x20
    // copy gives 30x20, and so does a 20x30 copy, because 30 is the longer side in both and the
    // render keeps its own shape. A 240x160 copy still gives 120x80, since the render is not
    // enlarged.
    for (const Case c : {Case{30, 20, 30, 20}, Case{20, 30, 30, 20}, Case{120, 80, 120, 80}, Case{240, 160, 120, 80}}) {
        PhotoExportInput input;
        input.fallback = BitmapImage::make(PixelBuffer(c.copyWidth, c.copyHeight), 1.0, ImageOrientation::up, false);
        const auto sent = runBody(image_core::photoExportEffect(f.client(), input, photoProject("p")));
        ASSERT_EQ(sent.size(), 2u);
        const SharedImage& preview = extract<ia::projectSaved>(sent[0])->value.previewImage;
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->width, c.previewWidth) << c.copyWidth;
        EXPECT_EQ(preview->height, c.previewHeight) << c.copyWidth;
        EXPECT_TRUE(extract<ia::navigateToExport>(sent[1])->image.isSameImage(f.rendered)) << "the export is full size";
    }
}

TEST(PhotoExportRender, OnlyACropThatMovesPixelsIsWarped) {
    struct Case {
        const char* what;
        CropState crop;
        bool unchanged;
    };
    // Choosing an aspect without changing the rectangle leaves all pixels in place.
    CropState aspectOnly = CropState::identity();
    aspectOnly.aspect = CropAspect::wide169;
    CropState turned = CropState::identity();
    turned.quarterTurns = 1;
    // Four quarter turns come back to the start, so the turn count matters by its remainder after
    // division by four, not by being nonzero.
    CropState fullTurn = CropState::identity();
    fullTurn.quarterTurns = 4;
    CropState tilted = CropState::identity();
    tilted.tilt = 2;
    CropState flipped = CropState::identity();
    flipped.flipV = true;
    CropState inset = CropState::identity();
    inset.rect = {0.1, 0, 0.9, 1};
    // An offset of 5e-7 lies within the 1e-6 tolerance, so rounding noise in a full rectangle does
    // not cost a warp. The inset above, with its left edge at 0.1, is far outside it.
    CropState nearlyFull = CropState::identity();
    nearlyFull.rect = {5e-7, 0, 1, 1};
    for (const Case& c : {Case{"identity", CropState::identity(), true}, Case{"aspect only", aspectOnly, true},
                          Case{"four turns", fullTurn, true}, Case{"within 1e-6", nearlyFull, true},
                          Case{"quarter turn", turned, false}, Case{"tilt", tilted, false},
                          Case{"flip", flipped, false}, Case{"inset", inset, false}}) {
        EXPECT_EQ(cropLeavesImageUnchanged(c.crop), c.unchanged) << c.what;
    }
}

TEST(PhotoExportRender, AQuarterTurnRendersUprightSidesExchangedAtThePhotosScale) {
    ImageFixture f;
    BitmapImage photo = BitmapImage::make(PixelBuffer(30, 20), 2.0, ImageOrientation::up, false);
    // The loader is passed as a pointer into the fixture, so the fixture has to outlive the input.
    // The source can be dereferenced unchecked because the photo has pixels.
    PhotoExportInput input{.loader = &f.loader.loader(), .source = *photoRenderSource(photo), .fallback = photo,
                           .scale = 2.0};
    input.crop.quarterTurns = 1;
    // The graph already has the exchanged sides, 30x20 becoming 20x30, before anything is
    // rendered.
    const auto graph = gradedPhotoExport(input);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->width(), 20);
    EXPECT_EQ(graph->height(), 30);
    const BitmapImage rendered = renderPhotoExport(input);
    EXPECT_EQ(rendered.pixelWidth(), 20);
    EXPECT_EQ(rendered.pixelHeight(), 30);
    EXPECT_EQ(rendered.scale, 2.0);
    // The turn is in the pixels themselves, so the result is tagged upright; any other tag would
    // turn it a second time on display.
    EXPECT_EQ(rendered.orientation, ImageOrientation::up);
}

TEST(PhotoExportRender, TheSourceIsTurnedUprightAndAnEmptyPhotoGivesNone) {
    // The pixels are stored 30 wide and 20 high and tagged as lying on their side. The source
    // applies that tag, which gives 20x30.
    BitmapImage sideways = BitmapImage::make(PixelBuffer(30, 20), 1.0, ImageOrientation::right, false);
    const auto source = photoRenderSource(sideways);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width(), 20);
    EXPECT_EQ(source->height(), 30);
    EXPECT_FALSE(photoRenderSource(BitmapImage{}));
}

// The editor holds a reduced copy of a large photo; the export is of the whole
// photo, read from its file, and only a file that holds more replaces the copy.
TEST(PhotoExportRender, TheFileReplacesTheSourceOnlyWhenItHoldsMorePixels) {
    ImageFixture f;
    ASSERT_TRUE(writePNG(f.folder / "large.png", PixelBuffer(60, 40)));
    ASSERT_TRUE(writePNG(f.folder / "same.png", PixelBuffer(30, 20)));
    std::ofstream(f.folder / "note.png") << "not a picture";
    const BitmapImage copy = BitmapImage::make(PixelBuffer(30, 20), 2.0, ImageOrientation::up, false);
    struct Case {
        std::optional<std::filesystem::path> file;
        int width, height;
    };
    // Only large.png, at 60x40, holds more than the 30x20 copy. A file of equal size does not
    // replace it, and an unreadable file, a missing one or no file at all leaves the copy in use
    // instead of failing the export.
    for (const Case& c : {Case{f.folder / "large.png", 60, 40}, Case{f.folder / "same.png", 30, 20},
                          Case{f.folder / "note.png", 30, 20}, Case{f.folder / "missing.png", 30, 20},
                          Case{std::nullopt, 30, 20}}) {
        const std::string what = c.file ? c.file->filename().string() : "no file";
        PhotoExportInput input{.loader = &f.loader.loader(), .source = *photoRenderSource(copy), .fallback = copy,
                               .scale = 2.0, .file = c.file};
        const PhotoExportInput read = withFullSizeSource(input);
        EXPECT_EQ(read.source.width(), c.width) << what;
        EXPECT_EQ(read.source.height(), c.height) << what;
        // The full-size source is no second float copy: the fallback stays the editor's.
        EXPECT_TRUE(read.fallback.isSameImage(copy)) << what;
        // The render gets the input as it was, not the one already read above, so it has to bring
        // in the full-size source by itself.
        const BitmapImage rendered = renderPhotoExport(input);
        EXPECT_EQ(rendered.pixelWidth(), c.width) << what;
        EXPECT_EQ(rendered.pixelHeight(), c.height) << what;
        // A render that gives nothing (no loader here) gives the source ungraded, still at the file's size.
        input.loader = nullptr;
        const BitmapImage plain = renderPhotoExport(input);
        EXPECT_EQ(plain.pixelWidth(), c.width) << what;
        EXPECT_EQ(plain.pixelHeight(), c.height) << what;
        // The scale comes from the input, so it stays 2.0 even when the pixels come from the file.
        EXPECT_EQ(plain.scale, 2.0) << what;
    }
}

// The hold's picture zoomed past the editor's copy: the file is read again no
// larger than asked, and not at all when it holds no more than the copy.
TEST(PhotoDetail, IsReadUpToTheSideAskedOnlyWhenTheFileHoldsMore) {
    ImageFixture f;
    ASSERT_TRUE(writePNG(f.folder / "photo.png", PixelBuffer(400, 200)));
    struct Case {
        const char* file;
        int side, held, width; // width 0: nothing read
    };
    // The file is 400x200. Asked for 300 with 100 held, it is read at 300x150; asked for 800, it
    // stops at its own 400x200. Nothing is read when 400 is already held, since the file has no
    // more, or when the side asked for is the 100 already held.
    for (const Case& c : {Case{"photo.png", 300, 100, 300}, Case{"photo.png", 800, 100, 400},
                          Case{"photo.png", 300, 400, 0}, Case{"photo.png", 100, 100, 0},
                          Case{"missing.png", 300, 100, 0}}) {
        const auto read = readPhotoDetail(f.folder / c.file, c.side, c.held);
        EXPECT_EQ(read ? read->pixelWidth() : 0, c.width) << c.file << " " << c.side << " " << c.held;
        if (read) {
            EXPECT_EQ(read->pixelHeight(), c.width / 2);
        }
    }
}

TEST(PhotoExportRender, WithoutARenderChainTheFallbackStandsIn) {
    ImageFixture f;
    const BitmapImage photo = f.photo();
    // There is neither a loader nor a file here, so the fallback itself comes back, not a newly
    // rendered copy of it.
    PhotoExportInput input{.source = *photoRenderSource(photo), .fallback = photo};
    EXPECT_TRUE(renderPhotoExport(input).isSameImage(photo));
}

} // namespace
} // namespace tw::test
