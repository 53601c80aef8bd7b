/*
 * Picks a look's tile by matching the accessible names of visible preset cells against the look
 * names in the library's filters.
 */
#include "Journeys/LookTiles.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Journeys/JourneyDriver.h"
#include "Rendering/LutLoader.h"

#include <QApplication>

#include <set>

namespace tw::journey {

PresetCell* lookTile(Driver& driver) {
    std::set<QString> looks;
    for (const auto& [directory, filters] : LutLoader::libraryFilters())
        for (const FilterData& look : filters) looks.insert(QString::fromStdString(look.name));
    PresetCell* found = nullptr;
    // Each check lists the widgets afresh, so a tile built during the wait counts; when the
    // default 20s pass, `found` is still null.
    driver.waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* cell = dynamic_cast<PresetCell*>(w); cell && cell->isVisible() && looks.contains(cell->accessibleName()))
                return (found = cell) != nullptr;
        return false;
    });
    return found;
}

} // namespace tw::journey
