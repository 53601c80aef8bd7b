#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryDotsView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/EmptyPresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/FiltersPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileStrip.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "PanelStoreHarness.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducer::State;
using Strings = std::vector<std::string>;
using Impacts = std::vector<ImpactFeedbackStyle>;

struct LookPanelHarness : test::PanelStoreHarness {
    QWidget window;
    FiltersPanelUIView* panel = nullptr;
    std::vector<DeleteConfirmation> questions;
    bool confirm = true;

    explicit LookPanelHarness(QSize windowSize = {1200, 900}, QSize panelSize = {700, 300}) {
        window.resize(windowSize);
        FiltersPanelUIView::Options options;
        options.previewService = previews();
        options.scheduler = clock.scheduler;
        options.confirmDelete = [this](QWidget*, const DeleteConfirmation& q, std::function<void()> onDelete) {
            questions.push_back(q);
            if (confirm) onDelete();
        };
        panel = test::withHaptics(haptics, [&] { return new FiltersPanelUIView(*store, &window, options); });
        panel->setGeometry(QRect(QPoint(0, 0), panelSize));
        send(A::onAppear{});
        settle();
        panel->observeStore();
        window.show();
        // The render of the previews ends in a throttled reload.
        clock.advance(std::chrono::milliseconds(150));
        reset();
    }
    TileStrip* tiles() const { return panel->filtersCollectionView(); }
    TileStrip* categories() const { return panel->categoriesCollectionView(); }
    void click(TileStrip* strip, int item) {
        QWidget* cell = strip->cell(item);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(strip->widget(), Qt::LeftButton, Qt::NoModifier, cell->geometry().center());
        settle();
    }
    void longPress(int item) {
        QWidget* cell = tiles()->cell(item);
        ASSERT_NE(cell, nullptr);
        const QPoint at = cell->geometry().center();
        QWidget* strip = tiles()->widget();
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, at);
        clock.advance(TileStrip::longPressDuration + std::chrono::milliseconds(10));
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    PresetCell* tile(int item) const { return dynamic_cast<PresetCell*>(tiles()->cell(item)); }
    CategoryCell* category(int item) const { return dynamic_cast<CategoryCell*>(categories()->cell(item)); }
    Strings tileTitles() const {
        Strings out;
        for (QWidget* cell : tiles()->cells())
            out.push_back(dynamic_cast<PresetCell*>(cell) ? dynamic_cast<PresetCell*>(cell)->title().toStdString() : "+");
        return out;
    }
    PresetData preset(std::string name) {
        PresetData p;
        p.id = UUID::random();
        p.name = std::move(name);
        return p;
    }
};

TEST(LookPanel, ShowsTheCategoriesAndTheTilesOfTheCurrentOne) {
    LookPanelHarness h;
    EXPECT_EQ(h.categories()->itemCount(), 8); // no presets: no myPresets
    EXPECT_EQ(h.category(0)->title().toStdString(), localizedTitle(DirectoryName::cinematic));
    EXPECT_TRUE(h.category(0)->currentlySelected);
    EXPECT_EQ(h.tileTitles(), (Strings{localized("panel.effect.none"), "Film/Warm", "Cool"}));
    EXPECT_TRUE(h.tile(0)->currentlySelected); // no look yet
    EXPECT_TRUE(h.panel->intensitySlider()->isHidden());
    EXPECT_TRUE(h.panel->intensityLabel()->isHidden());
    EXPECT_EQ(h.panel->appliedGridLayout(), false);
}

TEST(LookPanel, TapsSendTheirActionsAfterALightImpactAndTheTilesFollowTheState) {
    LookPanelHarness h;
    h.click(h.tiles(), 2);
    EXPECT_EQ(h.sent<A::selectFilter>().front().value->name, "Cool");
    EXPECT_EQ(*h.haptics.impacts, (Impacts{ImpactFeedbackStyle::light}));
    EXPECT_TRUE(h.tile(2)->currentlySelected);
    EXPECT_FALSE(h.tile(0)->currentlySelected);
    EXPECT_FALSE(h.panel->intensitySlider()->isHidden());
    EXPECT_FALSE(h.panel->intensitySlider()->isSliderDisabled());
    // The category holding the look shows its dot.
    EXPECT_FALSE(h.category(0)->isDotHidden());

    h.reset();
    h.click(h.tiles(), 0);
    EXPECT_FALSE(h.sent<A::selectFilter>().front().value);
    EXPECT_TRUE(h.tile(0)->currentlySelected);
    EXPECT_TRUE(h.category(0)->isDotHidden());

    // The current category again still sends.
    h.reset();
    h.click(h.categories(), 0);
    EXPECT_EQ(h.sent<A::setDirectory>().size(), 1u);
    EXPECT_EQ(h.haptics.count(), 1u);
    h.click(h.categories(), 7);
    EXPECT_EQ(h.state().selectedDirectory(), DirectoryName::imported);
    EXPECT_EQ(h.tileTitles(), (Strings{"+", localized("panel.effect.none"), "Mine"}));
    EXPECT_TRUE(h.category(7)->currentlySelected);
    EXPECT_FALSE(h.category(0)->currentlySelected);
}

