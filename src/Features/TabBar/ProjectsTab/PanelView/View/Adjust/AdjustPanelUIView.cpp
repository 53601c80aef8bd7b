// Construction: the views, their static look and the hierarchy.
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustCapsuleButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustIcons.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustLayoutHost.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelWidgets.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/ColorCurvesView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelUIView.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

AdjustPanelUIView::AdjustPanelUIView(PanelStore store, QWidget* parent, PlatformTraits traits,
                                     std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), traits_(traits), scheduler_(std::move(scheduler)),
      hapticsClient_(dependency<HapticsClientKey>()) {
    setupHierarchy();
    rebuildOptionRows();
    applyInitialState();
}

AdjustPanelUIView::~AdjustPanelUIView() {
    // Subscriptions end before the views they draw into go.
    cancellables_.clear();
    curvesWatches_.clear();
    // The fade filters the strip's events: it goes first, so it never sees the
    // strip half destroyed.
    delete rowEndFade_;
}

void AdjustPanelUIView::setupHierarchy() {
    setAttribute(Qt::WA_TranslucentBackground);
    centerContentView_ = new QWidget(this);
    centerLayout_ = new QVBoxLayout(centerContentView_);
    centerLayout_->setContentsMargins(0, 0, 0, 0);
    centerLayout_->setSpacing(0);
    centerLayout_->addWidget(buildMaskBar());
    centerLayout_->addWidget(buildOptionRow(), 1);
    centerLayout_->addWidget(buildCompRow());
    buildOptionStrip();
    buildGridColumn();
    buildSubPanelContainers();
    setupCurvesHosting();
    buildSubPanels();
    setupSliderCallbacks();
    configureSourceMenu();
}

