#include "BatchViewTesting.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridViewController.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Foundation/Localizer.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <chrono>

namespace tw {
namespace {

namespace req = batch_switcher_request;
namespace ca = batch_clip_action;
using Request = BatchEditorSwitcher::Request;
using namespace std::chrono_literals;

// A switcher over a strip the test sets, with a host screen, the kit's clock,
// render jobs kept until the test runs them and a record of every request.
struct SwitcherHarness {
    test::KitClock kit;
    std::unique_ptr<QWidget> host;
    std::optional<BatchStripState> strip;
    std::vector<Request> sent;
    std::vector<std::function<void()>> jobs;
    std::vector<ProjectData> rendered;
    SharedImage renderResult = test::stillOf(8, 8);
    std::unique_ptr<BatchEditorSwitcher> switcher;
    std::vector<std::optional<UUID>> willSwitch;
    int failures = 0;

    explicit SwitcherHarness(int items = 5, bool syncLook = false) {
        test::kitApplication();
        host = std::make_unique<QWidget>();
        host->resize(390, 844);
        host->show();
        strip = test::makeStrip(items, syncLook, 0);
        BatchEditorSwitcher::Options options;
        options.scheduler = kit.scheduler;
        options.background = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
        options.render = [this](const ProjectData& p) {
            rendered.push_back(p);
            return renderResult;
        };
        switcher = std::make_unique<BatchEditorSwitcher>(
            host.get(), [this] { return strip; }, [this](Request r) { sent.push_back(std::move(r)); }, options);
        switcher->willSwitch = [this](const std::optional<BatchStripClip>& c) {
            willSwitch.push_back(c ? std::optional(c->id) : std::nullopt);
        };
        switcher->didFailSwitch = [this] { ++failures; };
        switcher->reel()->update(strip, false);
    }
    ~SwitcherHarness() {
        switcher.reset();
        host.reset();
        test::KitClock::flush();
    }

