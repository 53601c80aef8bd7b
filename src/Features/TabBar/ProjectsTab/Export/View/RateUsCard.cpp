#include "Features/TabBar/ProjectsTab/Export/View/RateUsCard.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/IconButton.h"
#include "UI/KitColors.h"
#include "UI/SheetFocus.h"
#include "UI/Typeface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tw {

namespace {

// A capsule button of fixed size with centred text.
class CapsuleButton : public QAbstractButton {
public:
    CapsuleButton(const QString& text, QColor fill, QColor textColor, QWidget* parent)
        : QAbstractButton(parent), fill_(fill), textColor_(textColor) {
        setText(text);
        setFixedSize(174, 54);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        painter.setFont(fontNamed("ClashDisplay-SemiBold", 17));
        painter.setPen(textColor_);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor fill_;
    QColor textColor_;
};

class CardBackground : public QWidget {
public:
    explicit CardBackground(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHexText("#1E1E20"));
        painter.drawRoundedRect(rect(), 10, 10);
    }
};

QString text(const char* key) { return QString::fromStdString(localized(key)); }

} // namespace

RateUsCard::RateUsCard(QWidget* parent) : QWidget(parent), card_(new CardBackground(this)) {
    setFocusPolicy(Qt::StrongFocus);
    SheetFocus::hold(this);
    auto* stack = new QVBoxLayout(card_);
    stack->setContentsMargins(32, 54, 32, 32);
    stack->setSpacing(0);
    auto* title = new QLabel(text("export.rate_us.title"), card_);
    title->setFont(fontNamed("ClashDisplay-SemiBold", 25));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    stack->addWidget(title);
    stack->addSpacing(18);
    yes_ = new CapsuleButton(text("export.rate_us.yes"), assetColor(AssetColor::main), Qt::black, card_);
    stack->addWidget(yes_, 0, Qt::AlignHCenter);
    stack->addSpacing(10);
    no_ = new CapsuleButton(text("export.rate_us.no"), colorFromHexText("#2F2F2F"), QColor(255, 255, 255, 128), card_);
    stack->addWidget(no_, 0, Qt::AlignHCenter);
    close_ = new IconButton(assetPixmap("Close", QSize(16, 16), QColor(Qt::white)), QSize(44, 44), std::nullopt, {}, card_);
    connect(yes_, &QAbstractButton::clicked, this, [this] {
        if (onYes) onYes();
    });
    connect(no_, &QAbstractButton::clicked, this, [this] {
        if (onNo) onNo();
    });
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (onClose) onClose();
    });
}

void RateUsCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cardWidth = std::max(0, std::min(width() - 32, 420));
    const int cardHeight = card_->layout()->heightForWidth(cardWidth) > 0 ? card_->layout()->heightForWidth(cardWidth)
                                                                          : card_->sizeHint().height();
    card_->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
    close_->move(cardWidth - close_->width(), 0);
    close_->raise();
}

// The card covers whatever had the keyboard (the editor beneath, the export
// screen's buttons), so it takes the keys while it is up.
void RateUsCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::PopupFocusReason);
}

void RateUsCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (onClose) onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RateUsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 153));
}

} // namespace tw
