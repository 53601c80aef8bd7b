#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridCell.h"

#include <QGridLayout>

#include <algorithm>

namespace tw {

ProjectsGridView::ProjectsGridView(ProjectsGridSend send, QWidget* parent)
    : QWidget(parent), send_(std::move(send)), layout_(new QGridLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setHorizontalSpacing(0);
    layout_->setVerticalSpacing(spacing);
    layout_->setAlignment(Qt::AlignTop);
}

void ProjectsGridView::setItems(std::vector<ProjectsGridItem> items, GridSelection selection) {
    std::map<UUID, ProjectsGridCell*> kept;
    std::vector<UUID> order;
    order.reserve(items.size());
    for (auto& item : items) {
        const UUID id = item.id();
        auto found = cells_.find(id);
        ProjectsGridCell* cell = nullptr;
        if (found != cells_.end()) {
            cell = found->second;
            cells_.erase(found);
        } else {
            cell = new ProjectsGridCell(send_, this);
        }
        cell->setItem(std::move(item), selection);
        kept.emplace(id, cell);
        order.push_back(id);
    }
    for (auto& [id, gone] : cells_) delete gone;
    cells_ = std::move(kept);
    order_ = std::move(order);
    relayout();
}

void ProjectsGridView::setColumnCount(int columns) {
    setColumns(std::vector<ProjectsGridColumn>(static_cast<std::size_t>(std::max(columns, 1))));
}

void ProjectsGridView::setColumns(std::vector<ProjectsGridColumn> columns) {
    if (columns.empty()) columns.resize(1);
    if (columns == columns_) return;
    columns_ = std::move(columns);
    relayout();
}

void ProjectsGridView::relayout() {
    while (layout_->count() > 0) delete layout_->takeAt(0);
    // Each column's own spacing sits in an empty layout column after it.
    for (int column = 0; column < layout_->columnCount(); ++column) {
        layout_->setColumnStretch(column, 0);
        layout_->setColumnMinimumWidth(column, 0);
    }
    const int count = columnCount();
    for (int index = 0; index < count; ++index) {
        const auto& column = columns_[static_cast<std::size_t>(index)];
        layout_->setColumnMinimumWidth(2 * index, static_cast<int>(column.width));
        layout_->setColumnStretch(2 * index, column.isFixed ? 0 : 1);
        if (index + 1 < count)
            layout_->setColumnMinimumWidth(2 * index + 1, static_cast<int>(column.spacing.value_or(spacing)));
    }
    for (std::size_t index = 0; index < order_.size(); ++index) {
        const int row = static_cast<int>(index) / count;
        const int slot = static_cast<int>(index) % count;
        const auto& column = columns_[static_cast<std::size_t>(slot)];
        ProjectsGridCell* cell = cells_.at(order_[index]);
        if (column.isFixed) {
            cell->setFixedWidth(static_cast<int>(column.width));
        } else {
            cell->setMinimumWidth(0);
            cell->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        layout_->addWidget(cell, row, 2 * slot, Qt::AlignTop);
    }
}

ProjectsGridCell* ProjectsGridView::cell(const UUID& id) const {
    const auto found = cells_.find(id);
    return found == cells_.end() ? nullptr : found->second;
}

std::vector<ProjectsGridCell*> ProjectsGridView::cells() const {
    std::vector<ProjectsGridCell*> shown;
    for (const auto& id : order_) shown.push_back(cells_.at(id));
    return shown;
}

} // namespace tw