TEST(LookPanel, TheAddTileAsksForAFileByItsOwnTapWithoutFeedback) {
    LookPanelHarness h;
    h.click(h.categories(), 7);
    h.reset();
    auto* add = dynamic_cast<EmptyPresetCell*>(h.tiles()->cell(0));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, add->rect().center());
    h.settle();
    EXPECT_EQ(h.names(), (Strings{"addFilter"}));
    EXPECT_TRUE(h.state().shouldImportingFile());
    EXPECT_EQ(h.haptics.count(), 0u);
}

TEST(LookPanel, PresetsComeFirstAndLongPressesDeleteOnlyPresetsAndImportedLooks) {
    LookPanelHarness h;
    const PresetData kept = h.preset("Kept");
    h.bind(State::savedPresetsKey, {kept});
    h.settle();
    EXPECT_EQ(h.categories()->itemCount(), 9);
    EXPECT_EQ(h.category(0)->title().toStdString(), localizedTitle(DirectoryName::myPresets));

    // Outside imported a look is not deletable, nor is the None tile: no feedback either.
    h.reset();
    h.longPress(1);
    h.longPress(0);
    EXPECT_TRUE(h.questions.empty());
    EXPECT_EQ(h.haptics.count(), 0u);
    EXPECT_TRUE(h.handled->empty()); // a long press is not a tap

    h.click(h.categories(), 0);
    EXPECT_EQ(h.tileTitles(), (Strings{localized("panel.effect.none"), "Kept"}));
    EXPECT_TRUE(h.panel->intensitySlider()->isHidden());
    h.reset();
    h.click(h.tiles(), 1);
    EXPECT_EQ(h.sent<A::applyPreset>().size(), 1u);
    h.click(h.tiles(), 0);
    EXPECT_EQ(h.sent<A::clearAppliedPreset>().size(), 1u);

    h.reset();
    h.confirm = false;
    h.longPress(1);
    ASSERT_EQ(h.questions.size(), 1u);
    EXPECT_EQ(h.questions[0].title.toStdString(), localized("preset.delete_title"));
    EXPECT_EQ(*h.haptics.impacts, (Impacts{ImpactFeedbackStyle::medium}));
    EXPECT_TRUE(h.sent<A::deletePreset>().empty());
    h.confirm = true;
    h.longPress(1);
    ASSERT_EQ(h.sent<A::deletePreset>().size(), 1u);
    EXPECT_EQ(h.sent<A::deletePreset>()[0].value.id, kept.id);

    h.bind(State::selectedDirectoryKey, DirectoryName::imported);
    h.bind(State::filtersDataKey, {h.mine});
    h.settle();
    h.reset();
    h.longPress(2);
    ASSERT_EQ(h.sent<A::deleteImportedFilter>().size(), 1u);
    EXPECT_EQ(h.sent<A::deleteImportedFilter>()[0].value.name, "Mine");
    EXPECT_EQ(h.questions.back().title.toStdString(), localized("panel.filter.delete_title"));
    h.longPress(0); // the add tile
    EXPECT_EQ(h.sent<A::deleteImportedFilter>().size(), 1u);
}

TEST(LookPanel, TheSliderBindsTheIntensityBetweenItsEditingMarks) {
    LookPanelHarness h;
    h.click(h.tiles(), 1);
    h.reset();
    UnidirectionalSliderView* slider = h.panel->intensitySlider();
    const QPoint thumb = slider->thumbFrame().center().toPoint();
    test::dragThrough(slider, thumb, {thumb + QPoint(10, 0), thumb + QPoint(30, 0)});
    h.settle();
    const Strings names = h.names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(h.sent<A::sliderFilterIntensityChanged>().front().editing, true);
    EXPECT_EQ(h.sent<A::sliderFilterIntensityChanged>().back().editing, false);
    EXPECT_GT(h.state().selectedFilterIntensity(), 65);
    // The store's value comes back into the slider.
    h.bind(State::selectedFilterIntensityKey, 20.0);
    h.settle();
    EXPECT_EQ(slider->value(), 20);
}

TEST(LookPanel, LookTilesShowTheirPreviewsAndABurstOfPreviewsReloadsOnce) {
    LookPanelHarness h;
    EXPECT_TRUE(h.panel->previewService()->hasPreview("Film/Warm"));
    EXPECT_FALSE(h.tile(1)->image().isNull());
    EXPECT_EQ(h.tile(1)->image().size(), QSize(20, 15)); // the working picture's size, graded

    // Two new looks finish together: one reload, 100 ms later.
    const int before = h.panel->tileReloads();
    h.bind(State::filtersDataKey, {h.warm, h.cool, test::namedLook("New1"), test::namedLook("New2")});
    h.settle();
    const int afterList = h.panel->tileReloads();
    EXPECT_EQ(afterList, before + 1);
    h.clock.advance(std::chrono::milliseconds(99));
    EXPECT_EQ(h.panel->tileReloads(), afterList);
    h.clock.advance(std::chrono::milliseconds(5));
    EXPECT_EQ(h.panel->tileReloads(), afterList + 1);
    EXPECT_TRUE(h.panel->previewService()->hasPreview("New2"));
}

