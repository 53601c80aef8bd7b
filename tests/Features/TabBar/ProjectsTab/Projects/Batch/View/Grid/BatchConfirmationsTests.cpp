/*
 * Checks which clip actions ask before they run, what the question says, and how the alert that
 * carries it behaves. The text cases feed a made-up strip to batchConfirmation and compare title,
 * message and button with localized strings. The alert cases build real message boxes on a host
 * widget, find the buttons by title and click them, counting how often the confirm closure runs.
 * Each alert case calls kitApplication before it makes the host, because a QWidget needs a running
 * QApplication.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchConfirmations.h"

#include "BatchGridTestSupport.h"
#include "KitApplication.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace tw {
namespace {

using namespace batch_clip_action;
using test::makeStrip;
using test::numbered;

// Takes the IDs in strip order. `count` must not exceed the number of clips, as the index is not
// checked.
std::vector<UUID> firstIDs(const BatchStripState& strip, std::size_t count) {
    std::vector<UUID> ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back(strip.clips[i].id);
    return ids;
}

TEST(BatchConfirmations, OnlyPasteToAllAndRemoveAreConfirmed) {
    const BatchStripState strip = makeStrip(3);
    const auto ids = firstIDs(strip, 1);
    const std::vector<BatchClipAction> unconfirmed{setOwnLook{true}, copyGrade{},   pasteGrade{},  moveLeft{},
                                                   moveRight{},      moveToStart{}, moveToEnd{},   makeCover{}};
    for (const auto& action : unconfirmed) {
        // The index in the failure message tells which alternative of the variant went wrong,
        // since all of them share this one line.
        EXPECT_FALSE(batchConfirmation(action, ids, strip)) << action.index();
        // An empty closure and no parent are enough here, because no alert is built for these
        // actions.
        EXPECT_EQ(confirmationAlert(action, ids, strip, {}, nullptr), nullptr);
    }
    EXPECT_TRUE(batchConfirmation(pasteGradeToAll{}, ids, strip));
    EXPECT_TRUE(batchConfirmation(removeFromBatch{}, ids, strip));
}

// The title counts the whole batch, while the message leaves out the item whose grade is pasted.
// With 5 clips the title says 5 and the message 4. With 2 clips one other is left, so the message
// uses a singular text without a number.
TEST(BatchConfirmations, PasteToAllCountsTheOtherItems) {
    struct Case {
        std::string noun;
        std::size_t count;
        std::string message;
    };
    const std::vector<Case> cases{
        {"clip", 2, localized("batch.strip.paste_all_message_clip")},
        {"photo", 2, localized("batch.strip.paste_all_message_photo")},
        {"clip", 5, numbered("batch.strip.paste_all_message_clips", 4)},
        {"photo", 5, numbered("batch.strip.paste_all_message_photos", 4)},
    };
    for (const auto& c : cases) {
        const BatchStripState strip = makeStrip(c.count, c.noun);
        const auto confirmation = batchConfirmation(pasteGradeToAll{}, firstIDs(strip, 1), strip);
        const bool photos = c.noun == "photo";
        EXPECT_EQ(confirmation->title, numbered(photos ? "batch.strip.paste_all_title_photos"
                                                       : "batch.strip.paste_all_title_clips",
                                                static_cast<long long>(c.count)));
        EXPECT_EQ(confirmation->message, c.message) << c.noun << " " << c.count;
        EXPECT_EQ(confirmation->confirmTitle,
                  localized(photos ? "batch.strip.paste_to_all_photos" : "batch.strip.paste_to_all_clips"));
        EXPECT_FALSE(confirmation->isDestructive);
    }
}

// The message depends on how many members stay behind. 5 minus 2 leaves 3, and the text names
// those 3. 2 minus 1 leaves a single member, which cannot stay a batch, so the text speaks of
// ungrouping both. 3 minus 3 leaves none, and the text names the 3 that are ungrouped. The title
// depends on the number removed alone.
TEST(BatchConfirmations, RemovalSaysWhatBecomesOfTheBatch) {
    struct Case {
        std::string noun;
        std::int64_t members;
        std::size_t removed;
        std::string title;
        std::string message;
    };
    const std::vector<Case> cases{
        {"clip", 2, 1, localized("batch.strip.remove_one_title_clip"), localized("batch.strip.ungroup_both_clips")},
        {"photo", 2, 1, localized("batch.strip.remove_one_title_photo"), localized("batch.strip.ungroup_both_photos")},
        {"clip", 3, 3, numbered("batch.strip.remove_many_title_clips", 3),
         numbered("batch.strip.ungroup_all_clips", 3)},
        {"clip", 5, 2, numbered("batch.strip.remove_many_title_clips", 2),
         numbered("batch.strip.remove_many_message_clips", 3)},
        {"photo", 5, 2, numbered("batch.strip.remove_many_title_photos", 2),
         numbered("batch.strip.remove_many_message_photos", 3)},
        {"clip", 4, 1, localized("batch.strip.remove_one_title_clip"),
         numbered("batch.strip.remove_one_message_clip", 3)},
        {"photo", 4, 1, localized("batch.strip.remove_one_title_photo"),
         numbered("batch.strip.remove_one_message_photo", 3)},
        // Members without a project count too: the strip shows fewer than the batch holds.
        {"clip", 4, 3, numbered("batch.strip.remove_many_title_clips", 3), localized("batch.strip.ungroup_both_clips")},
    };
    for (const auto& c : cases) {
        BatchStripState strip = makeStrip(c.removed, c.noun);
        // Set after makeStrip, which puts the clip count here. The strip holds just the removed
        // clips, so the remainder has to come from memberCount: for 5 members and 2 removed,
        // counting clips would give 0 instead of 3.
        strip.memberCount = c.members;
        const auto confirmation = batchConfirmation(removeFromBatch{}, firstIDs(strip, c.removed), strip);
        EXPECT_EQ(confirmation->title, c.title) << c.members << " remove " << c.removed;
        EXPECT_EQ(confirmation->message, c.message) << c.members << " remove " << c.removed;
        EXPECT_EQ(confirmation->confirmTitle, localized("batch.strip.remove"));
        EXPECT_TRUE(confirmation->isDestructive);
    }
}

// Returns null when no button has the title, so callers assert on the result before they use it.
QAbstractButton* buttonTitled(QMessageBox& alert, const std::string& title) {
    for (QAbstractButton* button : alert.buttons())
        if (button->text().toStdString() == title) return button;
    return nullptr;
}

TEST(BatchConfirmations, AlertOffersCancelThenConfirm) {
    test::kitApplication();
    QWidget host;
    const BatchStripState strip = makeStrip(3);
    int confirmed = 0;
    const auto ids = firstIDs(strip, 1);
    // QPointer turns null if the alert is deleted, while the host as parent deletes whatever alert
    // is left when the test ends.
    QPointer<QMessageBox> alert = confirmationAlert(removeFromBatch{}, ids, strip, [&] { ++confirmed; }, &host);
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->isVisible()) << "the caller presents it";
    EXPECT_EQ(alert->parentWidget(), &host);
    const auto confirmation = batchConfirmation(removeFromBatch{}, ids, strip);
    EXPECT_EQ(alert->text().toStdString(), confirmation->message);
    EXPECT_EQ(alert->windowTitle().toStdString(), confirmation->title);

    // The desktop's button box orders buttons by role, so they are found by title.
    ASSERT_EQ(alert->buttons().size(), 2);
    QAbstractButton* cancel = buttonTitled(*alert, localized("common.cancel"));
    QAbstractButton* remove = buttonTitled(*alert, localized("batch.strip.remove"));
    ASSERT_TRUE(cancel && remove);
    EXPECT_EQ(alert->buttonRole(cancel), QMessageBox::RejectRole);
    // Escape has to act like Cancel, so that closing the alert from the keyboard never confirms a
    // removal.
    EXPECT_EQ(alert->escapeButton(), cancel);
    EXPECT_EQ(alert->buttonRole(remove), QMessageBox::DestructiveRole);

    // open() returns at once, unlike exec(), which would wait in its own event loop and never
    // reach the click below.
    alert->open();
    cancel->click();
    EXPECT_EQ(confirmed, 0);

    // Pasting is not destructive, so its confirm button has the accept role where removal has the
    // destructive one. The shared counter is still 0 from the cancelled alert, so the 1 at the end
    // comes from this click.
    QPointer<QMessageBox> second = confirmationAlert(pasteGradeToAll{}, ids, strip, [&] { ++confirmed; }, &host);
    QAbstractButton* paste = buttonTitled(*second, localized("batch.strip.paste_to_all_clips"));
    ASSERT_TRUE(paste);
    EXPECT_EQ(second->buttonRole(paste), QMessageBox::AcceptRole);
    second->open();
    paste->click();
    EXPECT_EQ(confirmed, 1);
}

TEST(BatchConfirmations, CannotOpenAlertIsShownWithOneButton) {
    test::kitApplication();
    QWidget host;
    for (const std::string noun : {"photo", "clip"}) {
        QPointer<QMessageBox> alert = presentCannotOpenAlert(&host, noun);
        ASSERT_TRUE(alert);
        // Unlike confirmationAlert, this function shows the alert itself, so the test has no
        // open() call.
        EXPECT_TRUE(alert->isVisible());
        const bool photos = noun == "photo";
        EXPECT_EQ(alert->windowTitle().toStdString(),
                  localized(photos ? "batch.strip.cant_open_title_photo" : "batch.strip.cant_open_title_clip"));
        EXPECT_EQ(alert->text().toStdString(),
                  localized(photos ? "batch.strip.cant_open_message_photo" : "batch.strip.cant_open_message_clip"));
        ASSERT_EQ(alert->buttons().size(), 1);
        EXPECT_EQ(alert->buttons()[0]->text().toStdString(), localized("projects.batch.ok"));
        alert->buttons()[0]->click();
        test::kitApplication();
        // Deferred deletions wait for an event loop to come round, and this test runs none.
        // Sending them by hand lets the QPointer turn null before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alert) << "a closed alert deletes itself";
    }
}

} // namespace
} // namespace tw
