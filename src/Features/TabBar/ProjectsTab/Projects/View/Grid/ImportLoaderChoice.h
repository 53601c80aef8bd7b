#pragma once

#include "Common/Utils/MediaImport/OriginalVideoDownloadState.h"
#include "Common/Utils/MediaImport/PickerImportStatus.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchImportState.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/FilesImportStatus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

// The part of the projects state that decides the import loader's card.
struct ImportLoaderInputs {
    std::optional<OriginalVideoDownloadState> originalVideoDownload;
    std::optional<PickerImportStatus> pickerImportStatus;
    std::optional<FilesImportStatus> filesImport;
    std::optional<BatchImportState> batchImport;
    bool hasPendingICloudBatchImport = false;
};

// The symbol the spinner shows while the progress is unknown.
enum class ImportLoaderIcon { iCloud, video, photo };

// Which import a card stands for, in the order they win: also what its Cancel stops.
enum class ImportLoaderSource { originalVideoDownload, pickerImport, filesImport, batchImport };

struct ImportLoaderCardModel {
    ImportLoaderSource source = ImportLoaderSource::originalVideoDownload;
    ImportLoaderIcon icon = ImportLoaderIcon::video;
    std::string title; // localised
    std::string hint;  // localised
    std::optional<double> progress; // none: the spinner
    std::optional<std::int64_t> fileSize;
    friend bool operator==(const ImportLoaderCardModel&, const ImportLoaderCardModel&) = default;
};

// The first import that applies gives the card; none when no import has one.
std::optional<ImportLoaderCardModel> chooseImportLoaderCard(const ImportLoaderInputs& inputs);

std::string filesImportTitle(const FilesImportStatus& status);
std::string batchImportTitle(const BatchImportState& state);
// (done + phase progress) / total, at most 1; none while it is 0 (or not a number).
std::optional<double> batchImportFraction(const BatchImportState& state);

// A progress as drawn: within 0...1, and 0 when it is not a number.
double clampedProgress(double progress);
// "38%": the clamped progress in whole percent, halves away from zero.
std::string progressPercentText(double progress);
// "750 B of 1.5 kB": the clamped share of the size, then the size.
std::string sizeProgressText(double progress, std::int64_t fileSize);

} // namespace tw
