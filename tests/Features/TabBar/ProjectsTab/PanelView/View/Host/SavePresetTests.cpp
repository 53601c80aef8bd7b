#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetSettingCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "PanelStoreHarness.h"
#include "Platform/Foundation/Localizer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;

TEST(SavePresetPrompt, EachButtonClosesTheCardAndOnlyThenCallsItsClosure) {
    test::kitApplication();
    test::KitClock clock;
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    for (bool save : {true, false}) {
        std::vector<std::string> calls;
        QPointer<SavePresetPromptViewController> prompt = new SavePresetPromptViewController(clock.scheduler);
        prompt->onSave = [&] { calls.push_back(prompt && prompt->isVisible() ? "save while shown" : "save"); };
        prompt->onSkip = [&] { calls.push_back(prompt && prompt->isVisible() ? "skip while shown" : "skip"); };
        prompt->present(&screen);
        clock.advance(std::chrono::milliseconds(300));
        EXPECT_EQ(prompt->titleLabel()->text().toStdString(), localized("preset.prompt_title"));
        EXPECT_EQ(prompt->cardView()->width(), 340);
        QTest::mouseClick(save ? prompt->saveButton() : prompt->skipButton(), Qt::LeftButton);
        EXPECT_TRUE(calls.empty());
        clock.advance(std::chrono::milliseconds(300));
        EXPECT_EQ(calls, (Strings{save ? "save" : "skip"}));
        EXPECT_TRUE(prompt.isNull()); // gone once dismissed
    }
}

TEST(SavePresetPrompt, TheDimmedAreaDoesNothingAndANarrowScreenKeepsTheMargins) {
    test::kitApplication();
    test::KitClock clock;
    QWidget screen;
    screen.resize(380, 700);
    screen.show();
    auto* prompt = new SavePresetPromptViewController(clock.scheduler);
    prompt->present(&screen);
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(prompt->cardView()->width(), 380 - 48);
    EXPECT_EQ(prompt->saveButton()->height(), 48);
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(prompt->isVisible());
    // Closures never set: it still closes.
    QPointer<SavePresetPromptViewController> weak = prompt;
    prompt->skipTapped();
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(weak.isNull());
    screen.resize(1000, 700);
}

// The save-preset screen over a real store, after the reducer has prepared the rows for a graded look.
struct SheetHarness : test::PanelStoreHarness {
    QWidget window;
    QPointer<SavePresetViewController> sheet;
    std::vector<bool> dismissals;

    SheetHarness() {
        window.resize(500, 700);
        send(A::onAppear{});
        settle();
        send(A::selectFilter{cool});
        send(A::savePresetButtonTapped{});
        settle();
        sheet = test::withHaptics(haptics, [&] { return new SavePresetViewController(*store, &window, clock.scheduler); });
        sheet->thumbnailImage = test::solidImage(4, 4);
        sheet->dismiss = [this](bool animated) { dismissals.push_back(animated); };
        sheet->setGeometry(0, 0, 500, 700);
        window.show();
        settle();
        sheet->setPresented(true);
        reset();
    }
    void type(const QString& text) {
        sheet->nameTextField()->setFocus();
        sheet->nameTextField()->selectAll();
        QTest::keyClicks(sheet->nameTextField(), text);
        settle();
    }
};

TEST(SavePresetScreen, ShowsTheReducersRowsAllCheckedAndSaveWaitsForAName) {
    SheetHarness h;
    ASSERT_FALSE(h.state().presetSettingItems().empty());
    ASSERT_EQ(h.sheet->rows().size(), h.state().presetSettingItems().size());
    EXPECT_EQ(h.sheet->rows()[0]->titleLabel()->text().toStdString(), h.state().presetSettingItems()[0].title() + ":");
    EXPECT_TRUE(h.sheet->rows()[0]->isChecked);
    EXPECT_FALSE(h.sheet->saveButton()->isEnabled());

    h.type("   ");
    EXPECT_FALSE(h.sheet->saveButton()->isEnabled());
    h.type(" Dusk ");
    EXPECT_TRUE(h.sheet->saveButton()->isEnabled());
    // Sent as typed, spaces and all.
    EXPECT_EQ(h.state().presetName(), " Dusk ");
    EXPECT_EQ(h.sent<A::presetNameChanged>().back().value, " Dusk ");
}

