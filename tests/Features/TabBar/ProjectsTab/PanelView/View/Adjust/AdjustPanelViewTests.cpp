/*
 * Drives a real AdjustPanelUIView with mouse clicks, drags and resizes, and checks what it sends
 * and what it then shows. open() builds a store with the panel reducer, a scoped store that
 * records the panel's actions, a window and the panel. A click puts its action into the sent list
 * at once, while the state and the widgets follow when settle() runs the executor and the pending
 * redraws. Tests therefore read the sent list before settle() and the widgets after it. The mask
 * picker cards also need the test clock advanced before their choice is sent.
 */
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Domain/State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustCapsuleButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustOptionControls.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelWidgets.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRows.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerPopover.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelUIView.h"
#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "View/PanelViewTesting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Action = PanelReducerAction;
using Item = AdjustRowItem;

// Looks the expected wording up by key in the string table, so the tests hold whatever the wording
// or language.
QString text(std::string_view key) { return QString::fromStdString(localized(key, "Localizable")); }

// The adjust panel over a store with the panel reducer, inside a wide window;
// every action the panel sends is kept. Its animations and its mask picker
// cards run on a clock the test advances.
class AdjustPanelView : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    test::KitClock clock;
    // Runs queued store work only when settle() tells it to, which lets a test look at the sent
    // actions before the state has changed.
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    // Shared with the recording closure in the scoped store, which holds its own pointer to the
    // same list.
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    test::HapticsRecorder haptics;
    // Empty until open() supplies the starting state, so state() must not be called earlier.
    std::optional<Store<State, Action>> store;
    // Members are destroyed in reverse order, so the window and the panel in it go before the
    // store, the executor and the clock that the panel uses.
    std::unique_ptr<QWidget> window;
    // A child of the window, which owns it. The pointer is valid only after open() and as long as
    // that window lives.
    AdjustPanelUIView* panel = nullptr;

    // Qt needs its application object before the first widget. The members hold no widget yet when
    // this body runs, so the constructor is early enough.
    AdjustPanelView() { test::kitApplication(); }

    // Gives a separate state on each call, already in edit mode. A test changes it before handing
    // it to open(), since the store takes it over there.
    State photo() {
        State state = test::photoState(loader.loader());
        state.set(State::editingModeKey, EditingMode::edit);
        return state;
    }
    State video() {
        State state = test::videoState(loader.loader());
        state.set(State::editingModeKey, EditingMode::edit);
        return state;
    }

    // The order counts: the panel gets its size and the window is shown before bindStore(), and
    // settle() then draws the first state. A test can therefore check visibility, which Qt reports
    // as false for a child of a hidden window, as soon as this returns.
    void open(State state, QSize size = {900, 300}) {
        store.emplace(std::move(state), PanelReducer{}, StoreOptions{.executor = main});
        // The panel's store hands on what the panel sends, in the order it sends it.
        auto recording = store->scope<State, Action>([](const State& s) -> const State& { return s; },
                                                     [log = sent](Action a) {
                                                         log->push_back(a);
                                                         return a;
                                                     });
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        fillBackground(window.get(), assetColor(AssetColor::background));
        // The panel is created inside withHaptics() so that its taps end up in haptics, where the
        // tests read them.
        panel = test::withHaptics(haptics, [&] {
            return new AdjustPanelUIView(recording, window.get(), PlatformTraits::desktop(), clock.scheduler);
        });
        panel->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        panel->bindStore();
        settle();
        // Drops whatever the panel sent while it was being set up, so the list begins with the
        // test's own first step.
        sent->clear();
    }

    // Handles what was sent, then lets the panel's watches redraw.
    void settle() {
        // Handling an action can cause a redraw and a redraw can queue more work, so the two steps
        // take turns for four rounds. A chain that needs more rounds would still be unfinished on
        // return.
        for (int i = 0; i < 4; ++i) {
            main->runUntilIdle();
            test::KitClock::flush();
        }
    }

    const State& state() const { return store->state(); }

    // Keeps the order and the number of actions but loses their values; lastSent() is the way to
    // those.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const Action& a : *sent) names.emplace_back(caseNameOf(a));
        return names;
    }

    // Searches from the newest action back and gives null if none of that case was sent. The
    // pointer leads into the sent list, so it must not be used after the list is cleared or has
    // grown.
    template <class Case>
    const Case* lastSent() const {
        for (auto it = sent->rbegin(); it != sent->rend(); ++it)
            if (const auto* c = tw::get_if<Case>(&*it)) return c;
        return nullptr;
    }

    // The mask picker cards open over the window and not yet closing.
    std::vector<MaskPickerPopover*> pickers() const {
        // A card that is fading out can still be a child of the window, so closing ones are left
        // out or a finished choice would look like an open card.
        std::vector<MaskPickerPopover*> open;
        // The widgets carry no meta-object of their own, so children are told apart by their C++ type.
        for (QObject* child : window->children())
            if (auto* p = dynamic_cast<MaskPickerPopover*>(child); p && !p->isClosing()) open.push_back(p);
        return open;
    }
    static QStringList rowTitles(const MaskPickerPopover* picker) {
        QStringList titles;
        for (QAbstractButton* row : picker->rows()) titles << row->text();
        return titles;
    }
    // The card sits by its control: just above or below it, its trailing edge
    // at the control's unless that would take it past a margin of the window.
    bool placedBy(const MaskPickerPopover* picker, const QWidget* anchor) const {
        const QRect control(anchor->mapTo(window.get(), QPoint(0, 0)), anchor->size());
        const QRect card = picker->card()->geometry();
        // QRect::bottom() is top + height - 1, so a card that just touches the control gives 1 and
        // not 0. The range of 1 to 10 below thus means a gap of 0 to 9 pixels, and an overlap
        // fails.
        const int above = control.top() - card.bottom();
        const int below = card.top() - control.bottom();
        const bool beside = (above > 0 && above <= 10) || (below > 0 && below <= 10);
        // The limits keep 16 pixels free at either side, counted to the card's last pixel. For a
        // card 250 wide in the window of 1000, its right edge must lie between 16 + 250 - 1 = 265
        // and 1000 - 17 = 983.
        const int trailing = std::clamp(control.right(), 16 + card.width() - 1, window->width() - 17);
        return beside && std::abs(card.right() - trailing) <= 1;
    }
    // Clicks one row of a shown card; its action runs once the card has faded.
    void choose(MaskPickerPopover* picker, int index) {
        // The card has to be fully revealed before the click. The second advance goes 5 ms past
        // the fade, as the row's action is held back until then.
        clock.advance(MaskPickerPopover::revealDuration);
        QTest::mouseClick(picker->rows().at(static_cast<std::size_t>(index)), Qt::LeftButton);
        clock.advance(MaskPickerPopover::hideDuration + std::chrono::milliseconds(5));
    }

    // Looked up anew on each call because a rebuild or a change of arrangement can alter the list.
    // Null means the item has no button now, as for the source in the grid.
    AdjustRowButton* row(const Item& item) const {
        for (const auto& [button, rowItem] : panel->rowButtons())
            if (rowItem == item) return button;
        return nullptr;
    }

    // A failed ASSERT leaves just this helper, so the test itself runs on after a null button,
    // with the failure recorded.
    void tap(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Widgets of a layout in order, skipping spacers.
    static std::vector<QWidget*> arranged(QLayout* layout) {
        // itemAt(i)->widget() is null for a spacer, which is how spacers drop out.
        std::vector<QWidget*> widgets;
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget()) widgets.push_back(w);
        return widgets;
    }

    // Makes a mask with its number set by hand, for tests that place masks straight into the state
    // instead of adding them through the panel.
    static Mask shape(MaskShape kind, std::int64_t label) {
        Mask mask(kind);
        mask.label = label;
        return mask;
    }
};

