#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/ScreenFade.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/SheetFocus.h"
#include "UI/Typeface.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tw {

namespace {

QString text(const std::string& localizedText) { return QString::fromStdString(localizedText); }

} // namespace

SavePresetPromptViewController::SavePresetPromptViewController(std::shared_ptr<MainScheduler> scheduler)
    : scheduler_(std::move(scheduler)) {
    setupUI();
    fade_ = std::make_unique<ScreenFade>(this, scheduler_);
}

SavePresetPromptViewController::~SavePresetPromptViewController() = default;

QAbstractButton* SavePresetPromptViewController::makeButton(const QString& title) {
    auto* button = new QPushButton(title, card_);
    button->setFont(fontNamed("ClashDisplay-SemiBold", 16));
    button->setFixedHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void SavePresetPromptViewController::setupUI() {
    card_ = new QWidget(this);
    card_->setObjectName("savePresetPromptCard");
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet("#savePresetPromptCard { background: #0F0F10; border-radius: 16px;"
                         " border: 1px solid rgba(255, 255, 255, 31); }");
    title_ = new QLabel(text(localized("preset.prompt_title")), card_);
    title_->setFont(fontNamed("ClashDisplay-SemiBold", 20));
    title_->setStyleSheet("color: white;");
    message_ = new QLabel(text(localized("preset.prompt_message")), card_);
    message_->setFont(fontNamed("ClashDisplay-Regular", 16));
    message_->setStyleSheet("color: rgba(255, 255, 255, 179);");
    for (QLabel* label : {title_, message_}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    save_ = makeButton(text(localized("preset.save_button")));
    save_->setStyleSheet("QPushButton { background: #A8FF28; color: #000001; border-radius: 24px; border: none; }");
    skip_ = makeButton(text(localized("preset.prompt_not_now")));
    skip_->setStyleSheet("QPushButton { background: #1F1F20; color: white; border-radius: 24px;"
                         " border: 1px solid rgba(255, 255, 255, 31); }");
    QObject::connect(save_, &QAbstractButton::clicked, this, [this] { saveTapped(); });
    QObject::connect(skip_, &QAbstractButton::clicked, this, [this] { skipTapped(); });

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(save_);
    buttons->addWidget(skip_);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(12);
    column->addWidget(title_);
    column->addWidget(message_);
    column->addSpacing(24 - 12);
    column->addLayout(buttons);
}

void SavePresetPromptViewController::present(QWidget* screen) {
    setParent(screen);
    setGeometry(screen->rect());
    screen->installEventFilter(this);
    raise();
    SheetFocus::hold(this);
    show();
    fade_->fadeIn();
}

bool SavePresetPromptViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SavePresetPromptViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void SavePresetPromptViewController::placeCard() {
    // 340 wide where it fits, else the width less 24 on each side; as high as its content.
    const int width = std::max(0, std::min(cardWidth, this->width() - 2 * margin));
    const int height = card_->layout()->heightForWidth(width) > 0 ? card_->layout()->heightForWidth(width)
                                                                   : card_->sizeHint().height();
    card_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void SavePresetPromptViewController::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 153));
}

// The dimmed area takes the click and does nothing with it.
void SavePresetPromptViewController::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SavePresetPromptViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        skipTapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SavePresetPromptViewController::saveTapped() { dismissAndCall(onSave); }

void SavePresetPromptViewController::skipTapped() { dismissAndCall(onSkip); }

void SavePresetPromptViewController::dismissAndCall(std::function<void()> action) {
    fade_->fadeOut(true, [this, action = std::move(action)] {
        if (action) action();
        deleteLater();
    });
}

} // namespace tw
