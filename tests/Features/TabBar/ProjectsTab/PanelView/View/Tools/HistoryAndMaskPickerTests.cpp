#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerPopover.h"
#include "ToolPanelTesting.h"
#include "UI/KitColors.h"

#include <QAbstractButton>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;

struct HistoryHarness : test::ToolPanelHarness {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    HistoryControlsView* view = nullptr;

    HistoryHarness() {
        window->resize(300, 200);
        view = test::withHaptics(haptics, [&] { return new HistoryControlsView(panelStore(), window.get()); });
        window->show();
        settle();
    }
    void setStacks(std::size_t undo, std::size_t redo) {
        set(State::undoStackKey, std::vector<EditSnapshot>(undo, EditSnapshot::initial()));
        set(State::redoStackKey, std::vector<EditSnapshot>(redo, EditSnapshot::initial()));
    }
    QColor tint(QToolButton* b) const { return b->property("tint").value<QColor>(); }
};

TEST(HistoryControlsView, ShowsOnlyWhileThereIsHistory) {
    HistoryHarness h;
    EXPECT_TRUE(h.view->isHidden());
    EXPECT_TRUE(h.view->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(h.view->undoButton()->isEnabled());

    h.setStacks(1, 0);
    EXPECT_FALSE(h.view->isHidden());
    EXPECT_FALSE(h.view->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(h.view->undoButton()->isEnabled());
    EXPECT_FALSE(h.view->redoButton()->isEnabled());
    EXPECT_EQ(h.tint(h.view->undoButton()), QColor(Qt::white));
    EXPECT_EQ(h.tint(h.view->redoButton()), assetColor(AssetColor::unselected));

    h.view->setShownInSideBar(true);
    EXPECT_TRUE(h.view->isHidden()) << "the side bar carries them";
    h.setStacks(2, 1);
    EXPECT_TRUE(h.view->isHidden());
    EXPECT_TRUE(h.view->hasHistory());
    h.view->setShownInSideBar(false);
    EXPECT_FALSE(h.view->isHidden());

    h.setStacks(0, 0);
    EXPECT_TRUE(h.view->isHidden());
    EXPECT_FALSE(h.view->hasHistory());
}

TEST(HistoryControlsView, RedrawsOnlyWhenAFlagChanges) {
    HistoryHarness h;
    h.setStacks(1, 0);
    const int applied = h.view->appliedCount();
    h.setStacks(3, 0);
    h.set(State::presetNameKey, std::string("Dusk"));
    EXPECT_EQ(h.view->appliedCount(), applied);
    h.setStacks(3, 1);
    EXPECT_EQ(h.view->appliedCount(), applied + 1);
}

TEST(HistoryControlsView, TapsSendUndoAndRedoWithAHaptic) {
    HistoryHarness h;
    h.setStacks(1, 1);
    h.clearSent();
    QTest::mouseClick(h.view->undoButton(), Qt::LeftButton);
    QTest::mouseClick(h.view->redoButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"undoButtonTapped", "redoButtonTapped"}));
    EXPECT_EQ(h.haptics.count(), 2u);
    EXPECT_EQ(h.view->undoButton()->accessibleName(), "Undo");
}

struct PickerHarness {
    bool application = (test::kitApplication(), true); // before any widget member
    test::KitClock clock;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* anchor = nullptr;
    std::vector<std::string> ran;

    PickerHarness() {
        window->resize(800, 600);
        anchor = new QWidget(window.get());
        anchor->setGeometry(600, 500, 40, 40);
        window->show();
    }
    std::vector<MaskPickerPopover::Item> items(int n) {
        std::vector<MaskPickerPopover::Item> list;
        for (int i = 0; i < n; ++i) {
            const std::string name = "row" + std::to_string(i);
            list.push_back({name, "circle", i == 0, i == n - 1, [this, name] { ran.push_back(name); }});
        }
        return list;
    }
    MaskPickerPopover* present(int n) {
        return MaskPickerPopover::present(items(n), 220, anchor, clock.scheduler);
    }
};

TEST(MaskPickerPopover, OpensAboveItsControlAndFadesIn) {
    PickerHarness h;
    MaskPickerPopover* popover = h.present(3);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->geometry(), h.window->rect());
    EXPECT_EQ(popover->card()->geometry(), QRect(420, 500 - 8 - 139, 220, 139));
    EXPECT_EQ(popover->separators().size(), 2u);
    EXPECT_EQ(popover->cardOpacity(), 0);
    h.clock.advance(MaskPickerPopover::revealDuration);
    EXPECT_EQ(popover->cardOpacity(), 1);
    popover->deleteLater();

    h.anchor->setGeometry(760, 10, 40, 40);
    MaskPickerPopover* top = h.present(1);
    EXPECT_EQ(top->card()->geometry(), QRect(800 - 16 - 220, 58, 220, 46)) << "below a control near the top";
    EXPECT_TRUE(top->separators().empty());
    top->deleteLater();
    EXPECT_EQ(MaskPickerPopover::present(h.items(1), 220, nullptr, h.clock.scheduler), nullptr);
}

TEST(MaskPickerPopover, ARowRunsItsActionOnlyOnceTheCardIsGone) {
    PickerHarness h;
    QPointer<MaskPickerPopover> popover = h.present(3);
    h.clock.advance(MaskPickerPopover::revealDuration);
    QTest::mouseClick(popover->rows().at(1), Qt::LeftButton);
    EXPECT_TRUE(popover->isClosing());
    EXPECT_TRUE(h.ran.empty());
    QTest::mouseClick(popover->rows().at(2), Qt::LeftButton);
    h.clock.advance(MaskPickerPopover::hideDuration + std::chrono::milliseconds(5));
    EXPECT_EQ(h.ran, (std::vector<std::string>{"row1"})) << "a second tap while closing fires nothing";
    EXPECT_TRUE(popover.isNull());
}

TEST(MaskPickerPopover, OnlyATapOutsideTheCardClosesIt) {
    PickerHarness h;
    QPointer<MaskPickerPopover> popover = h.present(3);
    h.clock.advance(MaskPickerPopover::revealDuration);
    QWidget* separator = popover->separators().front();
    QTest::mouseClick(separator, Qt::LeftButton, Qt::NoModifier, QPoint(10, 0));
    EXPECT_FALSE(popover->isClosing()) << "a separator is part of the card";
    QTest::mouseClick(popover, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(popover->isClosing());
    h.clock.advance(MaskPickerPopover::hideDuration + std::chrono::milliseconds(5));
    EXPECT_TRUE(popover.isNull());
    EXPECT_TRUE(h.ran.empty());
}

} // namespace
} // namespace tw
