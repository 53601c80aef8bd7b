#include "Features/TabBar/ProjectsTab/PanelView/View/ColorCurvesView.h"
#include "PanelViewTesting.h"

#include <QAbstractButton>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;

class ColorCurvesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::kitApplication();
        view = std::make_unique<ColorCurvesView>(8, nullptr, clock.scheduler);
        curves = defaultCurves();
        curves[CurveChannel::red] = {CurvePoint(0, 0), CurvePoint(0.5, 0.7), CurvePoint(1, 1)};
        view->setCurves(curves);
        view->setSelectedChannel(CurveChannel::red);
        view->resize(360, 300);
        view->show();
        QCoreApplication::processEvents();
        view->onChannelSelected = [this](CurveChannel c) { log.add("channel:" + std::string(rawValue(c))); };
        view->onReset = [this] { log.add("reset"); };
        view->onCurvesChanged = [this](const CurvePointsByChannel& c) {
            sent = c;
            log.add("curves");
        };
        view->onDraggedPointIdChanged = [this](std::optional<UUID> id) { log.add(id ? "dragged:point" : "dragged:none"); };
        view->onDragStart = [this] { log.add("drag-start"); };
        view->onDragEnd = [this] { log.add("drag-end"); };
    }

    test::KitClock clock;
    CurvePointsByChannel curves;
    CurvePointsByChannel sent;
    test::CallLog log;
    std::unique_ptr<ColorCurvesView> view;
};

TEST_F(ColorCurvesViewTest, DraggingAPointEditsOnlyTheSelectedChannel) {
    CurveCanvas* canvas = view->canvas();
    const QPoint point = test::pt(canvas->viewPosition(0.5, 0.7));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, point);
    clock.clock->advance(100ms); // a slow drag
    QTest::mouseMove(canvas, point + QPoint(0, -10));
    clock.clock->advance(100ms);
    QTest::mouseMove(canvas, point + QPoint(0, -20));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, point + QPoint(0, -20));

    EXPECT_EQ(log.calls, (std::vector<std::string>{"drag-start", "dragged:point", "curves", "curves", "dragged:none",
                                                   "drag-end"}));
    const double innerHeight = canvas->height() - 16;
    EXPECT_NEAR(sent[CurveChannel::red][1].y, 0.7 + 20 * 0.4 / innerHeight, 1e-9);
    EXPECT_EQ(sent[CurveChannel::red][1].id, curves[CurveChannel::red][1].id);
    for (CurveChannel other : {CurveChannel::rgb, CurveChannel::green, CurveChannel::blue})
        EXPECT_TRUE(sent[other] == curves[other]) << rawValue(other);
}

TEST_F(ColorCurvesViewTest, FirstInsertionCreatesTheChannelsEntry) {
    curves.erase(CurveChannel::blue);
    view->setCurves(curves);
    view->setSelectedChannel(CurveChannel::blue);
    CurveCanvas* canvas = view->canvas();
    EXPECT_TRUE(canvas->points().empty());
    const QPoint p = test::pt(canvas->viewPosition(0.4, 0.9));
    test::dragThrough(canvas, p, {p + QPoint(2, 0), p + QPoint(6, 0)});
    ASSERT_TRUE(sent.contains(CurveChannel::blue));
    EXPECT_EQ(sent[CurveChannel::blue].size(), 1u);
    EXPECT_EQ(log.calls.front(), "curves") << "the insertion comes before the drag";
}

TEST_F(ColorCurvesViewTest, ChannelButtonsAndResetReportTheirTaps) {
    QTest::mouseClick(view->channelButton(CurveChannel::red), Qt::LeftButton);
    QTest::mouseClick(view->channelButton(CurveChannel::green), Qt::LeftButton);
    QTest::mouseClick(view->resetButton(), Qt::LeftButton);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"channel:Red", "channel:Green", "reset"}));
    EXPECT_EQ(view->selectedChannel(), CurveChannel::red) << "the owner decides the selection";
    for (CurveChannel c : allCurveChannels())
        EXPECT_EQ(view->channelButton(c)->property("selected").toBool(), c == CurveChannel::red);
    EXPECT_EQ(curveChannelColor(CurveChannel::rgb), QColor(Qt::white));
}

TEST_F(ColorCurvesViewTest, CanvasDrawsTheSelectedCurveInItsColour) {
    CurveCanvas* canvas = view->canvas();
    const QImage picture = canvas->grab().toImage();
    const QColor at = picture.pixelColor(test::pt(canvas->viewPosition(0.5, 0.7)));
    const QColor red = curveChannelColor(CurveChannel::red);
    EXPECT_NEAR(at.red(), red.red(), 4);
    EXPECT_NEAR(at.green(), red.green(), 4);
}

} // namespace
} // namespace tw
