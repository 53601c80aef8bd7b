#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelUIView.h"
#include "../../Domain/Reducer/PanelToolTestSupport.h"
#include "Platform/Foundation/Localizer.h"
#include "ToolPanelTesting.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/KitColors.h"

#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;
using Strength = StabilizationStrength;
using Mode = StabilizePanelUIView::Mode;

QString L(const char* key) { return QString::fromStdString(localized(key)); }

// A clip that shakes: the plan has to crop to hide the moved borders.
SharedStabilizationAnalysis shakyAnalysis() {
    StabilizationAnalysis::Fields fields;
    fields.id = UUID::random();
    fields.aspect = 16.0 / 9.0;
    for (int i = 0; i < 90; ++i) {
        const double t = i / 30.0;
        fields.times.push_back(t);
        fields.dx.push_back(static_cast<float>(0.01 * std::sin(t * 9)));
        fields.dy.push_back(static_cast<float>(0.01 * std::cos(t * 7)));
        fields.dAngle.push_back(0);
    }
    return StabilizationAnalysis::make(std::move(fields));
}

struct StabilizeHarness : test::ToolPanelHarness {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    StabilizePanelUIView* panel = nullptr;

    StabilizeHarness() : ToolPanelHarness(true) {}

    void open(QSize size = {390, 200}) {
        window->resize(size);
        panel = test::withHaptics(haptics, [&] {
            return new StabilizePanelUIView(panelStore(), window.get(), clock.scheduler);
        });
        panel->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        settle();
    }
    void ready(Strength strength, bool lock = false, SharedStabilizationAnalysis analysis = nullptr) {
        set(State::stabilizationKey, StabilizationState{strength, analysis ? analysis : test::analysisCovering(0, 2), lock});
    }
    // Lets a background plan build finish and its redraw run.
    void finishPlanning() {
        QThreadPool::globalInstance()->waitForDone();
        settle();
    }
    std::vector<bool> enabledTiers() const {
        std::vector<bool> enabled;
        for (auto* b : panel->tierButtons()) enabled.push_back(b->isEnabled());
        return enabled;
    }
    QPoint tierCentre(int i) const { return panel->tierButtons().at(static_cast<std::size_t>(i))->geometry().center(); }
};

TEST(StabilizePanelView, EachModeShowsItsOwnControls) {
    StabilizeHarness h;
    h.open();
    EXPECT_EQ(h.panel->displayedMode(), Mode::needsAnalysis);
    EXPECT_EQ(h.panel->statusLabel()->plainText(), L("edit.stabilize.intro"));
    EXPECT_FALSE(h.panel->analyzeButton()->isHidden());
    EXPECT_EQ(h.panel->analyzeButton()->text(), L("edit.stabilize.analyze"));
    EXPECT_TRUE(h.panel->tiersStack()->isHidden());
    EXPECT_TRUE(h.panel->progressTrack()->isHidden());

    h.ready(Strength::recommended);
    h.set(State::isStabilizationAnalysisStaleKey, true);
    EXPECT_EQ(h.panel->displayedMode(), Mode::needsAnalysis);
    EXPECT_EQ(h.panel->statusLabel()->plainText(), L("edit.stabilize.trim_changed"));
    EXPECT_TRUE(h.panel->lockButton()->isHidden());

    h.set(State::isStabilizationAnalysisStaleKey, false);
    h.set(State::stabilizationFailedKey, true);
    EXPECT_EQ(h.panel->displayedMode(), Mode::failed) << "a failure wins over an older analysis";
    EXPECT_EQ(h.panel->analyzeButton()->text(), L("edit.stabilize.retry"));
    EXPECT_TRUE(h.panel->tiersStack()->isHidden());

    h.set(State::stabilizationProgressKey, 0.999);
    EXPECT_EQ(h.panel->displayedMode(), Mode::analysing) << "a running analysis wins over a failure";
    EXPECT_TRUE(h.panel->statusLabel()->plainText().endsWith("99 %"));
    EXPECT_EQ(h.panel->statusLabel()->accessibleName(), L("edit.stabilize.analyzing") + ", 99 %");
    EXPECT_FALSE(h.panel->progressTrack()->isHidden());
    EXPECT_EQ(h.panel->actionButton()->text(), L("edit.stabilize.cancel"));
    EXPECT_TRUE(h.panel->analyzeButton()->isHidden());

    h.set(State::stabilizationProgressKey, std::nullopt);
    h.set(State::stabilizationFailedKey, false);
    EXPECT_EQ(h.panel->displayedMode(), Mode::ready);
    EXPECT_TRUE(h.panel->statusLabel()->isHidden());
    EXPECT_FALSE(h.panel->tiersStack()->isHidden());
    EXPECT_FALSE(h.panel->selectionPill()->isHidden());
}

