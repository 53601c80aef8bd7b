#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/KitColors.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/Tween.h"
#include "UI/Typeface.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw {

namespace A = PanelActions;
using R = StabilizePanelRendering;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
QColor unselected() { return assetColor(AssetColor::unselected); }
int rounded(double v) { return static_cast<int>(std::lround(v)); }

// The widest two-digit percentage, so the kerned space keeps the analysing
// line one width while the digits change. Measured once per process.
double percentSlotWidth() {
    static const double width = [] {
        const QFontMetricsF metrics(fontNamed("ClashDisplay-Medium", 12));
        double widest = 0;
        for (char d = '0'; d <= '9'; ++d)
            widest = std::max(widest, metrics.horizontalAdvance(QString("%1%1 %").arg(QChar(d))));
        return widest;
    }();
    return width;
}

class Plain : public QWidget {
public:
    Plain(QWidget* parent, QColor color, double radius) : QWidget(parent), color_(color), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    QColor color_;
    double radius_;
};

// The row of tiers: a press and release on a tier is a tap; moving past a few
// points turns the press into a slide along the tiers, decided on release.
class TiersStack : public QWidget {
public:
    TiersStack(StabilizePanelUIView* panel, QWidget* parent) : QWidget(parent), panel_(panel) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        press_ = e->position();
        dragging_ = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!press_) return;
        if (!dragging_) {
            const QPointF d = e->position() - *press_;
            if (std::hypot(d.x(), d.y()) < 3) return;
            dragging_ = true;
            panel_->dragBegan(*press_);
        }
        panel_->dragMoved(e->position());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !press_) return;
        press_.reset();
        if (dragging_) {
            dragging_ = false;
            panel_->dragEnded(e->position());
            return;
        }
        const auto& buttons = panel_->tierButtons();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isVisible() && buttons[i]->isEnabled() &&
                buttons[i]->geometry().contains(e->position().toPoint()))
                panel_->tierTapped(static_cast<int>(i));
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        if (dragging_) panel_->dragCancelled();
        press_.reset();
        dragging_ = false;
    }

private:
    StabilizePanelUIView* panel_;
    std::optional<QPointF> press_;
    bool dragging_ = false;
};

} // namespace

StabilizePanelUIView::TierButton::TierButton(StabilizationStrength strength, QWidget* parent)
    : QAbstractButton(parent), strength_(strength) {
    // The stack reads the pointer so a slide along the tiers can take over a press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StabilizePanelUIView::TierButton::setTitle(const QString& title, const QFont& font, const QColor& color) {
    setText(title);
    font_ = font;
    color_ = color;
    update();
}

double StabilizePanelUIView::TierButton::naturalWidth() const {
    // Measured in the bold face so the row does not shift as the choice moves.
    return std::ceil(QFontMetricsF(appFont(AppFontWeight::semibold, AppFontSize::size12)).horizontalAdvance(text())) +
           24;
}

void StabilizePanelUIView::TierButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(alpha());
    p.setFont(font_);
    p.setPen(color_);
    p.setClipRect(rect());
    p.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

