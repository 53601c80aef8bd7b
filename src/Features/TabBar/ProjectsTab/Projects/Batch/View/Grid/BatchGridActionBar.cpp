/*
 * Draws a black bar with a hairline on top and up to four icon-over-text buttons that share its
 * width equally. Each button is bound to one of the bar's public closures, which is looked up at
 * the moment of the click. update() sets which buttons are enabled, dimmed or hidden and then lays
 * the bar out again, because hiding one changes the width of the others; a resize runs the same
 * layout.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridActionBar.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridMarks.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridShade.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/SystemSymbols.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace tw {

namespace {

QFont titleFont() {
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

BatchGridActionBar::BatchGridActionBar(QWidget* parent)
    : QWidget(parent), rule_(new BatchGridShade(QColor(255, 255, 255, 20), this)),
      pasteButton_(makeButton(localized("batch.strip.paste_grade"), "doc.on.clipboard", &BatchGridActionBar::onPaste)),
      ownLookButton_(makeButton(localized("batch.grid.own_look"), "circle.lefthalf.filled",
                                &BatchGridActionBar::onOwnLook)),
      exportButton_(makeButton(localized("export.options.button.export"), "square.and.arrow.up",
                               &BatchGridActionBar::onExport)),
      removeButton_(makeButton(localized("batch.strip.remove"), "minus.circle", &BatchGridActionBar::onRemove)) {}

// `action` points to a member, not to a function's current value, so the host may set or replace a
// closure after the bar is built; an empty one makes the click do nothing.
QToolButton* BatchGridActionBar::makeButton(const std::string& title, const char* symbol,
                                            std::function<void()> BatchGridActionBar::* action) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromStdString(title));
    button->setFont(titleFont());
    QPixmap icon = systemSymbolPixmap(symbol, QSize(17, 17), Qt::white, devicePixelRatioF());
    // The system symbol comes first, and barSymbol is asked only when that gives no pixmap. If
    // both fail the button keeps its text alone.
    if (icon.isNull()) icon = QPixmap::fromImage(barSymbol(symbol));
    if (!icon.isNull()) button->setIcon(QIcon(icon));
    button->setIconSize(QSize(17, 17));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setStyleSheet("QToolButton { color: white; background: transparent; border: none; padding-top: 5px; }");
    button->setProperty("symbol", symbol);
    // update() casts this effect without a check, so each button must keep an opacity effect for
    // its whole life.
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    connect(button, &QToolButton::clicked, this, [bar = QPointer<BatchGridActionBar>(this), action] {
        if (bar && (bar->*action)) (bar->*action)();
    });
    return button;
}

// Pasting needs both a selection and something to paste; the other buttons need only a selection.
void BatchGridActionBar::update(bool hasSelection, bool canPaste, bool showsOwnLook, const std::string& ownLookTitle) {
    pasteButton_->setEnabled(hasSelection && canPaste);
    ownLookButton_->setEnabled(hasSelection);
    exportButton_->setEnabled(hasSelection);
    removeButton_->setEnabled(hasSelection);
    ownLookButton_->setHidden(!showsOwnLook);
    ownLookButton_->setText(QString::fromStdString(ownLookTitle));
    for (QToolButton* button : {pasteButton_, ownLookButton_, exportButton_, removeButton_})
        static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->setOpacity(button->isEnabled() ? 1 : 0.35);
    layoutSubviews();
}

// A button without an opacity effect is drawn in full, hence 1.
double BatchGridActionBar::alphaOf(const QToolButton* button) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(button->graphicsEffect());
    return effect ? effect->opacity() : 1;
}

void BatchGridActionBar::layoutSubviews() {
    rule_->setGeometry(0, 0, width(), 1);
    std::vector<QToolButton*> shown;
    for (QToolButton* button : {pasteButton_, ownLookButton_, exportButton_, removeButton_})
        if (!button->isHidden()) shown.push_back(button);
    if (shown.empty()) return;
    const double slot = double(width()) / double(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Both edges are rounded from the exact slot width, so neighbours meet without gaps or
        // overlap and the last ends at the bar's edge. At width 375 with four buttons a slot is
        // 93.75 and the edges fall at 0, 94, 188, 281 and 375.
        const int left = int(std::lround(double(i) * slot));
        const int right = int(std::lround(double(i + 1) * slot));
        shown[i]->setGeometry(left, 4, right - left, 50);
    }
}

void BatchGridActionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void BatchGridActionBar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

} // namespace tw
