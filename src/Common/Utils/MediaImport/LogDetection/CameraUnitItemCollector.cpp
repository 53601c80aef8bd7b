#include "Common/Utils/MediaImport/LogDetection/CameraUnitItemCollector.h"

namespace tw {

void CameraUnitItemCollector::didStartElement(std::string_view name, const XMLAttributes& attributes) {
    if (name == "Group") {
        const auto group = attributes.find("name");
        isInCameraUnitGroup = group != attributes.end() && group->second == "CameraUnitMetadataSet";
    } else if (name == "Item" && isInCameraUnitGroup) {
        const auto key = attributes.find("name");
        const auto value = attributes.find("value");
        if (key != attributes.end() && value != attributes.end()) items.insert_or_assign(key->second, value->second);
    }
}

void CameraUnitItemCollector::didEndElement(std::string_view name) {
    if (name == "Group") isInCameraUnitGroup = false;
}

} // namespace tw
