#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelViewController.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "PanelStoreHarness.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;

// A panel that another engineer's target would make: counts how often the host asks it to follow the store.
struct StandIn {
    std::shared_ptr<int> observed = std::make_shared<int>(0);
    PanelFactory factory() const {
        return [observed = observed](test::PanelStoreHarness::PanelStore, QWidget* parent) {
            return HostedPanel{new QWidget(parent), [observed] { ++*observed; }};
        };
    }
};

struct HostHarness : test::PanelStoreHarness {
    StandIn adjust, effects;
    struct Picker {
        int shown = 0;
        std::function<void(std::vector<std::filesystem::path>)> picked;
        std::function<void()> cancelled;
    };
    std::shared_ptr<Picker> picker = std::make_shared<Picker>();
    QWidget window;
    PanelViewController* host = nullptr;
    int saveButtonRefreshes = 0;

    explicit HostHarness(QSize windowSize = {1200, 900}, int hostWidth = 600) {
        window.resize(windowSize);
        PanelViewController::Options options;
        options.factories = PanelFactories{.filters = {}, .edit = adjust.factory(), .effects = effects.factory()};
        options.filePicker = [picker = picker](QWidget*, auto picked, auto cancelled) {
            ++picker->shown;
            picker->picked = std::move(picked);
            picker->cancelled = std::move(cancelled);
        };
        options.lookPanel.previewService = previews();
        options.lookPanel.scheduler = clock.scheduler;
        host = test::withHaptics(haptics, [&] { return new PanelViewController(*store, &window, options); });
        host->updateSavePresetButtonState = [this] { ++saveButtonRefreshes; };
        host->setGeometry(0, 0, hostWidth, 400);
    }
    void show() {
        window.show();
        settle();
    }
    bool shows(EditingMode mode) const {
        for (EditingMode each : allEditingModes())
            if (host->panelView(each)->isVisible() != (each == mode)) return false;
        return true;
    }
    void clickSegment(int index) {
        CustomizableSegmentControl* tabs = host->segmentedControl();
        const int x = tabs->width() * (2 * index + 1) / 6;
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(x, tabs->height() / 2));
    }
};

TEST(PanelHost, LoadingSendsOnAppearAndEachAppearanceFollowsTheStoreAgain) {
    HostHarness h;
    h.settle();
    ASSERT_FALSE(h.handled->empty());
    EXPECT_EQ(h.names().front(), "onAppear");
    EXPECT_EQ(*h.adjust.observed, 0);
    h.show();
    EXPECT_TRUE(h.shows(EditingMode::filters));
    EXPECT_NE(h.host->filtersPanelView(), nullptr);
    EXPECT_EQ(*h.adjust.observed, 1);
    EXPECT_EQ(*h.effects.observed, 1);
    h.window.hide();
    h.window.show();
    h.settle();
    EXPECT_EQ(*h.adjust.observed, 2);
    // The owner hears of hasEdits at each subscription, not once per appearance of a handler.
    EXPECT_EQ(h.saveButtonRefreshes, 2);
}

TEST(PanelHost, ATabTapBindsTheModeAndThePanelSwitchesOnlyWhenTheStorePublishesIt) {
    HostHarness h;
    h.show();
    h.reset();
    h.clickSegment(1);
    EXPECT_TRUE(h.shows(EditingMode::filters));
    h.settle();
    EXPECT_EQ(h.bound(State::editingModeKey), (std::vector{EditingMode::edit}));
    EXPECT_TRUE(h.shows(EditingMode::edit));
    EXPECT_EQ(h.host->segmentedControl()->selectedSegmentIndex(), 1);

    // A mode set elsewhere (a batch switch) moves the tabs too.
    h.bind(State::editingModeKey, EditingMode::effects);
    h.settle();
    EXPECT_TRUE(h.shows(EditingMode::effects));
    EXPECT_EQ(h.host->segmentedControl()->selectedSegmentIndex(), 2);

    h.reset();
    h.host->segmentChanged(3);
    h.host->segmentChanged(-1);
    h.settle();
    EXPECT_TRUE(h.handled->empty());
}

