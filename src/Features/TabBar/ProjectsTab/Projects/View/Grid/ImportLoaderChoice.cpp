/*
 * Decides which running import is shown on the loader card and puts together its icon, texts and
 * progress, with no widgets involved. chooseImportLoaderCard tests the imports in a fixed order
 * and returns at the first that applies; the small helpers above it supply the parts. The progress
 * functions at the end turn a raw fraction into what is drawn or written, and share one clamp so
 * that arc, percentage and byte count can't disagree about odd values.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderChoice.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// The cloud takes precedence: a photo coming from iCloud gets the cloud icon, and singleItemTitle
// follows the same order.
ImportLoaderIcon iconFor(bool isICloud, bool isPhoto) {
    if (isICloud) return ImportLoaderIcon::iCloud;
    return isPhoto ? ImportLoaderIcon::photo : ImportLoaderIcon::video;
}

std::string singleItemTitle(bool isICloud, bool isPhoto) {
    if (isICloud) return localized("projects.import_loader.downloading_icloud");
    return isPhoto ? localized("projects.import_loader.loading_photo") : localized("projects.import_loader.loading_video");
}

std::string hintFor(bool isPhoto) {
    return isPhoto ? localized("projects.import_loader.hint_photos") : localized("projects.import_loader.hint_videos");
}

std::string importingFilesTitle(std::int64_t position, std::int64_t count) {
    return formatLocalized(localized("projects.import_loader.importing_files"),
                           {std::to_string(position), std::to_string(count)});
}

// Zero becomes none, so the card shows the spinner instead of an empty ring. A NaN fails the
// comparison and gives none too.
std::optional<double> positiveOrNone(double progress) {
    return progress > 0 ? std::optional<double>(progress) : std::nullopt;
}

// A download counts in any case, a transfer just when its item is in the cloud, and any other
// phase doesn't.
bool isFetchingFromCloud(const BatchImportState::Phase& phase) {
    if (std::holds_alternative<BatchImportState::downloading>(phase)) return true;
    const auto* transfer = std::get_if<BatchImportState::transferring>(&phase);
    return transfer && transfer->isInCloud;
}

// Phases without a progress of their own count as 0, so the batch fraction then rests on the
// finished items alone.
double phaseProgress(const BatchImportState::Phase& phase) {
    if (const auto* download = std::get_if<BatchImportState::downloading>(&phase)) return download->progress;
    if (const auto* transfer = std::get_if<BatchImportState::transferring>(&phase)) return transfer->progress;
    return 0;
}

} // namespace

std::string filesImportTitle(const FilesImportStatus& status) {
    const auto count = static_cast<std::int64_t>(status.files.size());
    // An empty list also takes the single-item title.
    if (count < 2) return singleItemTitle(status.isICloud, status.isPhoto);
    // The index counts from zero and the title from one: index 0 of three files is written as 1
    // and 3.
    return importingFilesTitle(status.index + 1, count);
}

std::string batchImportTitle(const BatchImportState& state) {
    if (state.total < 2) return singleItemTitle(isFetchingFromCloud(state.phase), state.isPhotosOnly);
    // The item in work is the one after those done. The cap holds at the end: with 3 of 3 done the
    // title says 3, not 4.
    return importingFilesTitle(std::min(state.done + 1, state.total), state.total);
}

std::optional<double> batchImportFraction(const BatchImportState& state) {
    // A total of at least 1 keeps the division below from dividing by zero.
    const double total = static_cast<double>(std::max<std::int64_t>(state.total, 1));
    // The current item adds its own share: 2 done and a phase at 0.5 out of 4 give 2.5 / 4 =
    // 0.625.
    const double fraction = std::min((static_cast<double>(state.done) + phaseProgress(state.phase)) / total, 1.0);
    return positiveOrNone(fraction);
}

std::optional<ImportLoaderCardModel> chooseImportLoaderCard(const ImportLoaderInputs& inputs) {
    if (const auto& download = inputs.originalVideoDownload) {
        return ImportLoaderCardModel{ImportLoaderSource::originalVideoDownload, ImportLoaderIcon::iCloud,
                                     localized("projects.import_loader.downloading_original"), hintFor(false),
                                     positiveOrNone(download->progress), download->fileSize};
    }
    // A status that doesn't show detail is passed over, and the next import gets its chance.
    if (const auto& picker = inputs.pickerImportStatus; picker && picker->showsDetail) {
        return ImportLoaderCardModel{ImportLoaderSource::pickerImport, iconFor(picker->isICloud, picker->isPhoto),
                                     singleItemTitle(picker->isICloud, picker->isPhoto), hintFor(picker->isPhoto),
                                     picker->progress, picker->fileSize};
    }
    if (const auto& files = inputs.filesImport; files && files->showsDetail) {
        return ImportLoaderCardModel{ImportLoaderSource::filesImport, iconFor(files->isICloud, files->isPhoto),
                                     filesImportTitle(*files), hintFor(files->isPhoto), files->progress,
                                     files->fileSize};
    }
    // A batch has no detail flag; it is held back while an iCloud batch is pending. Its card
    // carries no file size, so the detail line stays on the hint.
    if (const auto& batch = inputs.batchImport; batch && !inputs.hasPendingICloudBatchImport) {
        return ImportLoaderCardModel{ImportLoaderSource::batchImport,
                                     iconFor(isFetchingFromCloud(batch->phase), batch->isPhotosOnly),
                                     batchImportTitle(*batch), hintFor(batch->isPhotosOnly),
                                     batchImportFraction(*batch), std::nullopt};
    }
    return std::nullopt;
}

double clampedProgress(double progress) {
    // Tested first because comparisons with NaN are false, and clamp would hand it back unchanged.
    if (std::isnan(progress)) return 0;
    return std::clamp(progress, 0.0, 1.0);
}

std::string progressPercentText(double progress) {
    // Rounding can reach the end early: 0.996 already reads 100%.
    return std::to_string(static_cast<long long>(std::round(clampedProgress(progress) * 100))) + "%";
}

std::string sizeProgressText(double progress, std::int64_t fileSize) {
    // The cast cuts off the fraction instead of rounding: 0.999 of 1500 bytes is 1498.5 and counts
    // as 1498.
    const auto done = static_cast<std::int64_t>(clampedProgress(progress) * static_cast<double>(fileSize));
    return formatLocalized(localized("projects.import_loader.size_progress"),
                           {formattedByteCount(done), formattedByteCount(fileSize)});
}

} // namespace tw
