/*
 * Draws the two capsule buttons for acting on selected projects and the fading background behind
 * them. The bar holds no selection of its own: the owner passes a model to setModel(), which sets
 * titles, visibility and dimming, and clicks go back out through the two callbacks given at
 * construction.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsSelectionBar.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tw {

SelectionBarButton::SelectionBarButton(QColor fill, QWidget* parent) : QAbstractButton(parent), fill_(fill) {
    setFont(fontNamed("ClashDisplay-SemiBold", 17));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Changes only how the title is painted; the button's enabled state is left alone.
void SelectionBarButton::setTitleOpacity(double opacity) {
    titleOpacity_ = opacity;
    update();
}

void SelectionBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // A radius of half the height makes both ends semicircles: 32 at a height of 64.
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, fill_);
    // Set after the capsule is filled, so that only the title fades and the fill stays at full
    // strength.
    painter.setOpacity(titleOpacity_);
    painter.setPen(Qt::white);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // Keeps 12 points free on either side of the centred title; a longer one is cut at its end
    // with an ellipsis.
    painter.drawText(rect(), Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, width() - 24));
}

ProjectsSelectionBar::ProjectsSelectionBar(std::function<void()> makeBatch, std::function<void()> deleteSelected,
                                           QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    makeBatch_ = new SelectionBarButton(QColor::fromRgbF(0.17f, 0.17f, 0.17f), this);
    delete_ = new SelectionBarButton(QColor(255, 59, 48), this);
    row->addWidget(makeBatch_);
    row->addWidget(delete_);
    // Both callbacks are called without a check, so the owner must pass callable ones.
    connect(makeBatch_, &QAbstractButton::clicked, this, [action = std::move(makeBatch)] { action(); });
    connect(delete_, &QAbstractButton::clicked, this, [action = std::move(deleteSelected)] { action(); });
}

void ProjectsSelectionBar::setModel(const Model& model) {
    makeBatch_->setVisible(model.showsMakeBatch);
    // The title follows the overlap alone and the dimming below follows canMakeBatch, so a dimmed
    // button can carry either title.
    makeBatch_->setText(QString::fromStdString(
        localized(model.overlapsBatch ? "projects.make_batch.merge" : "projects.make_batch.button")));
    makeBatch_->setTitleOpacity(model.canMakeBatch ? 1.0 : dimmedOpacity);
    makeBatch_->setAccessibleDescription(QString::fromStdString(model.makeBatchHint));
    const std::string count = std::to_string(model.selectedCount);
    delete_->setText(QString::fromStdString(formatLocalized(localized("projects.button.delete_count"), {count})));
}

void ProjectsSelectionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient fade(0, 0, 0, height());
    QColor background = assetColor(AssetColor::projectsBackground);
    // The same colour at zero alpha, so that the fade from top to bottom changes in opacity and
    // not in hue.
    QColor clear = background;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, background);
    painter.fillRect(rect(), fade);
}

} // namespace tw