TEST_F(AdjustPanelView, StripHoldsOneButtonPerRowInRowOrderAcrossRebuilds) {
    open(video());
    const AdjustRowPlan plan = planOptionRows(state(), false);
    // The second pass shows that a rebuild leaves no old button or divider behind in the layout.
    for (int pass = 0; pass < 2; ++pass) {
        panel->rebuildOptionRows();
        ASSERT_EQ(panel->rowButtons().size(), plan.rows.size());
        std::vector<QWidget*> buttons;
        int dividers = 0;
        for (QWidget* w : arranged(panel->editOptionsStackView()->layout())) {
            // Whatever is not a row button counts as a divider, so an unexpected widget in the
            // strip would also break the count of 2.
            if (dynamic_cast<AdjustRowButton*>(w)) buttons.push_back(w);
            else ++dividers;
        }
        ASSERT_EQ(buttons.size(), plan.rows.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i], panel->rowButtons()[i].first);
            EXPECT_EQ(panel->rowButtons()[i].second, plan.rows[i].item);
        }
        EXPECT_EQ(dividers, 2);
    }
    EXPECT_EQ(row(Item::trimTool())->titleText(), text("edit.option.trim"));
    EXPECT_EQ(row(Item::maskTool())->titleText(), text("edit.mask.title"));
}