TEST(StabilizePanelView, TheAnalysingLineKeepsItsWidthAsTheDigitsChange) {
    StabilizeHarness h;
    h.open();
    h.set(State::stabilizationProgressKey, 0.07);
    const double kern07 = h.panel->statusLabel()->runs().at(1).kerning;
    h.set(State::stabilizationProgressKey, 0.88);
    const double kern88 = h.panel->statusLabel()->runs().at(1).kerning;
    const QFont digits = h.panel->statusLabel()->runs().at(2).font;
    const QFontMetricsF m(digits);
    EXPECT_NEAR(kern07 + m.horizontalAdvance("7 %"), kern88 + m.horizontalAdvance("88 %"), 1e-6);
    h.set(State::stabilizationProgressKey, 1.0);
    EXPECT_EQ(h.panel->statusLabel()->runs().at(2).text, "100 %");
    EXPECT_GE(h.panel->statusLabel()->runs().at(1).kerning, 0);
}

TEST(StabilizePanelView, ProgressRedrawsOncePerPercent) {
    StabilizeHarness h;
    h.open();
    h.set(State::stabilizationProgressKey, 0.2);
    h.set(State::stabilizationProgressKey, 0.501);
    EXPECT_DOUBLE_EQ(h.panel->barFraction(), 0.501);
    h.set(State::stabilizationProgressKey, 0.509);
    EXPECT_DOUBLE_EQ(h.panel->barFraction(), 0.501) << "same percent: no redraw";
    h.set(State::stabilizationProgressKey, 0.51);
    EXPECT_DOUBLE_EQ(h.panel->barFraction(), 0.51);
    h.clock.advance(std::chrono::milliseconds(700));
    const int track = h.panel->progressTrack()->width();
    EXPECT_EQ(h.panel->progressFill()->width(), std::lround(track * 0.51));
    h.set(State::stabilizationProgressKey, std::nullopt);
    EXPECT_EQ(h.panel->barFraction(), 0);
}

