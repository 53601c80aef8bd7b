/*
 * Turns the batch state into the localized texts of the screen and converts between picker
 * positions and the values they stand for. The functions keep nothing between calls: each one
 * derives its answer from its arguments, so a text is only as fresh as the state passed in. Most
 * wordings exist in a photo and a clip form, chosen by byKind, and several have a separate
 * singular. The counts come from small helpers so that titles, buttons and notes agree on what is
 * included or waiting.
 */
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/LocalizedFormat.h"
#include "Video/ExportOptions/ExportEstimateText.h"
#include "Video/ExportOptions/ExportSizeText.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tw::batch_export_screen {

namespace {

using Phase = BatchExportState::Phase;
using Kind = Clip::Status::Kind;

// Picks the photo or the clip form of a key pair.
const char* byKind(const BatchExportState& state, const char* photo, const char* clip) {
    return state.isVideoBatch() ? clip : photo;
}

// The arguments are views, often of temporary strings made by number(). Those live until the end
// of the calling expression, which is long enough because the result is returned as a string of
// its own.
std::string filled(const char* key, std::initializer_list<std::string_view> arguments) {
    return formatLocalized(localized(key), arguments);
}

std::string number(std::int64_t n) { return std::to_string(n); }

// Counted anew from the clips on each call, so it cannot lag behind a changed selection.
std::int64_t includedCount(const BatchExportState& state) {
    return std::ranges::count_if(state.clips(), [](const Clip& c) { return c.isIncluded; });
}

// Left-out items are skipped even when their status is waiting, since they are not part of the
// run.
std::int64_t waitingCount(const BatchExportState& state) {
    return std::ranges::count_if(state.clips(),
                                 [](const Clip& c) { return c.isIncluded && c.status.kind == Kind::waiting; });
}

// True for an empty batch as well, because both counts are 0.
bool includesAll(const BatchExportState& state) {
    return includedCount(state) == static_cast<std::int64_t>(state.clips().size());
}

// The high level leaves the switch and shares the last return, so the function has a result on
// every path. The other level texts below are built the same way.
const char* levelWordKey(BitrateLevel level) {
    switch (level) {
    case BitrateLevel::low: return "batch.export.bitrate_half";
    case BitrateLevel::mid: return "batch.export.bitrate_each";
    case BitrateLevel::high: break;
    }
    return "batch.export.bitrate_twice";
}

} // namespace

// Inverse of capAt, with the numbers written out by hand: they must follow the order of
// capChoices. The original quality, like any quality without a step of its own, lands on 3.
int capPosition(VideoQuality cap) {
    switch (cap) {
    case VideoQuality::p720: return 0;
    case VideoQuality::p1080: return 1;
    case VideoQuality::p4K: return 2;
    default: return 3;
    }
}

// The range is checked while the position is still signed; a negative one cast to size_t would
// become a huge index.
std::optional<VideoQuality> capAt(int position) {
    if (position < 0 || position >= static_cast<int>(capChoices.size())) return std::nullopt;
    return capChoices[static_cast<std::size_t>(position)];
}

// Searches the list, so it follows a change of its order by itself. A level missing from the list
// falls back to position 1.
int levelPosition(BitrateLevel level) {
    const auto& levels = BatchExportIntent::allBitrateLevels;
    const auto found = std::ranges::find(levels, level);
    return found == levels.end() ? 1 : static_cast<int>(found - levels.begin());
}

// Gives back the level that levelPosition found, and nothing for a position outside the list,
// which lets the slider handler skip sending.
std::optional<BitrateLevel> levelAt(int position) {
    const auto& levels = BatchExportIntent::allBitrateLevels;
    if (position < 0 || position >= static_cast<int>(levels.size())) return std::nullopt;
    return levels[static_cast<std::size_t>(position)];
}

// Only the finished phase looks at the result: a single failed item is enough for the title that
// does not claim everything was exported.
std::string titleKey(const BatchExportState& state) {
    switch (state.phase()) {
    case Phase::options: return "export.options.title";
    case Phase::running: return "export.progress.exporting";
    case Phase::paused: return "batch.export.title_paused";
    case Phase::stopped: return "batch.export.title_stopped";
    case Phase::finished: break;
    }
    return state.failedCount() > 0 ? "batch.export.title_finished" : "batch.export.title_exported";
}

std::string title(const BatchExportState& state) { return localized(titleKey(state)); }

std::string sectionTitle(const BatchExportState& state) {
    return localized(byKind(state, "batch.export.section_photos", "batch.export.section_clips"));
}

// With 5 clips all included this gives the short form with 5; with 3 of them included it gives the
// "count of" form with 3 and 5.
std::string itemCountText(const BatchExportState& state) {
    const std::string all = number(static_cast<std::int64_t>(state.clips().size()));
    if (includesAll(state))
        return filled(byKind(state, "batch.export.count_all_photo", "batch.export.count_all_clip"), {all});
    return filled("batch.export.count_of", {number(includedCount(state)), all});
}

