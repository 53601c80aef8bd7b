#include "Features/TabBar/View/TabBarView.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridStoreBindings.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsView.h"
#include "Features/TabBar/Settings/View/FAQView.h"
#include "Features/TabBar/Settings/View/SettingsView.h"
#include "Features/TabBar/Settings/View/SupportView.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"
#include "UI/ObserveOnEventLoop.h"

#include <QApplication>
#include <QPainter>
#include <QStackedWidget>

#include <stdexcept>

namespace tw {

namespace {

using Feature = TabBarReducer;

} // namespace

TabBarViewPages TabBarViewPages::live() {
    TabBarViewPages pages;
    pages.projects = [](ProjectsStore store, QWidget* parent) { return new ProjectsView(std::move(store), parent); };
    pages.profile = [](SettingsStore store, QWidget* parent) { return new SettingsView(std::move(store), {}, parent); };
    pages.importLoader = [](ProjectsStore store, QWidget* parent) {
        return makeProjectsLoaderOverlay(std::move(store), parent);
    };
    return pages;
}

TabBarView::TabBarView(Store store, QWidget* parent, TabBarViewPages pages)
    : QWidget(parent), store_(std::move(store)), tabView_(new QWidget(this)), stack_(new QStackedWidget(tabView_)),
      bar_(new TabBarStrip([this](TabPage page) { pick(page); }, tabView_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The accent tints the selected item and the pages' own controls.
    QPalette palette = tabView_->palette();
    palette.setColor(QPalette::Highlight, assetColor(AssetColor::main));
    palette.setColor(QPalette::Window, Qt::black);
    tabView_->setPalette(palette);

    const auto projects = store_.scope(Feature::State::projectsKey, ChildPath(&Feature::projects::action));
    const auto settings = store_.scope(Feature::State::settingsKey, ChildPath(&Feature::settings::action));
    // A tab without its page is a fault in how the program is put together,
    // not something to paper over with a blank page.
    if (pages.projects) projectsPage_ = pages.projects(projects, stack_);
    if (pages.profile) profilePage_ = pages.profile(settings, stack_);
    if (!projectsPage_ || !profilePage_) throw std::logic_error("TabBarView: a tab is missing its page");
    stack_->addWidget(projectsPage_);
    stack_->addWidget(profilePage_);
    // Made last, so it lies over the pages and the bar and outside what gets blocked.
    if (pages.importLoader) loader_ = pages.importLoader(projects, this);
    observe();
}

QWidget* TabBarView::page(TabPage page) const { return page == TabPage::projects ? projectsPage_ : profilePage_; }

QWidget* TabBarView::shownPage() const { return stack_->currentWidget(); }

void TabBarView::observe() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observe(); });
}

void TabBarView::render() {
    const auto& state = store_.state();
    const TabPage selected = state.selectedTab();
    stack_->setCurrentWidget(page(selected));
    bar_->setSelected(selected);
    blocked_ = isImportBusy(state.projects());
    // Transparent for the mouse means neither the pages nor the bar get a press.
    // The loader lies over them and decides for itself: hidden without a card, its card only with one.
    tabView_->setAttribute(Qt::WA_TransparentForMouseEvents, blocked_);
    if (blocked_ && tabView_->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

void TabBarView::pick(TabPage page) const {
    if (blocked_ || store_.state().selectedTab() == page) return;
    store_.send(Feature::Action{Feature::binding::set(Feature::State::selectedTabKey, page)});
}

void TabBarView::setTabBarHidden(bool hidden, bool) {
    if (barHidden_ == hidden) return;
    barHidden_ = hidden;
    layoutTabView();
}

void TabBarView::layoutTabView() {
    tabView_->setGeometry(rect());
    const int barHeight = barHidden_ ? 0 : TabBarStrip::barHeight;
    stack_->setGeometry(0, 0, width(), height() - barHeight);
    bar_->setGeometry(0, height() - barHeight, width(), TabBarStrip::barHeight);
    bar_->setVisible(!barHidden_);
    if (loader_) loader_->setGeometry(rect());
}

void TabBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTabView();
}

void TabBarView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

} // namespace tw
