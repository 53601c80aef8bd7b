// How the look panel follows the store and its preview cache.
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/FiltersPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileStrip.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"

#include <QLabel>

#include <algorithm>
#include <mutex>

namespace tw {

using State = PanelReducer::State;

struct FiltersPanelUIView::PreviewRelay {
    std::mutex mutex;
    QObject* target = nullptr;
};

namespace {

// Looks are one look when their ids are.
bool sameLook(const std::optional<FilterData>& a, const std::optional<FilterData>& b) {
    return a.has_value() == b.has_value() && (!a || a->id == b->id);
}

} // namespace

FiltersPanelUIView::~FiltersPanelUIView() {
    if (relay_) {
        std::lock_guard lock(relay_->mutex);
        relay_->target = nullptr;
    }
    previewSubscription_.reset();
    // The fades watch the strips: they go first, so none looks at a strip being destroyed.
    delete categoriesEndFade_;
    delete filtersEndFade_;
    delete gridEndFade_;
    previewService_->cancelCurrentTask();
    previewService_->clearPreviews();
    cancellables_.clear();
}

void FiltersPanelUIView::observeStore() {
    // A later appearance replaces the earlier subscriptions.
    cancellables_.clear();
    auto keep = [this](StoreFieldObserver::Handle handle) { cancellables_.push_back(std::move(handle)); };

    keep(StoreFieldObserver::observe<DirectoryName>(this, [this] { return state().selectedDirectory(); },
                                                    [this](DirectoryName) {
        refreshCategoryCells();
        reloadTiles();
        updateCategoryHeader();
        updateIntensityControls();
        const bool animated = !isInitialLoad_;
        later([this, animated] { alignCategoryRow(animated); });
    }));
    keep(StoreFieldObserver::observe<std::vector<FilterData>>(this, [this] { return state().filtersData(); },
                                                             [this](const std::vector<FilterData>& looks) {
        reloadTiles();
        updateCategoryHeader();
        previewService_->generateMissingPreviews(looks, state().resizedImage(), state().currentBaseLog());
        if (isInitialLoad_)
            later([this] {
                scrollToSelection(false);
                isInitialLoad_ = false;
            });
    }));
    keep(StoreFieldObserver::observe<SharedImage>(this, [this] { return state().resizedImage(); },
                                                  [this](const SharedImage& image) {
        if (image) previewSwitch(image);
    }));
    subscribeToPreviews();
    keep(StoreFieldObserver::observe<std::optional<FilterData>>(this, [this] { return state().selectedFilter(); },
                                                                [this](const std::optional<FilterData>&) {
        if (state().selectedDirectory() != DirectoryName::myPresets) refreshVisibleTiles();
        categories_->reloadData();
        updateIntensityControls();
        updateCategoryHeader();
        scrollToSelection(true);
    }, sameLook));
    keep(StoreFieldObserver::observe<double>(this, [this] { return state().selectedFilterIntensity(); },
                                             [this](double value) {
        intensitySlider_->setValue(value);
        intensitySlider_->updateThumbAndProgress();
    }));
    keep(StoreFieldObserver::observe<bool>(this, [this] { return state().isFilterIntensitySliderDisabled(); },
                                           [this](bool disabled) { intensitySlider_->setSliderDisabled(disabled); }));

    if (!state().filtersData().empty() && state().resizedImage())
        previewService_->generateMissingPreviews(state().filtersData(), state().resizedImage(), state().currentBaseLog());

    keep(StoreFieldObserver::observe<std::vector<PresetData>>(this, [this] { return state().savedPresets(); },
                                                             [this](const std::vector<PresetData>& presets) {
        const int shown = categories_->itemCount();
        categories_->reloadData();
        updateCategoryHeader();
        if (shown != static_cast<int>(state().availableDirectories().size())) scrollCategoryRowToSelection(false);
        if (state().selectedDirectory() != DirectoryName::myPresets) return;
        reloadTiles();
        if (isInitialLoad_ && !presets.empty() && state().appliedPresetId())
            later([this] {
                scrollToSelection(false);
                isInitialLoad_ = false;
            });
    }));
    keep(StoreFieldObserver::observe<std::optional<UUID>>(this, [this] { return state().appliedPresetId(); },
                                                          [this](const std::optional<UUID>& applied) {
        refreshCategoryCells();
        updateCategoryHeader();
        if (state().selectedDirectory() != DirectoryName::myPresets) return;
        refreshVisibleTiles();
        if (applied) later([this] { scrollToSelection(true); });
    }));
}

void FiltersPanelUIView::previewSwitch(const SharedImage& image) {
    if (state().filtersData().empty()) return;
    const UUID project = state().project().id;
    if (previewsProjectID_ == project) return;
    if (previewsProjectID_) {
        previewService_->cancelCurrentTask();
        previewService_->clearPreviews();
        reloadTiles();
    }
    previewsProjectID_ = project;
    previewService_->generateMissingPreviews(state().filtersData(), image, state().currentBaseLog());
}

void FiltersPanelUIView::subscribeToPreviews() {
    if (!relay_) {
        relay_ = std::make_shared<PreviewRelay>();
        relay_->target = this;
    }
    bool first = true;
    previewSubscription_ = previewService_->previewReadySubject.subscribe(
        [relay = relay_, first](const PreviewReadySubject::Value&) mutable {
            if (std::exchange(first, false)) return; // the current value, not news
            std::lock_guard lock(relay->mutex);
            if (auto* panel = static_cast<FiltersPanelUIView*>(relay->target))
                QMetaObject::invokeMethod(panel, [panel] { panel->previewReady(); }, Qt::QueuedConnection);
        });
}

void FiltersPanelUIView::previewReady() {
    // A burst of finished previews reloads the tiles once per interval.
    if (previewReloadPending_) return;
    previewReloadPending_ = true;
    scheduler_->schedule(previewReloadInterval, this, [this] {
        previewReloadPending_ = false;
        reloadTiles();
    });
}

void FiltersPanelUIView::reloadTiles() {
    ++tileReloads_;
    filters_->reloadData();
}

void FiltersPanelUIView::refreshCategoryCells() {
    const auto categories = state().availableDirectories();
    if (categories_->itemCount() != static_cast<int>(categories.size())) {
        categories_->reloadData();
        return;
    }
    for (int i = 0; i < categories_->itemCount(); ++i) {
        auto* cell = dynamic_cast<CategoryCell*>(categories_->cell(i));
        if (!cell) continue;
        const DirectoryName category = categories[static_cast<std::size_t>(i)];
        cell->setTitle(QString::fromStdString(localizedTitle(category)));
        cell->setDotHidden(state().selectedFilterKind() != category);
        cell->currentlySelected = category == state().selectedDirectory();
        cell->updateAppearance(cell->currentlySelected);
    }
    // Cells that gained or lost their dot change width.
    categories_->invalidateLayout();
}

void FiltersPanelUIView::refreshVisibleTiles() {
    const LookTileItems items = tileItems();
    for (int i = 0; i < filters_->itemCount(); ++i) {
        auto* cell = dynamic_cast<PresetCell*>(filters_->cell(i));
        const auto tile = items.item(static_cast<std::size_t>(i));
        if (!cell || !tile) continue;
        fillPresetCell(cell, *tile);
        cell->setSelected(tileSelected(*tile), true);
    }
}

void FiltersPanelUIView::updateIntensityControls() {
    const bool noLook = !state().selectedFilter();
    intensitySlider_->setSliderDisabled(noLook);
    const bool hidden = noLook || state().selectedDirectory() == DirectoryName::myPresets;
    intensityLabel_->setHidden(hidden);
    intensitySlider_->setHidden(hidden);
}

void FiltersPanelUIView::scrollToSelection(bool animated) {
    std::optional<std::size_t> item;
    const LookTileItems items = tileItems();
    if (state().selectedDirectory() == DirectoryName::myPresets) {
        const auto& presets = state().savedPresets();
        const auto at = std::find_if(presets.begin(), presets.end(),
                                     [&](const PresetData& p) { return state().appliedPresetId() == p.id; });
        if (state().appliedPresetId() && at != presets.end())
            item = items.itemOfPreset(static_cast<std::size_t>(at - presets.begin()));
    } else if (const auto& selected = state().selectedFilter()) {
        const auto& looks = state().filtersData();
        const auto at = std::find_if(looks.begin(), looks.end(), [&](const FilterData& l) { return l.id == selected->id; });
        if (at != looks.end()) item = items.itemOfLook(static_cast<std::size_t>(at - looks.begin()));
    }
    if (!item) return;
    later([this, target = static_cast<int>(*item), animated] {
        if (target < filters_->itemCount()) filters_->scrollToItem(target, animated);
    });
}

void FiltersPanelUIView::alignCategoryRow(bool animated) {
    later([this, animated] {
        if (!scrollCategoryRowToSelection(animated)) return;
        filters_->setContentOffset(QPoint(0, 0));
        if (appliedGridLayout_ == true) scrollToSelection(false);
    });
}

bool FiltersPanelUIView::scrollCategoryRowToSelection(bool animated) {
    const auto categories = state().availableDirectories();
    const auto at = std::find(categories.begin(), categories.end(), state().selectedDirectory());
    if (at == categories.end()) return false;
    const int index = static_cast<int>(at - categories.begin());
    if (index >= categories_->itemCount()) return false;
    if (!animated) categories_->invalidateLayout();
    return categories_->scrollToItem(index, animated);
}

} // namespace tw