// Offers to clear the selection only when nothing is left out; a partial selection still offers to
// select all.
std::string selectButtonTitle(const BatchExportState& state) {
    return localized(includesAll(state) ? "batch.export.select_none" : "projects.menu.select_all");
}

// Uses the number the clip carries, not its place in a list, so a label stays the same when other
// items are left out.
std::string itemNumberLabel(const BatchExportState& state, const Clip& clip) {
    return filled(byKind(state, "batch.export.photo_number", "batch.export.clip_number"), {number(clip.number)});
}

std::string inclusionText(const BatchExportState& state, const Clip& clip) {
    if (clip.isIncluded) return localized(byKind(state, "batch.export.included_photo", "batch.export.included_clip"));
    return localized(byKind(state, "batch.export.not_included_photo", "batch.export.not_included_clip"));
}

// One item has its own text without a number. Zero takes the plural form with 0, while
// isExportEnabled keeps the button disabled.
std::string exportButtonTitle(const BatchExportState& state) {
    const std::int64_t n = includedCount(state);
    if (n == 1) return localized(byKind(state, "batch.export.button_photo", "batch.export.button_clip"));
    return filled(byKind(state, "projects.batch_menu.export_photos", "projects.batch_menu.export_clips"), {number(n)});
}

bool isExportEnabled(const BatchExportState& state) { return includedCount(state) > 0 && state.hasEnoughSpace(); }

// The name shown beside the bitrate heading; bitrateLevelLabel below gives the text under the
// slider's steps, from separate keys.
std::string bitrateLevelName(BitrateLevel level) {
    switch (level) {
    case BitrateLevel::low: return localized("batch.export.bitrate_low");
    case BitrateLevel::mid: return localized("batch.export.bitrate_mid");
    case BitrateLevel::high: break;
    }
    return localized("batch.export.bitrate_high");
}

std::string bitrateLevelLabel(BitrateLevel level) {
    switch (level) {
    case BitrateLevel::low: return localized("batch.export.level_low");
    case BitrateLevel::mid: return localized("batch.export.level_mid");
    case BitrateLevel::high: break;
    }
    return localized("batch.export.level_high");
}

// Names a figure only when a typical bitrate exists and the sources are no longer being probed;
// until then the text describes the level in relative terms. When the clips differ, the wording
// presents the figure as typical, otherwise as exact.
std::string bitrateExplanation(const BatchExportState& state) {
    const auto typical = batch_export_texts::typicalBitrate(state);
    if (!typical || state.isProbingSources()) return localized("batch.export.bitrate_relative");
    const char* format = typical->differs ? "batch.export.bitrate_typical" : "batch.export.bitrate_exact";
    return filled(format, {localized(levelWordKey(state.bitrateLevel())), typical->text()});
}

// No result means there is nothing to report. One affected clip gets the singular text with its
// number, several get the plural with their numbers joined into a list.
std::optional<std::string> missingLookNote(const BatchExportState& state) {
    const auto numbers = state.missingLookClipNumbers();
    if (numbers.empty()) return std::nullopt;
    if (numbers.size() == 1)
        return filled(byKind(state, "batch.export.missing_filter_photo", "batch.export.missing_filter_clip"),
                      {number(numbers.front())});
    return filled(byKind(state, "batch.export.missing_filter_photos", "batch.export.missing_filter_clips"),
                  {batch_export_texts::joinedList(numbers)});
}

// Photos return early with just their count; clips add the total duration of the included ones
// after a middle dot.
std::string batchCountText(const BatchExportState& state) {
    const std::int64_t n = includedCount(state);
    if (!state.isVideoBatch())
        return n == 1 ? localized("projects.batch.count_photo") : filled("projects.batch.count_photos", {number(n)});
    const std::string count =
        n == 1 ? localized("projects.batch.count_clip") : filled("projects.batch.count_clips", {number(n)});
    return count + " \u00B7 " + formattedDuration(state.includedDuration());
}

// Returns a single space, not an empty string, when there is no size to show: for photos and for
// an estimate below one byte. While sources are still being probed, the measuring text takes
// precedence over any estimate.
std::string estimatedSizeText(const BatchExportState& state) {
    if (!state.isVideoBatch()) return " ";
    if (state.isProbingSources()) return localized("batch.export.measuring");
    const std::int64_t total = state.estimatedTotalBytes();
    return total >= 1 ? estimateText(total) : " ";
}