StabilizePanelUIView::StabilizePanelUIView(PanelStore store, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), scheduler_(std::move(scheduler)),
      hapticsClient_(dependency<HapticsClientKey>()) {
    setAttribute(Qt::WA_TranslucentBackground);
    statusLabel_ = new AttributedLabel(this);
    statusLabel_->setMaximumLines(2);
    progressTrack_ = new Plain(this, QColor(38, 38, 38), 1.5);
    progressFill_ = new Plain(progressTrack_, Qt::white, 0);
    progressFill_->setGeometry(0, 0, 0, 3);

    actionButton_ = new QToolButton(this);
    actionButton_->setAutoRaise(true);
    connect(actionButton_, &QToolButton::clicked, this, [this] { actionButtonTapped(); });

    analyzeButton_ = new QToolButton(this);
    analyzeButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    analyzeButton_->setIconSize(QSize(14, 14));
    analyzeButton_->setIcon(QIcon(toolSymbolPixmap("viewfinder", 14, Qt::black, devicePixelRatioF())));
    analyzeButton_->setStyleSheet("QToolButton { background: white; color: black; border: none; border-radius: 20px;"
                                  " padding: 0px 22px; }");
    connect(analyzeButton_, &QToolButton::clicked, this, [this] { sendWithHaptic(A::stabilizeAnalyzeTapped{}); });

    selectionPill_ = new Plain(this, Qt::white, 15);
    selectionPill_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tiersStack_ = new TiersStack(this, this);
    readoutLabel_ = new AttributedLabel(this);

    lockButton_ = new QToolButton(this);
    lockButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lockButton_->setAutoRaise(true);
    lockButton_->setIconSize(QSize(13, 13));
    lockButton_->setAccessibleName(q(localized("edit.stabilize.lock")));
    connect(lockButton_, &QToolButton::clicked, this, [this] { sendWithHaptic(A::stabilizeLockToggled{}); });

    barTween_ = new Tween(this, scheduler_);
    pillTween_ = new Tween(this, scheduler_);
    makeTierButtons();
    bind();
}

void StabilizePanelUIView::makeTierButtons() {
    for (int i = 0; i < 4; ++i) {
        auto* button = new TierButton(R::tierStrength(i), tiersStack_);
        button->setAccessibleName(q(R::tierTitle(i)));
        button->setText(button->accessibleName());
        tierButtons_.push_back(button);
    }
}

// ---- store ----

void StabilizePanelUIView::bind() {
    subscription_ = observeOnEventLoop(this, [this] { renderIfChanged(); }, [this] { bind(); });
}

void StabilizePanelUIView::renderIfChanged() {
    const StabilizePanelKey key = StabilizePanelKey::make(store_.state());
    if (shownKey_ == key) return;
    shownKey_ = key;
    shownLock_ = key.lock;
    applyState();
}

int StabilizePanelUIView::strengthIndex() const { return R::tierIndex(store_.state().stabilization().strength); }

void StabilizePanelUIView::applyState() {
    const auto& state = store_.state();
    mode_ = R::mode(state);
    const bool analysing = mode_ == Mode::analysing, ready = mode_ == Mode::ready;
    statusLabel_->setVisible(!ready);
    progressTrack_->setVisible(analysing);
    actionButton_->setVisible(analysing);
    analyzeButton_->setVisible(mode_ == Mode::needsAnalysis || mode_ == Mode::failed);
    for (QWidget* w : {tiersStack_, selectionPill_, static_cast<QWidget*>(readoutLabel_), static_cast<QWidget*>(lockButton_)})
        w->setVisible(ready);
    statusLabel_->setAccessibleName(QString());
    updateProgressBar(state.stabilizationProgress());
    applyStatus(mode_);
    applyTiers();
    applyLock();
    applyReadout();
    layoutPass();
}

void StabilizePanelUIView::applyStatus(Mode mode) {
    const QFont regular = fontNamed("ClashDisplay-Regular", 12);
    switch (mode) {
    case Mode::analysing: {
        const int pct = R::percent(*store_.state().stabilizationProgress());
        const QString percent = QString::fromStdString(R::percentText(pct));
        const QFont percentFont = fontNamed("ClashDisplay-Medium", 12);
        const double kern = std::max(0.0, percentSlotWidth() - QFontMetricsF(percentFont).horizontalAdvance(percent));
        const QString analysingText = q(localized("edit.stabilize.analyzing"));
        statusLabel_->setRuns({{analysingText + " ", regular, unselected()},
                               {" ", regular, unselected(), kern},
                               {percent, percentFont, Qt::white}});
        statusLabel_->setAccessibleName(analysingText + ", " + QString::number(pct) + " %");
        setActionTitle(q(localized("edit.stabilize.cancel")));
        break;
    }
    case Mode::failed:
        statusLabel_->setRuns({{q(localized("edit.stabilize.failed")), regular, Qt::white}});
        setAnalyzeTitle(q(localized("edit.stabilize.retry")));
        break;
    case Mode::needsAnalysis:
        statusLabel_->setRuns({{q(store_.state().isStabilizationAnalysisStale() ? localized("edit.stabilize.trim_changed")
                                                                               : localized("edit.stabilize.intro")),
                                regular, unselected()}});
        setAnalyzeTitle(q(localized("edit.stabilize.analyze")));
        break;
    case Mode::ready: break;
    }
}