TEST_F(AdjustPanelView, TappingAnOptionSelectsItAndRestylesTheRows) {
    open(photo());
    tap(row(Item::of(EditOption::contrast)));
    // Read before settle(), so this is the click alone: one tap sends one binding, with nothing
    // added by the redraw.
    ASSERT_EQ(sentNames(), (std::vector<std::string>{"binding"}));
    const auto* binding = lastSent<A::binding>();
    ASSERT_TRUE(binding->is(State::selectedEditOptionKey));
    EXPECT_EQ(*binding->value(State::selectedEditOptionKey), EditOption::contrast);
    EXPECT_EQ(*haptics.impacts, (std::vector<ImpactFeedbackStyle>{ImpactFeedbackStyle::light}));

    settle();
    EXPECT_EQ(panel->optionTitleLabel()->text(), QString::fromStdString(localizedTitle(EditOption::contrast)));
    EXPECT_EQ(row(Item::of(EditOption::contrast))->tint(), QColor(Qt::white));
    EXPECT_EQ(row(Item::of(EditOption::exposure))->tint(), unselectedColor());
    EXPECT_TRUE(panel->bidirectionalSlider()->isVisible());
    // The slider's response changes with the option. Exposure, selected at the start, is linear,
    // while contrast is weighted towards the centre.
    EXPECT_EQ(panel->bidirectionalSlider()->response(), SliderResponse::centerWeighted(0.35));
}

TEST_F(AdjustPanelView, ToolRowsSendTheirActionsAndCropTakesOverTheCentre) {
    open(video());
    // The two taps come without a settle() in between, so the list also shows that the actions are
    // recorded in click order.
    tap(row(Item::trimTool()));
    tap(row(Item::stabilizeTool()));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"trimToolTapped", "stabilizeToolTapped"}));
    settle();
    sent->clear();
    tap(row(Item::cropTool()));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"cropToolTapped"}));
    settle();
    ASSERT_TRUE(state().isCropping());
    EXPECT_TRUE(panel->cropContainer()->isVisible());
    EXPECT_FALSE(panel->centerContentView()->isVisible());
    // The stabilize tap was handled just before, so its panel has to give way to cropping.
    EXPECT_FALSE(panel->stabilizeContainer()->isVisible());
    EXPECT_EQ(row(Item::cropTool())->tint(), QColor(Qt::white));
}

TEST_F(AdjustPanelView, MaskToolWithoutMasksClosesCropThenAddsAMaskFromTheShapeMenu) {
    State s = photo();
    s.set(State::isCroppingKey, true);
    open(std::move(s));
    AdjustRowButton* maskRow = row(Item::maskTool());
    tap(maskRow);
    // The tap sends exitCrop and opens the card straight away. The state is still cropping at this
    // point, and the card must survive the redraw that settle() brings below.
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"exitCrop"}));
    ASSERT_EQ(pickers().size(), 1u);
    MaskPickerPopover* picker = pickers().front();
    EXPECT_EQ(picker->card()->width(), 250);
    EXPECT_TRUE(placedBy(picker, maskRow));
    EXPECT_EQ(rowTitles(picker), (QStringList{text("edit.mask.shape.rectangle"), text("edit.mask.shape.circle"),
                                              text("edit.mask.shape.linear"), text("edit.mask.draw_shape")}));

    settle();
    choose(picker, 0);
    EXPECT_TRUE(pickers().empty());
    EXPECT_EQ(lastSent<A::addMask>()->value, MaskShape::rectangle);
    settle();
    ASSERT_EQ(state().masks().size(), 1u);
    ASSERT_TRUE(state().hasActiveMask());
    EXPECT_EQ(panel->rowButtons().size(), 11u) << "the mask's ten options and the mask tool";
    EXPECT_TRUE(panel->maskChipsContainer()->isVisible());
    // The master chip comes first and stands for no mask, so one mask makes two chips and mask
    // number n sits at index n.
    ASSERT_EQ(panel->maskChips().size(), 2u);
    EXPECT_EQ(panel->maskChips()[0]->text(), text("edit.mask.master"));
    EXPECT_EQ(panel->maskChips()[0]->color(), unselectedColor());
    EXPECT_EQ(panel->maskChips()[1]->text(), QStringLiteral("1"));
    EXPECT_TRUE(panel->maskChips()[1]->showsChevron());
    EXPECT_TRUE(panel->invertButton()->isVisible());
    QScrollBar* strip = panel->editOptionsScrollView()->horizontalScrollBar();
    EXPECT_EQ(strip->value(), strip->maximum()) << "a new active mask scrolls the strip to its end";
}

