#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelViewController.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectTileView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerPopover.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelUIView.h"
#include "PanelStoreHarness.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;

// A panel put in the place of one of the host's own: counts how often the host
// asks it to follow the store.
struct StandIn {
    std::shared_ptr<int> observed = std::make_shared<int>(0);
    PanelViewController::StandIn make() const {
        return [observed = observed](test::PanelStoreHarness::PanelStore, QWidget* parent) {
            return PanelViewController::HostedPanel{new QWidget(parent), [observed] { ++*observed; }};
        };
    }
};

// The host with its own panels, a recording file picker and the test's look previews.
struct HostHarness : test::PanelStoreHarness {
    struct Picker {
        int shown = 0;
        std::function<void(std::vector<std::filesystem::path>)> picked;
        std::function<void()> cancelled;
    };
    std::shared_ptr<Picker> picker = std::make_shared<Picker>();
    QWidget window;
    PanelViewController* host = nullptr;
    int saveButtonRefreshes = 0;

    explicit HostHarness(QSize windowSize = {1200, 900}, int hostWidth = 600,
                         PanelViewController::StandIns standIns = {}) {
        window.resize(windowSize);
        PanelViewController::Options options;
        options.standIns = std::move(standIns);
        options.scheduler = clock.scheduler;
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
    StandIn adjust, effects;
    HostHarness h({1200, 900}, 600, {.filters = {}, .edit = adjust.make(), .effects = effects.make()});
    h.settle();
    ASSERT_FALSE(h.handled->empty());
    EXPECT_EQ(h.names().front(), "onAppear");
    EXPECT_EQ(*adjust.observed, 0);
    h.show();
    EXPECT_TRUE(h.shows(EditingMode::filters));
    EXPECT_NE(h.host->filtersPanelView(), nullptr);
    EXPECT_EQ(h.host->adjustPanelView(), nullptr) << "a stand-in holds its place";
    EXPECT_EQ(*adjust.observed, 1);
    EXPECT_EQ(*effects.observed, 1);
    h.window.hide();
    h.window.show();
    h.settle();
    EXPECT_EQ(*adjust.observed, 2);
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

// The direct children of a widget of one C++ type (the widgets carry no meta-object of their own).
template <class T>
std::vector<T*> childrenOfType(const QObject* parent) {
    std::vector<T*> found;
    for (QObject* child : parent->children())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

// The one panel of that type the host's container holds, or null.
template <class Panel>
Panel* onlyPanel(const PanelViewController* host) {
    const auto found = childrenOfType<Panel>(host->containerView());
    return found.size() == 1 ? found.front() : nullptr;
}

// What a person finds in the host the editors embed, made with no options at all.
TEST(PanelHost, ItMakesItsOwnLookAdjustAndEffectsPanels) {
    test::PanelStoreHarness h;
    QWidget window;
    window.resize(1200, 900);
    auto* host = test::withHaptics(h.haptics, [&] { return new PanelViewController(*h.store, &window); });
    host->setGeometry(0, 0, 600, 400);
    window.show();
    h.settle();

    const auto* look = onlyPanel<FiltersPanelUIView>(host);
    const auto* adjust = onlyPanel<AdjustPanelUIView>(host);
    const auto* effects = onlyPanel<EffectsPanelUIView>(host);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(adjust, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(host->panelView(EditingMode::filters), look);
    EXPECT_EQ(host->panelView(EditingMode::edit), adjust);
    EXPECT_EQ(host->panelView(EditingMode::effects), effects);
    for (EditingMode mode : allEditingModes())
        EXPECT_EQ(host->panelView(mode)->accessibleName(), QString::fromStdString(description(mode)));
    EXPECT_FALSE(adjust->rowButtons().empty());
    EXPECT_EQ(effects->effectViews().size(), 7u);
}

// The adjust tab's rows, clicked as a person would, reach every sub-panel and the mask picker.
TEST(PanelHost, TheAdjustTabsOwnRowsReachItsSubPanelsAndTheMaskPicker) {
    test::PanelStoreHarness h(test::PanelStoreHarness::Media::video);
    QWidget window;
    window.resize(1200, 900);
    PanelViewController::Options options;
    options.scheduler = h.clock.scheduler;
    options.lookPanel.previewService = h.previews();
    options.lookPanel.scheduler = h.clock.scheduler;
    auto* host = test::withHaptics(h.haptics, [&] { return new PanelViewController(*h.store, &window, options); });
    host->setGeometry(0, 0, 900, 420);
    window.show();
    h.settle();

    CustomizableSegmentControl* tabs = host->segmentedControl();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(tabs->width() / 2, tabs->height() / 2));
    h.settle();
    AdjustPanelUIView* adjust = host->adjustPanelView();
    ASSERT_TRUE(adjust->isVisible());
    const auto click = [&](const AdjustRowItem& item) {
        for (const auto& [button, rowItem] : adjust->rowButtons())
            if (rowItem == item) {
                QTest::mouseClick(button, Qt::LeftButton);
                h.settle();
                return true;
            }
        return false;
    };
    struct Case {
        AdjustRowItem item;
        QWidget* subPanel;
    };
    for (const Case& c : std::vector<Case>{{AdjustRowItem::of(EditOption::hsl), adjust->hslPanelUIView()},
                                           {AdjustRowItem::of(EditOption::colorWheels), adjust->colorWheelsPanelUIView()},
                                           {AdjustRowItem::cropTool(), adjust->cropPanelUIView()},
                                           {AdjustRowItem::stabilizeTool(), adjust->stabilizePanelUIView()}}) {
        ASSERT_TRUE(click(c.item));
        ASSERT_NE(c.subPanel, nullptr);
        EXPECT_TRUE(c.subPanel->isVisible()) << c.subPanel->metaObject()->className();
        EXPECT_GT(c.subPanel->height(), 100);
    }

    h.send(A::exitStabilize{});
    h.settle();
    ASSERT_TRUE(click(AdjustRowItem::maskTool()));
    const auto pickers = childrenOfType<MaskPickerPopover>(&window);
    ASSERT_EQ(pickers.size(), 1u);
    MaskPickerPopover* picker = pickers.front();
    EXPECT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->rows().size(), 4u);
    h.clock.advance(MaskPickerPopover::revealDuration);
    QTest::mouseClick(picker->rows()[1], Qt::LeftButton);
    h.clock.advance(MaskPickerPopover::hideDuration + std::chrono::milliseconds(5));
    h.settle();
    ASSERT_EQ(h.state().masks().size(), 1u);
    EXPECT_TRUE(h.state().hasActiveMask());
    EXPECT_TRUE(adjust->maskChipsContainer()->isVisible());
}

} // namespace
} // namespace tw