void StabilizePanelUIView::applyTiers() {
    const StabilizationState& s = store_.state().stabilization();
    const int displayed = previewIndex_.value_or(R::tierIndex(s.strength));
    const bool lockOn = shownLock_.value_or(s.lockCamera);
    const bool locked = lockOn && s.strength != StabilizationStrength::off;
    for (std::size_t k = 0; k < tierButtons_.size(); ++k) {
        TierButton* b = tierButtons_[k];
        b->setEnabled(R::tierEnabled(b->strength(), s.strength, locked));
        const bool shown = static_cast<int>(k) == displayed;
        b->setTitle(q(R::tierTitle(static_cast<int>(k))),
                    appFont(shown ? AppFontWeight::semibold : AppFontWeight::regular, AppFontSize::size12),
                    shown ? QColor(Qt::black) : unselected());
        b->setCheckable(true);
        b->setChecked(b->strength() == s.strength);
    }
    movePill(displayed);
}

void StabilizePanelUIView::applyLock() {
    const StabilizationState& s = store_.state().stabilization();
    const bool locked = shownLock_.value_or(s.lockCamera) && s.strength != StabilizationStrength::off;
    const QColor tint = locked ? QColor(Qt::white) : unselected();
    const bool enabled = s.strength != StabilizationStrength::off;
    lockButton_->setEnabled(enabled);
    lockSymbol_ = locked ? "lock.fill" : "lock.open";
    QColor iconColor = tint;
    if (!enabled) iconColor.setAlphaF(0.35f);
    lockButton_->setIcon(QIcon(toolSymbolPixmap(lockSymbol_, 13, iconColor, devicePixelRatioF())));
    lockButton_->setText(q(localized("edit.stabilize.lock")));
    lockButton_->setFont(appFont(locked ? AppFontWeight::medium : AppFontWeight::regular, AppFontSize::size12));
    lockButton_->setStyleSheet(QString("QToolButton { color: %1; background: transparent; border: none; padding: 0px; }")
                                   .arg(iconColor.name(QColor::HexArgb)));
    lockButton_->setCheckable(true);
    lockButton_->setChecked(locked);
    lockButton_->adjustSize();
}

void StabilizePanelUIView::applyReadout() {
    if (auto runs = readoutText()) readoutLabel_->setRuns(std::move(*runs));
}

std::optional<std::vector<TextRun>> StabilizePanelUIView::readoutText() {
    const StabilizationState& s = store_.state().stabilization();
    const QFont regular = fontNamed("ClashDisplay-Regular", 12);
    const std::vector<TextRun> noCrop{{q(localized("edit.stabilize.no_crop")), regular, unselected()}};
    if (s.strength == StabilizationStrength::off || !s.analysis) return noCrop;
    const auto found = plan(s.strength, s.analysis, s.lockCamera);
    if (!found) return std::nullopt;
    const auto pct = R::cropPercent(found->cropScale());
    if (!pct) return noCrop;
    const std::string digits = std::to_string(*pct);
    const std::string filled = formatLocalized(localized("edit.stabilize.crops"), {digits});
    const auto range = R::emphasisRange(filled, digits);
    if (!range) return std::vector<TextRun>{{QString::fromStdString(filled), regular, unselected()}};
    const auto [start, length] = *range;
    return std::vector<TextRun>{
        {QString::fromStdString(filled.substr(0, start)), regular, unselected()},
        {QString::fromStdString(filled.substr(start, length)), fontNamed("ClashDisplay-Medium", 12), Qt::white},
        {QString::fromStdString(filled.substr(start + length)), regular, unselected()}};
}