TEST_F(AdjustPanelView, MaskToolSelectsTheLastMaskThenShapesTheActiveOne) {
    State s = photo();
    s.set(State::masksKey, std::vector<Mask>{shape(MaskShape::radial, 1), shape(MaskShape::linear, 2)});
    open(std::move(s));
    EXPECT_EQ(panel->maskChips()[0]->color(), QColor(Qt::white)) << "the master chip stands for no active mask";
    EXPECT_FALSE(panel->maskChips()[0]->showsChevron());
    // Masks exist but none is active, so the tap picks the last one in the list, index 1, and
    // opens no menu.
    tap(row(Item::maskTool()));
    EXPECT_EQ(lastSent<A::selectMask>()->value, state().masks()[1].id);
    settle();
    sent->clear();
    // The same button now means something else: with a mask active it selects shaping instead of a
    // mask.
    tap(row(Item::maskTool()));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"maskShapingSelected"}));
    settle();
    EXPECT_EQ(panel->optionTitleLabel()->text(), text("edit.mask.feather"));
    EXPECT_TRUE(panel->unidirectionalSlider()->isVisible());
    EXPECT_FALSE(panel->bidirectionalSlider()->isVisible());
    EXPECT_FALSE(panel->compOptionContainer()->isVisible()) << "no brush size for a shape";
    EXPECT_NEAR(panel->unidirectionalSlider()->value(), state().activeMaskFeatherPercent(), 1e-9);
    EXPECT_EQ(row(Item::maskTool())->tint(), QColor(Qt::white));
    // The active mask is the linear one, whose feather rests at 0.2 of a full 0.7, so about 28.57
    // percent. The slider asks a function for its default, so it can follow the active mask.
    EXPECT_NEAR(panel->unidirectionalSlider()->defaultValueProvider(), 0.2 / 0.7 * 100, 1e-4);
}

TEST_F(AdjustPanelView, ChipTapsSelectRevealAndOpenTheMaskMenu) {
    State s = photo();
    Mask disabled = shape(MaskShape::rectangle, 2);
    disabled.isEnabled = false;
    s.set(State::masksKey, std::vector<Mask>{shape(MaskShape::radial, 1), disabled});
    s.set(State::activeMaskIDKey, s.masks()[0].id);
    // With the overlay dismissed, the first tap on the active chip brings the overlay back, and it
    // takes a second tap to open the menu.
    s.set(State::isMaskOverlayDismissedKey, true);
    open(std::move(s));
    const auto& chips = panel->maskChips();
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[2]->opacity(), 0.6);

    tap(chips[1]);
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"revealMaskOverlay"})) << "the overlay was hidden";
    EXPECT_TRUE(pickers().empty());
    settle();

    sent->clear();
    // The chips are fetched again because the redraw in settle() may have replaced the buttons.
    tap(panel->maskChips()[1]);
    EXPECT_TRUE(sent->empty());
    ASSERT_EQ(pickers().size(), 1u);
    MaskPickerPopover* picker = pickers().front();
    EXPECT_EQ(picker->card()->width(), 210);
    EXPECT_TRUE(placedBy(picker, panel->maskChips()[1]));
    ASSERT_EQ(picker->rows().size(), 4u);
    EXPECT_EQ(picker->rows()[1]->text(), text("edit.mask.show_region"));
    // Clears the earlier taps, so the final list holds exactly three: medium for the delete, then
    // light for each of the two chips.
    haptics.impacts->clear();
    choose(picker, 3);
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"deleteActiveMask"}));
    sent->clear();

    // There has been no settle() since the delete was sent, so the state and the chips still hold
    // both masks, and index 2 and masks()[1] are valid.
    tap(panel->maskChips()[2]);
    EXPECT_EQ(lastSent<A::selectMask>()->value, state().masks()[1].id);
    tap(panel->maskChips()[0]);
    // The master chip sends selectMask with no id, which is how the active mask is given up.
    EXPECT_EQ(lastSent<A::selectMask>()->value, std::nullopt);
    EXPECT_EQ(*haptics.impacts, (std::vector<ImpactFeedbackStyle>{ImpactFeedbackStyle::medium,
                                                                  ImpactFeedbackStyle::light,
                                                                  ImpactFeedbackStyle::light}));
}

