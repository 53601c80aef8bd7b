/*
 * Turns a batch action and its strip into the texts of a question, then wraps them in a message
 * box. batchConfirmation picks the text builder by the type the action variant holds; with no
 * builder it yields nothing, which confirmationAlert passes on as null. Wording depends on the
 * item noun and on counts, with separate strings for the singular cases. Both kinds of alert come
 * from makeAlert, but the confirmation is returned unshown while the cannot-open alert is opened
 * here.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchConfirmations.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Foundation/Localizer.h"

#include <QMessageBox>
#include <QPushButton>

namespace tw {

namespace {

// The title counts all the strip's clips, the message one fewer: with 4 clips the title is given 4
// and the message 3.
BatchConfirmation pasteToAll(const BatchStripState& strip) {
    const bool photos = isPhotoNoun(strip.itemNoun);
    const auto count = static_cast<long long>(strip.clips.size());
    BatchConfirmation made;
    made.title = formatWithNumber(photos ? localized("batch.strip.paste_all_title_photos")
                                         : localized("batch.strip.paste_all_title_clips"),
                                  count);
    // Two clips leave a single other one, so this string is used as it is, with no number put in.
    if (count - 1 == 1)
        made.message = photos ? localized("batch.strip.paste_all_message_photo")
                              : localized("batch.strip.paste_all_message_clip");
    else
        made.message = formatWithNumber(photos ? localized("batch.strip.paste_all_message_photos")
                                               : localized("batch.strip.paste_all_message_clips"),
                                        count - 1);
    made.confirmTitle = photos ? localized("batch.strip.paste_to_all_photos")
                               : localized("batch.strip.paste_to_all_clips");
    return made;
}

// The order of the tests matters: what remains is judged before how many go. Removing 1 of 2
// leaves 1 and gets the "both" text, not the remove-one text; 4 of 4 leaves 0 and reports the 4
// removed; 2 of 5 falls through to the last text, which is given the 3 that remain.
std::string removalMessage(bool photos, long long removed, long long remaining) {
    if (remaining <= 0)
        return formatWithNumber(photos ? localized("batch.strip.ungroup_all_photos")
                                       : localized("batch.strip.ungroup_all_clips"),
                                removed);
    if (remaining == 1)
        return photos ? localized("batch.strip.ungroup_both_photos") : localized("batch.strip.ungroup_both_clips");
    if (removed == 1)
        return formatWithNumber(photos ? localized("batch.strip.remove_one_message_photo")
                                       : localized("batch.strip.remove_one_message_clip"),
                                remaining);
    return formatWithNumber(photos ? localized("batch.strip.remove_many_message_photos")
                                   : localized("batch.strip.remove_many_message_clips"),
                            remaining);
}

// Every entry of `clipIDs` counts as one removed item, so the ids must be distinct members of the
// strip for the numbers to hold.
BatchConfirmation removal(std::span<const UUID> clipIDs, const BatchStripState& strip) {
    const bool photos = isPhotoNoun(strip.itemNoun);
    const auto removed = static_cast<long long>(clipIDs.size());
    BatchConfirmation made;
    if (removed == 1)
        made.title = photos ? localized("batch.strip.remove_one_title_photo")
                            : localized("batch.strip.remove_one_title_clip");
    else
        made.title = formatWithNumber(photos ? localized("batch.strip.remove_many_title_photos")
                                             : localized("batch.strip.remove_many_title_clips"),
                                      removed);
    // What remains is taken from `memberCount`, not from the number of clips in the strip as in
    // pasteToAll.
    made.message = removalMessage(photos, removed, strip.memberCount - removed);
    made.confirmTitle = localized("batch.strip.remove");
    made.isDestructive = true;
    return made;
}

QMessageBox* makeAlert(const std::string& title, const std::string& message, QWidget* parent) {
    auto* alert = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(message),
                                  QMessageBox::NoButton, parent);
    // Closing the alert destroys it, so it must live on the heap and a pointer kept to it dangles
    // afterwards.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    return alert;
}

} // namespace

std::optional<BatchConfirmation> batchConfirmation(const BatchClipAction& action, std::span<const UUID> clipIDs,
                                                   const BatchStripState& strip) {
    if (std::holds_alternative<batch_clip_action::pasteGradeToAll>(action)) return pasteToAll(strip);
    if (std::holds_alternative<batch_clip_action::removeFromBatch>(action)) return removal(clipIDs, strip);
    return std::nullopt;
}

// `clipIDs` and `strip` are read only during this call, but `onConfirm` is stored in the alert and
// runs later, so whatever it captures must stay valid until the alert is gone. When null is
// returned, `onConfirm` is dropped without being called.
QMessageBox* confirmationAlert(const BatchClipAction& action, std::span<const UUID> clipIDs,
                               const BatchStripState& strip, std::function<void()> onConfirm, QWidget* parent) {
    const auto confirmation = batchConfirmation(action, clipIDs, strip);
    if (!confirmation) return nullptr;
    QMessageBox* alert = makeAlert(confirmation->title, confirmation->message, parent);
    QPushButton* cancel = alert->addButton(QString::fromStdString(localized("common.cancel")), QMessageBox::RejectRole);
    // Escape, or closing the window, then counts as Cancel and never reaches `onConfirm`.
    alert->setEscapeButton(cancel);
    QPushButton* confirm = alert->addButton(QString::fromStdString(confirmation->confirmTitle),
                                            confirmation->isDestructive ? QMessageBox::DestructiveRole
                                                                        : QMessageBox::AcceptRole);
    // The flag is also set as a dynamic property, which a style sheet can select on; the role
    // alone governs the button's place and meaning in the box.
    confirm->setProperty("destructive", confirmation->isDestructive);
    QObject::connect(confirm, &QPushButton::clicked, alert, [onConfirm = std::move(onConfirm)] {
        // An empty function is accepted: the alert then just closes.
        if (onConfirm) onConfirm();
    });
    return alert;
}

QMessageBox* presentCannotOpenAlert(QWidget* on, std::string_view itemNoun) {
    const bool photos = isPhotoNoun(itemNoun);
    QMessageBox* alert = makeAlert(photos ? localized("batch.strip.cant_open_title_photo")
                                          : localized("batch.strip.cant_open_title_clip"),
                                   photos ? localized("batch.strip.cant_open_message_photo")
                                          : localized("batch.strip.cant_open_message_clip"),
                                   on);
    QPushButton* ok = alert->addButton(QString::fromStdString(localized("projects.batch.ok")), QMessageBox::RejectRole);
    alert->setEscapeButton(ok);
    // `open()` returns at once and leaves the alert modal to its window, so the returned pointer
    // is good only until the user dismisses it.
    alert->open();
    return alert;
}

} // namespace tw
