#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSliderPosition.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/CodecChip.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapStepLabels.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "OptionsCardHarness.h"
#include "UI/MainButton.h"
#include "Video/ExportOptions/ExportEstimateText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = export_option_action;
using Harness = test::OptionsCardHarness;
using State = ExportOptionState;
using enum ExportOptionsTab;

QString text(const QLabel* label) { return label->text(); }

QPoint stepPoint(const SnapSlider* slider, int step, int count) {
    return QPoint(static_cast<int>(slider->width() * step / double(count - 1)), 14);
}

TEST(ProExportOptionsView, ShowsTheProOptionsOfTheProbedClip) {
    Harness h;
    h.open(h.probedState(pro));
    ProExportOptionsView& v = *h.view;
    const ProExportSettings settings = h.state().settings();
    EXPECT_TRUE(v.tabBody(pro)->isVisible());
    EXPECT_FALSE(v.tabBody(standard)->isVisible());
    EXPECT_EQ(v.tabControl()->selectedSegmentIndex(), 1);

    ASSERT_NE(v.codecChip(ProExportCodec::hevc), nullptr);
    EXPECT_TRUE(v.codecChip(ProExportCodec::hevc)->isSelected());
    EXPECT_TRUE(v.codecChip(ProExportCodec::h264)->isAvailable());
    EXPECT_FALSE(v.codecChip(ProExportCodec::h264)->isSelected());
    EXPECT_NE(v.codecChip(ProExportCodec::proRes), nullptr);

    const auto& resolutions = h.state().availableResolutionsPro();
    const auto selected = std::ranges::find(resolutions, settings.resolution) - resolutions.begin();
    EXPECT_EQ(v.resolutionSlider(pro)->count(), static_cast<int>(resolutions.size()));
    EXPECT_EQ(v.resolutionSlider(pro)->index(), selected);
    ASSERT_EQ(v.resolutionLabels(pro)->labels().size(), static_cast<qsizetype>(resolutions.size()));
    EXPECT_EQ(v.resolutionLabels(pro)->labels().back().toStdString(), h.state().proResolutionLabels().back());
    EXPECT_EQ(v.resolutionLabels(pro)->selectedIndex(), selected);

    EXPECT_TRUE(v.bitrateBlock()->isVisible());
    EXPECT_EQ(text(v.bitrateValue()), QString::asprintf("%.1f Mbps", settings.bitrate / 1e6));
    const BitrateRange range = h.state().bitrateRange();
    EXPECT_DOUBLE_EQ(v.bitrateSlider()->position(), bitrateSliderPosition(settings.bitrate, range));
    EXPECT_DOUBLE_EQ(v.bitrateSlider()->suggestedPosition(), bitrateSliderPosition(h.state().suggestedBitrate(), range));

    EXPECT_EQ(text(v.estimate()).toStdString(), estimateText(*h.state().estimatedOutputBytes()));
    EXPECT_FALSE(v.showsStorageLine());
    EXPECT_TRUE(v.exportButton()->isEnabled());
}

TEST(ProExportOptionsView, WithoutAProbeTheEstimateIsADashAndExportStaysOpen) {
    Harness h;
    h.fixture.freeBytes = 1000;
    h.open(h.fixture.makeState());
    EXPECT_TRUE(h.view->tabBody(standard)->isVisible());
    EXPECT_EQ(text(h.view->estimate()), QStringLiteral("\u2014"));
    EXPECT_FALSE(h.view->showsStorageLine());
    EXPECT_TRUE(h.view->exportButton()->isEnabled());
    // The standard tab lists the editor's qualities, the best one chosen.
    EXPECT_EQ(h.view->resolutionLabels(standard)->labels(), (QStringList{"720P", "1080P"}));
    EXPECT_EQ(h.view->resolutionSlider(standard)->index(), 1);
}