TEST_F(AdjustPanelView, InvertFlipsTheActiveMaskAndRecolours) {
    State s = photo();
    s.set(State::masksKey, std::vector<Mask>{shape(MaskShape::radial, 1)});
    open(std::move(s));
    EXPECT_FALSE(panel->invertButton()->isVisible()) << "no active mask";
    // Goes to the test's own store and not through the recording one, so it does not appear in the
    // sent list.
    store->send(A::selectMask{state().masks()[0].id});
    settle();
    ASSERT_TRUE(panel->invertButton()->isVisible());
    EXPECT_EQ(panel->invertButton()->text(), text("edit.mask.invert"));
    EXPECT_EQ(panel->invertButton()->color(), unselectedColor());
    sent->clear();
    tap(panel->invertButton());
    const auto* binding = lastSent<A::binding>();
    ASSERT_TRUE(binding && binding->is(State::ActiveMaskInvertKey{}));
    EXPECT_TRUE(*binding->value(State::ActiveMaskInvertKey{}));
    settle();
    // The binding names only the active mask's invert flag, and the reducer's write has to arrive
    // in that mask's entry in the list.
    EXPECT_TRUE(state().masks()[0].invert);
    EXPECT_EQ(panel->invertButton()->color(), QColor(Qt::white));
}

TEST_F(AdjustPanelView, LogFootageGivesExposureItsCompRowAndTheSourceMenuSwitchesProfiles) {
    State s = video();
    s.set(State::currentBaseLogKey, CurrentBaseLog::appleLog);
    open(std::move(s));
    ASSERT_EQ(state().selectedEditOption(), EditOption::exposure);
    EXPECT_TRUE(panel->compOptionContainer()->isVisible());
    EXPECT_TRUE(panel->compBidirectionalSlider()->isVisible());
    EXPECT_EQ(panel->compOptionTitleLabel()->text(), text("edit.option.log-exposure"));
    EXPECT_EQ(panel->compBidirectionalSlider()->minValue(), -100);

    // Both arrangements have their own source button. They must agree even though this panel uses
    // the strip, because a resize can swap one for the other.
    for (QToolButton* button : {panel->sourceMenuButton(), panel->gridSourceButton()}) {
        const auto actions = button->menu()->actions();
        ASSERT_EQ(actions.size(), 11);
        EXPECT_TRUE(actions[1]->isChecked());
        EXPECT_EQ(button->text(), QStringLiteral("Apple Log"));
    }
    // Menu positions follow the order of the profiles: 1 is the Apple Log set above and 9 is Sony
    // S-Log2.
    panel->sourceMenuButton()->menu()->actions()[9]->trigger();
    const auto* binding = lastSent<A::binding>();
    ASSERT_TRUE(binding && binding->is(State::currentBaseLogKey));
    EXPECT_EQ(*binding->value(State::currentBaseLogKey), CurrentBaseLog::sonySLog2);
    settle();
    for (QToolButton* button : {panel->sourceMenuButton(), panel->gridSourceButton()}) {
        EXPECT_EQ(button->text(), QStringLiteral("Sony S-Log2"));
        EXPECT_TRUE(button->menu()->actions()[9]->isChecked());
        EXPECT_FALSE(button->menu()->actions()[1]->isChecked());
    }
    sent->clear();
    panel->gridSourceButton()->menu()->actions()[9]->trigger();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"binding"})) << "the marked profile sends again";
}

