#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/Fixtures.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "Video/ExportOptions/ExportEstimateText.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/ExportSizeText.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace texts = batch_export_screen;
using State = BatchExportState;
using Phase = State::Phase;
using Kind = BatchExportClip::Status::Kind;
using Status = BatchExportClip::Status;
using Level = BatchExportIntent::BitrateLevel;

std::string filled(const char* key, std::initializer_list<std::string_view> arguments) {
    return formatLocalized(localized(key), arguments);
}

std::vector<ProjectData> videos(int n) {
    std::vector<ProjectData> projects;
    for (int i = 0; i < n; ++i) projects.push_back(test::videoProject());
    return projects;
}

std::vector<ProjectData> photos(int n) {
    std::vector<ProjectData> projects;
    for (int i = 0; i < n; ++i) projects.push_back(test::photoProject());
    return projects;
}

State make(const std::vector<ProjectData>& projects) { return State("Trip", projects, test::testEncoders()); }

// Every clip probed with the given lengths (seconds); a clip of length 0 stays unprobed.
State probedClips(std::vector<double> seconds) {
    State state = make(videos(static_cast<int>(seconds.size())));
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            if (seconds[i] <= 0) continue;
            clips.atIndex(i).isProbed = true;
            clips.atIndex(i).source = test::hdSource(seconds[i]);
        }
    });
    return state;
}

void setStatuses(State& state, const std::vector<Status>& statuses) {
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        for (std::size_t i = 0; i < statuses.size(); ++i) clips.atIndex(i).status = statuses[i];
    });
}

void setIncluded(State& state, const std::vector<bool>& included) {
    state.modify(State::clipsKey, [&](State::Clips& clips) {
        for (std::size_t i = 0; i < included.size(); ++i) clips.atIndex(i).isIncluded = included[i];
    });
}

TEST(BatchExportScreenTexts, PickerPositionsMapToTheOfferedChoicesOnly) {
    struct Case {
        VideoQuality cap;
        int position;
    };
    for (const Case c : {Case{VideoQuality::p720, 0}, Case{VideoQuality::p1080, 1}, Case{VideoQuality::p4K, 2},
                         Case{VideoQuality::original, 3}, Case{VideoQuality::p540, 3}, Case{VideoQuality::p2K, 3}})
        EXPECT_EQ(texts::capPosition(c.cap), c.position) << static_cast<int>(c.cap);
    EXPECT_EQ(texts::capAt(2), VideoQuality::p4K);
    EXPECT_EQ(texts::capAt(3), VideoQuality::original);
    EXPECT_EQ(texts::capAt(-1), std::nullopt);
    EXPECT_EQ(texts::capAt(4), std::nullopt);
    EXPECT_EQ(texts::levelAt(0), Level::low);
    EXPECT_EQ(texts::levelAt(2), Level::high);
    EXPECT_EQ(texts::levelAt(-1), std::nullopt);
    EXPECT_EQ(texts::levelAt(3), std::nullopt);
    EXPECT_EQ(texts::levelPosition(Level::mid), 1);
}

TEST(BatchExportScreenTexts, TitleFollowsThePhaseAndTheFailures) {
    struct Case {
        Phase phase;
        Status status;
        const char* key;
    };
    for (const Case& c : {Case{Phase::options, Status::waiting(), "export.options.title"},
                          Case{Phase::running, Status::failed("x"), "export.progress.exporting"},
                          Case{Phase::paused, Status::waiting(), "batch.export.title_paused"},
                          Case{Phase::stopped, Status::done(), "batch.export.title_stopped"},
                          Case{Phase::finished, Status::failed("x"), "batch.export.title_finished"},
                          Case{Phase::finished, Status::done(), "batch.export.title_exported"}}) {
        State state = make(videos(2));
        state.set(State::phaseKey, c.phase);
        setStatuses(state, {Status::done(), c.status});
        EXPECT_EQ(texts::titleKey(state), c.key);
    }
    // A failure of an item left out does not count.
    State state = make(videos(2));
    state.set(State::phaseKey, Phase::finished);
    setStatuses(state, {Status::done(), Status::failed("x")});
    setIncluded(state, {true, false});
    EXPECT_EQ(texts::titleKey(state), "batch.export.title_exported");
}

