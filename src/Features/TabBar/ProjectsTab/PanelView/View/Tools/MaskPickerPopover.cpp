#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerPopover.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"
#include "UI/Tween.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tw {

namespace {

QColor rowColor(bool destructive) { return destructive ? QColor(255, 69, 58) : QColor(Qt::white); }

// The card's frosted background with its curved corners.
class MenuCard : public QWidget {
public:
    MenuCard(QWidget* parent, bool glass) : QWidget(parent), glass_(glass) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), MaskPickerLayout::cornerRadius, MaskPickerLayout::cornerRadius);
        p.fillPath(path, glass_ ? QColor(48, 48, 52, 235) : QColor(30, 30, 32, 245));
    }

private:
    bool glass_;
};

// One row: the symbol, 14 points, the text, and the check mark at the end.
class MenuRow : public QAbstractButton {
public:
    MenuRow(QWidget* parent, MaskPickerPopover::Item item) : QAbstractButton(parent), item_(std::move(item)) {
        setText(QString::fromStdString(item_.title));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setCheckable(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown()) p.fillRect(rect(), QColor(255, 255, 255, 20));
        const QColor color = rowColor(item_.isDestructive);
        // The texts share one column whether or not a row has a symbol.
        const double x = 16 + 20 + 14;
        const QPixmap icon = toolSymbolPixmap(item_.symbol, 20, color, devicePixelRatioF());
        if (!icon.isNull()) p.drawPixmap(QPointF(16, (height() - 20) / 2.0), icon);
        QFont font = p.font();
        font.setPixelSize(17);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(x, 0, width() - x - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (item_.isOn) {
            const QPixmap check = toolSymbolPixmap("checkmark", 16, Qt::white, devicePixelRatioF());
            p.drawPixmap(QPointF(width() - 16 - 16, (height() - 16) / 2.0), check);
        }
    }

private:
    MaskPickerPopover::Item item_;
};

} // namespace

MaskPickerPopover::MaskPickerPopover(std::vector<Item> items, double cardWidth,
                                     std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits)
    : items_(std::move(items)), cardWidth_(cardWidth), scheduler_(std::move(scheduler)), traits_(traits) {
    setAttribute(Qt::WA_TranslucentBackground);
    fade_ = new Tween(this, scheduler_);
    setupUI();
}

void MaskPickerPopover::setupUI() {
    card_ = new MenuCard(this, traits_.glassControls);
    double y = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        QAbstractButton* row = makeRow(items_[i], static_cast<int>(i));
        row->setGeometry(0, static_cast<int>(std::lround(y)), static_cast<int>(std::lround(cardWidth_)),
                         static_cast<int>(MaskPickerLayout::rowHeight));
        y += MaskPickerLayout::rowHeight;
        if (i + 1 < items_.size()) {
            auto* separator = new QWidget(card_);
            separator->setAttribute(Qt::WA_StyledBackground);
            separator->setStyleSheet("background: rgba(255, 255, 255, 36);");
            separator->setGeometry(0, static_cast<int>(std::lround(y)), static_cast<int>(std::lround(cardWidth_)), 1);
            separators_.push_back(separator);
            y += MaskPickerLayout::separatorHeight;
        }
    }
}

QAbstractButton* MaskPickerPopover::makeRow(const Item& item, int index) {
    auto* row = new MenuRow(card_, item);
    connect(row, &QAbstractButton::clicked, this, [this, index] { rowTapped(index); });
    rows_.push_back(row);
    return row;
}

MaskPickerPopover* MaskPickerPopover::present(std::vector<Item> items, double cardWidth, QWidget* anchor,
                                              std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits) {
    QWidget* window = anchor ? anchor->window() : nullptr;
    if (!window) return nullptr;
    auto* popover = new MaskPickerPopover(std::move(items), cardWidth, std::move(scheduler), traits);
    popover->setParent(window);
    popover->setGeometry(window->rect());
    const QPoint origin = anchor->mapTo(window, QPoint(0, 0));
    popover->placeCard(QRectF(origin, anchor->size()));
    popover->setOpacity(0);
    popover->show();
    popover->raise();
    popover->fade_->start(0, 1, revealDuration, AnimationCurve::easeOut, [popover](double v) { popover->setOpacity(v); });
    return popover;
}

void MaskPickerPopover::placeCard(const QRectF& anchor) {
    const Rect2D frame = MaskPickerLayout::cardFrame({anchor.x(), anchor.y(), anchor.width(), anchor.height()},
                                                     width(), cardWidth_, static_cast<int>(items_.size()));
    card_->setGeometry(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
                       static_cast<int>(std::lround(frame.width)), static_cast<int>(std::ceil(frame.height)));
}

void MaskPickerPopover::revealCard() { setOpacity(1); }

void MaskPickerPopover::setOpacity(double opacity) {
    opacity_ = opacity;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(card_);
        card_->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void MaskPickerPopover::mousePressEvent(QMouseEvent* event) {
    if (closing_ || card_->geometry().contains(event->position().toPoint())) return;
    close({});
}

void MaskPickerPopover::paintEvent(QPaintEvent*) {}

void MaskPickerPopover::rowTapped(int index) {
    if (closing_ || index < 0 || index >= static_cast<int>(items_.size())) return;
    close(items_[static_cast<std::size_t>(index)].action);
}

// The action runs only once the card is gone, so what it opens is not covered.
void MaskPickerPopover::close(std::function<void()> then) {
    closing_ = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QAbstractButton* row : rows_) row->setEnabled(false);
    fade_->start(opacity_, 0, hideDuration, AnimationCurve::easeIn, [this](double v) { setOpacity(v); },
                 [this, then = std::move(then)] {
                     hide();
                     setParent(nullptr);
                     deleteLater();
                     if (then) then();
                 });
}

} // namespace tw