QWidget* AdjustPanelUIView::buildMaskBar() {
    maskChipsContainer_ = new AdjustLayoutHost(centerContentView_);
    maskChipsContainer_->setFixedHeight(52);
    maskChipsContainer_->hide();
    maskChipsScrollView_ = makeHorizontalScrollArea(maskChipsContainer_);
    auto* chips = new QWidget(maskChipsScrollView_);
    maskChipsStack_ = new QHBoxLayout(chips);
    maskChipsStack_->setContentsMargins(0, 0, 0, 0);
    maskChipsStack_->setSpacing(8);
    maskChipsStack_->addStretch(1);
    maskChipsScrollView_->setWidget(chips);
    chips->setAutoFillBackground(false); // the scroll area fills its content by default

    maskActionsStack_ = new QWidget(maskChipsContainer_);
    auto* actions = new QHBoxLayout(maskActionsStack_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    invertButton_ = new AdjustCapsuleButton(maskActionsStack_);
    invertButton_->hide();
    addMaskButton_ = new AdjustCapsuleButton(maskActionsStack_);
    addMaskButton_->setSymbol(panelSymbol("plus", 12));
    addMaskButton_->setAccessibleName(QString::fromStdString(localized("edit.mask.add_mask", "Localizable")));
    addMaskButton_->setBorderColor(unselectedColor(0.45));
    actions->addWidget(invertButton_);
    actions->addWidget(addMaskButton_);
    connect(invertButton_, &QAbstractButton::clicked, this, [this] { invertTapped(); });
    connect(addMaskButton_, &QAbstractButton::clicked, this, [this] { addMaskTapped(); });

    maskChipsContainer_->place = [this](QSize size) {
        const QSize buttons = maskActionsStack_->sizeHint();
        const int actionsX = size.width() - 20 - buttons.width();
        maskActionsStack_->setGeometry(actionsX, 30 - buttons.height() / 2, buttons.width(), buttons.height());
        maskChipsScrollView_->setGeometry(32, 16, std::max(actionsX - 8 - 32, 0), 28);
    };
    return maskChipsContainer_;
}

QWidget* AdjustPanelUIView::buildOptionRow() {
    optionContainer_ = new AdjustLayoutHost(centerContentView_);
    headerStack_ = new QWidget(optionContainer_);
    auto* header = new QHBoxLayout(headerStack_);
    header->setContentsMargins(0, 0, 0, 0);
    optionTitleLabel_ = makePanelLabel(QString(), "ClashDisplay-Regular", 14, headerStack_);
    valueLabel_ = makePanelLabel(QString(), "ClashDisplay-Regular", 14, headerStack_);
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sourceMenuButton_ = makeSourceButton(headerStack_, "ClashDisplay-Medium", Qt::RightToLeft);
    sourceMenuButton_->hide();
    header->addWidget(optionTitleLabel_);
    header->addStretch(1);
    header->addWidget(valueLabel_);
    header->addWidget(sourceMenuButton_);

    sliderContainer_ = new AdjustLayoutHost(optionContainer_);
    pinChildren(sliderContainer_);
    unidirectionalSlider_ = new UnidirectionalSliderView(sliderContainer_);
    bidirectionalSlider_ = new BidirectionalSliderView(sliderContainer_);
    bidirectionalSlider_->hide();

    optionContainer_->place = [this](QSize size) {
        const int headerHeight = headerStack_->sizeHint().height();
        const int headerY = size.height() / 2 - 17 - headerHeight / 2;
        headerStack_->setGeometry(32, headerY, std::max(size.width() - 64, 0), headerHeight);
        sliderContainer_->setGeometry(25, headerY + headerHeight + 12, std::max(size.width() - 50, 0), 20);
    };
    return optionContainer_;
}

QWidget* AdjustPanelUIView::buildCompRow() {
    compOptionContainer_ = new QWidget(centerContentView_);
    compLayout_ = new QVBoxLayout(compOptionContainer_);
    compLayout_->setContentsMargins(25, 0, 25, 48);
    compLayout_->setSpacing(12);
    auto* compHeader = new QWidget(compOptionContainer_);
    auto* header = new QHBoxLayout(compHeader);
    header->setContentsMargins(7, 0, 7, 0);
    compOptionTitleLabel_ = makePanelLabel(QStringLiteral("Comp Opt"), "ClashDisplay-Regular", 14, compHeader);
    compValueLabel_ = makePanelLabel(QStringLiteral("Comp Val"), "ClashDisplay-Regular", 14, compHeader);
    compValueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(compOptionTitleLabel_);
    header->addStretch(1);
    header->addWidget(compValueLabel_);
    auto* sliders = new AdjustLayoutHost(compOptionContainer_);
    sliders->setFixedHeight(20);
    pinChildren(sliders);
    compBidirectionalSlider_ = new BidirectionalSliderView(sliders);
    compUnidirectionalSlider_ = new UnidirectionalSliderView(sliders);
    compUnidirectionalSlider_->hide();
    compLayout_->addWidget(compHeader);
    compLayout_->addWidget(sliders);
    return compOptionContainer_;
}

void AdjustPanelUIView::buildOptionStrip() {
    editOptionsScrollView_ = makeHorizontalScrollArea(this);
    editOptionsStackView_ = new QWidget(editOptionsScrollView_);
    editOptionsStack_ = new QHBoxLayout(editOptionsStackView_);
    editOptionsStack_->setContentsMargins(16, 0, 16, 0);
    editOptionsStack_->setSpacing(8);
    editOptionsStack_->addStretch(1);
    editOptionsScrollView_->setWidget(editOptionsStackView_);
    editOptionsStackView_->setAutoFillBackground(false);
    rowEndFade_ = new RowEndFadeView(this);
    rowEndFade_->attach(editOptionsScrollView_, this, RowEndFadeView::Edge::trailing, 40);
}

void AdjustPanelUIView::buildGridColumn() {
    gridColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(gridColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    gridSourceRow_ = new AdjustLayoutHost(gridColumn_);
    gridSourceRow_->setFixedHeight(44);
    gridSourceRow_->background = assetColor(AssetColor::backgroundSegment);
    gridSourceRow_->cornerRadius = 14;
    gridSourceTitleLabel_ = makePanelLabel(QString::fromStdString(localized("edit.option.source", "Localizable")),
                                           "ClashDisplay-Medium", 16, gridSourceRow_);
    gridSourceButton_ = makeSourceButton(gridSourceRow_, "ClashDisplay-Regular", Qt::RightToLeft);
    gridSourceRow_->place = [this](QSize size) {
        const QSize title = gridSourceTitleLabel_->sizeHint();
        gridSourceTitleLabel_->setGeometry(16, (size.height() - title.height()) / 2, title.width(), title.height());
        // The profile's name and chevron sit at the row's trailing end.
        const int buttonWidth = std::min(gridSourceButton_->sizeHint().width(), size.width());
        gridSourceButton_->setGeometry(size.width() - buttonWidth, 0, buttonWidth, size.height());
    };
    gridSourceDivider_ = new QWidget(gridColumn_);
    gridSourceDivider_->setFixedHeight(1);
    fillBackground(gridSourceDivider_, unselectedColor(0.3));
    gridContainer_ = new AdjustLayoutHost(gridColumn_);
    gridContainer_->background = assetColor(AssetColor::backgroundSegment);
    gridContainer_->cornerRadius = 16;
    gridContainer_->setFixedHeight(0);
    auto* stackHolder = new QWidget(gridContainer_);
    gridStack_ = new QVBoxLayout(stackHolder);
    gridStack_->setContentsMargins(0, 0, 0, 0);
    gridStack_->setSpacing(static_cast<int>(AdjustPanelGeometry::gridRowSpacing));
    gridContainer_->place = [stackHolder](QSize size) {
        stackHolder->setGeometry(8, 8, std::max(size.width() - 16, 0), stackHolder->sizeHint().height());
    };
    column->addWidget(gridSourceRow_);
    column->addWidget(gridSourceDivider_);
    column->addWidget(gridContainer_);
    gridColumn_->hide();
}

void AdjustPanelUIView::buildSubPanelContainers() {
    for (AdjustLayoutHost** container :
         {&curvesContainer_, &hslContainer_, &colorWheelsContainer_, &cropContainer_, &stabilizeContainer_}) {
        *container = new AdjustLayoutHost(this);
        (*container)->hide();
    }
    for (AdjustLayoutHost* pinned : {hslContainer_, colorWheelsContainer_, cropContainer_, stabilizeContainer_})
        pinChildren(pinned);
    curvesContainer_->place = [this](QSize size) { placeCurvesEditor(size); };
}

void AdjustPanelUIView::setupCurvesHosting() {
    curvesView_ = new ColorCurvesView(8, curvesContainer_);
    QPointer<AdjustPanelUIView> self(this);
    curvesView_->onDragStart = [self] {
        if (self) self->send(PanelActions::colorCurvesPointStartDragging{});
    };
    curvesView_->onDragEnd = [self] {
        if (self) self->send(PanelActions::colorCurvesPointStopDragging{});
    };
    bindCurvesEditor();
}

// Each sub-panel fills its container and lives as long as the panel.
void AdjustPanelUIView::buildSubPanels() {
    hslPanelUIView_ = new HSLPanelUIView(store_, hslContainer_, scheduler_, traits_);
    colorWheelsPanelUIView_ = new ColorWheelsPanelUIView(store_, colorWheelsContainer_, scheduler_, traits_);
    cropPanelUIView_ = new CropPanelUIView(store_, cropContainer_, traits_, scheduler_);
    stabilizePanelUIView_ = new StabilizePanelUIView(store_, stabilizeContainer_, scheduler_);
}

void AdjustPanelUIView::setStabilizeVerticalLevels(bool vertical) {
    if (stabilizePanelUIView_->usesVerticalLevels == vertical) return;
    stabilizePanelUIView_->usesVerticalLevels = vertical;
    stabilizePanelUIView_->applyLevelsLayout();
}

void AdjustPanelUIView::setEnvironmentProvider(EnvironmentProvider provider) {
    environmentProvider_ = std::move(provider);
    layoutPass();
}

void AdjustPanelUIView::impact(ImpactFeedbackStyle style) const {
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(style);
}

} // namespace tw
