/*
 * Checks the export state without a reducer: its starting values, what equality means, the
 * progress text, the stored review flag and which writes wake observers. The fixture builds photo
 * and video states over one set of defaults, which is how a flag stored by one flow is seen by the
 * next. Writes go through set with a field key, and notifies turns such a write into a yes or no
 * by watching a single read. Fields differ in what counts as a change, so the tests go through
 * them by kind.
 */
#include "ExportFixture.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/TestStrings.h"
#include "Platform/Architecture/ObservationTracking.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The lambda runs while this file's namespace-scope objects are initialised, so the texts are in
// place before a test body asks for them. The bool exists only to give that call a place to
// happen.
const bool stringsInstalled = [] {
    test::installTestStrings({{"error.generic.title", "Oops"},
                              {"error.generic.message", "Something went wrong"},
                              {"export.error.photo_title", "Photo not saved"},
                              {"export.error.video_title", "Video not saved"},
                              {"export.error.media_server_interrupted", "Media services were reset"},
                              {"export.error.render_failed", "The clip could not be converted"},
                              {"export.error.not_written", "No file was written"},
                              {"export.error.library_failed", "The library refused the file"},
                              {"export.error.no_permission_title", "No access"},
                              {"export.error.no_permission_text", "Allow access in Settings"},
                              {"export.button.ok", "OK"}});
    return true;
}();

using State = ExportState;

TEST(ExportState, PhotoAndVideoFlowsStartApartWithANeutralGradeForThePhoto) {
    test::ExportFixture f;
    const State photo = f.photoState();
    EXPECT_TRUE(photo.filteredImage());
    EXPECT_EQ(photo.sourceImageURL(), f.folder / "source.jpg");
    EXPECT_FALSE(photo.videoURL() || photo.videoPreviewImage() || photo.selectedFilter() || photo.videoQuality() ||
                 photo.proSettings());
    EXPECT_TRUE(photo.editCollection().empty() && photo.colorCurves().empty() && photo.masks().empty());
    // The photo starts at 65 although it has no filter selected, while the video flow below starts
    // at 80.
    EXPECT_EQ(photo.filterIntensity(), 65.0);
    EXPECT_EQ(photo.hslAdjustments(), HSLAdjustments{});
    EXPECT_EQ(photo.colorWheels(), ColorWheelsAdjustments{});
    EXPECT_EQ(photo.crop(), CropState::identity());
    EXPECT_FALSE(photo.trim());
    EXPECT_TRUE(photo.stabilization().isNeutral());
    // The error field is not optional: before anything has failed it already holds the generic
    // title and text.
    EXPECT_EQ(photo.error().title(), "Oops");
    EXPECT_EQ(photo.error().text(), "Something went wrong");
    EXPECT_FALSE(photo.alert() || photo.isExported() || photo.showLoading() || photo.showRateUs() ||
                 photo.showActivitySheet() || photo.didCopyTag() || photo.exporterVideoURL());
    EXPECT_EQ(photo.progressText(), "0%");

    const State video = f.videoState();
    EXPECT_FALSE(video.filteredImage() || video.sourceImageURL());
    EXPECT_EQ(video.videoQuality(), VideoQuality::p720);
    EXPECT_EQ(video.filterIntensity(), 80.0);
    // The flows must not share a loader, because an intensity set for one would then show up in
    // the other.
    EXPECT_NE(video.lutLoader, photo.lutLoader);
}

// Two states built in the same way are unequal, while a copy stays equal whatever is written to
// it. Equality therefore cannot tell whether a field has changed; the observer tests below cover
// that.
TEST(ExportState, EqualityIsTheFlowsIdentity) {
    test::ExportFixture f;
    EXPECT_NE(f.videoState(), f.videoState());
    State state = f.videoState();
    State changed = state;
    changed.set(State::isExportedKey, true);
    changed.set(State::exportProgressKey, 0.7f);
    changed.set(State::videoURLKey, std::nullopt);
    EXPECT_EQ(changed, state);
}