TEST_F(AdjustPanelView, SliderDragIsBracketedByEditingAndRedrawsTheValue) {
    open(photo());
    BidirectionalSliderView* slider = panel->bidirectionalSlider();
    ASSERT_TRUE(slider->isVisible());
    // Starting on the thumb and ending 60 pixels to its right takes the exposure from its resting
    // 0 to some value above it.
    const QPoint thumb = slider->thumbFrame().center().toPoint();
    test::dragThrough(slider, thumb, {thumb + QPoint(10, 0), thumb + QPoint(60, 0)});
    const auto names = sentNames();
    // A drag sends at least three actions: editing begins, one value, editing ends. How many
    // values lie between depends on the moves, so just the two ends are checked by name.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "sliderFilterIntensityChanged");
    EXPECT_EQ(names.back(), "sliderFilterIntensityChanged");
    EXPECT_TRUE(tw::get<A::sliderFilterIntensityChanged>(sent->front()).editing);
    EXPECT_FALSE(tw::get<A::sliderFilterIntensityChanged>(sent->back()).editing);
    const auto* binding = lastSent<A::binding>();
    ASSERT_TRUE(binding && binding->is(State::selectedEditIntensityKey));

    settle();
    EXPECT_GT(state().selectedEditIntensity(), 0);
    // The exact value depends on the slider's width, so the expected text is worked out from the
    // state.
    EXPECT_EQ(panel->valueLabel()->text(), QString::fromStdString(wholeNumberText(state().selectedEditIntensity())));
    EXPECT_TRUE(row(Item::of(EditOption::exposure))->dotShown());
    EXPECT_FALSE(row(Item::of(EditOption::contrast))->dotShown());
    EXPECT_EQ(slider->defaultValueProvider(), 0);
}

TEST_F(AdjustPanelView, VignetteRadiusShowsOnlyWhileVignetteIsSelected) {
    open(photo());
    // Changes the radius while another option is selected. The row's dot must react, while the
    // hidden comp label does not take on the 70 until vignette is tapped.
    store->send(A::binding::set(State::vignetteRadiusKey, 70.0));
    settle();
    EXPECT_FALSE(panel->compOptionContainer()->isVisible());
    EXPECT_NE(panel->compValueLabel()->text(), QStringLiteral("70"));
    EXPECT_TRUE(row(Item::of(EditOption::vignette))->dotShown());

    tap(row(Item::of(EditOption::vignette)));
    settle();
    EXPECT_TRUE(panel->compUnidirectionalSlider()->isVisible());
    EXPECT_EQ(panel->compOptionTitleLabel()->text(), text("edit.option.vignette_radius"));
    EXPECT_EQ(panel->compValueLabel()->text(), QStringLiteral("70"));
    EXPECT_EQ(panel->compUnidirectionalSlider()->value(), 70);
    EXPECT_EQ(panel->compUnidirectionalSlider()->defaultValueProvider(), 50);
}

