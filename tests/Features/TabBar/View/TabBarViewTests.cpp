#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsLoaderOverlay.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsView.h"
#include "Features/TabBar/Settings/View/FAQView.h"
#include "Features/TabBar/Settings/View/SettingsView.h"
#include "Features/TabBar/Settings/View/SupportView.h"
#include "Features/TabBar/View/TabBarView.h"
#include "Platform/Architecture/CaseName.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Foundation/Localizer.h"
#include "Support/TemporaryDirectory.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"
#include "UI/TabBarHider.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Feature = tw::TabBarReducer;
using State = Feature::State;
using Action = Feature::Action;
using tw::TabPage;

// A page that counts the presses that reach it.
struct Counted {
    int presses = 0;
    QPushButton* make(QWidget* parent) {
        auto* button = new QPushButton(parent);
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
        return button;
    }
};

class TabBarViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tw::test::kitApplication(); }

    TabBarViewTest() {
        auto recorder = [this](State& s, const Action& a) {
            sent.emplace_back(tw::caseNameOf(a));
            return Feature::body().reduce(s, a);
        };
        const tw::DependencyScope scope(values);
        store.emplace(State(tw::ProjectsReducer::State(defaults), tw::SettingsReducer::State(defaults, {}, "user")),
                      tw::Reducer<State, Action>(recorder), tw::StoreOptions{.executor = main});
    }
    tw::TabBarViewPages fakes() {
        tw::TabBarViewPages pages;
        pages.projects = [this](auto, QWidget* parent) { return projects.make(parent); };
        pages.profile = [this](auto, QWidget* parent) { return profile.make(parent); };
        // As the real loader: hidden while no import runs, then over the whole screen.
        pages.importLoader = [this](auto, QWidget* parent) {
            overlay = new QWidget(parent);
            overlay->hide();
            loaderButton = loader.make(overlay);
            loaderButton->setGeometry(100, 300, 190, 100);
            return overlay;
        };
        return pages;
    }
    std::unique_ptr<tw::TabBarView> screen(tw::TabBarViewPages pages) {
        auto made = std::make_unique<tw::TabBarView>(*store, nullptr, std::move(pages));
        made->resize(390, 844);
        made->show();
        settle();
        return made;
    }
    void settle() {
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        tw::test::KitClock::flush();
    }
    // A press as the user makes it: through the window, so Qt finds the widget under the pointer.
    static void press(tw::TabBarView& view, QWidget* target, QPoint at = {}) {
        const QPoint local = at.isNull() ? target->rect().center() : at;
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, target->mapTo(&view, local));
        tw::test::KitClock::flush();
    }
    void setImporting(bool importing) {
        overlay->setVisible(importing);
        store->send(Action{Feature::projects{tw::ProjectsReducer::Action{
            tw::BindingAction<tw::ProjectsReducer::State>::set(tw::ProjectsReducer::State::isLoadingKey, importing)}}});
        settle();
    }

    tw::DependencyValues values{tw::DependencyContext::test};
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    std::optional<tw::TabBarView::Store> store;
    std::vector<std::string> sent;
    Counted projects, profile, loader;
    QWidget* overlay = nullptr;
    QPushButton* loaderButton = nullptr;
};

TEST_F(TabBarViewTest, PickingAnItemWritesTheSelectionAndThePageFollowsTheState) {
    auto view = screen(fakes());
    EXPECT_EQ(view->shownPage(), view->page(TabPage::projects));
    EXPECT_TRUE(view->tabBar()->item(TabPage::projects)->isSelected());

    press(*view, view->tabBar()->item(TabPage::profile));
    settle();
    EXPECT_EQ(sent, std::vector<std::string>{"binding"}) << "through the binding, never tabSelected";
    EXPECT_EQ(view->shownPage(), view->page(TabPage::profile));
    EXPECT_TRUE(view->tabBar()->item(TabPage::profile)->isSelected());
    EXPECT_FALSE(view->tabBar()->item(TabPage::projects)->isSelected());
    press(*view, view->tabBar()->item(TabPage::profile));
    settle();
    EXPECT_EQ(sent.size(), 1u) << "the page already shown is not written again";

    // A selection the feature makes moves the screen without any input.
    store->send(Action{Feature::tabSelected{TabPage::projects}});
    settle();
    EXPECT_EQ(view->shownPage(), view->page(TabPage::projects));
}