TEST(PanelHost, TheOwnerHearsOfEveryChangeOfHasEdits) {
    HostHarness h;
    h.show();
    const int before = h.saveButtonRefreshes;
    h.send(A::selectFilter{h.cool});
    h.settle();
    EXPECT_TRUE(h.state().hasEdits());
    EXPECT_EQ(h.saveButtonRefreshes, before + 1);
    h.bind(State::selectedFilterIntensityKey, 30.0); // still has edits: no news
    h.settle();
    EXPECT_EQ(h.saveButtonRefreshes, before + 1);
    h.send(A::selectFilter{std::nullopt});
    h.settle();
    EXPECT_EQ(h.saveButtonRefreshes, before + 2);
}

TEST(PanelHost, TheLutPickerOpensOnRequestAndAlwaysLowersTheFlag) {
    HostHarness h;
    h.show();
    h.send(A::addFilter{});
    h.settle();
    ASSERT_EQ(h.picker->shown, 1);
    h.picker->cancelled();
    h.settle();
    EXPECT_FALSE(h.state().shouldImportingFile());

    h.send(A::addFilter{});
    h.settle();
    ASSERT_EQ(h.picker->shown, 2);
    h.reset();
    h.picker->picked({h.folder / "Look.cube", h.folder / "Other.cube"});
    h.settle();
    // The reducer answers the missing file with an alert; the flag goes down after the file was handed over.
    const Strings names = h.names();
    const auto import = std::find(names.begin(), names.end(), "applyFilterFrom");
    const auto lowered = std::find(names.begin(), names.end(), "binding");
    EXPECT_EQ(import, names.begin());
    EXPECT_LT(import, lowered);
    EXPECT_EQ(h.sent<A::applyFilterFrom>().front().url, h.folder / "Look.cube");
    EXPECT_EQ(h.bound(State::shouldImportingFileKey), (std::vector{false}));

    h.reset();
    h.send(A::addFilter{});
    h.settle();
    h.picker->picked({});
    h.settle();
    EXPECT_EQ(h.names(), (Strings{"addFilter"})); // an empty pick sends nothing
}

TEST(PanelHost, TabTitlesGrowOnlyInANarrowPanelOfARegularTabletWindow) {
    struct Case {
        QSize window;
        int width;
        int titleSize;
    };
    for (const Case& c : std::vector<Case>{{{1200, 900}, 499, 14},
                                           {{1200, 900}, 500, 12},
                                           {{600, 900}, 400, 12}, // compact width
                                           {{1200, 400}, 400, 12}}) { // compact height
        HostHarness h(c.window, c.width);
        h.show();
        EXPECT_EQ(h.host->titlePixelSize(), c.titleSize) << c.window.width() << "x" << c.window.height() << " " << c.width;
        EXPECT_EQ(h.host->appliedLargeTabTitles(), c.titleSize == 14);
    }
    HostHarness h({1200, 900}, 400);
    h.show();
    h.host->resize(700, 400);
    h.settle();
    EXPECT_EQ(h.host->appliedLargeTabTitles(), false);
    EXPECT_EQ(h.host->titlePixelSize(), 12);
}

TEST(PanelHost, AnUnregisteredModeShowsAnEmptyPanel) {
    test::PanelStoreHarness h;
    PanelViewController::Options options;
    options.factories = PanelFactories{};
    options.lookPanel.previewService = h.previews();
    PanelViewController host(*h.store, nullptr, options);
    host.resize(600, 400);
    host.show();
    h.bind(PanelReducer::State::editingModeKey, EditingMode::edit);
    h.settle();
    EXPECT_TRUE(host.panelView(EditingMode::edit)->isVisible());
    EXPECT_FALSE(host.panelView(EditingMode::filters)->isVisible());
    const QImage grab = host.grab().toImage();
    EXPECT_EQ(grab.size(), QSize(600, 400));
}

} // namespace
} // namespace tw