// The plan is never computed on the GUI thread: a missing one is built in the
// background, one build at a time, and the panel redraws when it is cached.
std::shared_ptr<const StabilizationPlan> StabilizePanelUIView::plan(StabilizationStrength strength,
                                                                    const SharedStabilizationAnalysis& analysis,
                                                                    bool lock) {
    auto cached = StabilizationPlan::cachedPlan(strength, analysis, lock);
    if (cached || strength == StabilizationStrength::off || !analysis || isPlanning_) return cached;
    isPlanning_ = true;
    QPointer<StabilizePanelUIView> self(this);
    QThreadPool::globalInstance()->start([self, strength, analysis, lock] {
        (void)StabilizationPlan::buildWarps(strength, analysis, lock);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (!self) return;
                self->isPlanning_ = false;
                self->applyState();
            },
            Qt::QueuedConnection);
    });
    return nullptr;
}

void StabilizePanelUIView::setActionTitle(const QString& title) {
    actionButton_->setText(title);
    actionButton_->setFont(fontNamed("ClashDisplay-Medium", 12));
    actionButton_->setStyleSheet("QToolButton { color: white; background: transparent; border: none;"
                                 " padding: 6px 10px; }");
    actionButton_->adjustSize();
}

void StabilizePanelUIView::setAnalyzeTitle(const QString& title) {
    analyzeButton_->setAccessibleName(title);
    analyzeButton_->setText(title);
    analyzeButton_->setFont(fontNamed("ClashDisplay-SemiBold", 12));
    analyzeButton_->adjustSize();
}

// The fill glides for as long as the previous step took (at most 0.6 s), so
// it moves steadily between progress reports.
void StabilizePanelUIView::updateProgressBar(std::optional<double> progress) {
    if (!progress) {
        barFraction_ = 0;
        barMoved_.reset();
        barTween_->stop();
        return;
    }
    const double p = *progress;
    if (p == barFraction_ && barMoved_) return;
    const Clock::Instant now = scheduler_->now();
    if (p <= barFraction_ || !barMoved_) {
        barFraction_ = p;
        barMoved_ = now;
        setFillNow();
        return;
    }
    const auto elapsed = now - *barMoved_;
    const double from = progressFill_->width() / std::max(1.0, static_cast<double>(progressTrack_->width()));
    barFraction_ = p;
    barMoved_ = now;
    if (progressTrack_->width() <= 0) {
        setFillNow();
        return;
    }
    const auto duration = std::min<Clock::Duration>(elapsed, std::chrono::milliseconds(600));
    barTween_->start(from, p, duration, AnimationCurve::linear, [this](double v) {
        progressFill_->setGeometry(0, 0, rounded(progressTrack_->width() * v), progressTrack_->height());
    });
}

void StabilizePanelUIView::setFillNow() {
    barTween_->stop();
    progressFill_->setGeometry(0, 0, rounded(progressTrack_->width() * barFraction_), progressTrack_->height());
}

void StabilizePanelUIView::sendWithHaptic(PanelReducer::Action action) {
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    store_.send(std::move(action));
}

void StabilizePanelUIView::actionButtonTapped() {
    if (store_.state().stabilizationProgress()) sendWithHaptic(A::stabilizeCancelTapped{});
    else sendWithHaptic(A::stabilizeAnalyzeTapped{});
}

void StabilizePanelUIView::tierTapped(int index) {
    const StabilizationStrength strength = R::tierStrength(index);
    if (strength == store_.state().stabilization().strength) return;
    sendWithHaptic(A::stabilizeStrengthSelected{strength});
}

// ---- sliding along the tiers ----

int StabilizePanelUIView::nearestTier(QPointF location) const {
    std::vector<R::TierCentre> centres;
    for (TierButton* b : tierButtons_) {
        const QPointF c = QRectF(b->geometry()).center();
        centres.push_back({c.x(), c.y(), b->isEnabled()});
    }
    return R::nearestTier(centres, location.x(), location.y(), usesVerticalLevels, strengthIndex());
}

