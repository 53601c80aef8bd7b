#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/AttributedLabel.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropFormatTile.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropScrollHint.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/Tween.h"
#include "UI/Typeface.h"
#include "UI/WindowLayout.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <chrono>
#include <cmath>

namespace tw {

namespace A = PanelActions;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QIcon symbolIcon(std::string_view symbol, int side, const QColor& color, qreal dpr) {
    const QPixmap pixmap = toolSymbolPixmap(symbol, side, color, dpr);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// The vertical flip's icon: the horizontal one turned a quarter.
QIcon quarterTurnedTemplate(const QPixmap& pixmap) {
    if (pixmap.isNull()) return {};
    return QIcon(pixmap.transformed(QTransform().rotate(90), Qt::SmoothTransformation));
}

// A divider between the picture's own proportions and the ratios, level with
// the tile shapes.
class StripDivider : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c = assetColor(AssetColor::unselected);
        c.setAlphaF(0.45f);
        p.fillRect(QRectF(width() / 2.0 - 0.5, 14 - 12, 1, 24), c);
    }
};

constexpr double kTiltHeight = 20, kTiltGap = 14, kButtonSide = 36, kStripGap = 27, kHintGap = 4, kHintHeight = 2;
constexpr double kSideMargin = 16, kRulerGap = 10;

} // namespace

CropPanelUIView::CropPanelUIView(PanelStore store, QWidget* parent, PlatformTraits traits,
                                 std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), traits_(traits), scheduler_(std::move(scheduler)),
      hapticsClient_(dependency<HapticsClientKey>()) {
    setAttribute(Qt::WA_TranslucentBackground);
    buildControls();
    buildFormatTiles();
    observeStore();
}

CropPanelUIView::~CropPanelUIView() = default;

void CropPanelUIView::buildControls() {
    const qreal dpr = devicePixelRatioF();
    tiltLabel_ = new AttributedLabel(this);

    guidesButton_ = new QToolButton(this);
    resetButton_ = new QToolButton(this);
    for (QToolButton* b : {guidesButton_, resetButton_}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setIconSize(QSize(12, 12));
        b->setCursor(Qt::PointingHandCursor);
    }
    guidesButton_->setAccessibleName(q(localized("edit.crop.guides")));
    resetButton_->setAccessibleName(q(localized("edit.crop.reset")));
    styleLabeledButton(guidesButton_, q(localized("edit.crop.guides")), "eye", Qt::white);
    styleLabeledButton(resetButton_, q(localized("edit.crop.reset")), "arrow.counterclockwise", Qt::white);
    connect(guidesButton_, &QToolButton::clicked, this, [this] { sendWithHaptic(A::cropGuidesToggled{}); });
    connect(resetButton_, &QToolButton::clicked, this, [this] { sendWithHaptic(A::cropReset{}); });

    rotateButton_ = new QToolButton(this);
    ruler_ = new CropRulerView(this, scheduler_);
    flipButton_ = new QToolButton(this);
    for (QToolButton* b : {rotateButton_, flipButton_}) {
        b->setFixedSize(static_cast<int>(kButtonSide), static_cast<int>(kButtonSide));
        b->setIconSize(QSize(17, 17));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet("QToolButton { background: rgb(38, 38, 38); border: none; border-radius: 18px; }"
                         "QToolButton::menu-indicator { image: none; width: 0; }");
    }
    rotateButton_->setAccessibleName(q(localized("edit.crop.rotate_left")));
    flipButton_->setAccessibleName(q(localized("edit.crop.flip")));
    ruler_->setAccessibleName(q(localized("edit.crop.tilt")));
    rotateButton_->setIcon(symbolIcon("rotate.left", 17, Qt::white, dpr));
    const QPixmap flipPixmap = toolSymbolPixmap("flip.horizontal", 17, Qt::white, dpr);
    flipButton_->setIcon(flipPixmap.isNull() ? QIcon() : QIcon(flipPixmap));
    connect(rotateButton_, &QToolButton::clicked, this, [this] { sendWithHaptic(A::cropRotateLeft{}); });
    connect(flipButton_, &QToolButton::clicked, this, [this] { sendWithHaptic(A::cropFlip{true}); });

    // Holding the flip button offers both flips; a plain click flips horizontally.
    flipMenu_ = new QMenu(this);
    const QPixmap menuPixmap = toolSymbolPixmap("flip.horizontal", 16, Qt::white, dpr);
    QAction* horizontal = flipMenu_->addAction(menuPixmap.isNull() ? QIcon() : QIcon(menuPixmap),
                                               q(localized("edit.crop.flip_horizontal")));
    QAction* vertical = flipMenu_->addAction(quarterTurnedTemplate(menuPixmap), q(localized("edit.crop.flip_vertical")));
    connect(horizontal, &QAction::triggered, this, [this] { store_.send(A::cropFlip{true}); });
    connect(vertical, &QAction::triggered, this, [this] { store_.send(A::cropFlip{false}); });
    flipButton_->setMenu(flipMenu_);
    flipButton_->setPopupMode(QToolButton::DelayedPopup);

    ruler_->setLimit(45);
    ruler_->onValueChanged = [this](float value) { store_.send(A::cropDialChanged{value}); };
    ruler_->onEditingChanged = [this](bool editing) { store_.send(A::cropDialEditingChanged{editing}); };

    formatsScrollView_ = new QScrollArea(this);
    formatsScrollView_->setFrameShape(QFrame::NoFrame);
    formatsScrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formatsScrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formatsScrollView_->setWidgetResizable(false);
    formatsScrollView_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    formatsScrollView_->viewport()->setAutoFillBackground(false);
    formatsStack_ = new QWidget;
    formatsStack_->setAttribute(Qt::WA_TranslucentBackground);
    formatsScrollView_->setWidget(formatsStack_);
    formatsFadeEffect_ = new QGraphicsOpacityEffect(formatsScrollView_);
    formatsFadeEffect_->setOpacity(1);
    formatsFadeEffect_->setEnabled(false);
    formatsScrollView_->setGraphicsEffect(formatsFadeEffect_);
    connect(formatsScrollView_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateFormatsHint(); });
    formatsIndicator_ = new CropScrollHint(this);
    scrollTween_ = new Tween(this, scheduler_);
}

