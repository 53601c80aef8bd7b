/*
 * Keeps at most one loader card centred over the parent and paints its shadow. setInputs drives
 * it: chooseImportLoaderCard picks the model, then the card is updated, replaced or removed and
 * the overlay shown or hidden to match. An event filter makes the overlay follow the parent's
 * size, and each resize centres the card again.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsLoaderOverlay.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderCard.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace tw {

ProjectsLoaderOverlay::ProjectsLoaderOverlay(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    // An explicit hide keeps the overlay from appearing along with its parent before setInputs has
    // a card to show.
    hide();
}

ImportLoaderCard* ProjectsLoaderOverlay::card() const { return card_; }

void ProjectsLoaderOverlay::setInputs(const ImportLoaderInputs& inputs) {
    auto next = chooseImportLoaderCard(inputs);
    // Worked out before model_ is replaced below, as it compares the old source with the new. The
    // same source keeps its card and only takes new values, so a progress step does not build a
    // new card.
    const bool sameImport = next && model_ && next->source == model_->source && card_;
    if (!sameImport && card_) {
        // The old card vanishes at once; only a new one fades in.
        delete card_.data();
    }
    model_ = std::move(next);
    if (!model_) {
        hide();
        return;
    }
    if (sameImport) {
        card_->setValues(model_->icon, model_->title, model_->hint, model_->progress, model_->fileSize);
    } else {
        const auto source = model_->source;
        card_ = new ImportLoaderCard(
            model_->icon, model_->title, model_->hint, model_->progress, model_->fileSize,
            [this, source] {
                if (onCancel) onCancel(source);
            },
            this, scheduler_);
        card_->adjustSize();
    }
    placeCard();
    show();
    raise();
    card_->show();
}

bool ProjectsLoaderOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ProjectsLoaderOverlay::resizeEvent(QResizeEvent* event) {
    placeCard();
    QWidget::resizeEvent(event);
}

void ProjectsLoaderOverlay::placeCard() {
    if (!card_) return;
    const QSize size(ImportLoaderCard::cardWidth, card_->sizeHint().height());
    card_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    // The shadow is painted by the overlay, outside the card, so moving the card needs the overlay
    // drawn again.
    update();
}

void ProjectsLoaderOverlay::paintEvent(QPaintEvent*) {
    if (!card_) return;
    // The card's soft shadow, 12 points down: layered rounded shapes stand in
    // for a 30-point blur of black at half strength.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = QRectF(card_->geometry()).translated(0, 12);
    constexpr int layers = 10;
    // At full opacity each layer gets an alpha of 255 * 0.5 / 10, cut to 12. The layers reach from
    // 30 points out down to 3, so their overlap darkens towards the card.
    const double strength = 0.5 * card_->opacity();
    for (int layer = layers; layer >= 1; --layer) {
        const qreal grow = 3.0 * layer;
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * strength / layers)));
        painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), ImportLoaderCard::cornerRadius + grow,
                                ImportLoaderCard::cornerRadius + grow);
    }
}

} // namespace tw
