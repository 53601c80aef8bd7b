#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"

#include <array>
#include <optional>
#include <string>

namespace tw {

// Every text the batch export sheet shows, localised and derived from the
// state on each call; the widgets only place them. No Qt, so the rules are
// tested without a screen.
namespace batch_export_screen {

using Clip = BatchExportClip;
using BitrateLevel = BatchExportIntent::BitrateLevel;

// The resolution picker offers four caps; any other cap shows at the last one.
inline constexpr std::array<VideoQuality, 4> capChoices{VideoQuality::p720, VideoQuality::p1080, VideoQuality::p4K,
                                                        VideoQuality::original};
int capPosition(VideoQuality cap);
std::optional<VideoQuality> capAt(int position);
int levelPosition(BitrateLevel level);
std::optional<BitrateLevel> levelAt(int position);

// ---- header ----
std::string titleKey(const BatchExportState& state);
std::string title(const BatchExportState& state);

// ---- item list ----
std::string sectionTitle(const BatchExportState& state);
std::string itemCountText(const BatchExportState& state);
std::string selectButtonTitle(const BatchExportState& state);
// "Clip 3" / "Photo 3".
std::string itemNumberLabel(const BatchExportState& state, const Clip& clip);
std::string inclusionText(const BatchExportState& state, const Clip& clip);
std::string exportButtonTitle(const BatchExportState& state);
bool isExportEnabled(const BatchExportState& state);

// ---- options and notes ----
std::string bitrateLevelName(BitrateLevel level);
std::string bitrateLevelLabel(BitrateLevel level);
std::string bitrateExplanation(const BatchExportState& state);
// None when every included item's look is still there.
std::optional<std::string> missingLookNote(const BatchExportState& state);
std::string batchCountText(const BatchExportState& state);
std::string estimatedSizeText(const BatchExportState& state);
std::optional<std::string> freeSpaceNote(const BatchExportState& state);

// ---- progress and finish ----
// "13%": the fraction in whole percent, halves away from zero.
std::string percentText(double fraction);
std::string progressStatusText(const BatchExportState& state);
std::string pausedNote(const BatchExportState& state);
// Under a row's title: the output size and codec, or what a photo keeps.
std::string rowDetailText(const BatchExportState& state, const Clip& clip);
std::string statusText(Clip::Status::Kind kind);
std::string stopLabel(const BatchExportState& state);
bool isStopEnabled(const BatchExportState& state);
std::string finishedNote(const BatchExportState& state);
std::string continueTitle(const BatchExportState& state);

} // namespace batch_export_screen

} // namespace tw
