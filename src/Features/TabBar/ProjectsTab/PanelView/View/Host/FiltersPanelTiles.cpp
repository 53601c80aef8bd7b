// The look panel's cells and what taps and long presses on them send.
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/EmptyPresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/FiltersPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileStrip.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/LocalizedFormat.h"

#include <QMessageBox>
#include <QPushButton>

namespace tw {

namespace A = PanelActions;

namespace {

QString text(const std::string& localizedText) { return QString::fromStdString(localizedText); }

QImage pictureOf(const SharedImage& pixels) {
    if (!pixels || pixels->width <= 0) return {};
    return qImage(BitmapImage{pixels, 1.0, ImageOrientation::up, false});
}

void liveConfirmDelete(QWidget* panel, const DeleteConfirmation& question, std::function<void()> onDelete) {
    QWidget* top = panel->window();
    if (!top || top == panel || !top->isVisible()) return;
    auto* box = new QMessageBox(QMessageBox::NoIcon, question.title, question.message, QMessageBox::NoButton, top);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(question.cancelTitle, QMessageBox::RejectRole);
    QPushButton* remove = box->addButton(question.deleteTitle, QMessageBox::DestructiveRole);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [remove, onDelete = std::move(onDelete)](QAbstractButton* b) {
        if (b == remove) onDelete();
    });
    box->open();
}

} // namespace

LookTileItems FiltersPanelUIView::tileItems() const {
    return {state().selectedDirectory(), state().filtersData().size(), state().savedPresets().size()};
}

QWidget* FiltersPanelUIView::makeCategoryCell(int item, QWidget* parent) {
    auto* cell = new CategoryCell(parent, scheduler_);
    const auto categories = state().availableDirectories();
    if (item < 0 || static_cast<std::size_t>(item) >= categories.size()) return cell;
    const DirectoryName category = categories[static_cast<std::size_t>(item)];
    cell->setTitle(QString::fromStdString(localizedTitle(category)));
    cell->setDotHidden(state().selectedFilterKind() != category);
    cell->currentlySelected = category == state().selectedDirectory();
    cell->updateAppearance(cell->currentlySelected);
    return cell;
}

QImage FiltersPanelUIView::workingPicture() const {
    const SharedImage& image = state().resizedImage();
    if (workingPicture_.first != image.get()) workingPicture_ = {image.get(), pictureOf(image)};
    return workingPicture_.second;
}

QImage FiltersPanelUIView::lookPicture(const FilterData& look) const {
    if (auto preview = previewService_->loadPreview(look.name))
        return pictureOf(std::make_shared<const PixelBuffer>(std::move(*preview)));
    return workingPicture();
}

bool FiltersPanelUIView::tileSelected(const LookTileItem& tile) const {
    using Kind = LookTileItem::Kind;
    switch (tile.kind) {
    case Kind::add: return false;
    case Kind::none:
        return state().selectedDirectory() == DirectoryName::myPresets ? !state().appliedPresetId()
                                                                      : !state().selectedFilter();
    case Kind::look: {
        const auto& look = state().filtersData()[tile.index];
        return state().selectedFilter() && state().selectedFilter()->id == look.id;
    }
    case Kind::preset: return state().appliedPresetId() == state().savedPresets()[tile.index].id;
    }
    return false;
}

void FiltersPanelUIView::fillPresetCell(PresetCell* cell, const LookTileItem& tile) const {
    using Kind = LookTileItem::Kind;
    if (tile.kind == Kind::none) {
        cell->setImage(workingPicture());
        cell->setTitle(text(localized("panel.effect.none")));
    } else if (tile.kind == Kind::look) {
        const FilterData& look = state().filtersData()[tile.index];
        cell->setImage(lookPicture(look));
        cell->setTitle(QString::fromStdString(look.name));
        // No tile of this panel deletes through the badge: imported looks go by long press.
        cell->setDeleteHidden(true);
        cell->deleteAction = nullptr;
    } else if (tile.kind == Kind::preset) {
        const PresetData& preset = state().savedPresets()[tile.index];
        cell->setImage(pictureOf(preset.thumbnail));
        cell->setTitle(QString::fromStdString(preset.name));
    }
}

