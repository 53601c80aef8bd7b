#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowItem.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

std::string_view titleKey(const AdjustRowItem& item) {
    switch (item.kind) {
    case AdjustRowItem::Kind::option: return localizationKey(item.option);
    case AdjustRowItem::Kind::trimTool: return "edit.option.trim";
    case AdjustRowItem::Kind::stabilizeTool: return "edit.option.stabilize";
    case AdjustRowItem::Kind::cropTool: return "edit.option.crop";
    case AdjustRowItem::Kind::maskTool: return "edit.mask.title";
    }
    return {};
}

std::string title(const AdjustRowItem& item) { return localized(titleKey(item), "Localizable"); }

} // namespace tw