TEST_F(AdjustPanelView, NarrowTallPanelUsesTheGridAndWideOneTheStrip) {
    // 480 is below the limit of 500 and 600 is above the 520 needed, so the panel opens in the
    // grid.
    open(video(), {480, 600});
    ASSERT_TRUE(panel->layoutModes().gridApplied());
    EXPECT_FALSE(panel->editOptionsScrollView()->isVisible());
    EXPECT_TRUE(panel->gridColumn()->isVisible());
    EXPECT_TRUE(panel->gridSourceRow()->isVisible());
    EXPECT_EQ(row(Item::of(EditOption::source)), nullptr);
    const std::size_t rows = AdjustPanelGeometry::gridRowCount(panel->rowButtons().size());
    // The stack holds one entry per line of buttons, so its count is the number of rows and not of
    // buttons.
    EXPECT_EQ(static_cast<std::size_t>(panel->gridStack()->count()), rows);
    EXPECT_EQ(panel->gridContainer()->height(), AdjustPanelGeometry::gridContainerHeight(rows));
    // In the grid a tool that is not open is white at 70 percent, unlike the strip, where such
    // rows take unselectedColor().
    QColor dimmed(Qt::white);
    dimmed.setAlphaF(0.7f);
    EXPECT_EQ(row(Item::cropTool())->tint(), dimmed);
    EXPECT_GT(panel->centerContentView()->y(), panel->gridColumn()->geometry().bottom());
    AdjustRowButton* crop = row(Item::cropTool());
    EXPECT_TRUE(crop->isVisible());
    // Maps the button into the card's coordinates, which would show a button that is visible but
    // partly outside the card.
    EXPECT_TRUE(panel->gridContainer()->rect().contains(
        QRect(crop->mapTo(panel->gridContainer(), QPoint(0, 0)), crop->size())));

    store->send(A::binding::set(State::selectedEditOptionKey, EditOption::source));
    settle();
    EXPECT_FALSE(panel->centerContentView()->isVisible()) << "the grid's source row stands in";

    // Crosses back to the strip by resizing alone. The source is still selected, so the centre
    // returns with its menu button and without a value.
    panel->resize(900, 300);
    settle();
    EXPECT_FALSE(panel->layoutModes().gridApplied());
    EXPECT_TRUE(panel->editOptionsScrollView()->isVisible());
    EXPECT_NE(row(Item::of(EditOption::source)), nullptr);
    EXPECT_TRUE(panel->sourceMenuButton()->isVisible());
    EXPECT_FALSE(panel->valueLabel()->isVisible());
}

TEST_F(AdjustPanelView, ItsOwnRowsOpenEachOfItsSubPanelsFillingItsContainer) {
    open(video(), {900, 360});
    // Each row's sub-panel, the panel's own, and what closes it again.
    struct Case {
        Item item;
        QWidget* subPanel;
        QWidget* container;
    };
    const std::vector<Case> cases{
        {Item::of(EditOption::hsl), panel->hslPanelUIView(), panel->hslContainer()},
        {Item::of(EditOption::colorWheels), panel->colorWheelsPanelUIView(), panel->colorWheelsContainer()},
        {Item::cropTool(), panel->cropPanelUIView(), panel->cropContainer()},
        {Item::stabilizeTool(), panel->stabilizePanelUIView(), panel->stabilizeContainer()},
    };
    // Each sub-panel has to sit in its own container and stay hidden until its row is tapped, or
    // the checks in the next loop would prove nothing.
    for (const Case& c : cases) {
        ASSERT_NE(c.subPanel, nullptr);
        EXPECT_EQ(c.subPanel->parentWidget(), c.container);
        EXPECT_FALSE(c.subPanel->isVisible());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(row(c.item)->titleText().toStdString());
        // A tool left open gives way first: a second click on its row closes it.
        if (state().isCropping()) tap(row(Item::cropTool()));
        settle();
        tap(row(c.item));
        settle();
        EXPECT_TRUE(c.subPanel->isVisible());
        // The sub-panel must follow its container's size exactly; the height check after it rules
        // out both being collapsed together.
        EXPECT_EQ(c.subPanel->size(), c.container->size());
        EXPECT_GT(c.container->height(), 100);
        EXPECT_FALSE(panel->centerContentView()->isVisible());
        // Opening one sub-panel has to close the one before it, so the others are checked on every
        // round.
        for (const Case& other : cases) {
            if (other.subPanel == c.subPanel) continue;
            EXPECT_FALSE(other.subPanel->isVisible());
        }
    }
}

TEST_F(AdjustPanelView, EachCropStartScrollsTheAspectStripBackToTheSelectedTile) {
    open(video(), {400, 300});
    window->resize(500, 700); // a compact window: the aspects scroll in one strip
    settle();
    tap(row(Item::cropTool()));
    settle();
    CropPanelUIView* crop = panel->cropPanelUIView();
    ASSERT_TRUE(crop->isVisible());
    QScrollBar* formats = crop->formatsScrollView()->horizontalScrollBar();
    // If there were nothing to scroll, the position could not change and the comparison at the end
    // would pass by itself.
    ASSERT_GT(formats->maximum(), 0);
    const int selected = formats->value();
    // Moves the strip to its end, away from the selected tile, so the next crop start has
    // something to undo.
    formats->setValue(formats->maximum());

    store->send(A::exitCrop{});
    settle();
    tap(row(Item::cropTool()));
    settle();
    EXPECT_EQ(formats->value(), selected);
    EXPECT_EQ(crop->lastScrolledAspect(), state().crop().aspect);
}