TEST(LookPanel, APictureOfAnotherProjectReplacesThePreviews) {
    LookPanelHarness h;
    ASSERT_TRUE(h.panel->previewService()->hasPreview("Cool"));
    // Another picture of the same project keeps them.
    h.bind(State::resizedImageKey, test::solidImage(20, 15, 0.2f));
    h.settle();
    EXPECT_TRUE(h.panel->previewService()->hasPreview("Cool"));

    ProjectData other = test::imageProject();
    h.bind(State::projectKey, other);
    h.bind(State::resizedImageKey, test::solidImage(30, 20, 0.7f));
    h.settle();
    EXPECT_EQ(h.panel->previewService()->sourceImageIdentifier(), "30x20");
    EXPECT_TRUE(h.panel->previewService()->hasPreview("Cool"));
}

TEST(LookPanel, AGrabShowsTheSelectedCategoryAsAFilledCapsule) {
    LookPanelHarness h;
    const QImage grab = h.panel->grab().toImage();
    const QRect first = h.categories()->cell(0)->geometry().translated(h.categories()->geometry().topLeft());
    const QColor inside = grab.pixelColor(first.left() + 4, first.center().y());
    const QColor yellow = assetColor(AssetColor::gradientYellow);
    EXPECT_NEAR(inside.red(), yellow.red(), 12);
    EXPECT_NEAR(inside.green(), yellow.green(), 12);
    const QRect second = h.categories()->cell(1)->geometry().translated(h.categories()->geometry().topLeft());
    EXPECT_NE(grab.pixelColor(second.left() + 4, second.center().y()), inside);
}

TEST(LookPanelGrid, ANarrowPanelInARegularWindowPagesThroughCategories) {
    LookPanelHarness h({1200, 900}, {400, 500});
    EXPECT_EQ(h.panel->appliedGridLayout(), true);
    EXPECT_TRUE(h.panel->categoryHeaderView()->isVisible());
    EXPECT_FALSE(h.categories()->isVisible());
    EXPECT_TRUE(h.tiles()->flow.vertical);
    EXPECT_EQ(h.tiles()->flow.minimumInteritemSpacing, 26.5); // (400 - 294) / 4
    EXPECT_FALSE(h.panel->previousCategoryButton()->isEnabled());
    EXPECT_TRUE(h.panel->nextCategoryButton()->isEnabled());
    EXPECT_EQ(h.panel->categoryDots()->count(), 8);

    h.panel->previousCategoryTapped(); // already first
    QTest::mouseClick(h.panel->nextCategoryButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sent<A::setDirectory>().size(), 1u);
    EXPECT_EQ(h.state().selectedDirectory(), DirectoryName::social);
    EXPECT_EQ(h.panel->categoryDots()->current(), 1);
    EXPECT_TRUE(h.panel->previousCategoryButton()->isEnabled());

    // A tap on the current dot sends nothing; the last dot jumps there.
    CategoryDotsView* dots = h.panel->categoryDots();
    h.reset();
    QTest::mouseClick(dots, Qt::LeftButton, Qt::NoModifier, QPoint(dots->width() / 2 - 25, dots->height() / 2));
    QTest::mouseClick(dots, Qt::LeftButton, Qt::NoModifier, QPoint(dots->width() - 1, dots->height() / 2));
    h.settle();
    EXPECT_EQ(h.state().selectedDirectory(), DirectoryName::imported);
    EXPECT_FALSE(h.panel->nextCategoryButton()->isEnabled());

    // Swipes page too; past the end nothing happens.
    h.reset();
    QWidget* grid = h.tiles()->widget();
    test::dragThrough(grid, QPoint(300, 60), {QPoint(250, 62), QPoint(200, 64)});
    h.settle();
    EXPECT_TRUE(h.sent<A::setDirectory>().empty());
    test::dragThrough(grid, QPoint(100, 60), {QPoint(150, 62), QPoint(200, 64)});
    h.settle();
    EXPECT_EQ(h.state().selectedDirectory(), DirectoryName::dark);
}

TEST(LookPanelGrid, TheTitleMarksTheCategoryOfTheAppliedLookAndAWidePanelReturnsToTheRow) {
    LookPanelHarness h({1200, 900}, {400, 500});
    const std::string cinematic = localizedTitle(DirectoryName::cinematic);
    EXPECT_EQ(h.panel->categoryTitleButton()->text().toStdString(), cinematic);
    h.send(A::selectFilter{h.cool});
    h.settle();
    EXPECT_EQ(h.panel->categoryTitleButton()->text().toStdString(), cinematic + " \u2022");

    h.panel->resize(700, 300);
    h.settle();
    EXPECT_EQ(h.panel->appliedGridLayout(), false);
    EXPECT_TRUE(h.categories()->isVisible());
    EXPECT_FALSE(h.panel->categoryHeaderView()->isVisible());
    EXPECT_FALSE(h.tiles()->flow.vertical);
    EXPECT_FALSE(h.tiles()->swipesEnabled);
}

} // namespace
} // namespace tw
