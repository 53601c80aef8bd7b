#include "Features/TabBar/Settings/View/CappedColumn.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tw {

CappedColumn::CappedColumn(QMargins margins, std::optional<int> maximumWidth, QWidget* parent)
    : QWidget(parent), margins_(margins), maximumWidth_(maximumWidth), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(margins_);
    column_->setSpacing(0);
}

void CappedColumn::resizeEvent(QResizeEvent* event) {
    const int side = maximumWidth_ ? std::max(0, (width() - *maximumWidth_) / 2) : 0;
    const QMargins wanted = margins_ + QMargins(side, 0, side, 0);
    if (column_->contentsMargins() != wanted) column_->setContentsMargins(wanted);
    QWidget::resizeEvent(event);
}

} // namespace tw
