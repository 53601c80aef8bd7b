// The look panel's views and its two layouts.
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/FiltersPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryDotsView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/EmptyPresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryPager.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookPanelLayoutRules.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PanelGridLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileStrip.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Typeface.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace tw {

namespace A = PanelActions;
using State = PanelReducer::State;

namespace {

constexpr double kTileSpacing = 16;
constexpr double kRowInset = 16;
constexpr int kHeaderTitleHeight = 44;
constexpr int kHeaderHeight = kHeaderTitleHeight - 10 + 24;

QIcon chevron(bool pointsLeft) {
    QPixmap pixmap(QSize(30, 30));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double tip = pointsLeft ? 11 : 19;
    const double tail = pointsLeft ? 18 : 12;
    painter.drawPolyline(QPolygonF({QPointF(tail, 8), QPointF(tip, 15), QPointF(tail, 22)}));
    return QIcon(pixmap);
}

} // namespace

FiltersPanelUIView::FiltersPanelUIView(PanelStore store, QWidget* parent)
    : FiltersPanelUIView(std::move(store), parent, Options{}) {}

FiltersPanelUIView::FiltersPanelUIView(PanelStore store, QWidget* parent, Options options)
    : QWidget(parent), store_(std::move(store)), hapticsClient_(dependency<HapticsClientKey>()),
      previewService_(options.previewService ? std::move(options.previewService) : FilterPreviewService::make()),
      scheduler_(std::move(options.scheduler)), traits_(options.traits), verticalBarEdge_(options.verticalBarEdge),
      confirmDelete_(std::move(options.confirmDelete)) {
    setupUI();
}

void FiltersPanelUIView::setupUI() {
    setAttribute(Qt::WA_TranslucentBackground);
    categories_ = new TileStrip(this, scheduler_);
    categories_->flow.sectionInset = {0, kRowInset, 0, kRowInset};
    categories_->numberOfItems = [this] { return static_cast<int>(state().availableDirectories().size()); };
    categories_->sizeForItem = [this](int item) -> TileFlowLayout::Size {
        const auto categories = state().availableDirectories();
        if (item < 0 || static_cast<std::size_t>(item) >= categories.size())
            return {LookPanelLayoutRules::tileWidth, LookPanelLayoutRules::tileHeight};
        const DirectoryName category = categories[static_cast<std::size_t>(item)];
        const QSize size = CategoryCell::size(QString::fromStdString(localizedTitle(category)),
                                              state().selectedFilterKind() == category);
        return {static_cast<double>(size.width()), static_cast<double>(size.height())};
    };
    categories_->cellForItem = [this](int item, QWidget* parent) { return makeCategoryCell(item, parent); };
    categories_->onSelect = [this](int item) { categoryTapped(item); };
    categories_->onHighlight = [](QWidget* cell, bool on) {
        if (auto* c = dynamic_cast<CategoryCell*>(cell)) c->setHighlighted(on);
    };

    filters_ = new TileStrip(this, scheduler_);
    filters_->flow.minimumInteritemSpacing = kTileSpacing;
    filters_->flow.minimumLineSpacing = kTileSpacing;
    filters_->flow.sectionInset = {0, kRowInset, 0, kRowInset};
    filters_->numberOfItems = [this] { return static_cast<int>(tileItems().count()); };
    filters_->sizeForItem = [](int) -> TileFlowLayout::Size {
        return {LookPanelLayoutRules::tileWidth, LookPanelLayoutRules::tileHeight};
    };
    filters_->cellForItem = [this](int item, QWidget* parent) { return makeTile(item, parent); };
    filters_->onSelect = [this](int item) { tileTapped(item); };
    filters_->onLongPress = [this](int item) { tileLongPressed(item); };
    filters_->onSwipe = [this](TileStrip::Swipe swipe) {
        if (swipe == TileStrip::Swipe::left) nextCategoryTapped();
        else previousCategoryTapped();
    };
    filters_->onHighlight = [](QWidget* cell, bool on) {
        if (auto* c = dynamic_cast<PresetCell*>(cell)) c->setHighlighted(on);
        if (auto* c = dynamic_cast<EmptyPresetCell*>(cell)) c->setHighlighted(on);
    };

    intensityLabel_ = new QLabel(QString::fromStdString(localized("panel.slider.intensity")), this);
    intensityLabel_->setFont(fontNamed("ClashDisplay-Regular", 14));
    intensityLabel_->setStyleSheet("color: white; background: transparent;");

    intensitySlider_ = new UnidirectionalSliderView(this, scheduler_, traits_);
    intensitySlider_->setMinValue(0);
    intensitySlider_->setMaxValue(100);
    QPointer<FiltersPanelUIView> weak(this);
    intensitySlider_->onValueChanged = [weak](double value) {
        if (weak) weak->send(A::binding::set(State::selectedFilterIntensityKey, value));
    };
    intensitySlider_->onEditingChanged = [weak](bool editing) {
        if (weak) weak->send(A::sliderFilterIntensityChanged{editing});
    };

    header_ = makeHeader();
    header_->hide();

    categoriesEndFade_ = new RowEndFadeView(this);
    categoriesEndFade_->attach(categories_, this, RowEndFadeView::Edge::trailing, 40);
    filtersEndFade_ = new RowEndFadeView(this);
    filtersEndFade_->attach(filters_, this, RowEndFadeView::Edge::trailing, 40);
    gridEndFade_ = new RowEndFadeView(this);
    gridEndFade_->attach(filters_, this, RowEndFadeView::Edge::bottom, 40);
}

QWidget* FiltersPanelUIView::makeHeader() {
    auto* header = new QWidget(this);
    auto* previous = new QToolButton(header);
    auto* next = new QToolButton(header);
    for (auto [button, left] : {std::pair{previous, true}, std::pair{next, false}}) {
        button->setIcon(chevron(left));
        button->setIconSize(QSize(30, 30));
        button->setAutoRaise(true);
        button->setStyleSheet("border: none; background: transparent;");
        button->setGeometry(0, 0, 44, 44);
    }
    previous->setAccessibleName(QString::fromStdString(localized("panel.category.previous")));
    next->setAccessibleName(QString::fromStdString(localized("panel.category.next")));
    QObject::connect(previous, &QToolButton::clicked, this, [this] { previousCategoryTapped(); });
    QObject::connect(next, &QToolButton::clicked, this, [this] { nextCategoryTapped(); });
    auto* title = new QPushButton(header);
    title->setFlat(true);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setFont(fontNamed("ClashDisplay-SemiBold", 12));
    title->setStyleSheet("color: white; background: transparent; border: none; padding: 4px 8px;");
    dots_ = new CategoryDotsView(header);
    dots_->onSelect = [weak = QPointer<FiltersPanelUIView>(this)](int index) {
        if (!weak) return;
        const auto categories = weak->state().availableDirectories();
        if (index >= 0 && static_cast<std::size_t>(index) < categories.size())
            weak->selectDirectory(categories[static_cast<std::size_t>(index)]);
    };
    previous_ = previous;
    next_ = next;
    titleButton_ = title;
    return header;
}

void FiltersPanelUIView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

bool FiltersPanelUIView::wantsGrid() const {
    return prefersPanelGridLayout(panelGridInputs(this, traits_, verticalBarEdge_));
}

void FiltersPanelUIView::layoutPanel() {
    const bool grid = wantsGrid();
    if (appliedGridLayout_ != grid) {
        const bool first = !appliedGridLayout_;
        appliedGridLayout_ = grid;
        // The row layout is what the panel is built in.
        if (!(first && !grid)) applyLayout(grid);
    }
    if (grid) placeGrid();
    else placeRow();
    categoriesEndFade_->isActive = verticalBarEdge_ && !grid;
    filtersEndFade_->isActive = verticalBarEdge_ && !grid;
    gridEndFade_->isActive = grid;
    for (RowEndFadeView* fade : {categoriesEndFade_, filtersEndFade_, gridEndFade_}) fade->updateVisibility();
}

void FiltersPanelUIView::placeRow() {
    const QWidget* top = window();
    const std::optional<double> windowHeight =
        top && top != this ? std::optional<double>(top->height()) : std::nullopt;
    const auto metrics = LookPanelLayoutRules::rowMetrics(panelGridInputs(this, traits_, verticalBarEdge_).layoutClass,
                                                          windowHeight);
    categories_->setGeometry(0, 16, width(), 22);
    const int tilesTop = 16 + 22 + 6;
    filters_->setGeometry(0, tilesTop, width(), static_cast<int>(metrics.tilesHeight));
    const int labelTop = tilesTop + static_cast<int>(metrics.tilesHeight + metrics.gapToSlider);
    const QSize label = intensityLabel_->sizeHint();
    const int labelWidth = std::max(65, label.width());
    intensityLabel_->setGeometry(16, labelTop, labelWidth, label.height());
    const int sliderLeft = 16 + labelWidth + 16;
    intensitySlider_->setGeometry(sliderLeft, labelTop + label.height() / 2 - 10, std::max(0, width() - 24 - sliderLeft), 20);
}

void FiltersPanelUIView::placeGrid() {
    header_->setGeometry(0, 12, width(), kHeaderHeight);
    previous_->move(8, 0);
    next_->move(header_->width() - 8 - 44, 0);
    const int titleWidth = std::min(titleButton_->sizeHint().width(), std::max(0, header_->width() - 2 * 52));
    titleButton_->setGeometry((header_->width() - titleWidth) / 2, 0, titleWidth, kHeaderTitleHeight);
    dots_->setGeometry(16, kHeaderTitleHeight - 10, std::max(0, header_->width() - 32), 24);

    const QSize label = intensityLabel_->sizeHint();
    const int labelWidth = std::max(65, label.width());
    const int labelTop = height() - 24 - label.height();
    intensityLabel_->setGeometry(16, labelTop, labelWidth, label.height());
    const int sliderLeft = 16 + labelWidth + 16;
    intensitySlider_->setGeometry(sliderLeft, labelTop + label.height() / 2 - 10, std::max(0, width() - 24 - sliderLeft), 20);
    const int tilesTop = 12 + kHeaderHeight + 8;
    filters_->setGeometry(0, tilesTop, width(), std::max(0, labelTop - 16 - tilesTop));

    const double gap = LookPanelLayoutRules::gridGap(filters_->width());
    if (gap != filters_->flow.minimumInteritemSpacing) {
        filters_->flow.minimumInteritemSpacing = gap;
        filters_->flow.sectionInset = {4, gap, 16, gap};
        filters_->invalidateLayout();
    }
}

void FiltersPanelUIView::applyLayout(bool grid) {
    categories_->setVisible(!grid);
    header_->setVisible(grid);
    filters_->swipesEnabled = grid;
    filters_->flow.vertical = grid;
    if (grid) {
        filters_->flow.minimumLineSpacing = 12;
        filters_->flow.minimumInteritemSpacing = -1; // the gap follows from the width
    } else {
        filters_->flow.minimumInteritemSpacing = kTileSpacing;
        filters_->flow.minimumLineSpacing = kTileSpacing;
        filters_->flow.sectionInset = {0, kRowInset, 0, kRowInset};
    }
    filters_->invalidateLayout();
    updateCategoryHeader();
    later([this] {
        layoutPanel();
        filters_->invalidateLayout();
        filters_->setContentOffset(QPoint(0, 0));
        scrollToSelection(false);
    });
}

void FiltersPanelUIView::updateCategoryHeader() {
    if (appliedGridLayout_ != true) return;
    const CategoryPager pager{state().availableDirectories(), state().selectedDirectory(), state().selectedFilterKind()};
    titleButton_->setText(QString::fromStdString(pager.title(localizedTitle(pager.selected))));
    dots_->update(static_cast<int>(pager.categories.size()), pager.index());
    previous_->setEnabled(pager.canGoBack());
    next_->setEnabled(pager.canGoForward());
    // Dimmed when disabled: the opacity goes through the icon's alpha.
    for (auto [button, enabled, left] : {std::tuple{previous_, pager.canGoBack(), true},
                                         std::tuple{next_, pager.canGoForward(), false}}) {
        QPixmap icon = chevron(left).pixmap(30, 30);
        if (!enabled) {
            QPixmap dim(icon.size());
            dim.fill(Qt::transparent);
            QPainter painter(&dim);
            painter.setOpacity(0.3);
            painter.drawPixmap(0, 0, icon);
            icon = dim;
        }
        button->setIcon(QIcon(icon));
    }
    if (header_->isVisible()) placeGrid();
}

void FiltersPanelUIView::previousCategoryTapped() {
    const CategoryPager pager{state().availableDirectories(), state().selectedDirectory(), std::nullopt};
    if (const auto before = pager.previous()) selectDirectory(*before);
}

void FiltersPanelUIView::nextCategoryTapped() {
    const CategoryPager pager{state().availableDirectories(), state().selectedDirectory(), std::nullopt};
    if (const auto after = pager.next()) selectDirectory(*after);
}

void FiltersPanelUIView::later(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

} // namespace tw