TEST(SavePresetScreen, UncheckingEveryRowDisablesSaveAndRowsFollowTheState) {
    SheetHarness h;
    h.type("Dusk");
    const std::size_t rows = h.sheet->rows().size();
    for (std::size_t i = 0; i < rows; ++i) {
        QTest::mouseClick(h.sheet->rows()[i], Qt::LeftButton);
        h.settle();
    }
    EXPECT_EQ(h.sent<A::togglePresetSettingItem>().size(), rows);
    EXPECT_EQ(h.haptics.count(), rows);
    EXPECT_FALSE(h.sheet->saveButton()->isEnabled());
    EXPECT_FALSE(h.sheet->rows()[0]->showsCheckedBox());
    EXPECT_DOUBLE_EQ(h.sheet->rows()[0]->labelsAlpha(), PresetSettingCell::uncheckedAlpha);

    QTest::mouseClick(h.sheet->rows()[0], Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(h.sheet->saveButton()->isEnabled());
    EXPECT_TRUE(h.state().presetSettingItems()[0].isSelected);
}

TEST(SavePresetScreen, SaveSendsTheThumbnailOnceAndLeaves) {
    SheetHarness h;
    h.type("Dusk");
    std::vector<std::string> saved;
    h.sheet->onSave = [&](const std::string& name, const SharedImage& thumbnail) {
        saved.push_back(name);
        EXPECT_EQ(thumbnail, h.sheet->thumbnailImage);
    };
    h.reset();
    QTest::mouseClick(h.sheet->saveButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(saved, (Strings{"Dusk"}));
    ASSERT_EQ(h.sent<A::savePreset>().size(), 1u);
    EXPECT_EQ(h.sent<A::savePreset>()[0].thumbnail, h.sheet->thumbnailImage);
    EXPECT_EQ(h.haptics.count(), 1u);
    EXPECT_EQ(h.dismissals, (std::vector<bool>{true}));
    EXPECT_FALSE(h.state().showSavePresetSheet());
    // The sheet has left: a second tap sends nothing.
    QTest::mouseClick(h.sheet->saveButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sent<A::savePreset>().size(), 1u);
}

TEST(SavePresetScreen, CloseAndAResizeEachSendOneDismissal) {
    {
        SheetHarness h;
        h.sheet->nameTextField()->setFocus();
        QTest::mouseClick(h.sheet->closeButton(), Qt::LeftButton);
        h.settle();
        EXPECT_EQ(h.names(), (Strings{"dismissSavePresetSheet"}));
        EXPECT_EQ(h.dismissals, (std::vector<bool>{true}));
    }
    SheetHarness h;
    h.type("Dusk");
    h.sheet->resize(600, 700);
    h.sheet->resize(650, 700);
    h.settle();
    EXPECT_EQ(h.sent<A::dismissSavePresetSheet>().size(), 1u);
    EXPECT_EQ(h.dismissals, (std::vector<bool>{false}));
    EXPECT_EQ(h.state().presetName(), "Dusk");
}

TEST(SavePresetScreen, AReusedRowKeepsNothingOfItsLastRow) {
    test::kitApplication();
    test::KitClock clock;
    PresetSettingCell cell(nullptr, clock.scheduler);
    int toggles = 0;
    cell.onToggle = [&](bool) { ++toggles; };
    cell.setTexts("Exposure:", "+20");
    cell.handleTap();
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_DOUBLE_EQ(cell.labelsAlpha(), PresetSettingCell::uncheckedAlpha);
    cell.prepareForReuse();
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
    EXPECT_TRUE(cell.isChecked);
    EXPECT_TRUE(cell.showsCheckedBox());
    EXPECT_DOUBLE_EQ(cell.labelsAlpha(), 1);
    cell.handleTap();
    EXPECT_EQ(toggles, 1);
}

} // namespace
} // namespace tw
