/*
 * Exercises the small widgets of the projects screen: selection bar, toolbar with its options
 * menu, import banner, alert slot and dialog, plus the mapping from picked files to photo assets.
 * Each widget is given a model or content and answers through callbacks, so the tests record those
 * callbacks in counters or string vectors and compare the result, order included. The widget tests
 * call test::kitApplication() first, because Qt widgets need an application object. The photo
 * picker test works on plain values and does without it.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ImportBannerView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertDialog.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsPhotoPicker.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsSelectionBar.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsToolbar.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/NavigationBar.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

// Expected texts are looked up by key, so the tests don't depend on the wording of a translation.
QString widgetText(std::string_view key) { return QString::fromStdString(localized(key)); }

// Pairs a model with what the batch button must look like after setModel; title is a localization
// key, not the text itself.
struct SelectionBarCase {
    const char* name;
    ProjectsSelectionBar::Model model;
    bool makeBatchShown;
    const char* title;
    double opacity;
};

TEST(ProjectsSelectionBar, MakeBatchFollowsTheSelectionRules) {
    test::kitApplication();
    int makes = 0;
    int deletes = 0;
    // The callbacks hold the counters by reference, so the counters are declared first and outlive
    // the bar.
    ProjectsSelectionBar bar([&] { ++makes; }, [&] { ++deletes; });
    bar.resize(400, 100);
    // isVisible() is true only if the ancestors are shown too, so the bar must be on show before
    // the visibility checks mean anything.
    bar.show();
    const std::string tooMany = "too many";
    // The rows tell the three flags apart: the first shows the batch button, the second sets its
    // title to 1.0 or 0.4 opacity, and the third turns its title into the merge one. With 21
    // selected the button stays visible but dimmed, and the hint carries the reason.
    const std::vector<SelectionBarCase> cases{
        {"one project", {.selectedCount = 1}, false, "projects.make_batch.button", 0.4},
        {"new batch", {true, true, false, "", 2}, true, "projects.make_batch.button", 1.0},
        {"merge", {true, true, true, "", 3}, true, "projects.make_batch.merge", 1.0},
        {"invalid", {true, false, false, tooMany, 21}, true, "projects.make_batch.button", 0.4},
    };
    for (const auto& c : cases) {
        // One bar takes every model in turn, so anything left from the row before shows up as a
        // failure: after the merge row the title must go back to the plain one.
        bar.setModel(c.model);
        EXPECT_EQ(bar.makeBatchButton()->isVisible(), c.makeBatchShown) << c.name;
        EXPECT_EQ(bar.makeBatchButton()->text(), widgetText(c.title)) << c.name;
        EXPECT_EQ(bar.makeBatchButton()->titleOpacity(), c.opacity) << c.name;
        EXPECT_EQ(bar.makeBatchButton()->accessibleDescription().toStdString(), c.model.makeBatchHint) << c.name;
        EXPECT_EQ(bar.deleteButton()->text().toStdString(),
                  formatLocalized(localized("projects.button.delete_count"), {std::to_string(c.model.selectedCount)}))
            << c.name;
    }
    // A dimmed button still takes the tap: the feature explains why it cannot batch.
    QTest::mouseClick(bar.makeBatchButton(), Qt::LeftButton);
    QTest::mouseClick(bar.deleteButton(), Qt::LeftButton);
    // The bar still holds the last row's model, so this one call came from a button at 0.4
    // opacity.
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(deletes, 1);
}

// Member order matters: calls and bar are built before the toolbar that uses them and destroyed
// after it. The lambdas hold this, so the harness must stay where it was built.
struct ToolbarHarness {
    std::vector<std::string> calls;
    NavigationBar bar;
    ProjectsToolbar toolbar{&bar, ProjectsToolbar::Actions{
                                      .select = [this] { calls.push_back("select"); },
                                      .cancelSelection = [this] { calls.push_back("cancel"); },
                                      .selectAll = [this] { calls.push_back("selectAll"); },
                                      .sortType =
                                          [this](SortByType t) {
                                              calls.push_back(t == SortByType::dateCreated ? "created" : "edited");
                                          },
                                      .sortOrder =
                                          [this](SortOrder o) {
                                              calls.push_back(o == SortOrder::newestFirst ? "newest" : "oldest");
                                          }}};
    ToolbarHarness() { bar.show(); }
};

// A QMenu lists its separators among its actions. They are dropped here so that an index stands
// for a row that can be chosen.
std::vector<QAction*> rows(QMenu* menu) {
    std::vector<QAction*> result;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) result.push_back(action);
    return result;
}

TEST(ProjectsToolbar, OptionsMenuOffersSelectOnlyWithProjectsAndChecksTheCurrentSort) {
    test::kitApplication();
    ToolbarHarness h;
    h.toolbar.setModel({.hasProjects = false, .sort = {SortByType::dateEdited, SortOrder::oldestFirst}});
    ASSERT_NE(h.toolbar.optionsMenu(), nullptr);
    EXPECT_EQ(h.toolbar.cancelButton(), nullptr);
    auto sortRows = rows(h.toolbar.optionsMenu());
    ASSERT_EQ(sortRows.size(), 4u);
    EXPECT_EQ(h.toolbar.optionsMenu()->actions().size(), 5); // one divider between the two sort sections
    // The rows run created, edited, newest, oldest. Edited with oldest first therefore marks rows
    // 1 and 3, one in each section.
    const std::vector<bool> checked{false, true, false, true};
    // The mark is read from the action's data(), not from isChecked(), so the toolbar has to keep
    // the flag there.
    for (std::size_t i = 0; i < sortRows.size(); ++i) EXPECT_EQ(sortRows[i]->data().toBool(), checked[i]) << i;
    EXPECT_EQ(sortRows[0]->text(), widgetText("projects.project_sort.sort_type.date_created"));
    EXPECT_EQ(sortRows[3]->text(), widgetText("projects.project_sort.sort_order.oldest_first"));
    for (QAction* row : sortRows) row->trigger();
    EXPECT_EQ(h.calls, (std::vector<std::string>{"created", "edited", "newest", "oldest"}));

    h.calls.clear();
    h.toolbar.setModel({.hasProjects = true});
    // The rows are collected afresh after setModel; Select now comes first and pushes the four
    // sort rows down by one.
    auto withSelect = rows(h.toolbar.optionsMenu());
    ASSERT_EQ(withSelect.size(), 5u);
    EXPECT_EQ(withSelect[0]->text(), widgetText("projects.menu.select"));
    withSelect[0]->trigger();
    EXPECT_EQ(h.calls, (std::vector<std::string>{"select"}));
}

TEST(ProjectsToolbar, SelectionModeShowsCancelAndSelectAllByCount) {
    test::kitApplication();
    ToolbarHarness h;
    h.toolbar.setModel({.isSelecting = true, .hasProjects = true, .allSelected = false});
    ASSERT_NE(h.toolbar.cancelButton(), nullptr);
    ASSERT_NE(h.toolbar.selectAllButton(), nullptr);
    // The two modes exclude each other, and the accessor for a button that the current mode lacks
    // returns null.
    EXPECT_EQ(h.toolbar.optionsButton(), nullptr);
    EXPECT_EQ(h.toolbar.cancelButton()->text(), widgetText("common.cancel"));
    EXPECT_EQ(h.toolbar.selectAllButton()->text(), widgetText("projects.menu.select_all"));
    QTest::mouseClick(h.toolbar.cancelButton(), Qt::LeftButton);
    QTest::mouseClick(h.toolbar.selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"cancel", "selectAll"}));

    h.toolbar.setModel({.isSelecting = true, .hasProjects = true, .allSelected = true});
    EXPECT_EQ(h.toolbar.selectAllButton()->text(), widgetText("projects.menu.deselect_all"));
    h.toolbar.setModel({.isSelecting = false, .hasProjects = true});
    // Leaving selection mode must also empty the bar's own leading place, not just the toolbar's
    // pointer to the cancel button.
    EXPECT_EQ(h.bar.leading(), nullptr);
    EXPECT_NE(h.toolbar.optionsButton(), nullptr);
}

TEST(ImportBannerView, ShowsTheFileAndReportsTaps) {
    test::kitApplication();
    ImportBannerView banner;
    banner.setFileName("holiday.mov");
    banner.resize(400, 70);
    banner.show();
    int taps = 0;
    QObject::connect(&banner, &QAbstractButton::clicked, [&] { ++taps; });
    EXPECT_EQ(banner.titleText(), widgetText("projects.import_banner.title"));
    EXPECT_EQ(banner.subtitleText().toStdString(),
              formatLocalized(localized("projects.import_banner.subtitle"), {"holiday.mov"}));
    EXPECT_EQ(banner.accessibleDescription(), widgetText("projects.import_banner.hint"));
    // Given no position, QTest clicks the centre of the widget, so the banner itself must take the
    // tap.
    QTest::mouseClick(&banner, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

// The slot is declared after the host and so is destroyed before the widget it was given. The
// callbacks made by content() hold this, which ties the harness to its place in memory.
struct AlertHarness {
    QWidget host;
    ProjectsAlertSlot slot;
    std::vector<std::string> calls;
    AlertHarness() {
        host.resize(400, 400);
        host.show();
    }
    ProjectsAlertContent content(std::string title = "Title") {
        using Role = ProjectsAlertContent::Role;
        return {.title = std::move(title),
                .message = "Message",
                .buttons = {{"Go", Role::plain, [this] { calls.push_back("go"); }},
                            {"Cancel", Role::cancel, [this] { calls.push_back("cancel"); }}},
                .closed = [this] { calls.push_back("closed"); }};
    }
    void update(bool presented, std::string title = "Title") {
        // The slot gets a function that builds the content. The title is captured by value, so
        // that function doesn't depend on the parameter of update().
        slot.update(&host, presented, [this, title] { return content(title); });
    }
};

TEST(ProjectsAlertSlot, AButtonRunsItsActionThenReportsTheClose) {
    test::kitApplication();
    AlertHarness h;
    h.update(true);
    ASSERT_NE(h.slot.dialog(), nullptr);
    EXPECT_EQ(h.slot.dialog()->titleText(), "Title");
    EXPECT_EQ(h.slot.dialog()->messageText(), "Message");
    QTest::mouseClick(h.slot.dialog()->button("Go"), Qt::LeftButton);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"go", "closed"}));
    // Still set because the feature has not answered yet: the alert stays closed.
    h.update(true);
    EXPECT_EQ(h.slot.dialog(), nullptr);
    // Only a pass through false arms the slot again: true after the click shows nothing, while
    // false and then true brings up a new alert.
    h.update(false);
    h.update(true);
    EXPECT_NE(h.slot.dialog(), nullptr);
}

TEST(ProjectsAlertSlot, EscapeChoosesCancelAndAClearedConditionClosesSilently) {
    test::kitApplication();
    AlertHarness h;
    h.update(true);
    // Escape runs the action of the button with the cancel role and then closed, the same order as
    // a click.
    QTest::keyClick(h.slot.dialog(), Qt::Key_Escape);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"cancel", "closed"}));

    h.calls.clear();
    // Needed after the Escape, since the slot stays shut until it has seen the condition cleared.
    h.update(false);
    h.update(true, "First");
    // A repeated true while the alert is up must refresh its content, so the title changes.
    h.update(true, "Second");
    EXPECT_EQ(h.slot.dialog()->titleText(), "Second");
    h.update(false);
    test::KitClock::flush();
    EXPECT_EQ(h.slot.dialog(), nullptr);
    // An alert closed by its condition is not a choice by the user, so neither a button action nor
    // closed may run.
    EXPECT_TRUE(h.calls.empty());
}

// Return takes the default button, from a button or from the text field:
// the alert's own action, or the cancel button beside a destructive one.
TEST(ProjectsAlertDialog, ReturnChoosesTheDefaultButton) {
    test::kitApplication();
    using Role = ProjectsAlertContent::Role;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Role>> buttons;
        bool withField;
        std::string chosen;
    };
    // A plain action wins over cancel even when listed second, cancel wins over a destructive
    // button listed first, and a lone cancel button is its own default.
    const Case cases[] = {
        {"action and cancel", {{"Cancel", Role::cancel}, {"Rename", Role::plain}}, true, "Rename"},
        {"destructive and cancel", {{"Delete", Role::destructive}, {"Cancel", Role::cancel}}, false, "Cancel"},
        {"one button", {{"OK", Role::cancel}}, false, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(400, 400);
        host.show();
        std::vector<std::string> calls;
        ProjectsAlertContent content{.title = "Title"};
        for (const auto& [title, role] : c.buttons)
            content.buttons.push_back({title, role, [&calls, title] { calls.push_back(title); }});
        if (c.withField) content.textField = ProjectsAlertContent::TextField{"Name", "Old", {}};
        auto* dialog = new ProjectsAlertDialog(std::move(content), &host);
        dialog->open();
        // With a text field the key goes to the field, so that row also proves that Return gets
        // from there to the default button.
        QWidget* target = dialog->textField() ? static_cast<QWidget*>(dialog->textField()) : dialog;
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(calls, std::vector<std::string>{c.chosen});
        // Deleted while calls and host are still alive. Deleting a child takes it off its parent,
        // so the host won't delete it again.
        delete dialog;
    }
}

TEST(ProjectsAlertDialog, TextFieldReportsEveryEdit) {
    test::kitApplication();
    QWidget host;
    std::vector<std::string> edits;
    ProjectsAlertDialog dialog({.title = "Rename",
                                .textField = ProjectsAlertContent::TextField{"Name", "Old", [&](const std::string& t) {
                                                                                 edits.push_back(t);
                                                                             }}},
                               &host);
    ASSERT_NE(dialog.textField(), nullptr);
    EXPECT_EQ(dialog.textField()->text(), "Old");
    EXPECT_EQ(dialog.textField()->placeholderText(), "Name");
    // Clearing from code must leave no entry in edits, while each typed key reports the whole text
    // so far: "a", then "ab". QLineEdit's textEdited behaves this way; textChanged would also
    // report the clear.
    dialog.textField()->clear();
    QTest::keyClicks(dialog.textField(), "ab");
    EXPECT_EQ(edits, (std::vector<std::string>{"a", "ab"}));
}

TEST(ProjectsPhotoPicker, KeepsThePickUpToTheLimitAndLetsStrangersFailInTheImport) {
    const std::vector<PhotoAsset> library{{"Videos/b.mov", PhotoMediaType::video, "/lib/Videos/b.mov"},
                                          {"Pictures/2024/c.jpg", PhotoMediaType::image, "/lib/Pictures/2024/c.jpg"}};
    // Finds an asset by its full file path and gives nullopt for a file outside the library.
    const auto assetAt = [&library](const std::filesystem::path& file) -> std::optional<PhotoAsset> {
        for (const auto& asset : library)
            if (asset.file == file) return asset;
        return std::nullopt;
    };
    // Three files meet a limit of 2: the first two stay in the order picked, and b.mov is dropped
    // although the library has it.
    const auto picked = pickedItems(assetAt, {"/elsewhere/x.MOV", "/lib/Pictures/2024/c.jpg", "/lib/Videos/b.mov"}, 2);
    ASSERT_EQ(picked.size(), 2u);
    // Not in the library: no identifier to fetch it by, so its import fails and says so.
    EXPECT_EQ(picked[0], (PhotoAsset{"", PhotoMediaType::video, "/elsewhere/x.MOV"}));
    EXPECT_EQ(picked[1], library[1]);
    // A file without an extension counts as an image, whereas x.MOV above counts as a video
    // despite its capitals.
    EXPECT_EQ(pickedItems(assetAt, {"/elsewhere/notes"}, 1).at(0).mediaType, PhotoMediaType::image);
}

} // namespace
} // namespace tw
