/*
 * Runs a two-entry popup for a button and reports through a callback how it ended. A click on the
 * button and a rising flag from the feature both lead to open(). An entry merely parks its intent
 * in pending_; hiding the menu queues closed(), which does the sending. This split keeps the
 * callback out of the menu's own hide handling.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/NewProjectMenu.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridSymbols.h"
#include "Platform/Foundation/Localizer.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <string>

namespace tw {

namespace {

QAction* addEntry(QMenu& menu, const std::string& title, const char* symbol) {
    QAction* entry = menu.addAction(QString::fromStdString(title));
    entry->setProperty("symbol", QString::fromLatin1(symbol));
    if (const QPixmap icon = gridSymbolPixmap(symbol, {22, 22}, Qt::white, menu.devicePixelRatioF()); !icon.isNull())
        entry->setIcon(QIcon(icon));
    return entry;
}

} // namespace

NewProjectMenu::NewProjectMenu(QAbstractButton& button, std::function<void(NewProjectMenuIntent)> send)
    : QObject(&button), button_(&button), send_(std::move(send)), menu_(new QMenu(&button)) {
    menu_->setFixedWidth(menuWidth);
    menu_->setStyleSheet(QStringLiteral("QMenu { padding: 6px 0px; } "
                                        "QMenu::item { padding: 11px 18px; color: white; } "
                                        "QMenu::icon { padding-left: 18px; }"));
    photos_ = addEntry(*menu_, localized("projects.new_project.photos"), "photo.on.rectangle");
    files_ = addEntry(*menu_, localized("projects.new_project.files"), "folder");
    connect(photos_, &QAction::triggered, this, [this] { choose(NewProjectMenuIntents::photosTapped{true}); });
    connect(files_, &QAction::triggered, this, [this] { choose(NewProjectMenuIntents::filesTapped{true}); });
    // A menu hides before it runs the chosen entry; what follows the closing
    // waits for the event loop, by which time the choice is known.
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        isOpen_ = false;
        // With this object as context, Qt drops the queued call if the object is destroyed before
        // the event loop reaches it.
        QMetaObject::invokeMethod(this, [this] { closed(); }, Qt::QueuedConnection);
    });
    connect(&button, &QAbstractButton::clicked, this, [this] { open(); });
}

NewProjectMenu::~NewProjectMenu() = default;

void NewProjectMenu::setChoosingBatchSource(bool choosing) {
    // Just the step from false to true opens the menu. A redraw that passes true again leaves a
    // menu the user has dismissed closed.
    const bool turnedOn = choosing && !wasChoosing_;
    wasChoosing_ = choosing;
    if (turnedOn) open();
}

void NewProjectMenu::open() {
    if (isOpen_ || !button_) return;
    isOpen_ = true;
    // Polishing first applies the style sheet, so its padding counts in the size hint used for
    // placement. With a hint of 250 by 100 and an anchor at (400, 600), the menu is placed at
    // (275, 500).
    menu_->ensurePolished();
    const QSize size = menu_->sizeHint();
    // Above the button, centred on its top edge.
    const QPoint anchor = button_->mapToGlobal(QPoint(button_->width() / 2, 0));
    menu_->popup(QPoint(anchor.x() - size.width() / 2, anchor.y() - size.height()));
}

void NewProjectMenu::choose(NewProjectMenuIntent intent) {
    pending_ = std::move(intent);
    if (menu_->isVisible()) menu_->hide();
}

void NewProjectMenu::closed() {
    if (!send_) return;
    send_(NewProjectMenuIntents::batchSourceClosed{});
    // The exchange empties pending_ before sending, so a later closing without a choice cannot
    // repeat this one.
    if (auto chosen = std::exchange(pending_, std::nullopt)) send_(std::move(*chosen));
}

} // namespace tw