TEST(ProExportOptionsView, StorageLineAndExportButtonFollowTheStorageVerdict) {
    struct Case {
        std::optional<std::int64_t> free;
        bool line;
        const char* colour;
        bool enabled;
    };
    for (const Case c : {Case{5'000'000'000, false, nullptr, true}, Case{100'000'000, true, "#FFB35C", true},
                         Case{1'000, true, "#FF6B5E", false}, Case{std::nullopt, false, nullptr, true}}) {
        SCOPED_TRACE(c.free.value_or(-1));
        Harness h;
        h.fixture.freeBytes = c.free;
        h.open(h.probedState(standard));
        EXPECT_EQ(h.view->showsStorageLine(), c.line);
        EXPECT_EQ(h.view->exportButton()->isEnabled(), c.enabled);
        if (!c.line) continue;
        EXPECT_EQ(text(h.view->storageLine()).toStdString(), *h.state().storageNote());
        EXPECT_EQ(h.view->storageLine()->palette().color(QPalette::WindowText), QColor(c.colour));
    }
}

TEST(ProExportOptionsView, ProResHidesTheBitrateAndKeepsTheEstimate) {
    Harness h;
    State state = h.probedState(pro);
    ProExportSettings settings = state.settings();
    settings.codec = ProExportCodec::proRes;
    state.set(State::settingsKey, state.normalized(settings));
    h.open(std::move(state));
    EXPECT_FALSE(h.view->bitrateBlock()->isVisible());
    EXPECT_TRUE(h.view->codecChip(ProExportCodec::proRes)->isSelected());
    EXPECT_NE(text(h.view->estimate()), QStringLiteral("\u2014"));
}

TEST(ProExportOptionsView, AMachineWithoutProResShowsNoProResChip) {
    Harness h;
    State state(ExportOptionInputs{.capabilities = {.supportsMain10Encode = true, .maxH264PixelsPerSecond = 1e9},
                                   .sizes = h.fixture.encoders.rules()},
                h.fixture.defaults);
    state.set(State::tabKey, pro);
    h.open(std::move(state));
    EXPECT_EQ(h.view->codecChip(ProExportCodec::proRes), nullptr);
    EXPECT_NE(h.view->codecChip(ProExportCodec::hevc), nullptr);
}

TEST(ProExportOptionsView, TabsSendTheirTabOnlyWhenItChanges) {
    Harness h;
    h.open(h.fixture.makeState());
    CustomizableSegmentControl* tabs = h.view->tabControl();
    const QPoint standardPoint(tabs->width() / 4, tabs->height() / 2), proPoint(tabs->width() * 3 / 4, tabs->height() / 2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, standardPoint);
    h.settle();
    EXPECT_TRUE(h.sent->empty());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, proPoint);
    h.settle();
    ASSERT_EQ(h.sentOf<act::tabSelected>().size(), 1u);
    EXPECT_EQ(h.sentOf<act::tabSelected>()[0].tab, pro);
    EXPECT_TRUE(h.view->tabBody(pro)->isVisible());
    EXPECT_EQ(tabs->selectedSegmentIndex(), 1);
}

TEST(ProExportOptionsView, SnapsAndLabelTapsSendTheListedQuality) {
    Harness h;
    h.open(h.probedState(pro));
    const auto resolutions = h.state().availableResolutionsPro();
    ASSERT_GE(resolutions.size(), 2u);
    const int count = static_cast<int>(resolutions.size());
    SnapSlider* slider = h.view->resolutionSlider(pro);
    QTest::mouseClick(slider, Qt::LeftButton, {}, stepPoint(slider, 0, count));
    h.settle();
    SnapStepLabels* labels = h.view->resolutionLabels(pro);
    QTest::mouseClick(labels, Qt::LeftButton, {}, labels->labelRect(1).center().toPoint());
    h.settle();
    const auto chosen = h.sentOf<act::resolutionSelectedPro>();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].resolution, resolutions[0]);
    EXPECT_EQ(chosen[1].resolution, resolutions[1]);
    EXPECT_EQ(h.view->resolutionSlider(pro)->index(), 1);
    EXPECT_TRUE(h.sentOf<act::qualitySelected>().empty());
}

TEST(ProExportOptionsView, TheStandardTabSendsQualities) {
    Harness h;
    h.open(h.fixture.makeState());
    SnapSlider* slider = h.view->resolutionSlider(standard);
    QTest::mouseClick(slider, Qt::LeftButton, {}, stepPoint(slider, 0, 2));
    h.settle();
    ASSERT_EQ(h.sentOf<act::qualitySelected>().size(), 1u);
    EXPECT_EQ(h.sentOf<act::qualitySelected>()[0].quality, VideoQuality::p720);
    EXPECT_EQ(h.view->resolutionLabels(standard)->selectedIndex(), 0);
}

TEST(ProExportOptionsView, AStepOutsideAnEmptyListSendsNothing) {
    Harness h;
    State state = h.fixture.makeState();
    state.set(State::tabKey, pro);
    state.set(State::availableResolutionsProKey, State::Qualities{});
    h.open(std::move(state));
    h.view->resolutionLabels(pro)->onTap(0);
    h.view->resolutionSlider(pro)->onSnap(0);
    h.settle();
    EXPECT_TRUE(h.sent->empty());
}

