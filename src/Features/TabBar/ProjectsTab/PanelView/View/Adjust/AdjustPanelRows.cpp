// The option strip and grid: building, styling and tapping the rows.
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelWidgets.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace A = PanelActions;

namespace {

// Empties a layout, deleting its widgets; the trailing stretch of a strip is kept.
void clearLayout(QLayout* layout, bool keepStretch) {
    for (int i = layout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout->itemAt(i);
        if (keepStretch && item->spacerItem()) continue;
        layout->takeAt(i);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) clearLayout(inner, false);
        delete item;
    }
}

} // namespace

void AdjustPanelUIView::rebuildOptionRows() {
    clearLayout(editOptionsStack_, true);
    clearLayout(gridStack_, false);
    rowButtons_.clear();
    const bool grid = modes_.gridApplied();
    const AdjustRowPlan plan = planOptionRows(state(), grid);
    for (const AdjustRowEntry& entry : plan.rows) {
        appendRow(entry.item);
        if (entry.dividerAfter)
            editOptionsStack_->insertWidget(editOptionsStack_->count() - 1, makeRowDivider(editOptionsStackView_), 0,
                                            Qt::AlignVCenter);
    }
    gridSourceRow_->setVisible(plan.showsGridSourceRow);
    gridSourceDivider_->setVisible(plan.showsGridSourceRow);
    if (grid) {
        layoutOptionGrid();
        applyFrames();
    }
}

void AdjustPanelUIView::appendRow(const RowItem& item) {
    AdjustRowButton* button = makeRowButton(item);
    if (!modes_.gridApplied())
        editOptionsStack_->insertWidget(editOptionsStack_->count() - 1, button, 0, Qt::AlignVCenter);
    rowButtons_.emplace_back(button, item);
}

AdjustRowButton* AdjustPanelUIView::makeRowButton(const RowItem& item) {
    auto* button = new AdjustRowButton(item, editOptionsStackView_);
    connect(button, &QAbstractButton::clicked, this, [this, button] { editOptionTapped(button); });
    styleRowButton(button, item);
    return button;
}

void AdjustPanelUIView::styleRowButton(AdjustRowButton* button, const RowItem& item) {
    QColor color = Qt::white;
    switch (rowTint(state(), item)) {
    case AdjustRowTint::white: break;
    case AdjustRowTint::dimmedWhite: color.setAlphaF(0.7f); break;
    case AdjustRowTint::inactive:
        if (modes_.gridApplied()) color.setAlphaF(0.7f);
        else color = unselectedColor();
        break;
    }
    button->style(color, rowItemIsModified(state(), item));
}

void AdjustPanelUIView::refreshRowButtons() {
    for (const auto& [button, item] : rowButtons_) styleRowButton(button, item);
}

void AdjustPanelUIView::layoutOptionGrid() {
    constexpr std::size_t columns = AdjustPanelGeometry::gridColumns;
    for (std::size_t first = 0; first < rowButtons_.size(); first += columns) {
        auto* row = new QWidget(gridStack_->parentWidget());
        row->setFixedHeight(static_cast<int>(AdjustPanelGeometry::gridRowHeight));
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        for (std::size_t i = first; i < first + columns; ++i) {
            if (i > first) cells->addStretch(1);
            QWidget* cell = nullptr;
            if (i < rowButtons_.size()) {
                cell = rowButtons_[i].first;
                cell->setParent(row);
                cell->show();
            } else {
                cell = new QWidget(row);
                cell->setFixedSize(AdjustRowButton::width, AdjustRowButton::height);
            }
            cells->addWidget(cell, 0, Qt::AlignVCenter);
        }
        gridStack_->addWidget(row);
        row->show(); // now, so the card measures it in this pass
    }
    gridStack_->parentWidget()->adjustSize();
    gridContainer_->setFixedHeight(
        static_cast<int>(AdjustPanelGeometry::gridContainerHeight(static_cast<std::size_t>(gridStack_->count()))));
    gridContainer_->relayout();
}

void AdjustPanelUIView::editOptionTapped(AdjustRowButton* sender) {
    const auto found = std::find_if(rowButtons_.begin(), rowButtons_.end(),
                                    [sender](const auto& pair) { return pair.first == sender; });
    if (found == rowButtons_.end()) return;
    impact(ImpactFeedbackStyle::light);
    const RowItem item = found->second;
    switch (item.kind) {
    case RowItem::Kind::option: bind(State::selectedEditOptionKey, item.option); break;
    case RowItem::Kind::trimTool: send(A::trimToolTapped{}); break;
    case RowItem::Kind::stabilizeTool: send(A::stabilizeToolTapped{}); break;
    case RowItem::Kind::cropTool: send(A::cropToolTapped{}); break;
    case RowItem::Kind::maskTool: maskToolTapped(sender); break;
    }
}

void AdjustPanelUIView::maskToolTapped(AdjustRowButton* sender) {
    // Sends are handled in order after this returns; closing a tool leaves the
    // masks as they are, so the mask decision can be read now.
    const State& s = state();
    if (s.isCropping()) send(A::exitCrop{});
    if (s.isStabilizing()) send(A::exitStabilize{});
    if (s.isTrimming()) send(A::exitTrim{});
    if (s.masks().empty()) {
        showAddMaskMenu(sender);
        return;
    }
    if (s.hasActiveMask()) send(A::maskShapingSelected{});
    else send(A::selectMask{s.masks().back().id});
}

void AdjustPanelUIView::scrollOptionRowToEnd() {
    editOptionsStack_->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = editOptionsScrollView_->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace tw
