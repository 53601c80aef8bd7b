/*
 * Draws one grid tile and turns its clicks into intents for the projects feature. setItem() stores
 * the item and the selection mode, restyles the card and fills the caption, rebuilding the
 * caption's widgets when the kind changes between project and batch. Taps and menus read that
 * stored item when they happen, so a tile that is given another item needs no rewiring. Intents
 * leave through the one send function handed over at construction.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridCell.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardLook.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/MenuPlacement.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {

const QString kCaptionStyle = QStringLiteral("color: gray; background: transparent;");

QLabel* captionLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(fontNamed("ClashDisplay-Regular", 12));
    label->setStyleSheet(kCaptionStyle);
    return label;
}

// The caption's 2-point gray dot.
class CaptionDot : public QWidget {
public:
    explicit CaptionDot(QWidget* parent) : QWidget(parent) { setFixedSize(2, 2); }

protected:
    // Without a pen the ellipse has no outline, so the gray fill alone makes up the dot at this
    // tiny size.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::gray);
        painter.drawEllipse(rect());
    }
};

} // namespace

// The batch name on one line, cut with an ellipsis at its end when the row is narrow.
class ProjectsGridCell::ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting, so text() keeps the full name while the shortened form
    // exists just on screen. The cut is worked out from the current width at each paint and so
    // follows a resize.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Qt::gray);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// item_ starts as an empty project so that the variant holds a value from the start; hasItem()
// goes by hasCaption_ and stays false until setItem() has built a caption.
ProjectsGridCell::ProjectsGridCell(ProjectsGridSend send, QWidget* parent)
    : QWidget(parent), send_(std::move(send)), item_{ProjectsGridItem::project{}} {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    card_ = new GridCardView(this);
    card_->onTap = [this] { tap(); };
    card_->onContextMenu = [this](QPoint at) { showContextMenu(at); };
    column->addWidget(card_);
    // This container stays for the life of the tile. Switching kinds replaces what is inside it,
    // so the column layout is never touched.
    caption_ = new QWidget(this);
    column->addWidget(caption_);
    // The tile takes the width it is offered but keeps to its hinted height, so spare height is
    // not spread between card and caption.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ProjectsGridCell::~ProjectsGridCell() = default;

// Safe to call repeatedly with the same kind of item: the caption's widgets are then kept and just
// their texts change. A batch following a project, or the reverse, goes through the matching
// builder first.
void ProjectsGridCell::setItem(ProjectsGridItem item, GridSelection selection) {
    item_ = std::move(item);
    isSelecting_ = selection.isSelecting;
    card_->setLook(cardLook(item_, selection));
    if (const auto* single = std::get_if<ProjectsGridItem::project>(&item_.value)) {
        // hasCaption_ covers the first call, when captionIsBatch_ is still false and would
        // otherwise pass for a project caption that is already built.
        if (!hasCaption_ || captionIsBatch_) buildProjectCaption();
        date_->setText(QString::fromStdString(captionDateText(single->value.creationDate)));
        size_->setText(QString::fromStdString(captionSizeText(single->value.dataSize)));
        // The card is what a click opens; it reads as its caption does.
        card_->setAccessibleName(QString::fromStdString(formatLocalized(
            localized("projects.project.accessibility_label"),
            {captionDateText(single->value.creationDate) + ", " + size_->text().toStdString()})));
    } else {
        const auto& batch = std::get<ProjectsGridItem::batch>(item_.value);
        if (!hasCaption_ || !captionIsBatch_) buildBatchCaption();
        name_->setText(QString::fromStdString(batch.group.name));
        name_->setAccessibleName(QString::fromStdString(batchCaptionAccessibleText(batch.group, batch.members)));
        // The card repeats the caption's spoken text, so assistive tools describe the batch the
        // same way on both widgets.
        card_->setAccessibleName(name_->accessibleName());
    }
}

void ProjectsGridCell::clearCaption() {
    // A widget can hold one layout at a time, so the old one has to go before a builder installs
    // its own row.
    delete caption_->layout();
    for (QObject* child : caption_->children()) delete child;
    // The pointers are cleared because the text getters test them for null, and the builder that
    // follows sets just those of its own kind.
    date_ = size_ = name_ = nullptr;
    more_ = nullptr;
    moreMenu_ = nullptr;
}

void ProjectsGridCell::buildProjectCaption() {
    clearCaption();
    auto* row = new QHBoxLayout(caption_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    date_ = captionLabel(caption_);
    size_ = captionLabel(caption_);
    // The row is only as wide as its content; the stretches centre it under the card.
    row->addStretch(1);
    row->addWidget(date_);
    row->addWidget(new CaptionDot(caption_), 0, Qt::AlignVCenter);
    row->addWidget(size_);
    row->addWidget(makeMoreButton());
    row->addStretch(1);
    captionIsBatch_ = false;
    hasCaption_ = true;
}

void ProjectsGridCell::buildBatchCaption() {
    clearCaption();
    auto* row = new QHBoxLayout(caption_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    name_ = new ElidedLabel(caption_);
    name_->setFont(fontNamed("ClashDisplay-Regular", 12));
    // Ignoring the width hint stops a long name from forcing the row wider than the card. With
    // stretch 1 the label gets what the more button leaves, and painting cuts the name to that.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name_, 1);
    row->addWidget(makeMoreButton());
    captionIsBatch_ = true;
    hasCaption_ = true;
}

// Called by both builders after clearCaption(). The button belongs to caption_ and the menu to the
// button, so clearing the caption removes both along with the connection below.
QToolButton* ProjectsGridCell::makeMoreButton() {
    more_ = new QToolButton(caption_);
    // Inked as the caption beside it: the symbol has no colour of its own and would draw black on the dark grid.
    more_->setIcon(QIcon(assetPixmap("DotsThree", {24, 24}, QColor(Qt::gray), devicePixelRatioF())));
    more_->setIconSize({24, 24});
    more_->setFixedSize(24, 24);
    more_->setAutoRaise(true);
    more_->setPopupMode(QToolButton::InstantPopup);
    more_->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    moreMenu_ = new QMenu(more_);
    more_->setMenu(moreMenu_);
    // Filled when it opens, so its entries act on the item shown at that moment.
    connect(moreMenu_, &QMenu::aboutToShow, this, [this] {
        // Entries from the previous opening are dropped first; without this they would pile up and
        // still act on the item shown back then.
        moreMenu_->clear();
        if (const auto* single = std::get_if<ProjectsGridItem::project>(&item_.value))
            fillProjectMenu(*moreMenu_, single->value, ProjectMenuPlace::moreMenu, send_);
        else
            fillBatchMenu(*moreMenu_, std::get<ProjectsGridItem::batch>(item_.value), send_);
    });
    return more_;
}

// A caption of the other kind, or none yet, leaves the pointer null, and the getters then return
// an empty string.
QString ProjectsGridCell::dateText() const { return date_ ? date_->text() : QString(); }
QString ProjectsGridCell::sizeText() const { return size_ ? size_->text() : QString(); }
QString ProjectsGridCell::nameText() const { return name_ ? name_->text() : QString(); }

QMenu* ProjectsGridCell::makeMenu(ProjectMenuPlace place, QWidget* parent) const {
    auto* menu = new QMenu(parent);
    if (const auto* single = std::get_if<ProjectsGridItem::project>(&item_.value))
        fillProjectMenu(*menu, single->value, place, send_);
    else
        fillBatchMenu(*menu, std::get<ProjectsGridItem::batch>(item_.value), send_);
    return menu;
}

void ProjectsGridCell::tap() {
    if (!send_) return;
    // Opening a project sends the whole record, while toggling it sends just the id. Toggles ask
    // for animation in both kinds; opening asks for the plain send.
    if (const auto* single = std::get_if<ProjectsGridItem::project>(&item_.value)) {
        if (isSelecting_)
            send_(GridIntents::toggleProjectSelection{single->value.id}, SendAnimation::animated);
        else
            send_(GridIntents::projectSelected{single->value}, SendAnimation::plain);
        return;
    }
    const UUID id = item_.id();
    if (isSelecting_)
        send_(GridIntents::toggleBatchSelection{id}, SendAnimation::animated);
    else
        send_(GridIntents::batchTapped{id}, SendAnimation::plain);
}

void ProjectsGridCell::showContextMenu(QPoint globalPosition) {
    QMenu* menu = makeMenu(ProjectMenuPlace::contextMenu, this);
    // A new menu is made for each request and parented to the tile, so it must delete itself on
    // closing or old ones would gather until the tile is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    keepMenuInsideWindow(menu, this);
    menu->popup(globalPosition);
}

} // namespace tw
