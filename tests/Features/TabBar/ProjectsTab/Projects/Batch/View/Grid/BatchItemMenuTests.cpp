/*
 * Checks what an item's context menu offers for a given strip, first as the plain data from
 * batchItemMenu, then as the QMenu from clipMenu, and last as accessibility actions and a spoken
 * label. The tests take a strip from makeStrip, set the fields that matter and look entries up by
 * localized title or by fixed position: section 0 is grade, 1 is order, 2 is look and removal.
 * Choices come back through a Recorder's handlers. The handlers work only while the owner object
 * passed along with them is alive, so the tests destroy that owner early to prove it.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemAccessibility.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemMenu.h"

#include "BatchGridTestSupport.h"
#include "KitApplication.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

using namespace batch_clip_action;
using test::makeStrip;

// Keeps the menu order, so one comparison covers which entries exist, how many there are and how
// they are arranged.
std::vector<std::string> titles(const std::vector<BatchItemMenuEntry>& section) {
    std::vector<std::string> out;
    for (const auto& entry : section) out.push_back(entry.title);
    return out;
}

// Returns a pointer into menu, or null if no title matches. The menu must outlive the pointer, so
// passing a temporary works only where the result is compared within the same expression.
const BatchItemMenuEntry* find(const BatchItemMenu& menu, std::string_view key) {
    for (const auto& section : menu.sections)
        for (const auto& entry : section)
            if (entry.title == localized(key)) return &entry;
    return nullptr;
}

// index must be below count, because it is used unchecked to pick the clip.
struct MoveCase {
    std::size_t count;
    std::size_t index;
    std::vector<std::string> moves; // keys, in menu order
};

// A jump to an end is offered only when it differs from a single step. At index 1 of 3 the start
// is one step away, so move_left covers it and move_start is absent; index 2 of 5 is two steps
// from both ends and gets all four.
TEST(BatchItemMenu, OffersOnlyTheMovesThatGoSomewhere) {
    const std::vector<MoveCase> cases{
        {3, 0, {"batch.strip.move_right", "batch.strip.move_end"}},
        {3, 1, {"batch.strip.move_left", "batch.strip.move_right"}},
        {3, 2, {"batch.strip.move_left", "batch.strip.move_start"}},
        {2, 0, {"batch.strip.move_right"}},
        {2, 1, {"batch.strip.move_left"}},
        {5, 2, {"batch.strip.move_left", "batch.strip.move_right", "batch.strip.move_start", "batch.strip.move_end"}},
    };
    for (const auto& c : cases) {
        BatchStripState strip = makeStrip(c.count);
        strip.coverID = strip.clips[c.index].id; // keeps the cover entry out of the order section
        const auto menu = batchItemMenu(strip, strip.clips[c.index].id, true);
        ASSERT_TRUE(menu);
        std::vector<std::string> expected;
        for (const auto& key : c.moves) expected.push_back(localized(key));
        EXPECT_EQ(titles(menu->sections[1]), expected) << c.count << " items, index " << c.index;

        // Switching moves off empties the order section but does not remove it, so the look
        // section can still be found at index 2.
        const auto withoutMoves = batchItemMenu(strip, strip.clips[c.index].id, false);
        EXPECT_TRUE(withoutMoves->sections[1].empty()) << "the cover without moves leaves an empty section";
    }
}

// Index 2 of 5 yields all four moves, and the cover entry comes fifth because makeStrip makes the
// first clip the cover, not this one.
TEST(BatchItemMenu, MovesSendTheirActions) {
    BatchStripState strip = makeStrip(5);
    const auto menu = batchItemMenu(strip, strip.clips[2].id, true);
    const auto& order = menu->sections[1];
    // Must stop the test on a mismatch, since the lines below index up to order[4].
    ASSERT_EQ(order.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<moveLeft>(order[0].action));
    EXPECT_TRUE(std::holds_alternative<moveRight>(order[1].action));
    EXPECT_TRUE(std::holds_alternative<moveToStart>(order[2].action));
    EXPECT_TRUE(std::holds_alternative<moveToEnd>(order[3].action));
    EXPECT_TRUE(std::holds_alternative<makeCover>(order[4].action));
    EXPECT_EQ(order[4].title, localized("batch.strip.use_as_cover"));
}

// The number shown is one-based, so clips[1] is titled 2. Only "photo" has its own wording;
// "video" shares the clip keys.
TEST(BatchItemMenu, IsTitledWithThePositionAndUsesTheNounsKeys) {
    for (const std::string noun : {"photo", "clip", "video"}) {
        BatchStripState strip = makeStrip(3, noun);
        const auto menu = batchItemMenu(strip, strip.clips[1].id, true);
        const bool photos = noun == "photo";
        EXPECT_EQ(menu->title, test::numbered(photos ? "batch.export.photo_number" : "batch.export.clip_number", 2));
        EXPECT_EQ(menu->sections[0][2].title, localized(photos ? "batch.strip.paste_to_all_photos"
                                                               : "batch.strip.paste_to_all_clips"));
        EXPECT_TRUE(std::holds_alternative<pasteGradeToAll>(menu->sections[0][2].action));
    }
}

// The clipboard state changes only whether the two paste entries are enabled. They stay in the
// menu either way, so the section has three entries in both rounds.
TEST(BatchItemMenu, PasteEntriesFollowTheClipboard) {
    for (const bool canPaste : {false, true}) {
        BatchStripState strip = makeStrip(3);
        strip.canPasteGrade = canPaste;
        const auto menu = batchItemMenu(strip, strip.clips[0].id, true);
        const auto& grade = menu->sections[0];
        ASSERT_EQ(grade.size(), 3u);
        EXPECT_TRUE(std::holds_alternative<copyGrade>(grade[0].action));
        EXPECT_TRUE(grade[0].isEnabled);
        EXPECT_TRUE(std::holds_alternative<pasteGrade>(grade[1].action));
        EXPECT_EQ(grade[1].isEnabled, canPaste);
        EXPECT_EQ(grade[2].isEnabled, canPaste);
    }
}

// isOn shows the present state while the action carries the value to set, so the two are
// opposites: an item that follows the shared look has isOn false and sends setOwnLook{true}. The
// entry for keeping an own look appears only once looks are linked.
TEST(BatchItemMenu, LookEntriesFlipTheItemsState) {
    BatchStripState strip = makeStrip(3);
    const auto unlinked = batchItemMenu(strip, strip.clips[1].id, true);
    EXPECT_EQ(find(*unlinked, "batch.strip.keep_own_look"), nullptr);
    EXPECT_EQ(find(*unlinked, "batch.strip.link_all_looks")->isOn, false);

    strip.syncLook = true;
    // Only the last clip opts out, so the same strip supplies both a follower and a keeper.
    strip.clips[2].followsLook = false;
    const auto follower = batchItemMenu(strip, strip.clips[1].id, true);
    const auto* link = find(*follower, "batch.strip.link_all_looks");
    EXPECT_EQ(link->kind, BatchItemMenuEntry::Kind::syncToggle);
    EXPECT_EQ(link->isOn, true);
    const auto* own = find(*follower, "batch.strip.keep_own_look");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->isOn, false);
    EXPECT_EQ(own->action, BatchClipAction(setOwnLook{true}));

    const auto keeper = batchItemMenu(strip, strip.clips[2].id, true);
    own = find(*keeper, "batch.strip.keep_own_look");
    EXPECT_EQ(own->isOn, true);
    EXPECT_EQ(own->action, BatchClipAction(setOwnLook{false}));

    const auto& last = keeper->sections[2].back();
    EXPECT_EQ(last.title, localized("batch.strip.remove_from_batch"));
    EXPECT_TRUE(last.isDestructive);
    EXPECT_TRUE(std::holds_alternative<removeFromBatch>(last.action));
}

TEST(BatchItemMenu, CoverEntryOnlyForOtherItems) {
    BatchStripState strip = makeStrip(3);
    EXPECT_EQ(find(*batchItemMenu(strip, strip.clips[0].id, true), "batch.strip.use_as_cover"), nullptr);
    EXPECT_NE(find(*batchItemMenu(strip, strip.clips[1].id, true), "batch.strip.use_as_cover"), nullptr);
    // With no cover set, the first item does not count as the cover, so it is offered the entry
    // too.
    strip.coverID.reset();
    EXPECT_NE(find(*batchItemMenu(strip, strip.clips[0].id, true), "batch.strip.use_as_cover"), nullptr);
}

TEST(BatchItemMenu, NoMenuForAnItemOutsideTheStrip) {
    const BatchStripState strip = makeStrip(3);
    EXPECT_FALSE(batchItemMenu(strip, UUID::random(), true));
    EXPECT_FALSE(batchItemMenu(makeStrip(0), UUID::random(), true));
    // Qt needs an application object before any widget is made, and clipMenu deals in QMenu.
    test::kitApplication();
    EXPECT_EQ(clipMenu(strip, UUID::random(), true, {}, nullptr, nullptr), nullptr);
}

// The handlers capture this, so a Recorder has to stay in place for as long as a menu or action
// may call them. The look toggle has a handler of its own and adds nothing to actions.
struct Recorder {
    std::vector<std::pair<UUID, BatchClipAction>> actions;
    int syncTaps = 0;
    BatchItemMenuHandlers handlers() {
        return {[this](const UUID& id, const BatchClipAction& action) { actions.emplace_back(id, action); },
                [this] { ++syncTaps; }};
    }
};

// Compares the displayed text and returns null if nothing matches; the callers use the result
// without a check.
QAction* actionTitled(QMenu& menu, std::string_view key) {
    for (QAction* action : menu.actions())
        if (action->text() == QString::fromStdString(localized(key))) return action;
    return nullptr;
}

TEST(BatchItemQMenu, ShowsTheSectionsAndSendsChoices) {
    test::kitApplication();
    BatchStripState strip = makeStrip(3);
    strip.syncLook = true;
    Recorder recorder;
    auto owner = std::make_unique<QObject>();
    // clipMenu returns a raw pointer, and the unique_ptr takes ownership of it here.
    std::unique_ptr<QMenu> menu(clipMenu(strip, strip.clips[1].id, true, recorder.handlers(), owner.get(), nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title().toStdString(), test::numbered("batch.export.clip_number", 2));
    // 3 grade, 3 order (left, right, cover), 3 look, and the two separators between sections.
    EXPECT_EQ(menu->actions().size(), 11);
    // Separators share one flat list with the entries: grade takes 0 to 2, so the first separator
    // is at 3 and the second at 7.
    EXPECT_TRUE(menu->actions()[3]->isSeparator());

    QAction* paste = actionTitled(*menu, "batch.strip.paste_grade");
    EXPECT_FALSE(paste->isEnabled());
    QAction* link = actionTitled(*menu, "batch.strip.link_all_looks");
    EXPECT_TRUE(link->isCheckable());
    EXPECT_TRUE(link->isChecked());
    // QAction has no notion of a destructive choice, so the flag travels as a dynamic property.
    EXPECT_TRUE(actionTitled(*menu, "batch.strip.remove_from_batch")->property("destructive").toBool());

    actionTitled(*menu, "batch.strip.move_right")->trigger();
    link->trigger();
    // Two triggers but one recorded action, because the link toggle reaches syncTaps instead.
    ASSERT_EQ(recorder.actions.size(), 1u);
    EXPECT_EQ(recorder.actions[0].first, strip.clips[1].id);
    EXPECT_TRUE(std::holds_alternative<moveRight>(recorder.actions[0].second));
    EXPECT_EQ(recorder.syncTaps, 1);

    // The menu and its actions outlive the owner here, so unchanged counts show that the handlers
    // are tied to the owner and not to the menu.
    owner.reset();
    actionTitled(*menu, "batch.strip.copy_grade")->trigger();
    link->trigger();
    EXPECT_EQ(recorder.actions.size(), 1u) << "a choice after the owner is gone does nothing";
    EXPECT_EQ(recorder.syncTaps, 1);
}

// The last of three unlinked items has eight entries: three for grade, left, start, cover, link
// and remove. Disabled ones are left out rather than listed as unavailable, so without a grade to
// paste six remain.
TEST(BatchItemAccessibility, ActionsAreTheEnabledEntriesInMenuOrder) {
    test::kitApplication();
    BatchStripState strip = makeStrip(3);
    Recorder recorder;
    auto owner = std::make_unique<QObject>();
    auto actions = accessibilityActions(strip, strip.clips[2].id, recorder.handlers(), owner.get());
    std::vector<std::string> names;
    for (const auto& action : actions) names.push_back(action.name);
    const std::vector<std::string> expected{
        localized("batch.strip.copy_grade"),     localized("batch.strip.move_left"),
        localized("batch.strip.move_start"),     localized("batch.strip.use_as_cover"),
        localized("batch.strip.link_all_looks"), localized("batch.strip.remove_from_batch")};
    EXPECT_EQ(names, expected) << "paste entries are missing while nothing can be pasted";

    EXPECT_TRUE(actions[2].perform());
    ASSERT_EQ(recorder.actions.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<moveToStart>(recorder.actions[0].second));

    strip.canPasteGrade = true;
    // Both paste entries join the six from before.
    EXPECT_EQ(accessibilityActions(strip, strip.clips[2].id, recorder.handlers(), owner.get()).size(), 8u);
    EXPECT_TRUE(accessibilityActions(strip, UUID::random(), recorder.handlers(), owner.get()).empty());

    owner.reset();
    // perform reports whether the choice was delivered, so it returns false once the owner is
    // gone.
    EXPECT_FALSE(actions[0].perform());
    EXPECT_EQ(recorder.actions.size(), 1u);
}

// markers holds keys in the order they are spoken. follows has an effect only when syncLook is
// set.
struct LabelCase {
    std::string name;
    bool current;
    bool syncLook;
    bool follows;
    bool cover;
    std::vector<std::string> markers;
};

TEST(BatchItemAccessibility, LabelNamesPositionThenMarkers) {
    const std::vector<LabelCase> cases{
        {"plain", false, false, true, false, {}},
        {"open", true, false, true, false, {"batch.strip.a11y_open"}},
        {"own look", false, true, false, false, {"batch.strip.a11y_own_look"}},
        {"unlinked never own", false, false, false, false, {}},
        {"all", true, true, false, true,
         {"batch.strip.a11y_open", "batch.strip.a11y_own_look", "batch.strip.a11y_cover"}},
    };
    for (const std::string noun : {"photo", "clip"}) {
        for (const auto& c : cases) {
            BatchStripState strip = makeStrip(4, noun);
            strip.syncLook = c.syncLook;
            BatchStripClip& clip = strip.clips[2];
            clip.followsLook = c.follows;
            // Otherwise another clip is made current, so the one at index 2 cannot carry the open
            // marker by accident.
            strip.currentID = c.current ? clip.id : strip.clips[0].id;
            strip.coverID = c.cover ? std::optional(clip.id) : std::nullopt;
            // Index 2 of 4 is spoken as 3 of 4, and each marker is then appended after a comma.
            std::string expected = formatLocalized(
                localized(noun == "photo" ? "batch.export.progress_photo" : "batch.export.progress_clip"), {"3", "4"});
            for (const auto& marker : c.markers) expected += ", " + localized(marker);
            EXPECT_EQ(clipAccessibilityLabel(clip, 2, strip), expected) << c.name << " " << noun;
        }
    }
}

} // namespace
} // namespace tw
