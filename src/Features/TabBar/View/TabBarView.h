#pragma once

#include "Features/TabBar/TabBarReducer.h"
#include "Features/TabBar/View/TabBarStrip.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/TabBarController.h"

#include <QWidget>

#include <functional>

class QStackedWidget;

namespace tw {

// What the tab bar screen shows on its pages and over them; tests give their own.
struct TabBarViewPages {
    using ProjectsStore = Store<ProjectsReducer::State, ProjectsReducer::Action>;
    using SettingsStore = Store<SettingsReducer::State, SettingsReducer::Action>;

    std::function<QWidget*(ProjectsStore, QWidget* parent)> projects;
    std::function<QWidget*(SettingsStore, QWidget* parent)> profile;
    // Laid over the whole screen, above what an import blocks; none leaves nothing there.
    std::function<QWidget*(ProjectsStore, QWidget* parent)> importLoader;

    // The projects screen, the settings screen and the import loader.
    static TabBarViewPages live();
};

// The main flow's screen: the projects and profile pages over an opaque black
// bar with one item each. Picking an item writes the selection through the
// feature's binding; the page shown follows `selectedTab`. While an import
// runs no input reaches the pages or the bar, and the import loader, laid over
// everything, takes it instead.
class TabBarView : public QWidget, public TabBarController {
public:
    using Store = tw::Store<TabBarReducer::State, TabBarReducer::Action>;

    explicit TabBarView(Store store, QWidget* parent = nullptr, TabBarViewPages pages = TabBarViewPages::live());

    TabBarStrip* tabBar() const { return bar_; }
    QWidget* page(TabPage page) const;
    QWidget* shownPage() const;
    // The pages and the bar: what stops taking input while an import runs.
    QWidget* tabView() const { return tabView_; }
    QWidget* importLoader() const { return loader_; }
    bool blocksInput() const { return blocked_; }

    // TabBarController: the screens an editor pushes hide the bar while they are on screen.
    void setTabBarHidden(bool hidden, bool animated) override;
    QWidget* tabBarWidget() override { return bar_; }
    QWidget* selectedPage() override { return shownPage(); }
    QWidget* containerWidget() override { return this; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void observe();
    void render();
    void layoutTabView();
    void pick(TabPage page) const;

    Store store_;
    QWidget* tabView_;
    QStackedWidget* stack_;
    TabBarStrip* bar_;
    QWidget* projectsPage_ = nullptr;
    QWidget* profilePage_ = nullptr;
    QWidget* loader_ = nullptr;
    bool barHidden_ = false;
    bool blocked_ = false;
    ObservationSubscription subscription_;
};

} // namespace tw