TEST(ExportState, ProgressTextTruncatesTheSinglePrecisionPercent) {
    test::ExportFixture f;
    State state = f.photoState();
    // The first pair is spelled out to fix the element type for the braced ones after it. With
    // 0.999 the percentage is about 99.9 and shows as "99%", so "100%" is not reached by rounding
    // up.
    for (const auto& [progress, text] : {std::pair{0.0f, "0%"}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"}}) {
        state.set(State::exportProgressKey, progress);
        EXPECT_EQ(state.progressText(), text);
    }
}

TEST(ExportState, ReviewAskedIsTheSharedStoredFlag) {
    test::ExportFixture f;
    EXPECT_FALSE(f.photoState().reviewAsked.wrappedValue());
    // A string under the key is not taken for a bool: even "yes" leaves the default false in
    // force.
    ASSERT_TRUE(f.defaults.setString("reviewAsked", "yes"));
    EXPECT_FALSE(f.photoState().reviewAsked.wrappedValue());
    // Whichever feature stores it, every later flow reads it.
    ASSERT_TRUE(UserDefault<bool>::stored(f.defaults, "reviewAsked", false).setWrappedValue(true));
    EXPECT_TRUE(f.videoState().reviewAsked.wrappedValue());
}

// Whether writing `change` tells an observer that read the field.
template <class Read, class Write>
bool notifies(State& state, Read read, Write write) {
    // Declared before the subscription so that it is destroyed after it; the callback writes to
    // this variable by reference.
    bool told = false;
    // The result of the read is dropped because only the access matters: it registers the field.
    // The subscription is held in a local so that it is still alive when the write happens.
    auto subscription = ObservationTracking::track([&] { (void)read(state); }, [&] { told = true; });
    write(state);
    return told;
}

TEST(ExportState, WritesThatChangeNothingStaySilent) {
    test::ExportFixture f;
    State state = f.videoState();
    const TrimRange trim{MediaTime::make(1, 2), MediaTime::make(3, 1)};
    const auto trimRead = [](const State& s) { return s.trim(); };
    EXPECT_FALSE(notifies(state, [](const State& s) { return s.isExported(); },
                          [](State& s) { s.set(State::isExportedKey, false); }));
    EXPECT_TRUE(notifies(state, [](const State& s) { return s.isExported(); },
                         [](State& s) { s.set(State::isExportedKey, true); }));
    // The error has no such filter: writing back the very value just read still tells the
    // observer.
    EXPECT_TRUE(notifies(state, [](const State& s) { return s.error(); },
                         [](State& s) { s.set(State::errorKey, s.error()); }));
    EXPECT_FALSE(notifies(state, trimRead, [](State& s) { s.set(State::trimKey, std::nullopt); }));
    EXPECT_TRUE(notifies(state, trimRead, [&](State& s) { s.set(State::trimKey, trim); }));
    // 300/600 is the same instant as 1/2 and 1800/600 the same as 3/1, so a range in another
    // timescale is no change.
    EXPECT_FALSE(notifies(state, trimRead, [&](State& s) {
        s.set(State::trimKey, TrimRange{MediaTime::make(300, 600), MediaTime::make(1800, 600)});
    }));

    FilterData look{.id = UUID::random(), .name = "Warm"};
    state.set(State::selectedFilterKey, look);
    look.name = "Warm, renamed";
    // Filters are compared by id, so a new name under the same id does not wake an observer.
    EXPECT_FALSE(notifies(state, [](const State& s) { return s.selectedFilter(); },
                          [&](State& s) { s.set(State::selectedFilterKey, look); }));

    const auto image = BitmapImage::make(PixelBuffer(2, 2));
    state.set(State::videoPreviewImageKey, image);
    EXPECT_FALSE(notifies(state, [](const State& s) { return s.videoPreviewImage(); },
                          [&](State& s) { s.set(State::videoPreviewImageKey, image); }));
    // A new image from an equally built 2 x 2 buffer does notify. Images are told apart by object
    // and not by size or content.
    EXPECT_TRUE(notifies(state, [](const State& s) { return s.videoPreviewImage(); },
                         [](State& s) { s.set(State::videoPreviewImageKey, BitmapImage::make(PixelBuffer(2, 2))); }));
}

TEST(ExportState, OptionalTrimRangesDifferByPresenceOrInstant) {
    const TrimRange a{MediaTime::make(1, 1), MediaTime::make(2, 1)};
    // 600/600 is 1 second and 1200/600 is 2 seconds, the same range as a in another timescale.
    const TrimRange sameInstants{MediaTime::make(600, 600), MediaTime::make(1200, 600)};
    const TrimRange later{MediaTime::make(1, 1), MediaTime::make(3, 1)};
    EXPECT_FALSE(optionalTrimRangesDiffer(std::nullopt, std::nullopt));
    EXPECT_TRUE(optionalTrimRangesDiffer(a, std::nullopt));
    EXPECT_TRUE(optionalTrimRangesDiffer(std::nullopt, a));
    EXPECT_FALSE(optionalTrimRangesDiffer(a, sameInstants));
    // The starts agree at 1 second, so this difference rests on the end alone, 2 against 3
    // seconds.
    EXPECT_TRUE(optionalTrimRangesDiffer(a, later));
}

} // namespace
} // namespace tw