TEST(BatchExportScreenTexts, ItemListHeaderAndExportButtonFollowTheInclusion) {
    State all = make(photos(3));
    EXPECT_EQ(texts::sectionTitle(all), localized("batch.export.section_photos"));
    EXPECT_EQ(texts::itemCountText(all), filled("batch.export.count_all_photo", {"3"}));
    EXPECT_EQ(texts::selectButtonTitle(all), localized("batch.export.select_none"));
    EXPECT_EQ(texts::exportButtonTitle(all), filled("projects.batch_menu.export_photos", {"3"}));
    EXPECT_TRUE(texts::isExportEnabled(all));

    State one = make(photos(3));
    setIncluded(one, {false, true, false});
    EXPECT_EQ(texts::itemCountText(one), filled("batch.export.count_of", {"1", "3"}));
    EXPECT_EQ(texts::selectButtonTitle(one), localized("projects.menu.select_all"));
    EXPECT_EQ(texts::exportButtonTitle(one), localized("batch.export.button_photo"));
    EXPECT_EQ(texts::itemNumberLabel(one, one.clips().atIndex(1)), filled("batch.export.photo_number", {"2"}));
    EXPECT_EQ(texts::inclusionText(one, one.clips().atIndex(0)), localized("batch.export.not_included_photo"));
    EXPECT_EQ(texts::inclusionText(one, one.clips().atIndex(1)), localized("batch.export.included_photo"));

    // No items at all reads as a clip batch with everything included, and cannot export.
    State empty = make({});
    EXPECT_EQ(texts::sectionTitle(empty), localized("batch.export.section_clips"));
    EXPECT_EQ(texts::itemCountText(empty), filled("batch.export.count_all_clip", {"0"}));
    EXPECT_EQ(texts::selectButtonTitle(empty), localized("batch.export.select_none"));
    EXPECT_EQ(texts::exportButtonTitle(empty), filled("projects.batch_menu.export_clips", {"0"}));
    EXPECT_FALSE(texts::isExportEnabled(empty));

    State none = make(videos(2));
    setIncluded(none, {false, false});
    EXPECT_EQ(texts::exportButtonTitle(none), filled("projects.batch_menu.export_clips", {"0"}));
    EXPECT_FALSE(texts::isExportEnabled(none));

    State full = probedClips({10});
    full.set(State::freeDiskSpaceKey, std::optional<std::int64_t>{1000});
    EXPECT_EQ(texts::exportButtonTitle(full), localized("batch.export.button_clip"));
    EXPECT_FALSE(texts::isExportEnabled(full));
}

TEST(BatchExportScreenTexts, CountAndSizeGrowAsClipsAreProbed) {
    State state = probedClips({10, 0});
    EXPECT_EQ(texts::batchCountText(state), filled("projects.batch.count_clips", {"2"}) + " \u00B7 00:10");
    EXPECT_EQ(texts::estimatedSizeText(state), localized("batch.export.measuring"));
    EXPECT_EQ(texts::bitrateExplanation(state), localized("batch.export.bitrate_relative"));

    state.modify(State::clipsKey, [](State::Clips& clips) {
        clips.atIndex(1).isProbed = true;
        clips.atIndex(1).source = test::hdSource(65.5);
    });
    EXPECT_EQ(texts::batchCountText(state), filled("projects.batch.count_clips", {"2"}) + " \u00B7 01:16");
    EXPECT_EQ(texts::estimatedSizeText(state), estimateText(state.estimatedTotalBytes()));

    setIncluded(state, {true, false});
    EXPECT_EQ(texts::batchCountText(state), localized("projects.batch.count_clip") + " \u00B7 00:10");

    setIncluded(state, {false, false});
    EXPECT_EQ(texts::batchCountText(state), filled("projects.batch.count_clips", {"0"}) + " \u00B7 00:00");
    EXPECT_EQ(texts::estimatedSizeText(state), " ");

    State pictures = make(photos(1));
    EXPECT_EQ(texts::batchCountText(pictures), localized("projects.batch.count_photo"));
    EXPECT_EQ(texts::estimatedSizeText(pictures), " ");
}