void CropPanelUIView::buildFormatTiles() {
    const auto add = [this](CropAspect aspect) {
        auto* tile = new CropFormatTile(aspect, formatsStack_, scheduler_);
        connect(tile, &QAbstractButton::clicked, this, [this, aspect] { sendWithHaptic(A::cropAspectSelected{aspect}); });
        tiles_.push_back(tile);
    };
    add(CropAspect::free);
    add(CropAspect::original);
    divider_ = new StripDivider(formatsStack_);
    divider_->setFixedSize(static_cast<int>(CropStripLayout::dividerWidth), static_cast<int>(CropStripLayout::rowHeight));
    for (CropAspect aspect : allCropAspects())
        if (aspect != CropAspect::free && aspect != CropAspect::original) add(aspect);
    placeCompactTiles();
}

void CropPanelUIView::styleLabeledButton(QToolButton* button, const QString& title, const char* symbol,
                                         const QColor& color) {
    button->setIcon(symbolIcon(symbol, 12, color, devicePixelRatioF()));
    button->setText(title);
    button->setFont(fontNamed("ClashDisplay-Regular", 12));
    button->setStyleSheet(QString("QToolButton { color: %1; background: transparent; border: none; padding: 4px; }")
                              .arg(color.name(QColor::HexArgb)));
    button->adjustSize();
}

void CropPanelUIView::sendWithHaptic(PanelReducer::Action action) {
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    store_.send(std::move(action));
}

void CropPanelUIView::observeStore() {
    subscription_ = observeOnEventLoop(this, [this] { renderIfChanged(); }, [this] { observeStore(); });
}

// Only the crop matters here, and of its rectangle only whether it is the
// whole picture: dragging the frame must not redraw the panel on every step.
void CropPanelUIView::renderIfChanged() {
    const CropPanelKey key = CropPanelKey::make(store_.state().crop());
    if (shownKey_ == key) return;
    shownKey_ = key;
    applyCropState();
}

void CropPanelUIView::applyCropState() {
    const CropState c = store_.state().crop();
    const float dial = CropPanelRendering::dialValue(c);
    if (!ruler_->isTracking()) ruler_->setValue(dial);

    tiltLabel_->setRuns({{q(localized("edit.crop.tilt")) + "  ", fontNamed("ClashDisplay-Regular", 12),
                          assetColor(AssetColor::unselected)},
                         {QString::fromStdString(CropPanelRendering::tiltText(dial)), fontNamed("ClashDisplay-Medium", 12),
                          Qt::white}});
    resetButton_->setVisible(CropPanelRendering::showsReset(c));
    guidesButton_->setVisible(CropPanelRendering::showsGuides(c));
    guidesSymbol_ = c.showsGuides ? "eye" : "eye.slash";
    styleLabeledButton(guidesButton_, q(localized("edit.crop.guides")), guidesSymbol_.c_str(),
                       c.showsGuides ? QColor(Qt::white) : assetColor(AssetColor::unselected));

    for (CropFormatTile* tile : tiles_) {
        const bool selected = tile->aspect() == c.aspect;
        tile->apply(selected, selected && CropPanelRendering::tileIsSwapped(tile->aspect(), c));
    }
    if (!lastScrolledAspect_ || *lastScrolledAspect_ != c.aspect) scrollToSelectedTile(lastScrolledAspect_.has_value());
    layoutContent();
}

