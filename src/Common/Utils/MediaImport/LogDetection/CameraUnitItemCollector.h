#pragma once

#include "Common/Utils/MediaImport/LogDetection/XMLParser.h"

#include <map>
#include <string>

namespace tw {

// Collects the name/value items of the camera-unit group of a NonRealTimeMeta
// document; later items of one name replace earlier ones.
class CameraUnitItemCollector final : public XMLParserDelegate {
public:
    std::map<std::string, std::string> items;
    bool isInCameraUnitGroup = false;

    void didStartElement(std::string_view name, const XMLAttributes& attributes) override;
    void didEndElement(std::string_view name) override;
};

} // namespace tw