TEST(ProExportOptionsView, ChipsSliderAndExportSendTheirActions) {
    Harness h;
    h.open(h.probedState(pro));
    QTest::mouseClick(h.view->codecChip(ProExportCodec::h264), Qt::LeftButton);
    h.settle();
    ASSERT_EQ(h.sentOf<act::codecSelected>().size(), 1u);
    EXPECT_EQ(h.sentOf<act::codecSelected>()[0].codec, ProExportCodec::h264);
    EXPECT_TRUE(h.view->codecChip(ProExportCodec::h264)->isSelected());

    BitrateSlider* slider = h.view->bitrateSlider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, 14));
    h.settle();
    ASSERT_EQ(h.sentOf<act::bitrateSliderMoved>().size(), 1u);
    const double position = h.sentOf<act::bitrateSliderMoved>()[0].position;
    EXPECT_NEAR(position, 0.25, 0.01);
    // The value text and the knob now show the bitrate the reducer chose from that position.
    const std::int64_t bitrate = h.state().settings().bitrate;
    EXPECT_EQ(text(h.view->bitrateValue()), QString::asprintf("%.1f Mbps", bitrate / 1e6));
    EXPECT_DOUBLE_EQ(h.view->bitrateSlider()->position(), bitrateSliderPosition(bitrate, h.state().bitrateRange()));

    QTest::mouseClick(h.view->exportButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentOf<act::exportTapped>().size(), 1u);
}

