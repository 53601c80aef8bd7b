#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportItemList.h"

#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportItemTile.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tw {

namespace {

namespace act = batch_export_action;
namespace texts = batch_export_screen;
using namespace batch_export_widgets;

} // namespace

BatchExportItemList::BatchExportItemList(BatchExportSend send, QWidget* parent)
    : QWidget(parent), send_(std::move(send)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    sectionTitle_ = shrinkingLabel({}, "ClashDisplay-Regular", 12, Qt::white, this);
    QFont tracked = sectionTitle_->font();
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    sectionTitle_->setFont(tracked);
    header->addWidget(sectionTitle_, 0, Qt::AlignBaseline);
    countText_ = shrinkingLabel({}, "ClashDisplay-Regular", 12, white(0.45), this);
    header->addWidget(countText_, 0, Qt::AlignBaseline);
    header->addStretch(1);
    selectButton_ = new TextButton({}, fontNamed("ClashDisplay-Regular", 12), white(0.8), this);
    connect(selectButton_, &QAbstractButton::clicked, this, [this] { send_(BatchExportAction{act::selectAllTapped{}}); });
    header->addWidget(selectButton_, 0, Qt::AlignBaseline);
    column->addLayout(header);

    strip_ = new QScrollArea(this);
    strip_->setFixedHeight(BatchExportItemTile::tileHeight + 4);
    row_ = new QWidget(strip_);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 2, 0, 2);
    rowLayout_->setSpacing(6);
    rowLayout_->addStretch(1);
    setScrolledContent(strip_, row_);
    column->addWidget(strip_);
}

void BatchExportItemList::rebuildTiles(const BatchExportState& state) {
    std::vector<UUID> ids;
    for (const auto& clip : state.clips()) ids.push_back(clip.id());
    if (ids == tileIDs_) return;
    for (BatchExportItemTile* tile : tiles_) delete tile;
    tiles_.clear();
    tileIDs_ = ids;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* tile = new BatchExportItemTile(row_);
        connect(tile, &QAbstractButton::clicked, this,
                [this, id = ids[i]] { send_(BatchExportAction{act::clipToggled{id}}); });
        rowLayout_->insertWidget(static_cast<int>(i), tile, 0, Qt::AlignVCenter);
        tiles_.push_back(tile);
    }
}

void BatchExportItemList::render(const BatchExportState& state) {
    sectionTitle_->setText(qText(texts::sectionTitle(state)));
    countText_->setText(qText(texts::itemCountText(state)));
    selectButton_->setText(qText(texts::selectButtonTitle(state)));
    selectButton_->updateGeometry();
    rebuildTiles(state);
    std::size_t i = 0;
    for (const auto& clip : state.clips()) {
        BatchExportItemTile* tile = tiles_[i++];
        tile->setIncluded(clip.isIncluded);
        tile->setPreview(listPreview(clip.project));
        tile->setAccessibleName(qText(texts::itemNumberLabel(state, clip)));
        tile->setAccessibleDescription(qText(texts::inclusionText(state, clip)));
    }
}

} // namespace tw
