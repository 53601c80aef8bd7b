#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/ObserveOnEventLoop.h"

#include <QPainter>
#include <QToolButton>

namespace tw {

namespace A = PanelActions;

namespace {

// The circle behind a button: a light glass disc in the newer look, the
// panel colour before it.
class ButtonBackground : public QWidget {
public:
    ButtonBackground(QWidget* parent, bool glass) : QWidget(parent), glass_(glass) {
        setFixedSize(HistoryControlsView::backgroundSide, HistoryControlsView::backgroundSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(glass_ ? QColor(255, 255, 255, 36) : assetColor(AssetColor::background));
        p.drawEllipse(rect());
    }

private:
    bool glass_;
};

QColor enabledTint() { return Qt::white; }

} // namespace

HistoryControlsView::HistoryControlsView(PanelStore store, QWidget* parent, PlatformTraits traits)
    : QWidget(parent), store_(std::move(store)), traits_(traits), hapticsClient_(dependency<HapticsClientKey>()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    undoBackground_ = makeButtonBackground();
    redoBackground_ = makeButtonBackground();
    undoBackground_->move(0, 0);
    redoBackground_->move(backgroundSide + spacing, 0);
    undoButton_ = makeHistoryButton("arrow.uturn.backward", "edit.history.undo", undoBackground_);
    redoButton_ = makeHistoryButton("arrow.uturn.forward", "edit.history.redo", redoBackground_);
    connect(undoButton_, &QToolButton::clicked, this, [this] { tapped(A::undoButtonTapped{}); });
    connect(redoButton_, &QToolButton::clicked, this, [this] { tapped(A::redoButtonTapped{}); });
    setVisible(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    observe();
}

QWidget* HistoryControlsView::makeButtonBackground() { return new ButtonBackground(this, traits_.glassControls); }

QToolButton* HistoryControlsView::makeHistoryButton(const char* symbol, const char* accessibilityKey,
                                                    QWidget* background) {
    auto* button = new QToolButton(background);
    button->setFixedSize(buttonSide, buttonSide);
    button->move((backgroundSide - buttonSide) / 2, (backgroundSide - buttonSide) / 2);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet("QToolButton { background: transparent; border: none; }");
    button->setAccessibleName(QString::fromStdString(localized(accessibilityKey)));
    button->setProperty("symbol", QString::fromLatin1(symbol));
    button->setEnabled(false);
    button->setIcon(QIcon(toolSymbolPixmap(symbol, 16, assetColor(AssetColor::unselected), devicePixelRatioF())));
    return button;
}

void HistoryControlsView::observe() {
    subscription_ = observeOnEventLoop(this, [this] { renderIfChanged(); }, [this] { observe(); });
}

void HistoryControlsView::renderIfChanged() {
    const auto& state = store_.state();
    const std::pair flags{!state.undoStack().empty(), !state.redoStack().empty()};
    if (shownFlags_ == flags) return;
    shownFlags_ = flags;
    apply(flags.first, flags.second);
}

void HistoryControlsView::apply(bool canUndo, bool canRedo) {
    ++appliedCount_;
    for (auto [button, on] : {std::pair{undoButton_, canUndo}, std::pair{redoButton_, canRedo}}) {
        button->setEnabled(on);
        const QColor tint = on ? enabledTint() : assetColor(AssetColor::unselected);
        button->setProperty("tint", tint);
        button->setIcon(QIcon(toolSymbolPixmap(button->property("symbol").toString().toStdString(), 16, tint,
                                               devicePixelRatioF())));
    }
    hasHistory_ = canUndo || canRedo;
    applyVisibility();
}

void HistoryControlsView::setShownInSideBar(bool shown) {
    isShownInSideBar_ = shown;
    applyVisibility();
}

void HistoryControlsView::applyVisibility() {
    const bool shown = hasHistory_ && !isShownInSideBar_;
    setVisible(shown);
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
}

void HistoryControlsView::tapped(PanelReducer::Action action) {
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    store_.send(std::move(action));
}

} // namespace tw