TEST(StabilizePanelView, OffShowsNoCropAndALockThatCannotBeUsed) {
    StabilizeHarness h;
    h.open();
    h.ready(Strength::off, true);
    EXPECT_EQ(h.panel->readoutLabel()->plainText(), L("edit.stabilize.no_crop"));
    EXPECT_FALSE(h.panel->lockButton()->isEnabled());
    EXPECT_STREQ(h.panel->lockSymbol(), "lock.open");
    EXPECT_EQ(h.enabledTiers(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(h.panel->pillIndex(), 0);
    EXPECT_EQ(h.panel->selectionPill()->geometry().center().x(),
              h.panel->tiersStack()->mapTo(h.panel, h.tierCentre(0)).x());
}

TEST(StabilizePanelView, ALockedCameraAllowsOnlyItsStrengthAndOff) {
    StabilizeHarness h;
    h.open();
    h.ready(Strength::recommended, true);
    EXPECT_EQ(h.enabledTiers(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(h.panel->tierButtons()[1]->alpha(), 0.35);
    EXPECT_STREQ(h.panel->lockSymbol(), "lock.fill");
    EXPECT_TRUE(h.panel->lockButton()->isChecked());
    EXPECT_EQ(h.panel->tierButtons()[2]->titleColor(), QColor(Qt::black)) << "the chosen title sits on the white pill";
    EXPECT_EQ(h.panel->tierButtons()[0]->titleColor(), assetColor(AssetColor::unselected));
}

TEST(StabilizePanelView, TapsSendTheirActions) {
    StabilizeHarness h;
    h.open();
    QTest::mouseClick(h.panel->analyzeButton(), Qt::LeftButton);
    h.set(State::stabilizationProgressKey, 0.3);
    QTest::mouseClick(h.panel->actionButton(), Qt::LeftButton);
    h.set(State::stabilizationProgressKey, std::nullopt);
    h.ready(Strength::recommended);
    QTest::mouseClick(h.panel->tiersStack(), Qt::LeftButton, Qt::NoModifier, h.tierCentre(2));
    QTest::mouseClick(h.panel->tiersStack(), Qt::LeftButton, Qt::NoModifier, h.tierCentre(3));
    QTest::mouseClick(h.panel->lockButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"stabilizeAnalyzeTapped", "stabilizeCancelTapped", "stabilizeStrengthSelected",
                                      "stabilizeLockToggled"}))
        << "the tier already chosen sends nothing";
    EXPECT_EQ(h.sentOf<A::stabilizeStrengthSelected>().front().value, Strength::maximum);
    EXPECT_EQ(h.haptics.count(), 4u);
}

TEST(StabilizePanelView, SlidingAlongTheTiersChoosesOnRelease) {
    StabilizeHarness h;
    h.open();
    h.ready(Strength::minimal);
    h.clearSent();
    QWidget* tiers = h.panel->tiersStack();
    QTest::mousePress(tiers, Qt::LeftButton, Qt::NoModifier, h.tierCentre(1));
    QTest::mouseMove(tiers, h.tierCentre(1) + QPoint(8, 0));
    EXPECT_EQ(h.panel->previewIndex(), 1);
    QTest::mouseMove(tiers, h.tierCentre(3));
    EXPECT_EQ(h.panel->previewIndex(), 3);
    EXPECT_EQ(h.panel->tierButtons()[3]->titleColor(), QColor(Qt::black)) << "the title follows the finger";
    EXPECT_TRUE(h.sentNames().empty()) << "nothing is chosen before the release";
    QTest::mouseRelease(tiers, Qt::LeftButton, Qt::NoModifier, h.tierCentre(3));
    h.settle();
    EXPECT_EQ(h.panel->previewIndex(), std::nullopt);
    ASSERT_EQ(h.sentOf<A::stabilizeStrengthSelected>().size(), 1u);
    EXPECT_EQ(h.sentOf<A::stabilizeStrengthSelected>().front().value, Strength::maximum);

    h.ready(Strength::minimal);
    h.clearSent();
    QTest::mousePress(tiers, Qt::LeftButton, Qt::NoModifier, h.tierCentre(1));
    QTest::mouseMove(tiers, h.tierCentre(2));
    QTest::mouseRelease(tiers, Qt::LeftButton, Qt::NoModifier, h.tierCentre(1));
    h.settle();
    EXPECT_TRUE(h.sentNames().empty()) << "released over the current strength";
}

TEST(StabilizePanelView, TheColumnLayoutSqueezesItsTiersIntoShortPanels) {
    StabilizeHarness h;
    h.open({240, 200});
    h.ready(Strength::recommended);
    h.panel->usesVerticalLevels = true;
    h.panel->applyLevelsLayout();
    const struct {
        int height;
        double tier, gap, lock;
    } cases[] = {{156, 38, 22, 32}, {146, 40, 12, 28}, {100, 30, 12, 28}};
    for (const auto& c : cases) {
        h.panel->resize(240, c.height);
        h.settle();
        EXPECT_EQ(h.panel->tierHeight(), c.tier) << c.height;
        EXPECT_EQ(h.panel->lineGap(), c.gap) << c.height;
        EXPECT_EQ(h.panel->lockHeight(), c.lock) << c.height;
        EXPECT_EQ(h.panel->tierButtons()[2]->y(), h.panel->tierButtons()[3]->y()) << "recommended and maximum share a row";
        EXPECT_GT(h.panel->tierButtons()[2]->y(), h.panel->tierButtons()[0]->y());
    }
    h.panel->usesVerticalLevels = false;
    h.panel->applyLevelsLayout();
    EXPECT_EQ(h.panel->tierHeight(), 44);
    EXPECT_EQ(h.panel->appliedColumnTierHeight(), std::nullopt);
    EXPECT_EQ(h.panel->tierButtons()[0]->y(), h.panel->tierButtons()[3]->y()) << "one row again";
}

TEST(StabilizePanelView, TheCropFigureArrivesWhenTheBackgroundPlanIsBuilt) {
    StabilizeHarness h;
    h.open();
    const auto analysis = shakyAnalysis();
    h.ready(Strength::maximum, false, analysis);
    h.finishPlanning();
    EXPECT_FALSE(h.panel->isPlanning());
    const auto plan = StabilizationPlan::cachedPlan(Strength::maximum, analysis, false);
    ASSERT_NE(plan, nullptr) << "the panel had it built";
    const auto pct = StabilizePanelRendering::cropPercent(plan->cropScale());
    const QString expected =
        pct ? QString::fromStdString(formatLocalized(localized("edit.stabilize.crops"), {std::to_string(*pct)}))
            : L("edit.stabilize.no_crop");
    EXPECT_EQ(h.panel->readoutLabel()->plainText(), expected);
}

} // namespace
} // namespace tw
