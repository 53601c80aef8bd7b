#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSection.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QHBoxLayout;
class QScrollArea;

namespace tw {

class BatchExportItemTile;

// The top of the options: "CLIPS  3 of 5 ... Select all" over a strip of
// tiles, one per item in batch order; a tap on a tile includes or leaves out
// its item, the header button selects all or none.
class BatchExportItemList : public QWidget {
public:
    BatchExportItemList(BatchExportSend send, QWidget* parent = nullptr);

    void render(const BatchExportState& state);

    QLabel* sectionTitle() const { return sectionTitle_; }
    QLabel* countText() const { return countText_; }
    QAbstractButton* selectButton() const { return selectButton_; }
    QScrollArea* strip() const { return strip_; }
    const std::vector<BatchExportItemTile*>& tiles() const { return tiles_; }

private:
    void rebuildTiles(const BatchExportState& state);

    BatchExportSend send_;
    QLabel* sectionTitle_ = nullptr;
    QLabel* countText_ = nullptr;
    QAbstractButton* selectButton_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;
    std::vector<UUID> tileIDs_;
    std::vector<BatchExportItemTile*> tiles_;
};

} // namespace tw