QWidget* FiltersPanelUIView::makeTile(int item, QWidget* parent) {
    const auto tile = tileItems().item(static_cast<std::size_t>(item));
    if (tile && tile->kind == LookTileItem::Kind::add) {
        auto* add = new EmptyPresetCell(parent, scheduler_);
        add->onTap = [weak = QPointer<FiltersPanelUIView>(this)] {
            if (weak) weak->send(A::addFilter{});
        };
        return add;
    }
    auto* cell = new PresetCell(parent, scheduler_, traits_);
    if (!tile) return cell;
    fillPresetCell(cell, *tile);
    cell->currentlySelected = tileSelected(*tile);
    cell->updateAppearance(cell->currentlySelected);
    return cell;
}

void FiltersPanelUIView::categoryTapped(int item) {
    hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    const auto categories = state().availableDirectories();
    if (item < 0 || static_cast<std::size_t>(item) >= categories.size()) return;
    send(A::setDirectory{categories[static_cast<std::size_t>(item)]});
}

void FiltersPanelUIView::tileTapped(int item) {
    hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    const auto tile = tileItems().item(static_cast<std::size_t>(item));
    if (!tile) return;
    using Kind = LookTileItem::Kind;
    switch (tile->kind) {
    case Kind::add: return; // the tile's own tap asks for a file
    case Kind::none:
        if (state().selectedDirectory() == DirectoryName::myPresets) send(A::clearAppliedPreset{});
        else send(A::selectFilter{std::nullopt});
        return;
    case Kind::look: send(A::selectFilter{state().filtersData()[tile->index]}); return;
    case Kind::preset: send(A::applyPreset{state().savedPresets()[tile->index]}); return;
    }
}

void FiltersPanelUIView::tileLongPressed(int item) {
    const auto tile = tileItems().item(static_cast<std::size_t>(item));
    if (!tile) return;
    if (tile->kind == LookTileItem::Kind::preset) {
        hapticsClient_.generateFeedback(ImpactFeedbackStyle::medium);
        confirmDeletePreset(state().savedPresets()[tile->index]);
    } else if (tile->kind == LookTileItem::Kind::look && state().selectedDirectory() == DirectoryName::imported) {
        hapticsClient_.generateFeedback(ImpactFeedbackStyle::medium);
        confirmDeleteImportedLook(state().filtersData()[tile->index]);
    }
}

void FiltersPanelUIView::selectDirectory(DirectoryName category) {
    if (category == state().selectedDirectory()) return;
    hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    send(A::setDirectory{category});
}

void FiltersPanelUIView::confirmDeletePreset(const PresetData& preset) {
    const DeleteConfirmation question{text(localized("preset.delete_title")),
                                      QString::fromStdString(formatLocalized(localized("preset.delete_message"), {preset.name})),
                                      text(localized("common.cancel")), text(localized("projects.menu.delete"))};
    (confirmDelete_ ? confirmDelete_ : liveConfirmDelete)(this, question, [weak = QPointer<FiltersPanelUIView>(this), preset] {
        if (weak) weak->send(A::deletePreset{preset});
    });
}

void FiltersPanelUIView::confirmDeleteImportedLook(const FilterData& look) {
    const DeleteConfirmation question{text(localized("panel.filter.delete_title")),
                                      QString::fromStdString(formatLocalized(localized("panel.filter.delete_message"), {look.name})),
                                      text(localized("common.cancel")), text(localized("projects.menu.delete"))};
    (confirmDelete_ ? confirmDelete_ : liveConfirmDelete)(this, question, [weak = QPointer<FiltersPanelUIView>(this), look] {
        if (weak) weak->send(A::deleteImportedFilter{look});
    });
}

} // namespace tw
