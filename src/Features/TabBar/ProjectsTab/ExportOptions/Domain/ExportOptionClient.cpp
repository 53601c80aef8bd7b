#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionClient.h"

#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ProExportSourceProbe.h"

namespace tw {

ExportOptionClient ExportOptionClient::live() {
    return {.freeDiskSpace = [] { return ExportOptionRules::freeDiskSpace(); },
            .probe = [](const Asset& asset, const std::optional<TrimRange>& trim, const CropState& crop) {
                return probeProExportSourceWarmingEncoders(asset, trim, crop, ExportEncoderProbe::shared());
            }};
}

} // namespace tw