TEST(ProExportOptionsView, AppearsOnceAndSendsDismissAFractionOfASecondAfterClosing) {
    Harness h;
    h.store.emplace(h.fixture.makeState(),
                    Reducer<State, ExportOptionAction>([sent = h.sent](State& s, const ExportOptionAction& a) {
                        sent->push_back(a);
                        return ExportOptionReducer{}.reduce(s, a);
                    }),
                    StoreOptions{.executor = h.main, .dependencies = h.fixture.options().dependencies});
    h.view = std::make_unique<ProExportOptionsView>(*h.store, nullptr, h.clock.scheduler);
    EXPECT_FALSE(h.view->isShown());
    h.view->show();
    h.view->hide();
    h.view->show();
    h.settle();
    EXPECT_TRUE(h.view->isShown());
    EXPECT_EQ(h.sentOf<act::onAppear>().size(), 1u);

    QTest::mouseClick(h.view->closeButton(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(h.view->isShown());
    h.clock.advance(std::chrono::milliseconds(299));
    h.settle();
    EXPECT_TRUE(h.sentOf<act::dismiss>().empty());
    h.clock.advance(std::chrono::milliseconds(1));
    h.settle();
    EXPECT_EQ(h.sentOf<act::dismiss>().size(), 1u);
    // A second close while leaving changes nothing.
    h.view->beginDismiss();
    h.clock.advance(std::chrono::milliseconds(400));
    h.settle();
    EXPECT_EQ(h.sentOf<act::dismiss>().size(), 1u);
}

void dragHeader(ProExportOptionsView& view, double dy) {
    QWidget* header = view.header();
    const QPointF start(header->width() / 2.0, 12);
    const QPointF global = header->mapToGlobal(start);
    auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
        QMouseEvent event(type, start + offset, global + offset, Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(header, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, {0, dy / 2}, Qt::LeftButton);
    send(QEvent::MouseMove, {0, dy}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {0, dy}, Qt::NoButton);
}

TEST(ProExportOptionsView, HeaderDragsPastNinetyPointsDismiss) {
    struct Case { double dy; bool dismisses; };
    // Pointer positions arrive in whole points here, so the first distance past 90 is 91.
    for (const Case c : {Case{90, false}, Case{-120, false}, Case{91, true}}) {
        SCOPED_TRACE(c.dy);
        Harness h;
        h.open(h.fixture.makeState());
        dragHeader(*h.view, c.dy);
        EXPECT_EQ(h.view->isShown(), !c.dismisses);
        EXPECT_EQ(h.view->dragOffset(), c.dismisses ? c.dy : 0);
        h.clock.advance(std::chrono::milliseconds(300));
        h.settle();
        EXPECT_EQ(h.sentOf<act::dismiss>().size(), c.dismisses ? 1u : 0u);
    }
}

TEST(ProExportOptionsView, TheBackdropClosesTheCardAndTheCardDoesNot) {
    Harness h;
    h.open(h.fixture.makeState());
    QTest::mouseClick(h.view.get(), Qt::LeftButton, {}, h.view->card()->geometry().center());
    EXPECT_TRUE(h.view->isShown());
    QTest::mouseClick(h.view.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(h.view->isShown());
}

// Widget grab: a full disk dims the export button to 45 %.
TEST(ProExportOptionsView, AFullDiskDimsTheExportButton) {
    auto brightness = [](std::optional<std::int64_t> free) {
        Harness h;
        h.fixture.freeBytes = free;
        h.open(h.probedState(standard));
        const QImage image = h.view->card()->grab().toImage();
        const QRect button = h.view->exportButton()->geometry().translated(
            h.view->exportButton()->parentWidget()->mapTo(h.view->card(), QPoint()));
        const QColor centre = image.pixelColor(button.center() * image.devicePixelRatio());
        return centre.valueF();
    };
    const double open = brightness(5'000'000'000), full = brightness(1'000);
    EXPECT_GT(open, 0.5);
    EXPECT_LT(full, open * 0.75);
}

// Where the export button sits in the card's visible area, in the viewport's coordinates.
QRect exportButtonInViewport(const ProExportOptionsView& v) {
    QWidget* viewport = v.scrollArea()->viewport();
    return {v.exportButton()->mapTo(viewport, QPoint()), v.exportButton()->size()};
}

void wheelDown(QWidget* target, int notches) {
    for (int i = 0; i < notches; ++i) {
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent wheel(at, target->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(target, &wheel);
    }
}

TEST(ProExportOptionsView, AShortWindowScrollsTheCardSoTheExportButtonStaysReachable) {
    Harness h;
    h.open(h.probedState(pro));
    ProExportOptionsView& v = *h.view;
    const int natural = v.card()->height();
    EXPECT_FALSE(v.scrollsContent());
    EXPECT_TRUE(v.scrollArea()->viewport()->rect().contains(exportButtonInViewport(v)));

    struct Case { const char* name; QSize window; std::optional<QRectF> side; };
    const Case cases[] = {
        {"bottom sheet", {1000, natural - 150}, std::nullopt},
        // The editor's panel column of a short desktop window.
        {"side card", {1000, 600}, QRectF(660, 8, 340, natural - 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.resize(c.window);
        v.setSideCardFrame(c.side);
        h.settle();
        ASSERT_TRUE(v.scrollsContent());
        // The card keeps to its room instead of running off the window's top.
        const QRect card = v.card()->geometry();
        EXPECT_GE(card.top(), 0);
        EXPECT_EQ(card.height(), natural - 150);
        if (c.side) {
            EXPECT_EQ(QRectF(card), *c.side);
        }
        v.scrollArea()->verticalScrollBar()->setValue(0);
        EXPECT_FALSE(v.scrollArea()->viewport()->rect().contains(exportButtonInViewport(v)));
        // A mouse wheel brings the button into view, clear of the fade at the foot.
        wheelDown(v.scrollArea()->viewport(), 20);
        const QRect button = exportButtonInViewport(v);
        EXPECT_TRUE(v.scrollArea()->viewport()->rect().contains(button));
        EXPECT_LE(button.bottom(), v.scrollArea()->viewport()->height() - 36);
        QTest::mouseClick(v.exportButton(), Qt::LeftButton);
        h.settle();
        EXPECT_EQ(h.sentOf<act::exportTapped>().size(), 1u);
        h.sent->clear();
    }

    // Room again: the plain card, as tall as its content.
    v.setSideCardFrame(std::nullopt);
    v.resize(1000, 900);
    h.settle();
    EXPECT_FALSE(v.scrollsContent());
    EXPECT_EQ(v.card()->height(), natural);
}

TEST(ProExportOptionsView, ASideCardFillsItsFrameAndWaitsBesideItWhenHidden) {
    Harness h;
    h.open(h.probedState(standard));
    ProExportOptionsView& v = *h.view;
    v.resize(1440, 900);
    const QRectF frame(1100, 0, 340, 870);
    v.setSideCardFrame(frame);
    h.settle();
    EXPECT_EQ(QRectF(v.card()->geometry()), frame);
    EXPECT_FALSE(v.scrollsContent());
    v.beginDismiss();
    EXPECT_EQ(QRectF(v.card()->geometry()), frame.translated(340 + 40, 0));
}

} // namespace
} // namespace tw
