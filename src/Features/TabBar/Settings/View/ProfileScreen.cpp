#include "Features/TabBar/Settings/View/ProfileScreen.h"

#include "Features/TabBar/Settings/View/CappedColumn.h"
#include "UI/KitColors.h"
#include "UI/NavigationBackButton.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationTitle.h"

#include <QVBoxLayout>

#include <algorithm>
#include <QPainter>
#include <QScrollArea>

namespace tw {

ProfileScreen::ProfileScreen(QString title, std::function<void()> dismiss, ScreenEnvironment environment,
                             QWidget* parent)
    : QWidget(parent), title_(std::move(title)), environment_(std::move(environment)), bar_(new NavigationBar(this)) {
    bar_->setLeading(new NavigationBackButton(std::move(dismiss), false, environment_.traits));
}

void ProfileScreen::build() {
    built_ = true;
    rebuild();
}

void ProfileScreen::setEnvironment(ScreenEnvironment environment) {
    environment_ = std::move(environment);
    rebuild();
}

std::optional<SizeClass> ProfileScreen::horizontalSizeClass() const {
    return environment_.horizontalSizeClass ? environment_.horizontalSizeClass : tw::horizontalSizeClass(width());
}

std::optional<SizeClass> ProfileScreen::verticalSizeClass() const {
    return environment_.verticalSizeClass ? environment_.verticalSizeClass : tw::verticalSizeClass(height());
}

DuoReadingSplitCondition ProfileScreen::condition() const {
    return {horizontalSizeClass(), environment_.toolbarVerticalEdge};
}

bool ProfileScreen::capsColumnWidth() const {
    return windowLayoutClass(environment_.traits.isTablet, horizontalSizeClass(), verticalSizeClass()) ==
           WindowLayoutClass::tabletRegular;
}

void ProfileScreen::rebuild() {
    if (!built_) return;
    const bool split = condition().shouldSplit();
    const bool capped = capsColumnWidth();
    if (!body_ || split != split_ || capped != capped_) {
        split_ = split;
        capped_ = capped;
        delete body_;
        delete titleView_;
        body_ = makeBody(split);
        body_->setParent(this);
        body_->show();
        bar_->raise();
        titleView_ = new NavigationTitle(title_, !split, std::nullopt, true, environment_.traits);
        titleView_->attach(this, bar_, NavigationBar::height);
    }
    body_->setGeometry(0, NavigationBar::height, width(), std::max(0, height() - NavigationBar::height));
}

void ProfileScreen::resizeEvent(QResizeEvent*) {
    bar_->setGeometry(0, 0, width(), NavigationBar::height);
    rebuild();
}

void ProfileScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), assetColor(AssetColor::background));
}

QScrollArea* ProfileScreen::singleColumn(QWidget* column, QMargins margins) const {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* box = new CappedColumn(margins, capsColumnWidth() ? std::optional(maximumColumnWidth) : std::nullopt);
    box->column()->addWidget(column);
    box->column()->addStretch(1);
    area->setWidget(box);
    // setWidget turns the fill on; the screen's own background shows through.
    box->setAutoFillBackground(false);
    return area;
}

} // namespace tw
