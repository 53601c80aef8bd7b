/*
 * Draws one batch item as a stack of child widgets and turns mouse and key input into a tap or a
 * menu request. configure() stores a tile, derives the children's text and visibility from it and
 * lays them out again, since the labels change size. The press dim is independent of the tile:
 * setHighlighted() fades it, and the same flag decides whether a mouse release counts as a tap.
 * Selection is not changed here; the owner reacts to the callback and configures a new tile.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridCell.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridMarks.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridPicture.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridShade.h"
#include "UI/Tween.h"

#include <QContextMenuEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <chrono>
#include <cmath>
#include <limits>

namespace tw {

namespace {

// Badges and the length stay legible over bright pictures.
void castShadow(QWidget* widget) {
    // The widget owns its effect from here on. With no offset, the half-transparent black spreads
    // evenly around the shape.
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setColor(QColor(0, 0, 0, 128));
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 0);
    widget->setGraphicsEffect(shadow);
}

QLabel* badge(const QImage& mark, QWidget* parent) {
    auto* view = new QLabel(parent);
    view->setPixmap(QPixmap::fromImage(mark));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    castShadow(view);
    return view;
}

QFont lengthFont() {
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

BatchGridCell::BatchGridCell(std::shared_ptr<MainScheduler> scheduler, QWidget* parent)
    : QWidget(parent), scheduler_(std::move(scheduler)), imageView_(new BatchGridPicture(this)),
      lengthLabel_(nullptr), ownLookIcon_(nullptr), checkView_(nullptr), pickedDim_(nullptr), pressDim_(nullptr),
      pressFade_(new Tween(this, scheduler_)) {
    // Siblings stack in creation order: the picked dim lies over the picture but under the labels,
    // while the press dim, created last, darkens everything.
    pickedDim_ = new BatchGridShade(QColor(0, 0, 0, 77), this);
    lengthLabel_ = new QLabel(this);
    lengthLabel_->setFont(lengthFont());
    lengthLabel_->setStyleSheet("color: white;");
    lengthLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    castShadow(lengthLabel_);
    ownLookIcon_ = badge(ownLookMark(), this);
    checkView_ = badge(unpickedMark(), this);
    pressDim_ = new BatchGridShade(QColor(0, 0, 0, 77), this);
    // A shade starts at alpha 1, so without this a new cell would look pressed.
    pressDim_->setAlpha(0);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(QStringLiteral("button"));
}

QString BatchGridCell::lengthText(double seconds) {
    // A length that is unknown or beyond any clip reads as nothing played.
    const double rounded = std::round(seconds);
    // Checked before the cast, because converting NaN or an out-of-range double to an integer is
    // undefined. 64.5 rounds to 65 and gives "1:05"; 3725 gives "62:05"; NaN or -3 gives "0:00".
    const bool usable = std::isfinite(rounded) && rounded >= 0 &&
                        rounded < double(std::numeric_limits<long long>::max() / 2);
    const long long s = usable ? static_cast<long long>(rounded) : 0;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

void BatchGridCell::configure(const BatchGridTile& tile) {
    tile_ = tile;
    imageView_->setImage(tile.image);
    lengthLabel_->setText(tile.length ? lengthText(*tile.length) : QString());
    lengthLabel_->setVisible(tile.length.has_value());
    // The badge and the pick mark share the top right corner; testing isSelecting with opposite
    // signs keeps them from showing together.
    ownLookIcon_->setVisible(tile.hasOwnLook && !tile.isSelecting);
    pickedDim_->setVisible(tile.isPicked);
    checkView_->setVisible(tile.isSelecting);
    // The pixmap is rebuilt when the mark changes, not on every new tile.
    if (showsPickedMark_ != tile.isPicked || checkView_->pixmap().isNull()) {
        showsPickedMark_ = tile.isPicked;
        checkView_->setPixmap(QPixmap::fromImage(tile.isPicked ? pickedMark() : unpickedMark()));
    }
    setAccessibleName(QString::fromStdString(tile.label));
    setAccessibleDescription(tile.isPicked ? QStringLiteral("button, selected") : QStringLiteral("button"));
    layoutSubviews();
}

void BatchGridCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    using namespace std::chrono_literals;
    // The dim comes in quickly and leaves slowly. Starting from the current alpha lets a release
    // during the fade-in turn back without a jump.
    const auto duration = highlighted ? Clock::Duration(50ms) : Clock::Duration(200ms);
    pressFade_->start(pressDim_->alpha(), highlighted ? 1.0 : 0.0, duration, AnimationCurve::easeInOut,
                      [dim = pressDim_](double value) { dim->setAlpha(value); });
}

void BatchGridCell::layoutSubviews() {
    const QRect bounds = rect();
    imageView_->setGeometry(bounds);
    pickedDim_->setGeometry(bounds);
    pressDim_->setGeometry(bounds);
    lengthLabel_->adjustSize();
    lengthLabel_->move(7, height() - 7 - lengthLabel_->height());
    for (QLabel* corner : {ownLookIcon_, checkView_}) {
        corner->adjustSize();
        corner->move(width() - 7 - corner->width(), 7);
    }
}

void BatchGridCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void BatchGridCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setHighlighted(true);
}

void BatchGridCell::mouseReleaseEvent(QMouseEvent* event) {
    // highlighted_ is already false if a context menu opened during the press, so that release is
    // no tap.
    if (event->button() != Qt::LeftButton || !highlighted_) return QWidget::mouseReleaseEvent(event);
    setHighlighted(false);
    // Letting go outside the cell cancels the tap but still clears the dim.
    if (rect().contains(event->position().toPoint()) && onTapped) onTapped();
}

void BatchGridCell::contextMenuEvent(QContextMenuEvent* event) {
    if (highlighted_) setHighlighted(false);
    if (onMenuRequested) onMenuRequested(event->globalPos());
}

void BatchGridCell::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && onTapped) return onTapped();
    if (key == Qt::Key_Menu && onMenuRequested) return onMenuRequested(mapToGlobal(rect().center()));
    // Unhandled keys go to the base class, which ignores them so that they travel up to the grid;
    // Escape gets there this way.
    QWidget::keyPressEvent(event);
}

} // namespace tw
