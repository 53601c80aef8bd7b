#include "Features/TabBar/ProjectsTab/PanelView/View/BlurModeTabs.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/WideHitButton.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace tw {

namespace {

QString modeTitle(BlurMode mode) { return QString::fromStdString(localized(localizationKey(mode))); }

} // namespace

BlurModeTabs::BlurModeTabs(std::vector<BlurMode> modes, QWidget* parent) : QWidget(parent), modes_(std::move(modes)) {
    stack_ = new QHBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(tabSpacing);
    stack_->setAlignment(Qt::AlignVCenter);
    for (std::size_t i = 0; i < modes_.size(); ++i) {
        auto* button = new WideHitButton(this);
        button->setAccessibleName(modeTitle(modes_[i]));
        button->setFixedHeight(tabHeight);
        button->setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(button);
        column->setContentsMargins(0, 6, 0, 0);
        column->setSpacing(6);
        auto* label = new QLabel(modeTitle(modes_[i]), button);
        // Inside a button a label would draw in the button-text colour, not the one set below.
        label->setForegroundRole(QPalette::WindowText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignCenter);
        auto* underline = new QWidget(button);
        underline->setAttribute(Qt::WA_TransparentForMouseEvents);
        underline->setFixedSize(10, 2);
        underline->setStyleSheet("background: white; border-radius: 1px;");
        underline->setGraphicsEffect(new QGraphicsOpacityEffect(underline));
        column->addWidget(label);
        column->addWidget(underline, 0, Qt::AlignHCenter);
        column->addStretch();
        QPointer<BlurModeTabs> self(this);
        QObject::connect(button, &QAbstractButton::clicked, this, [self, i] {
            if (self && self->onSelect) self->onSelect(self->modes_[i]);
        });
        labels_.push_back(label);
        underlines_.push_back(underline);
        buttons_.push_back(button);
        stack_->addWidget(button);
    }
    updateSelectionAppearance();
}

void BlurModeTabs::updateSelectionAppearance() {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool selected = selectedIndex && *selectedIndex == static_cast<int>(i);
        labels_[i]->setFont(fontNamed(selected ? "ClashDisplay-Medium" : "ClashDisplay-Regular", 12));
        QPalette palette = labels_[i]->palette();
        palette.setColor(QPalette::WindowText, selected ? QColor(Qt::white) : assetColor(AssetColor::unselected));
        labels_[i]->setPalette(palette);
        static_cast<QGraphicsOpacityEffect*>(underlines_[i]->graphicsEffect())->setOpacity(selected ? 1 : 0);
        buttons_[i]->setProperty("selected", selected);
    }
}

WideHitButton* BlurModeTabs::buttonAround(QPointF point) const {
    for (WideHitButton* button : buttons_)
        if (button->pointInside(button->mapFrom(this, point))) return button;
    return nullptr;
}

void BlurModeTabs::mousePressEvent(QMouseEvent* event) {
    pressedButton_ = event->button() == Qt::LeftButton ? buttonAround(event->position()) : nullptr;
}

void BlurModeTabs::mouseReleaseEvent(QMouseEvent* event) {
    WideHitButton* pressed = pressedButton_;
    pressedButton_ = nullptr;
    if (pressed && event->button() == Qt::LeftButton && buttonAround(event->position()) == pressed) pressed->click();
}

} // namespace tw
