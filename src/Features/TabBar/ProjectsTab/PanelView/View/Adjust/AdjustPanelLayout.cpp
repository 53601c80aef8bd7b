// The layout pass: the arrangement for the panel's size and the measured sizes.
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustLayoutHost.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/ColorCurvesView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "UI/WindowLayout.h"

#include <QScrollArea>

#include <cmath>

namespace tw {

namespace {

QRect toRect(const AdjustPanelRect& r) {
    return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                 static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

} // namespace

void AdjustPanelUIView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPass();
}

AdjustPanelEnvironment AdjustPanelUIView::environment() const {
    if (environmentProvider_) return environmentProvider_(*this);
    // A desktop window has no bar beside it and no safe-area inset; its size
    // classes follow its extent.
    const QSize windowSize = window()->size();
    AdjustPanelEnvironment env;
    env.windowLayoutClass = static_cast<int>(windowLayoutClass(traits_, windowSize));
    env.bothSizeClassesRegular = horizontalSizeClass(windowSize.width()) == SizeClass::regular &&
                                 verticalSizeClass(windowSize.height()) == SizeClass::regular;
    env.width = width();
    env.height = height();
    return env;
}

void AdjustPanelUIView::layoutPass() {
    const AdjustPanelEnvironment env = environment();
    cropGridHeight_ = AdjustPanelGeometry::cropGridHeight(env);
    rowBottomOffset_ = AdjustPanelGeometry::rowBottomOffset(env);
    const AdjustLayoutModes::Pass pass = modes_.apply(env);
    rowEndFade_->isActive = modes_.appliedCardRow();
    if (pass.arrangementSwitched) {
        const bool grid = modes_.gridApplied();
        setStabilizeVerticalLevels(grid);
        editOptionsScrollView_->setVisible(!grid);
        gridColumn_->setVisible(grid);
        rebuildOptionRows();
        rerender();
    }
    applyFrames();
    rowEndFade_->updateVisibility();
}

void AdjustPanelUIView::applyFrames() {
    AdjustPanelEnvironment env = environment();
    const bool grid = modes_.gridApplied();
    const double gridHeight = grid ? gridColumn_->sizeHint().height() : 0;
    const AdjustPanelFrames f = AdjustPanelGeometry::frames(env, grid, modes_.appliedCardRow(), gridHeight);
    editOptionsScrollView_->setGeometry(toRect(f.optionRow));
    gridColumn_->setGeometry(toRect(f.gridColumn));
    centerContentView_->setGeometry(toRect(f.center));
    for (QWidget* container : {static_cast<QWidget*>(curvesContainer_), static_cast<QWidget*>(hslContainer_),
                               static_cast<QWidget*>(colorWheelsContainer_)})
        container->setGeometry(toRect(f.subPanel));
    cropContainer_->setGeometry(toRect(f.crop));
    stabilizeContainer_->setGeometry(toRect(f.stabilize));
    placeCurvesEditor(curvesContainer_->size());
}

void AdjustPanelUIView::placeCurvesEditor(QSize container) {
    const AdjustPanelEnvironment env = environment();
    const double w = container.width();
    const double h = container.height();
    const double height = AdjustPanelGeometry::curvesEditorHeight(env, w, h);
    if (AdjustPanelGeometry::constantNeedsUpdate(curvesHeight_, height)) curvesHeight_ = height;
    const double width = AdjustPanelGeometry::curvesEditorWidth(env, w, h);
    if (AdjustPanelGeometry::constantNeedsUpdate(curvesWidth_, width)) curvesWidth_ = width;
    // The editor is centred at the top, never larger than its container.
    const int shownWidth = static_cast<int>(std::min(*curvesWidth_, w));
    const int shownHeight = static_cast<int>(std::min(*curvesHeight_, h));
    curvesView_->setGeometry((container.width() - shownWidth) / 2, 0, shownWidth, shownHeight);
}

} // namespace tw