TEST(BatchExportScreenTexts, BitrateExplanationNamesTheTypicalOrTheExactRate) {
    State same = probedClips({10, 10});
    same.set(State::tabKey, ExportOptionsTab::pro);
    same.set(State::bitrateLevelKey, Level::high);
    const auto typical = batch_export_texts::typicalBitrate(same);
    ASSERT_TRUE(typical && !typical->differs);
    EXPECT_EQ(texts::bitrateExplanation(same),
              filled("batch.export.bitrate_exact", {localized("batch.export.bitrate_twice"), typical->text()}));

    State mixed = probedClips({10, 10});
    mixed.set(State::tabKey, ExportOptionsTab::pro);
    mixed.set(State::bitrateLevelKey, Level::low);
    mixed.modify(State::clipsKey, [](State::Clips& clips) { clips.atIndex(1).source->naturalSize = {3840, 2160}; });
    const auto middle = batch_export_texts::typicalBitrate(mixed);
    ASSERT_TRUE(middle && middle->differs);
    EXPECT_EQ(texts::bitrateExplanation(mixed),
              filled("batch.export.bitrate_typical", {localized("batch.export.bitrate_half"), middle->text()}));

    // The standard tab carries no pro bitrate to name.
    State standard = probedClips({10});
    EXPECT_EQ(texts::bitrateExplanation(standard), localized("batch.export.bitrate_relative"));
    EXPECT_EQ(texts::bitrateLevelName(Level::mid), localized("batch.export.bitrate_mid"));
}

TEST(BatchExportScreenTexts, MissingLooksAreNamedByNumber) {
    State state = make(videos(4));
    EXPECT_EQ(texts::missingLookNote(state), std::nullopt);
    state.modify(State::clipsKey, [](State::Clips& clips) { clips.atIndex(1).project.filterDataName = "Gone"; });
    EXPECT_EQ(texts::missingLookNote(state), filled("batch.export.missing_filter_clip", {"2"}));
    state.modify(State::clipsKey, [](State::Clips& clips) {
        clips.atIndex(2).project.filterDataName = "Gone";
        clips.atIndex(3).project.filterDataName = "Gone";
    });
    const std::string list = "2, 3 " + localized("batch.export.list_and") + " 4";
    EXPECT_EQ(texts::missingLookNote(state), filled("batch.export.missing_filter_clips", {list}));

    State pictures = make(photos(2));
    pictures.modify(State::clipsKey, [](State::Clips& clips) {
        clips.atIndex(0).project.filterDataName = "Gone";
        clips.atIndex(1).project.filterDataName = "Gone";
    });
    EXPECT_EQ(texts::missingLookNote(pictures), filled("batch.export.missing_filter_photos", {"1 " + localized("batch.export.list_and") + " 2"}));
}

TEST(BatchExportScreenTexts, FreeSpaceNoteWarnsBelowTheLargestAndBelowTheWhole) {
    State base = probedClips({10, 30});
    std::int64_t largest = 0;
    for (const auto& clip : base.clips()) largest = std::max(largest, base.plan(clip)->estimatedBytes);
    const std::int64_t whole = ExportOptionRules::storageThreshold(base.estimatedTotalBytes());
    const std::int64_t one = ExportOptionRules::storageThreshold(largest);
    struct Case {
        std::optional<std::int64_t> free;
        const char* key;
    };
    for (const Case& c : {Case{std::nullopt, nullptr}, Case{one - 1, "batch.export.space_none_clip"},
                          Case{one, "batch.export.space_may_clips"}, Case{whole - 1, "batch.export.space_may_clips"},
                          Case{whole, nullptr}}) {
        State state = base;
        state.set(State::freeDiskSpaceKey, c.free);
        const auto note = texts::freeSpaceNote(state);
        if (!c.key) {
            EXPECT_EQ(note, std::nullopt) << c.free.value_or(-1);
            continue;
        }
        EXPECT_EQ(note, filled(c.key, {exportSizeText(*c.free)})) << *c.free;
    }
    // Photos have no estimate: only the margin counts.
    State pictures = make(photos(1));
    pictures.set(State::freeDiskSpaceKey, std::optional<std::int64_t>{199'999'999});
    EXPECT_EQ(texts::freeSpaceNote(pictures), filled("batch.export.space_none_photo", {exportSizeText(199'999'999)}));
    pictures.set(State::freeDiskSpaceKey, std::optional<std::int64_t>{200'000'000});
    EXPECT_EQ(texts::freeSpaceNote(pictures), std::nullopt);
}