// Without a known amount of free space there is no note. Too little space is tested before tight
// space, so a batch that does not fit never gets the milder wording.
std::optional<std::string> freeSpaceNote(const BatchExportState& state) {
    const auto& free = state.freeDiskSpace();
    if (!free) return std::nullopt;
    const std::string freeText = exportSizeText(*free);
    if (!state.hasEnoughSpace())
        return filled(byKind(state, "batch.export.space_none_photo", "batch.export.space_none_clip"), {freeText});
    if (state.isSpaceTight())
        return filled(byKind(state, "batch.export.space_may_photos", "batch.export.space_may_clips"), {freeText});
    return std::nullopt;
}

// Rounds to the nearest whole percent: 0.426 gives "43%" and 1.7 is limited to "100%". Because of
// the rounding, 0.996 already reads "100%".
std::string percentText(double fraction) {
    // The finite test comes first because clamp would let NaN through, and rounding NaN to an
    // integer has no defined value. Infinity also ends up as 0, not 100.
    const double percent = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) * 100.0 : 0.0;
    return number(std::lround(percent)) + "%";
}

// While paused or stopped the text tells how many items are saved; while running it tells which
// item is being worked on. The finished phase has three outcomes, tested in order: some failed,
// all saved, or only part saved without a failure.
std::string progressStatusText(const BatchExportState& state) {
    const std::int64_t total = includedCount(state);
    const std::int64_t done = state.doneCount();
    const std::int64_t failed = state.failedCount();
    const char* savedKey = byKind(state, "batch.export.progress_saved_photos", "batch.export.progress_saved_clips");
    switch (state.phase()) {
    case Phase::paused:
    case Phase::stopped: return filled(savedKey, {number(done), number(total)});
    case Phase::finished:
        // Failures come first, so the text for a complete batch is never used when something
        // failed. This form names the saved and the failed items, not the total.
        if (failed > 0)
            return filled(byKind(state, "batch.export.progress_failed_photos", "batch.export.progress_failed_clips"),
                          {number(done), number(failed)});
        if (done == total)
            return filled(
                byKind(state, "batch.export.progress_all_saved_photos", "batch.export.progress_all_saved_clips"),
                {number(total)});
        return filled(savedKey, {number(done), number(total)});
    case Phase::options:
    case Phase::running: break;
    }
    // The current item is one past those done: with 2 of 5 done it reads 3 of 5. The limit keeps a
    // batch with all 5 done at 5 of 5 instead of 6 of 5.
    return filled(byKind(state, "batch.export.progress_photo", "batch.export.progress_clip"),
                  {number(std::min(done + 1, total)), number(total)});
}

std::string pausedNote(const BatchExportState& state) {
    return localized(byKind(state, "batch.export.paused_photo", "batch.export.paused_clip"));
}

// The planned output resolution wins when there is a plan. Without one, a clip gets a blank and a
// photo the full-resolution text.
std::string rowDetailText(const BatchExportState& state, const Clip& clip) {
    if (const auto plan = state.plan(clip)) return plan->resolutionText();
    return clip.isVideo() ? " " : localized("batch.export.full_resolution");
}

// Exporting yields an empty string because the progress row shows, and reads out, the percentage
// in its place.
std::string statusText(Clip::Status::Kind kind) {
    switch (kind) {
    case Kind::waiting: return localized("batch.export.status_waiting");
    case Kind::coolingDown: return localized("batch.export.status_cooling");
    case Kind::saving: return localized("batch.export.status_saving");
    case Kind::done: return localized("batch.export.status_done");
    case Kind::failed: return localized("batch.export.status_failed");
    case Kind::exporting: break;
    }
    return {};
}

// Asks isStopEnabled instead of testing the state again, so the stopping text appears exactly when
// the button is disabled.
std::string stopLabel(const BatchExportState& state) {
    if (!isStopEnabled(state))
        return localized(byKind(state, "batch.export.stopping_photo", "batch.export.stopping_clip"));
    return localized("batch.export.stop");
}

// Disabled once the batch is already set to stop after the current clip, so the request cannot be
// repeated.
bool isStopEnabled(const BatchExportState& state) {
    return state.afterCurrentClip() != BatchExportState::AfterCurrentClip::stop;
}

std::string finishedNote(const BatchExportState& state) {
    return localized(byKind(state, "batch.export.finished_note_photos", "batch.export.finished_note_clips"));
}

// Counts only included items still waiting, so items done or failed are not promised again. With 5
// included, 2 done and 1 failed, it names the remaining 2.
std::string continueTitle(const BatchExportState& state) {
    const std::int64_t waiting = waitingCount(state);
    if (waiting == 1) return localized(byKind(state, "batch.export.continue_photo", "batch.export.continue_clip"));
    return filled(byKind(state, "batch.export.continue_photos", "batch.export.continue_clips"), {number(waiting)});
}

} // namespace tw::batch_export_screen
