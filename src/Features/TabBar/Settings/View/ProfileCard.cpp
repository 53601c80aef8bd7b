#include "Features/TabBar/Settings/View/ProfileCard.h"

#include "Features/TabBar/Settings/View/ProfileRow.h"
#include "UI/KitColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tw {

const QColor& profileSeparatorColor() {
    static const QColor color(255, 255, 255, qRound(0.1 * 255));
    return color;
}

ProfileCard::ProfileCard(double separatorInset, QWidget* parent)
    : QWidget(parent), separatorInset_(separatorInset), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void ProfileCard::addRow(ProfileRow* row) {
    row->setParent(this);
    layout_->addWidget(row);
    rows_.push_back(row);
}

void ProfileCard::finish() {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setHighlightCorners(i == 0, i + 1 == rows_.size(), cornerRadius);
    if (rows_.empty()) setFixedHeight(0);
}

std::vector<QRectF> ProfileCard::separatorRects() const {
    std::vector<QRectF> rects;
    const double thickness = 1.0 / devicePixelRatioF();
    for (std::size_t i = 1; i < rows_.size(); ++i)
        rects.emplace_back(separatorInset_, rows_[i]->geometry().top(), width() - separatorInset_, thickness);
    return rects;
}

void ProfileCard::paintEvent(QPaintEvent*) {
    if (rows_.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    p.fillPath(card, assetColor(AssetColor::neutral));
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& separator : separatorRects()) p.fillRect(separator, profileSeparatorColor());
}

} // namespace tw
