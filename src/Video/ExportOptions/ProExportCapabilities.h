#pragma once

namespace tw {

// What this machine's encoders accept, as the export options need it. The
// video engine probes it once per process.
struct ProExportCapabilities {
    // HEVC Main 10 at 3840 x 2160, 30 fps.
    bool supportsMain10Encode = false;
    // ProRes 422 HQ at 3840 x 2160, 30 fps.
    bool supportsProRes = false;
    // Width x height x rate of the largest H.264 probe the encoder accepted; 0 for none.
    double maxH264PixelsPerSecond = 0;

    friend bool operator==(const ProExportCapabilities&, const ProExportCapabilities&) = default;
};

} // namespace tw
