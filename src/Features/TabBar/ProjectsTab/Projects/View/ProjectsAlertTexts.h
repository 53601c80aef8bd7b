#pragma once

#include "Common/Utils/MediaImport/ImportFailures.h"
#include "Common/Utils/MediaImport/PendingOriginalVideoImport.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchSyncConfirmation.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PendingICloudBatchImport.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// The localised titles and messages of the projects screen's alerts and
// dialogs, built from the values the feature keeps. An absent value gives the
// text the alert shows while it closes after the feature cleared it.
namespace ProjectsAlertTexts {

// Above this many bytes a cellular download gets the stronger warning.
inline constexpr std::int64_t cellularLargeLimit = 300LL * 1024 * 1024;

std::string iCloudOriginalMessage(const std::optional<PendingOriginalVideoImport>& pending);

// The sum of the sizes, or none as soon as one is unknown.
std::optional<std::int64_t> totalOriginalSize(const std::vector<PendingOriginalVideoImport>& imports);
std::string iCloudBatchTitle(const std::optional<PendingICloudBatchImport>& pending);
std::string iCloudBatchMessage(const std::optional<PendingICloudBatchImport>& pending);

std::string importSummaryTitle(const std::optional<ImportFailures>& failures);
std::string importSummaryMessage(const ImportFailures& failures);
// Each name in typographic quotes, joined as a list of the user's language.
std::string quotedNameList(const std::vector<std::string>& names);

std::string batchSyncTitle(const std::optional<BatchSyncConfirmation>& confirmation);
std::string batchSyncMessage(const std::optional<BatchSyncConfirmation>& confirmation);

std::string ungroupMessage(const std::vector<BatchGroup>& batches, const std::vector<ProjectData>& projects,
                           const std::optional<UUID>& batchID);

std::string batchDeleteTitle(std::int64_t count, bool isVideo);
std::string batchDeleteMessage(std::int64_t count, bool isVideo);

std::string deleteSelectedTitle(std::size_t count);
std::string importBannerSubtitle(const std::string& fileName);

} // namespace ProjectsAlertTexts

} // namespace tw
