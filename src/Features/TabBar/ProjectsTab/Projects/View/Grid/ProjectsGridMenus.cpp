/*
 * Fills the menus of projects and batches with entries that send intents when triggered. Both fill
 * functions append to the menu they are given without clearing it, so a caller that reuses a menu
 * empties it first. An entry carries its own copy of the send function and of the project or batch
 * id, and therefore acts on what was shown when the menu was filled. The animation that goes with
 * an intent is fixed at the same moment.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridMenus.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridSymbols.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <QIcon>

#include <string>
#include <string_view>

namespace tw {

namespace {

void addEntry(QMenu& menu, const std::string& title, std::string_view symbol, bool destructive,
              std::function<void()> run) {
    QAction* action = menu.addAction(QString::fromStdString(title));
    action->setProperty(kMenuSymbolProperty, QString::fromUtf8(symbol.data(), static_cast<int>(symbol.size())));
    // Ordinary entries are marked "cancel", not left without a role, so code reading the property
    // finds one of two values.
    action->setProperty(kMenuRoleProperty, destructive ? "destructive" : "cancel");
    const QColor tint = destructive ? QColor(0xFF, 0x45, 0x3A) : QColor(Qt::white);
    // A symbol that yields no pixmap leaves the entry with its text alone; the symbol property is
    // set either way.
    if (const QPixmap icon = gridSymbolPixmap(symbol, {18, 18}, tint, menu.devicePixelRatioF()); !icon.isNull())
        action->setIcon(QIcon(icon));
    // The menu is the connection's context, so the callback cannot run once the menu is gone.
    QObject::connect(action, &QAction::triggered, &menu, [run = std::move(run)] { run(); });
}

void addSelect(QMenu& menu, const ProjectsGridSend& send) {
    addEntry(menu, localized("projects.menu.select"), "checkmark.circle", false,
             [send] { send(GridIntents::selectTapped{}, SendAnimation::animated); });
}

} // namespace

void fillProjectMenu(QMenu& menu, const ProjectData& project, ProjectMenuPlace place, ProjectsGridSend send) {
    addSelect(menu, send);
    menu.addSeparator();
    addEntry(menu, localized("projects.menu.duplicate"), "plus.square.on.square", false,
             [send, project] { send(GridIntents::copyProject{project}, SendAnimation::spring); });
    addEntry(menu, localized("projects.menu.change_media"), "photo", false,
             [send, project] { send(GridIntents::changeMedia{project}, SendAnimation::spring); });
    menu.addSeparator();
    const auto deleteAnimation = place == ProjectMenuPlace::contextMenu ? SendAnimation::animated : SendAnimation::plain;
    // The project is captured by value because the parameter is a reference that need not outlive
    // this call, while the entry runs later.
    addEntry(menu, localized("projects.menu.delete"), "trash", true,
             [send, project, deleteAnimation] { send(GridIntents::deleteProject{project}, deleteAnimation); });
}

void fillBatchMenu(QMenu& menu, const ProjectsGridItem::batch& batch, ProjectsGridSend send) {
    // Copying the id spares the entries from holding the batch and its members; the receiver of
    // the intent gets the id alone.
    const UUID id = batch.group.id;
    // Any kind other than photos gets the clips wording, in the export title as well as the add
    // entry.
    const bool photos = batchMediaKind(batch.members) == BatchMediaKind::photos;
    addSelect(menu, send);
    menu.addSeparator();
    const auto exportTitle =
        formatLocalized(photos ? localized("projects.batch_menu.export_photos") : localized("projects.batch_menu.export_clips"),
                        {std::to_string(batch.members.size())});
    addEntry(menu, exportTitle, "square.and.arrow.up", false,
             [send, id] { send(GridIntents::exportBatchTapped{id}, SendAnimation::disabled); });
    addEntry(menu, photos ? localized("projects.batch_menu.add_photos") : localized("projects.batch_menu.add_clips"),
             "plus.rectangle.on.rectangle", false,
             [send, id] { send(GridIntents::addClipsTapped{id}, SendAnimation::plain); });
    addEntry(menu, localized("projects.batch_menu.rename"), "pencil", false,
             [send, id] { send(GridIntents::renameBatchTapped{id}, SendAnimation::plain); });
    addEntry(menu, localized("projects.batch_menu.ungroup"), "rectangle.stack.badge.minus", false,
             [send, id] { send(GridIntents::ungroupBatchTapped{id}, SendAnimation::spring); });
    menu.addSeparator();
    addEntry(menu, localized("projects.batch_menu.delete"), "trash", true,
             [send, id] { send(GridIntents::deleteBatchTapped{id}, SendAnimation::plain); });
}

} // namespace tw