void StabilizePanelUIView::dragBegan(QPointF location) {
    previewIndex_ = nearestTier(location);
    applyState();
}

void StabilizePanelUIView::dragMoved(QPointF location) {
    const int nearest = nearestTier(location);
    if (previewIndex_ == nearest) return;
    previewIndex_ = nearest;
    applyState();
}

void StabilizePanelUIView::dragEnded(QPointF location) {
    const int nearest = nearestTier(location);
    previewIndex_.reset();
    const StabilizationStrength strength = R::tierStrength(nearest);
    if (strength != store_.state().stabilization().strength) store_.send(A::stabilizeStrengthSelected{strength});
    else applyState();
}

void StabilizePanelUIView::dragCancelled() {
    previewIndex_.reset();
    applyState();
}

// ---- layout ----

void StabilizePanelUIView::applyLevelsLayout() {
    tierHeight_ = usesVerticalLevels ? 38 : 44;
    lineGap_ = 22;
    lockHeight_ = 32;
    if (usesVerticalLevels) appliedColumnTierHeight_ = 38;
    else appliedColumnTierHeight_.reset();
    pillIndex_.reset();
    applyState();
}

void StabilizePanelUIView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPass();
}

double StabilizePanelUIView::readoutHeight() const {
    return std::max(18.0, readoutLabel_->heightForWidth(-1));
}

void StabilizePanelUIView::fitColumnTierHeights() {
    if (!usesVerticalLevels || height() <= 0) return;
    const R::ColumnFit fit = R::columnFit(height(), readoutLabel_->heightForWidth(-1));
    if (appliedColumnTierHeight_ == fit.tierHeight) return;
    appliedColumnTierHeight_ = fit.tierHeight;
    tierHeight_ = fit.tierHeight;
    lineGap_ = fit.lineGap;
    lockHeight_ = fit.lockHeight;
}

void StabilizePanelUIView::layoutPass() {
    if (laying_) return;
    laying_ = true;
    fitColumnTierHeights();
    layoutContent();
    if (tiersStack_->width() > 0) {
        const int index = pillIndex_.value_or(previewIndex_.value_or(strengthIndex()));
        if (!pillTween_->isRunning()) placePill(index);
        pillIndex_ = index;
    }
    if (!barTween_->isRunning())
        progressFill_->setGeometry(0, 0, rounded(progressTrack_->width() * barFraction_), progressTrack_->height());
    laying_ = false;
}