    UUID id(std::size_t i) const { return strip->clips[i].id; }
    void openGrid() {
        switcher->openGrid();
        kit.advance(400ms);
    }
    void runJobs() {
        auto pending = std::move(jobs);
        jobs.clear();
        for (auto& job : pending) job();
        test::KitClock::flush();
    }
    QAbstractButton* alertButton(const char* key) const {
        QMessageBox* alert = switcher->presentedAlert();
        if (!alert) return nullptr;
        for (QAbstractButton* b : alert->buttons())
            if (b->text().toStdString() == localized(key)) return b;
        return nullptr;
    }
};

std::optional<UUID> switchedTo(const Request& r) {
    if (const auto* s = std::get_if<req::switchClip>(&r)) return s->value;
    return std::nullopt;
}

TEST(BatchEditorSwitcher, ATapRaisesTheItemAndAsksToSwitchOnce) {
    SwitcherHarness h;
    // The open item: nothing at all.
    h.switcher->selectClip(h.id(0));
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(h.willSwitch.empty());

    h.switcher->reel()->onClipTapped(h.id(3));
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(switchedTo(h.sent[0]), h.id(3));
    EXPECT_EQ(h.willSwitch, (std::vector<std::optional<UUID>>{h.id(3)}));
    // The reel shows it raised before the store has answered.
    EXPECT_EQ(h.switcher->reel()->strip()->currentID, h.id(3));
}

TEST(BatchEditorSwitcher, ReelGesturesBecomeRequests) {
    SwitcherHarness h(3, true);
    h.switcher->reel()->onClipAction(h.id(1), ca::copyGrade{});
    h.switcher->reel()->onSyncTapped();
    h.switcher->reel()->onAddTapped();
    ASSERT_EQ(h.sent.size(), 3u);
    const auto* action = std::get_if<req::clipAction>(&h.sent[0]);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->action, BatchClipAction(ca::copyGrade{}));
    EXPECT_EQ(action->clipIDs, std::vector<UUID>{h.id(1)});
    EXPECT_TRUE(std::holds_alternative<req::sync>(h.sent[1]));
    EXPECT_TRUE(std::holds_alternative<req::addClips>(h.sent[2]));
}

struct RemovalCase {
    const char* name;
    std::size_t current;
    std::vector<std::size_t> removed;
    std::optional<std::size_t> opens; // none: only the removal goes out
};

TEST(BatchEditorSwitcher, RemovingTheOpenItemOpensANeighbourAfterConfirmation) {
    const std::vector<RemovalCase> cases{
        {"middle opens the right neighbour", 2, {2}, 3},
        {"last opens the left neighbour", 4, {4}, 3},
        {"skips the others removed with it", 1, {1, 2}, 3},
        {"too few left: no switch", 0, {0, 1, 2, 3}, std::nullopt},
        {"an item that is not open: no switch", 0, {3}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwitcherHarness h;
        h.strip->currentID = h.id(c.current);
        h.switcher->reel()->update(h.strip, false);
        h.openGrid();
        QPointer<BatchGridViewController> grid = h.switcher->grid();
        ASSERT_TRUE(grid);
        std::vector<UUID> ids;
        for (std::size_t i : c.removed) ids.push_back(h.id(i));
        int completed = 0;
        h.switcher->perform(ca::removeFromBatch{}, ids, [&] { ++completed; });
        // Nothing goes out before the user confirms, and the question sits over the grid.
        EXPECT_TRUE(h.sent.empty());
        ASSERT_NE(h.switcher->presentedAlert(), nullptr);
        EXPECT_EQ(h.switcher->presentedAlert()->parentWidget(), grid.data());
        ASSERT_NE(h.alertButton("batch.strip.remove"), nullptr);
        h.alertButton("batch.strip.remove")->click();
        test::KitClock::flush();

        std::vector<std::optional<UUID>> switched;
        for (const auto& r : h.sent) switched.push_back(switchedTo(r));
        if (c.opens) {
            ASSERT_EQ(h.sent.size(), 2u);
            EXPECT_EQ(switched[0], h.id(*c.opens));
        } else {
            ASSERT_EQ(h.sent.size(), 1u);
        }
        const auto* removal = std::get_if<req::clipAction>(&h.sent.back());
        ASSERT_NE(removal, nullptr);
        EXPECT_EQ(removal->clipIDs, ids);
        EXPECT_EQ(completed, 1);
        // Only a removal that leaves nothing to open takes the grid away, at once.
        const bool dismissed = c.removed.size() == 4;
        EXPECT_EQ(!grid || grid->isBeingDismissed(), dismissed);
    }
}

TEST(BatchEditorSwitcher, CancellingAConfirmationSendsNothing) {
    SwitcherHarness h;
    int completed = 0;
    h.switcher->perform(ca::pasteGradeToAll{}, {h.id(1)}, [&] { ++completed; });
    ASSERT_NE(h.alertButton("common.cancel"), nullptr);
    h.alertButton("common.cancel")->click();
    test::KitClock::flush();
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(completed, 0);
    // Actions that need no question go out at once, with the completion.
    h.switcher->perform(ca::makeCover{}, {h.id(1)}, [&] { ++completed; });
    EXPECT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(completed, 1);
}

TEST(BatchEditorSwitcher, AFailedSwitchTakesTheRaisedItemBackAndSaysSo) {
    SwitcherHarness h;
    h.switcher->selectClip(h.id(2));
    EXPECT_EQ(h.switcher->reel()->strip()->currentID, h.id(2));
    // The store could not open it: its strip still names the first item.
    h.switcher->switchDidFail();
    EXPECT_EQ(h.switcher->reel()->strip()->currentID, h.id(0));
    ASSERT_NE(h.switcher->presentedAlert(), nullptr);
    EXPECT_EQ(h.switcher->presentedAlert()->text().toStdString(), localized("batch.strip.cant_open_message_photo"));
    EXPECT_EQ(h.failures, 1);
    // With the batch gone the clip texts are used.
    h.strip.reset();
    h.switcher->switchDidFail();
    EXPECT_EQ(h.switcher->presentedAlert()->text().toStdString(), localized("batch.strip.cant_open_message_clip"));
    EXPECT_FALSE(h.switcher->reel()->isVisible());
}

TEST(BatchEditorSwitcher, TheLiveLookRendersOnceAfterARunOfChanges) {
    SwitcherHarness h;
    ProjectData project;
    project.id = h.id(0);
    h.switcher->currentProject = [&] { return std::optional(project); };
    // Without the grid nothing renders.
    h.switcher->refreshLiveLook();
    h.kit.advance(200ms);
    EXPECT_TRUE(h.jobs.empty());

    h.openGrid(); // opening refreshes once
    h.runJobs();
    ASSERT_EQ(h.rendered.size(), 1u);
    h.rendered.clear();
    project.filterIntensity = 0.3;
    h.switcher->refreshLiveLook();
    h.kit.advance(100ms);
    project.filterIntensity = 0.6;
    h.switcher->refreshLiveLook();
    h.kit.advance(100ms);
    EXPECT_TRUE(h.jobs.empty()); // the second change restarted the wait
    h.kit.advance(60ms);
    ASSERT_EQ(h.jobs.size(), 1u);
    h.runJobs();
    ASSERT_EQ(h.rendered.size(), 1u);
    EXPECT_EQ(h.rendered[0].filterIntensity, 0.6);
    ASSERT_TRUE(h.switcher->grid());
    EXPECT_EQ(h.switcher->grid()->tiles().at(h.id(0)).image, h.renderResult);

    // The same grade again renders nothing; a failed render allows a retry.
    h.switcher->refreshLiveLook();
    h.kit.advance(200ms);
    EXPECT_TRUE(h.jobs.empty());
    h.renderResult = nullptr;
    project.filterIntensity = 0.9;
    h.switcher->refreshLiveLook();
    h.kit.advance(200ms);
    h.runJobs();
    EXPECT_FALSE(h.switcher->liveRenderLook().has_value());
}

TEST(BatchEditorSwitcher, ASupersededRenderIsDropped) {
    SwitcherHarness h;
    ProjectData project;
    project.id = h.id(0);
    h.switcher->currentProject = [&] { return std::optional(project); };
    h.openGrid();
    h.runJobs();
    const SharedImage first = h.renderResult;
    project.filterIntensity = 0.5;
    h.switcher->refreshLiveLook();
    h.kit.advance(200ms);
    ASSERT_EQ(h.jobs.size(), 1u);
    auto stale = std::move(h.jobs.front());
    h.jobs.clear();
    // Reopening the grid cancels what was in flight.
    h.switcher->grid()->dismiss(false);
    test::KitClock::flush();
    h.renderResult = test::stillOf(4, 4);
    stale();
    test::KitClock::flush();
    h.openGrid();
    ASSERT_TRUE(h.switcher->grid());
    EXPECT_NE(h.switcher->grid()->tiles().at(h.id(0)).image, h.renderResult);
}

TEST(BatchEditorSwitcher, LinkingFromTheGridClosesItFirstAndSyncsOnce) {
    SwitcherHarness h(3, false);
    h.openGrid();
    QPointer<BatchGridViewController> grid = h.switcher->grid();
    ASSERT_TRUE(grid);
    // Another screen over the editor: a second grid is not opened.
    h.switcher->openGrid();
    EXPECT_EQ(h.switcher->grid(), grid.data());

    h.switcher->syncTapped();
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(grid->isBeingDismissed());
    h.kit.advance(500ms);
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<req::sync>(h.sent[0]));
    EXPECT_FALSE(grid);
    // Without a grid the request goes at once.
    h.switcher->syncTapped();
    EXPECT_EQ(h.sent.size(), 2u);
}

TEST(BatchEditorSwitcher, AStripOfNoneClosesTheGridAndNewStripsReachIt) {
    SwitcherHarness h(3);
    h.openGrid();
    QPointer<BatchGridViewController> grid = h.switcher->grid();
    ASSERT_TRUE(grid);
    BatchStripState shorter = *h.strip;
    shorter.clips.pop_back();
    h.switcher->reel()->update(shorter, true);
    EXPECT_EQ(grid->strip().clips.size(), 2u);
    h.switcher->reel()->update(std::nullopt, true);
    EXPECT_TRUE(grid->isBeingDismissed());
    h.kit.advance(500ms);
    EXPECT_FALSE(grid);
}

} // namespace
} // namespace tw
