#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"

#include "UI/Core/LocalizedFormat.h"

namespace tw {

std::string formatWithNumber(const std::string& format, long long number) {
    const std::string text = std::to_string(number);
    return formatLocalized(format, {std::string_view(text)});
}

} // namespace tw
