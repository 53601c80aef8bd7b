// The mask bar: chips, invert, add, and the two mask menus.
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustCapsuleButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustIcons.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustLayoutHost.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelWidgets.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerPopover.h"
#include "Platform/Foundation/Localizer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace tw {

namespace A = PanelActions;

namespace {

constexpr double kChipSymbolSize = 11;

QString localizedText(std::string_view key) { return QString::fromStdString(localized(key, "Localizable")); }

} // namespace

void AdjustPanelUIView::rebuildMaskChips() {
    for (AdjustCapsuleButton* chip : maskChips_) {
        chip->hide();
        chip->deleteLater();
    }
    maskChips_.clear();
    const State& s = state();
    maskChipsContainer_->setVisible(!s.masks().empty());
    if (s.masks().empty()) return;

    const auto add = [&](AdjustCapsuleButton* chip) {
        maskChipsStack_->insertWidget(maskChipsStack_->count() - 1, chip);
        maskChips_.push_back(chip);
    };
    add(makeMaskChip(localizedText("edit.mask.master"), {}, false, !s.hasActiveMask(), -1));
    AdjustCapsuleButton* selected = nullptr;
    for (std::size_t i = 0; i < s.masks().size(); ++i) {
        const Mask& mask = s.masks()[i];
        const bool isSelected = s.activeMaskID() == mask.id;
        auto* chip = makeMaskChip(QString::number(mask.label), maskSymbolName(mask), !mask.isEnabled, isSelected,
                                  static_cast<int>(i));
        chip->setOpacity(mask.isEnabled ? 1.0 : 0.6);
        add(chip);
        if (isSelected) selected = chip;
    }
    updateInvertButton();

    revealSelectedMaskChip(selected);
    // New chips show only once the event loop runs, and only then does the row
    // have its final width: the selected chip is brought into view again then,
    // or the newest mask's chip would stay cut off under the row's end.
    QPointer<AdjustCapsuleButton> chip(selected);
    QPointer<AdjustPanelUIView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, chip, hadChip = selected != nullptr] {
            if (self && (chip || !hadChip)) self->revealSelectedMaskChip(chip);
        },
        Qt::QueuedConnection);
}

void AdjustPanelUIView::revealSelectedMaskChip(AdjustCapsuleButton* selected) {
    maskChipsStack_->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (selected) {
        const QRect frame = selected->geometry();
        maskChipsScrollView_->ensureVisible(frame.center().x(), frame.center().y(), frame.width() / 2 + 12, 0);
    } else {
        maskChipsScrollView_->horizontalScrollBar()->setValue(0);
    }
}

AdjustCapsuleButton* AdjustPanelUIView::makeMaskChip(const QString& title, const std::string& symbolName, bool slashed,
                                                     bool selected, int tag) {
    auto* chip = new AdjustCapsuleButton(maskChipsScrollView_->widget());
    if (!symbolName.empty())
        chip->setSymbol(slashed ? slashedPanelSymbol(symbolName, kChipSymbolSize) : panelSymbol(symbolName, kChipSymbolSize));
    const QColor color = selected ? QColor(Qt::white) : unselectedColor();
    chip->setColor(color);
    chip->setBorderColor(selected ? color : unselectedColor(0.45));
    chip->setShowsChevron(selected && tag >= 0);
    chip->setTitle(title);
    chip->setProperty("tag", tag);
    connect(chip, &QAbstractButton::clicked, this, [this, chip] { maskChipTapped(chip); });
    return chip;
}

void AdjustPanelUIView::updateInvertButton() {
    const bool inverted = state().activeMaskInvert();
    const QColor color = inverted ? QColor(Qt::white) : unselectedColor();
    invertButton_->setVisible(state().hasActiveMask());
    invertButton_->setColor(color);
    invertButton_->setTitle(localizedText("edit.mask.invert"));
    invertButton_->setBorderColor(inverted ? QColor(Qt::white) : unselectedColor(0.45));
    maskChipsContainer_->relayout();
}

void AdjustPanelUIView::maskChipTapped(AdjustCapsuleButton* chip) {
    impact(ImpactFeedbackStyle::light);
    const int tag = chip->property("tag").toInt();
    if (tag < 0) {
        send(A::selectMask{std::nullopt});
        return;
    }
    const State& s = state();
    if (static_cast<std::size_t>(tag) >= s.masks().size()) return;
    const Mask& mask = s.masks()[static_cast<std::size_t>(tag)];
    if (s.activeMaskID() != mask.id) {
        send(A::selectMask{mask.id});
        return;
    }
    // A tap on the active chip first brings its overlay back; once it shows, the menu opens.
    if (!s.isMaskOverlayVisible() && mask.isEnabled) send(A::revealMaskOverlay{});
    else showMaskMenu(chip);
}

void AdjustPanelUIView::showMaskMenu(QWidget* anchor) { present(maskMenuRows(state()), maskMenuCardWidth, anchor); }

void AdjustPanelUIView::showAddMaskMenu(QWidget* anchor) { present(addMaskMenuRows(), addMaskMenuCardWidth, anchor); }

// The card covers the anchor's window; the panel keeps no hold on it.
void AdjustPanelUIView::present(const std::vector<MaskMenuRow>& rows, int cardWidth, QWidget* anchor) {
    if (!anchor || !anchor->isVisible()) return;
    QPointer<AdjustPanelUIView> self(this);
    std::vector<MaskPickerPopover::Item> items;
    for (const MaskMenuRow& row : rows)
        items.push_back({localized(row.titleKey, "Localizable"), row.symbol, row.isOn, row.isDestructive,
                         [self, haptic = row.haptic, action = row.action] {
                             if (!self) return;
                             self->impact(haptic);
                             self->send(action);
                         }});
    MaskPickerPopover::present(std::move(items), cardWidth, anchor, scheduler_, traits_);
}

void AdjustPanelUIView::invertTapped() {
    impact(ImpactFeedbackStyle::light);
    bind(State::ActiveMaskInvertKey{}, !state().activeMaskInvert());
    updateInvertButton();
    refreshRowButtons();
}

void AdjustPanelUIView::addMaskTapped() {
    impact(ImpactFeedbackStyle::light);
    showAddMaskMenu(addMaskButton_);
}

} // namespace tw
