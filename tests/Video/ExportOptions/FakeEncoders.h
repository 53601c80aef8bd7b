#pragma once

#include "Video/ExportOptions/ExportSizeRules.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

// Encoders that take any picture up to a long side per codec, and remember
// every question (the real probe's trial opens take seconds at 8K).
struct FakeEncoders {
    double hevcLongSide = 8192;
    double h264LongSide = 4096;
    double proResLongSide = 8192;
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();

    double limit(ProExportCodec codec) const {
        switch (codec) {
        case ProExportCodec::hevc: return hevcLongSide;
        case ProExportCodec::h264: return h264LongSide;
        case ProExportCodec::proRes: return proResLongSide;
        }
        return 0;
    }

    ExportSizeRules rules() const {
        return ExportSizeRules([self = *this](ProExportCodec codec, int width, int height, int fps) {
            self.asked->push_back(std::string(rawValue(codec)) + "-" + std::to_string(width) + "x" +
                                  std::to_string(height) + "@" + std::to_string(fps));
            return std::max(width, height) <= self.limit(codec);
        });
    }
};

} // namespace tw::test
