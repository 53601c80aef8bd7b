#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEncoders.h"

#include "Video/ExportEncoderProbe.h"

namespace tw {

BatchExportEncoders BatchExportEncoders::machine() {
    return {.capabilities = [] { return ExportEncoderProbe::shared().cached(); },
            .sizes = ExportSizeRules([](ProExportCodec codec, int width, int height, int fps) {
                return ExportEncoderProbe::shared().canEncode(codec, width, height, fps);
            })};
}

} // namespace tw
