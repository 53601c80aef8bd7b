// The painted controls as assistive technology sees them through Qt's accessibility.
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "PanelViewTesting.h"
#include "UI/AccessibleControl.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace tw {
namespace {

class AccessibleControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::kitApplication();
        // Qt keeps the interface it first hands out for an object, so the installation has to come
        // before a test queries one.
        installAccessibleControls();
    }
};

TEST_F(AccessibleControlTest, SliderIsASliderWithItsNameAndValueAndSettingItReportsAsADragDoes) {
    BidirectionalSliderView slider;
    slider.setMinValue(-100);
    slider.setMaxValue(100);
    slider.setValue(20);
    slider.resize(280, 20);
    slider.setAccessibleName(QStringLiteral("Exposure"));
    std::vector<double> reported;
    std::vector<bool> editing;
    // The callbacks are attached after setValue(20), so the two lists hold just what the
    // accessible write below causes.
    slider.onValueChanged = [&](double v) { reported.push_back(v); };
    slider.onEditingChanged = [&](bool e) { editing.push_back(e); };

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Exposure"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("20"));
    // Qt gives null here for an interface without a value part, hence the ASSERT before the
    // pointer is used.
    QAccessibleValueInterface* value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), -100);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 100);

    // 250 lies past the maximum of 100, so it is cut to 100 and reported once, between an editing
    // start and an editing end.
    value->setCurrentValue(250.0);
    EXPECT_EQ(reported, (std::vector<double>{100})) << "kept inside the range";
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 100);
}

TEST_F(AccessibleControlTest, SegmentControlIsATabListWhosePressedTabSelectsItsSegment) {
    CustomizableSegmentControl control({"Looks", "Adjust", "Effects"});
    control.resize(300, 27);
    std::vector<int> selected;
    control.onValueChanged = [&](int i) { selected.push_back(i); };

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::PageTabList);
    ASSERT_EQ(face->childCount(), 3);
    QAccessibleInterface* adjust = face->child(1);
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->role(), QAccessible::PageTab);
    EXPECT_EQ(adjust->text(QAccessible::Name), QStringLiteral("Adjust"));
    // Parent and index have to agree with child(1), or a screen reader walking the tree would lose
    // its place.
    EXPECT_EQ(adjust->parent(), face);
    EXPECT_EQ(face->indexOfChild(adjust), 1);
    // Three equal segments share the 300 points, so each tab is 300 / 3 = 100 wide and as tall as
    // the control.
    EXPECT_EQ(adjust->rect().size(), QSize(100, 27));
    EXPECT_FALSE(adjust->state().selected);
    EXPECT_TRUE(face->child(0)->state().selected);

    // The press reaches the control, which reports index 1. The same interface object then reads
    // as selected, so its state follows the control rather than a copy taken at the query.
    adjust->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected, (std::vector<int>{1}));
    EXPECT_TRUE(adjust->state().selected);
}

} // namespace
} // namespace tw