TEST(BatchExportScreenTexts, StatusLineCountsByPhase) {
    const std::vector<Status> twoDone{Status::done(), Status::done(), Status::exporting(0.5), Status::waiting(),
                                      Status::waiting()};
    const std::vector<Status> allDone(5, Status::done());
    const std::vector<Status> twoFailed{Status::done(), Status::failed("a"), Status::done(), Status::failed("b"),
                                        Status::done()};
    const std::vector<Status> leftWaiting{Status::done(), Status::done(), Status::done(), Status::waiting(),
                                          Status::waiting()};
    struct Case {
        Phase phase;
        std::vector<Status> statuses;
        std::string expected;
    };
    for (const Case& c : {Case{Phase::running, twoDone, filled("batch.export.progress_clip", {"3", "5"})},
                          Case{Phase::running, allDone, filled("batch.export.progress_clip", {"5", "5"})},
                          Case{Phase::paused, twoDone, filled("batch.export.progress_saved_clips", {"2", "5"})},
                          Case{Phase::stopped, twoDone, filled("batch.export.progress_saved_clips", {"2", "5"})},
                          Case{Phase::finished, twoFailed, filled("batch.export.progress_failed_clips", {"3", "2"})},
                          Case{Phase::finished, allDone, filled("batch.export.progress_all_saved_clips", {"5"})},
                          Case{Phase::finished, leftWaiting,
                               filled("batch.export.progress_saved_clips", {"3", "5"})}}) {
        State state = make(videos(5));
        state.set(State::phaseKey, c.phase);
        setStatuses(state, c.statuses);
        EXPECT_EQ(texts::progressStatusText(state), c.expected) << static_cast<int>(c.phase);
    }
}

TEST(BatchExportScreenTexts, PercentRoundsHalvesAwayFromZero) {
    EXPECT_EQ(texts::percentText(0.125), "13%");
    EXPECT_EQ(texts::percentText(0.124), "12%");
    EXPECT_EQ(texts::percentText(0), "0%");
    EXPECT_EQ(texts::percentText(1), "100%");
}

TEST(BatchExportScreenTexts, ControlsNameWhatIsLeft) {
    State state = make(photos(3));
    state.set(State::phaseKey, Phase::stopped);
    setStatuses(state, {Status::done(), Status::waiting(), Status::done()});
    EXPECT_EQ(texts::continueTitle(state), localized("batch.export.continue_photo"));
    setStatuses(state, {Status::waiting(), Status::waiting(), Status::done()});
    EXPECT_EQ(texts::continueTitle(state), filled("batch.export.continue_photos", {"2"}));

    EXPECT_EQ(texts::stopLabel(state), localized("batch.export.stop"));
    EXPECT_TRUE(texts::isStopEnabled(state));
    state.set(State::afterCurrentClipKey, std::optional{State::AfterCurrentClip::stop});
    EXPECT_EQ(texts::stopLabel(state), localized("batch.export.stopping_photo"));
    EXPECT_FALSE(texts::isStopEnabled(state));
    state.set(State::afterCurrentClipKey, std::optional{State::AfterCurrentClip::pause});
    EXPECT_TRUE(texts::isStopEnabled(state));
}

TEST(BatchExportScreenTexts, RowDetailIsTheOutputSizeOrWhatTheItemKeeps) {
    State state = probedClips({10, 0});
    EXPECT_EQ(texts::rowDetailText(state, state.clips().atIndex(0)), state.plan(state.clips().atIndex(0))->resolutionText());
    EXPECT_EQ(texts::rowDetailText(state, state.clips().atIndex(1)), " ");
    State pictures = make(photos(1));
    EXPECT_EQ(texts::rowDetailText(pictures, pictures.clips().front()), localized("batch.export.full_resolution"));
}

} // namespace
} // namespace tw
