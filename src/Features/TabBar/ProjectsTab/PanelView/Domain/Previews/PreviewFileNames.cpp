#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/PreviewFileNames.h"

#include <algorithm>

namespace tw {

std::string previewFileName(std::string_view lookName) {
    std::string name(lookName);
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".jpg";
}

std::string lookNameFromPreviewStem(std::string_view stem) {
    std::string name(stem);
    std::replace(name.begin(), name.end(), '_', '/');
    return name;
}

} // namespace tw