TEST_F(AdjustPanelView, TheGridStandsTheStabiliseLevelsUpAndGivesCroppingItsRoom) {
    open(video(), {480, 600});
    // Checked straight after opening, with no resize, so the first layout pass must already have
    // set the flag.
    EXPECT_TRUE(panel->stabilizePanelUIView()->usesVerticalLevels) << "the grid is in use from the start";
    tap(row(Item::cropTool()));
    settle();
    EXPECT_GT(panel->cropContainer()->height(), 200) << "a tablet window's grid gives cropping up to 320 points";
    EXPECT_EQ(panel->cropPanelUIView()->size(), panel->cropContainer()->size());
    panel->resize(900, 300);
    settle();
    EXPECT_FALSE(panel->stabilizePanelUIView()->usesVerticalLevels);
}

TEST_F(AdjustPanelView, CardRowHangsOffThePanelsBottomWithTheFade) {
    open(photo());
    // Replaces the measured environment with class 0 and the bar, which gives the card row at this
    // width. There is no settle() before the checks, so the new provider has to take effect at
    // once.
    panel->setEnvironmentProvider([](const QWidget& p) {
        return AdjustPanelEnvironment{0, true, true, double(p.width()), double(p.height())};
    });
    EXPECT_TRUE(panel->layoutModes().appliedCardRow());
    EXPECT_TRUE(panel->rowEndFade()->isActive);
    // QRect::bottom() is the last pixel inside, so + 1 gives the true edge: 300 + 6 = 306, six
    // points past the panel.
    EXPECT_EQ(panel->editOptionsScrollView()->geometry().bottom() + 1, panel->height() + 6);
    panel->setEnvironmentProvider([](const QWidget& p) {
        return AdjustPanelEnvironment{0, true, false, double(p.width()), double(p.height())};
    });
    EXPECT_FALSE(panel->rowEndFade()->isActive);
    // Without the bar the row takes the plain offset of 30, so its edge moves to 330 and the fade
    // is switched off.
    EXPECT_EQ(panel->editOptionsScrollView()->geometry().bottom() + 1, panel->height() + 30);
}

// Pixels of a part of a grab that are close to white.
int whitePixels(const QImage& image, QRect area) {
    int count = 0;
    // right() and bottom() of a QRect still belong to the area, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    return count;
}

TEST_F(AdjustPanelView, GrabsShowTheSelectedRowInWhite) {
    open(photo());
    // Grabs the window anew on each call, so it shows the rows as last drawn; call it after
    // settle(). The button is mapped to window coordinates because the grab covers the whole
    // window.
    const auto grabRow = [this](const Item& item) {
        AdjustRowButton* button = row(item);
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return whitePixels(image, QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size()));
    };
    EXPECT_GT(grabRow(Item::of(EditOption::exposure)), 20);
    tap(row(Item::of(EditOption::contrast)));
    settle();
    // An unselected row must have no pixel near white at all, which also shows that its colour
    // stays below the limit of 230.
    EXPECT_EQ(grabRow(Item::of(EditOption::exposure)), 0);
    EXPECT_GT(grabRow(Item::of(EditOption::contrast)), 20);

    panel->resize(480, 600);
    settle();
    const QImage grid = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Takes a point in the middle of the card and 4 pixels above its lower edge, to meet the
    // card's own fill rather than a button.
    const QPoint card = panel->gridContainer()->mapTo(
        window.get(), QPoint(panel->gridContainer()->width() / 2, panel->gridContainer()->height() - 4));
    EXPECT_EQ(grid.pixelColor(card), assetColor(AssetColor::backgroundSegment)) << "the grid card is drawn";
    // The point (2, 598) is in the lower left corner of the 480 by 600 panel, outside the card,
    // where the window's background has to show through.
    EXPECT_EQ(grid.pixelColor(panel->mapTo(window.get(), QPoint(2, 598))), assetColor(AssetColor::background));
}

} // namespace
} // namespace tw
