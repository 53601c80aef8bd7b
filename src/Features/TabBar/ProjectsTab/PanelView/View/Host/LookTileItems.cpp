#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookTileItems.h"

namespace tw {

std::size_t LookTileItems::count() const {
    switch (category) {
    case DirectoryName::myPresets: return presets + 1;
    case DirectoryName::imported: return looks + 2;
    default: return looks + 1;
    }
}

std::optional<LookTileItem> LookTileItems::item(std::size_t item) const {
    using Kind = LookTileItem::Kind;
    if (item >= count()) return std::nullopt;
    if (category == DirectoryName::imported) {
        if (item == 0) return LookTileItem{Kind::add, 0};
        --item;
    }
    if (item == 0) return LookTileItem{Kind::none, 0};
    return LookTileItem{category == DirectoryName::myPresets ? Kind::preset : Kind::look, item - 1};
}

std::size_t LookTileItems::itemOfLook(std::size_t look) const {
    return look + (category == DirectoryName::imported ? 2 : 1);
}

} // namespace tw