double CropPanelUIView::contentBlockHeight() const {
    return kTiltHeight + kTiltGap + kButtonSide + kStripGap + formatsHeight_ + kHintGap + kHintHeight;
}

double CropPanelUIView::contentBlockTop() const {
    return pinnedToTop_ ? 20 : height() / 2.0 + 3.6 - contentBlockHeight() / 2;
}

void CropPanelUIView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPass();
}

void CropPanelUIView::forgetScrolledAspect() {
    lastScrolledAspect_.reset();
    // Queued, so the pass sees the size the shown crop container gives the panel.
    QMetaObject::invokeMethod(this, [this] { layoutPass(); }, Qt::QueuedConnection);
}

void CropPanelUIView::layoutPass() {
    layoutFormats();
    layoutContent();
    if (!lastScrolledAspect_ || *lastScrolledAspect_ != store_.state().crop().aspect) scrollToSelectedTile(false);
    updateFormatsHint();
}

void CropPanelUIView::layoutContent() {
    const double w = width();
    const double top = contentBlockTop();
    const auto round = [](double v) { return static_cast<int>(std::lround(v)); };

    const double labelWidth = std::min(tiltLabel_->naturalWidth() + 4, w);
    tiltLabel_->setGeometry(round((w - labelWidth) / 2), round(top), round(labelWidth), round(kTiltHeight));
    const double labelCentre = top + kTiltHeight / 2;
    guidesButton_->adjustSize();
    resetButton_->adjustSize();
    guidesButton_->move(round(kSideMargin), round(labelCentre - guidesButton_->height() / 2.0));
    resetButton_->move(round(w - kSideMargin - resetButton_->width()), round(labelCentre - resetButton_->height() / 2.0));

    const double buttonsTop = top + kTiltHeight + kTiltGap;
    rotateButton_->move(round(kSideMargin), round(buttonsTop));
    flipButton_->move(round(w - kSideMargin - kButtonSide), round(buttonsTop));
    const double rulerLeft = kSideMargin + kButtonSide + kRulerGap;
    const double rulerWidth = std::max(0.0, w - 2 * rulerLeft);
    ruler_->setGeometry(round(rulerLeft), round(buttonsTop + kButtonSide / 2 - 3 - 18), round(rulerWidth), 36);

    const double stripTop = buttonsTop + kButtonSide + kStripGap;
    formatsScrollView_->setGeometry(0, round(stripTop), round(w), round(formatsHeight_));
    formatsIndicator_->setGeometry(round((w - CropStripLayout::hintWidth) / 2), round(stripTop + formatsHeight_ + kHintGap),
                                   static_cast<int>(CropStripLayout::hintWidth), static_cast<int>(kHintHeight));
}

void CropPanelUIView::placeCompactTiles() {
    double x = CropStripLayout::sideInset;
    const auto place = [&](QWidget* item) {
        item->move(static_cast<int>(std::lround(x)), 0);
        item->show();
        x += item->width() + CropStripLayout::tileSpacing;
    };
    for (CropFormatTile* tile : tiles_) {
        if (tile->aspect() == CropAspect::wide169 && divider_) place(divider_);
        place(tile);
    }
    const double contentWidth = x - CropStripLayout::tileSpacing + CropStripLayout::sideInset;
    formatsStack_->resize(static_cast<int>(std::lround(contentWidth)), static_cast<int>(CropStripLayout::rowHeight));
}

