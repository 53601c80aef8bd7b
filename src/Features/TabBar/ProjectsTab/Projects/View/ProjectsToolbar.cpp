/*
 * Fills the two slots of a navigation bar with the items for the current mode and passes their
 * clicks on as actions. setModel() is the way in: it compares the new model with the one last
 * shown and has fill() replace the items only when they differ. The accessors read the widgets
 * back from the bar's slots, using the shown model to tell which mode they belong to.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsToolbar.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/MenuPlacement.h"
#include "UI/NavigationBar.h"
#include "UI/SystemSymbols.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <utility>

namespace tw {

namespace {

QString text(std::string_view key) { return QString::fromStdString(localized(key)); }

QPushButton* textButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet("QPushButton { color: white; border: none; padding: 4px 8px; }");
    return button;
}

// A null icon leaves the row without a mark.
QIcon checkmark(bool shown) {
    if (!shown) return {};
    return QIcon(systemSymbolPixmap("checkmark", {16, 16}, Qt::white));
}

// The order of these entries is the order of the menu rows.
constexpr std::array sortTypes{std::pair{SortByType::dateCreated, "projects.project_sort.sort_type.date_created"},
                               std::pair{SortByType::dateEdited, "projects.project_sort.sort_type.date_edited"}};
constexpr std::array sortOrders{std::pair{SortOrder::newestFirst, "projects.project_sort.sort_order.newest_first"},
                                std::pair{SortOrder::oldestFirst, "projects.project_sort.sort_order.oldest_first"}};

} // namespace

// The bar is borrowed and must outlive this object. The items' click handlers capture `this`, so
// the object must also stay at one address while they can be clicked.
ProjectsToolbar::ProjectsToolbar(NavigationBar* bar, Actions actions) : bar_(bar), actions_(std::move(actions)) {}

void ProjectsToolbar::setModel(const Model& model) {
    // Nothing has been shown before the first call, so that one does fill the bar. Later an equal
    // model keeps the present widgets, an open menu among them.
    if (shown_ == model) return;
    shown_ = model;
    fill(model);
}

void ProjectsToolbar::fill(const Model& model) {
    if (!model.isSelecting) {
        // Takes away the Cancel button that selection mode puts in this slot.
        bar_->setLeading(nullptr);
        auto* options = new QToolButton(bar_);
        options->setObjectName("projectsOptions");
        options->setIcon(QIcon(assetPixmap("Filter", {24, 24}, QColor(Qt::white))));
        options->setIconSize({24, 24});
        options->setAutoRaise(true);
        options->setPopupMode(QToolButton::InstantPopup);
        options->setMenu(buildMenu(model, options));
        // Comes after setMenu(), since it reads the menu back from the button.
        keepMenuInsideWindow(options->menu(), options);
        bar_->setTrailing(options);
        return;
    }
    auto* cancel = textButton(text("common.cancel"), bar_);
    cancel->setObjectName("projectsCancelSelection");
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { actions_.cancelSelection(); });
    bar_->setLeading(cancel);
    auto* all =
        textButton(text(model.allSelected ? "projects.menu.deselect_all" : "projects.menu.select_all"), bar_);
    all->setObjectName("projectsSelectAll");
    QObject::connect(all, &QPushButton::clicked, all, [this] { actions_.selectAll(); });
    bar_->setTrailing(all);
}

QMenu* ProjectsToolbar::buildMenu(const Model& model, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // With no projects there is nothing to select, so the row and its separator are left out and
    // the menu starts with the sort types.
    if (model.hasProjects) {
        QAction* select = menu->addAction(QIcon(systemSymbolPixmap("checkmark.circle", {16, 16}, Qt::white)),
                                          text("projects.menu.select"));
        QObject::connect(select, &QAction::triggered, menu, [this] { actions_.select(); });
        menu->addSeparator();
    }
    for (const auto& [value, key] : sortTypes) {
        QAction* row = menu->addAction(checkmark(model.sort.sortBy == value), text(key));
        // Stores whether the row is the current choice, which can be read back more easily than
        // the icon.
        row->setData(model.sort.sortBy == value);
        QObject::connect(row, &QAction::triggered, menu, [this, value] { actions_.sortType(value); });
    }
    menu->addSeparator();
    for (const auto& [value, key] : sortOrders) {
        QAction* row = menu->addAction(checkmark(model.sort.order == value), text(key));
        row->setData(model.sort.order == value);
        QObject::connect(row, &QAction::triggered, menu, [this, value] { actions_.sortOrder(value); });
    }
    return menu;
}

QAbstractButton* ProjectsToolbar::cancelButton() const {
    return shown_ && shown_->isSelecting ? qobject_cast<QAbstractButton*>(bar_->leading()) : nullptr;
}

QAbstractButton* ProjectsToolbar::selectAllButton() const {
    // The trailing slot serves both modes and a QToolButton is a QAbstractButton too, so the cast
    // alone could not tell them apart; the mode test does.
    return shown_ && shown_->isSelecting ? qobject_cast<QAbstractButton*>(bar_->trailing()) : nullptr;
}

QToolButton* ProjectsToolbar::optionsButton() const {
    return shown_ && !shown_->isSelecting ? qobject_cast<QToolButton*>(bar_->trailing()) : nullptr;
}

QMenu* ProjectsToolbar::optionsMenu() const {
    auto* options = optionsButton();
    return options ? options->menu() : nullptr;
}

} // namespace tw
