#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetSettingCell.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "UI/AssetImages.h"
#include "UI/Tween.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tw {

PresetSettingCell::PresetSettingCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), hapticsClient_(dependency<HapticsClientKey>()), title_(new QLabel(this)), value_(new QLabel(this)),
      checkbox_(new QLabel(this)), fade_(new Tween(this, std::move(scheduler))) {
    setFixedHeight(rowHeight);
    for (QLabel* label : {title_, value_}) {
        label->setFont(fontNamed("ClashDisplay-Regular", 14));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    checkbox_->setFixedSize(24, 24);
    checkbox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(title_);
    row->addWidget(value_);
    row->addStretch(1);
    row->addWidget(checkbox_);
    applyAlpha(1);
    updateCheckbox();
}

void PresetSettingCell::setTexts(const QString& title, const QString& value) {
    title_->setText(title);
    value_->setText(value);
}

void PresetSettingCell::applyAlpha(double alpha) {
    alpha_ = alpha;
    const QString style = QStringLiteral("color: rgba(255, 255, 255, %1); background: transparent;").arg(qRound(alpha * 255));
    title_->setStyleSheet(style);
    value_->setStyleSheet(style);
}

void PresetSettingCell::setLabelsAlpha(double alpha, bool animated) {
    if (!animated) {
        fade_->stop();
        applyAlpha(alpha);
        return;
    }
    fade_->start(alpha_, alpha, std::chrono::milliseconds(200), AnimationCurve::easeInOut, [this](double v) { applyAlpha(v); });
}

void PresetSettingCell::updateCheckbox() {
    shownChecked_ = isChecked;
    // Drawn in their own colours, not tinted.
    checkbox_->setPixmap(assetPixmap(isChecked ? "check_on" : "check_off", QSize(24, 24), std::nullopt, devicePixelRatioF()));
}

void PresetSettingCell::handleTap() {
    isChecked = !isChecked;
    updateCheckbox();
    setLabelsAlpha(isChecked ? 1 : uncheckedAlpha, true);
    if (onToggle) onToggle(isChecked);
    hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
}

void PresetSettingCell::prepareForReuse() {
    setTexts({}, {});
    isChecked = true;
    updateCheckbox();
    onToggle = nullptr;
    setLabelsAlpha(1, false);
}

void PresetSettingCell::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PresetSettingCell::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) handleTap();
}

} // namespace tw