void CropPanelUIView::placeTabletTiles(int columns) {
    const double w = width();
    const double usable = w - 2 * CropStripLayout::sideInset;
    const int n = static_cast<int>(tiles_.size());
    formatsStack_->resize(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(formatsHeight_)));
    if (columns >= n) {
        // One row spread evenly over the width, the divider in its place.
        const int items = n + (divider_ ? 1 : 0);
        const double used = n * CropStripLayout::tileWidth + (divider_ ? CropStripLayout::dividerWidth : 0);
        const double spacing = items > 1 ? std::max(CropStripLayout::tileSpacing, (usable - used) / (items - 1)) : 0;
        double x = CropStripLayout::sideInset;
        for (CropFormatTile* tile : tiles_) {
            if (tile->aspect() == CropAspect::wide169 && divider_) {
                divider_->move(static_cast<int>(std::lround(x)), 0);
                divider_->show();
                x += divider_->width() + spacing;
            }
            tile->move(static_cast<int>(std::lround(x)), 0);
            x += tile->width() + spacing;
        }
        return;
    }
    if (divider_) divider_->hide();
    for (int i = 0; i < n; ++i) {
        const int row = i / columns, column = i % columns;
        const int inRow = std::min(columns, n - row * columns);
        const double rowWidth = inRow * CropStripLayout::tileWidth + (inRow - 1) * CropStripLayout::tileSpacing;
        const double x = CropStripLayout::sideInset + (usable - rowWidth) / 2 +
                         column * (CropStripLayout::tileWidth + CropStripLayout::tileSpacing);
        const double y = row * (CropStripLayout::rowHeight + CropStripLayout::gridRowSpacing);
        tiles_[static_cast<std::size_t>(i)]->move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
}

void CropPanelUIView::layoutFormats() {
    if (width() == 0) return;
    const bool tablet = windowLayoutClass(traits_, window()->size()) == WindowLayoutClass::tabletRegular;
    if (!tablet) {
        if (appliedColumns_) restoreCompactFormats();
        return;
    }
    const int n = static_cast<int>(tiles_.size());
    const int columns = CropStripLayout::columns(width(), n);
    if (appliedColumns_ == columns) return;
    appliedColumns_ = columns;
    scrollTween_->stop();
    formatsScrollView_->horizontalScrollBar()->setValue(0);
    formatsScrollView_->horizontalScrollBar()->setEnabled(false);
    formatsHeight_ = columns >= n ? CropStripLayout::rowHeight : CropStripLayout::height(CropStripLayout::rows(columns, n));
    pinnedToTop_ = columns < n;
    placeTabletTiles(columns);
}

void CropPanelUIView::restoreCompactFormats() {
    appliedColumns_.reset();
    formatsHeight_ = CropStripLayout::rowHeight;
    placeCompactTiles();
    formatsScrollView_->horizontalScrollBar()->setEnabled(true);
    lastScrolledAspect_.reset();
    pinnedToTop_ = false;
}

void CropPanelUIView::scrollToSelectedTile(bool animated) {
    // The strip has no frame or scroll bars: its viewport is as wide as it is.
    const double w = formatsScrollView_->width();
    if (w <= 0) return;
    const CropAspect aspect = store_.state().crop().aspect;
    CropFormatTile* tile = nullptr;
    for (CropFormatTile* t : tiles_)
        if (t->aspect() == aspect) tile = t;
    if (!tile) return;
    lastScrolledAspect_ = aspect;
    QScrollBar* bar = formatsScrollView_->horizontalScrollBar();
    const QRect f = tile->geometry();
    const double target =
        CropStripLayout::revealOffset(bar->value(), w, f.left(), f.left() + f.width(), formatsStack_->width());
    if (!animated || !isVisible()) {
        scrollTween_->stop();
        bar->setValue(static_cast<int>(std::lround(target)));
        return;
    }
    scrollTween_->start(bar->value(), target, std::chrono::milliseconds(300), AnimationCurve::easeInOut,
                        [bar](double v) { bar->setValue(static_cast<int>(std::lround(v))); });
}

void CropPanelUIView::updateFormatsHint() {
    const double w = formatsScrollView_->width();
    if (w <= 0) return;
    const double contentWidth = formatsStack_->width();
    const double offset = formatsScrollView_->horizontalScrollBar()->value();
    fade_ = CropStripLayout::fade(w, contentWidth, offset);
    if (fade_.leading || fade_.trailing) {
        QLinearGradient gradient(0, 0, w, 0);
        const QColor opaque(0, 0, 0, 255), clear(0, 0, 0, 0);
        gradient.setColorAt(0, fade_.leading ? clear : opaque);
        gradient.setColorAt(fade_.edge, opaque);
        gradient.setColorAt(1 - fade_.edge, opaque);
        gradient.setColorAt(1, fade_.trailing ? clear : opaque);
        formatsFadeEffect_->setOpacityMask(QBrush(gradient));
        formatsFadeEffect_->setEnabled(true);
    } else {
        formatsFadeEffect_->setEnabled(false);
    }
    const CropStripLayout::Hint hint = CropStripLayout::hint(w, contentWidth, offset);
    formatsIndicator_->setVisible(!hint.hidden);
    formatsIndicator_->thumb()->setGeometry(static_cast<int>(std::lround(hint.thumbX)), 0,
                                            std::max(1, static_cast<int>(std::lround(hint.thumbWidth))), 2);
}

} // namespace tw