void StabilizePanelUIView::layoutContent() {
    const double w = width(), h = height();
    const double trackWidth = w * 0.6;
    const double trackTop = h / 2 - 4 - 1.5;
    progressTrack_->setGeometry(rounded((w - trackWidth) / 2), rounded(trackTop), rounded(trackWidth), 3);
    const double statusWidth = std::max(0.0, w - 48);
    const double statusHeight = statusLabel_->heightForWidth(statusWidth);
    statusLabel_->setGeometry(24, rounded(trackTop - 12 - statusHeight), rounded(statusWidth), rounded(statusHeight));
    actionButton_->adjustSize();
    actionButton_->move(rounded((w - actionButton_->width()) / 2), rounded(trackTop + 3 + 8));
    analyzeButton_->adjustSize();
    analyzeButton_->resize(analyzeButton_->width(), 40);
    analyzeButton_->move(rounded((w - analyzeButton_->width()) / 2), rounded(h / 2 + 16 - 20));

    const double readoutH = readoutHeight();
    const double readoutW = std::min(readoutLabel_->naturalWidth() + 2, std::max(0.0, w - 32));
    lockButton_->adjustSize();
    const double lockW = lockButton_->width();
    double stackW = 0, stackH = 0;
    std::vector<QRectF> frames;
    if (!usesVerticalLevels) {
        double total = 0;
        for (TierButton* b : tierButtons_) total += b->naturalWidth();
        total += 4 * (tierButtons_.size() - 1);
        const double scale = total > w - 16 && total > 0 ? std::max(0.0, w - 16) / total : 1;
        double x = 0;
        for (TierButton* b : tierButtons_) {
            const double bw = b->naturalWidth() * scale;
            frames.emplace_back(x, 0, bw, tierHeight_);
            x += bw + 4 * scale;
        }
        stackW = x - 4 * scale;
        stackH = tierHeight_;
    } else {
        double widest = 0;
        for (TierButton* b : tierButtons_) widest = std::max(widest, b->naturalWidth());
        stackW = std::min(std::max(0.0, w - 16), 2 * widest + 8);
        const double bw = (stackW - 8) / 2;
        for (std::size_t i = 0; i < tierButtons_.size(); ++i) {
            const double row = static_cast<double>(i / 2), column = static_cast<double>(i % 2);
            frames.emplace_back(column * (bw + 8), row * (tierHeight_ + 6), bw, tierHeight_);
        }
        stackH = 2 * tierHeight_ + 6;
    }
    const double blockH =
        usesVerticalLevels ? stackH + lineGap_ + readoutH + 2 + lockHeight_ : stackH + 6 + lockHeight_;
    const double top = h / 2 + 3.6 - blockH / 2;
    tiersStack_->setGeometry(rounded((w - stackW) / 2), rounded(top), rounded(stackW), rounded(stackH));
    for (std::size_t i = 0; i < tierButtons_.size(); ++i) {
        const QRectF& f = frames[i];
        tierButtons_[i]->setGeometry(rounded(f.x()), rounded(f.y()), rounded(f.width()), rounded(f.height()));
    }
    const double tiersBottom = top + stackH;
    if (!usesVerticalLevels) {
        const double lockTop = tiersBottom + 6;
        const double lineW = readoutW + 28 + lockW;
        const double left = (w - lineW) / 2;
        lockButton_->setGeometry(rounded(left + readoutW + 28), rounded(lockTop), rounded(lockW), rounded(lockHeight_));
        readoutLabel_->setGeometry(rounded(left), rounded(lockTop + lockHeight_ / 2 - readoutH / 2), rounded(readoutW),
                                   rounded(readoutH));
    } else {
        const double readoutTop = tiersBottom + lineGap_;
        readoutLabel_->setGeometry(rounded((w - readoutW) / 2), rounded(readoutTop), rounded(readoutW), rounded(readoutH));
        lockButton_->setGeometry(rounded((w - lockW) / 2), rounded(readoutTop + readoutH + 2), rounded(lockW),
                                 rounded(lockHeight_));
    }
}

QRectF StabilizePanelUIView::tierFrame(int index) const {
    const QRect r = tierButtons_[static_cast<std::size_t>(std::clamp(index, 0, 3))]->geometry();
    const QPoint origin = tiersStack_->pos() + r.topLeft();
    return {static_cast<double>(origin.x()), origin.y() + r.height() / 2.0 - 15, static_cast<double>(r.width()), 30};
}

void StabilizePanelUIView::placePill(int index) {
    const QRectF f = tierFrame(index);
    selectionPill_->setGeometry(rounded(f.x()), rounded(f.y()), rounded(f.width()), rounded(f.height()));
}

void StabilizePanelUIView::movePill(int index) {
    if (tiersStack_->width() <= 0) {
        pillIndex_.reset();
        return;
    }
    if (!pillIndex_ || !window()->isVisible()) {
        pillTween_->stop();
        placePill(index);
    } else if (*pillIndex_ != index) {
        const QRectF from = selectionPill_->geometry(), to = tierFrame(index);
        pillTween_->start(0, 1, std::chrono::milliseconds(320), AnimationCurve::easeOut, [this, from, to](double t) {
            const QRectF f(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
                           from.width() + (to.width() - from.width()) * t, 30);
            selectionPill_->setGeometry(rounded(f.x()), rounded(f.y()), rounded(f.width()), rounded(f.height()));
        });
    }
    pillIndex_ = index;
}

} // namespace tw