TEST_F(TabBarViewTest, TheItemsArePicturesNamedForAssistiveTechnologyOnly) {
    auto view = screen(fakes());
    for (const auto& [page, key] : {std::pair{TabPage::projects, "tab.projects"}, std::pair{TabPage::profile, "tab.profile"}}) {
        auto* item = view->tabBar()->item(page);
        EXPECT_EQ(item->accessibleName().toStdString(), tw::localized(key));
        EXPECT_TRUE(item->text().isEmpty()) << "no title under the picture";
    }
    const QImage grab = view->grab().toImage();
    const QPoint barCorner = view->tabBar()->geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(grab.pixelColor(barCorner * grab.devicePixelRatio()), QColor(Qt::black));
    // The selected item's picture is drawn in the accent colour over the black bar.
    const QRect item = view->tabBar()->item(TabPage::projects)->geometry().translated(view->tabBar()->pos());
    bool drawn = false;
    for (int y = item.top(); y <= item.bottom() && !drawn; ++y)
        for (int x = item.left(); x <= item.right() && !drawn; ++x)
            drawn = grab.pixelColor(QPoint(x, y) * grab.devicePixelRatio()) != QColor(Qt::black);
    EXPECT_TRUE(drawn);
}

TEST_F(TabBarViewTest, AnImportBlocksThePagesAndTheBarWhileTheLoaderStillTakesInput) {
    auto view = screen(fakes());
    press(*view, view->page(TabPage::projects), {20, 20});
    ASSERT_EQ(projects.presses, 1);

    setImporting(true);
    EXPECT_TRUE(view->blocksInput());
    press(*view, view->page(TabPage::projects), {20, 20});
    press(*view, view->tabBar()->item(TabPage::profile));
    settle();
    EXPECT_EQ(projects.presses, 1);
    EXPECT_EQ(sent.back(), "projects") << "the bar sent nothing";
    press(*view, loaderButton);
    EXPECT_EQ(loader.presses, 1) << "the loader over the screen stays interactive";

    setImporting(false);
    press(*view, view->page(TabPage::projects), {20, 20});
    EXPECT_EQ(projects.presses, 2) << "input comes back without leaving the screen";
    press(*view, view->tabBar()->item(TabPage::profile));
    settle();
    EXPECT_EQ(sent.back(), "binding");
    EXPECT_EQ(view->importLoader()->geometry(), view->rect()) << "laid over everything";
}

TEST_F(TabBarViewTest, AScreenHoldingAHiderHidesTheBarUntilItGoes) {
    auto view = screen(fakes());
    const int withBar = view->shownPage()->height();
    EXPECT_EQ(withBar, 844 - tw::TabBarStrip::barHeight);
    auto* hider = new tw::TabBarHider(view->page(TabPage::projects));
    hider->show();
    EXPECT_FALSE(view->tabBar()->isVisible());
    EXPECT_EQ(view->shownPage()->height(), 844);
    delete hider;
    tw::test::KitClock::flush();
    EXPECT_TRUE(view->tabBar()->isVisible());
    EXPECT_EQ(view->shownPage()->height(), withBar);
}

TEST_F(TabBarViewTest, TheLivePagesAreTheProjectsAndSettingsScreensUnderTheLoader) {
    auto view = screen(tw::TabBarViewPages::live());
    EXPECT_NE(dynamic_cast<tw::ProjectsView*>(view->page(TabPage::projects)), nullptr);
    EXPECT_NE(dynamic_cast<tw::SettingsView*>(view->page(TabPage::profile)), nullptr);
    ASSERT_NE(dynamic_cast<tw::ProjectsLoaderOverlay*>(view->importLoader()), nullptr);
    EXPECT_FALSE(view->importLoader()->isVisible()) << "no import, no card";
}

} // namespace
