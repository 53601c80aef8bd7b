#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"

#include "Common/Utils/MediaImport/ImportedClipPreparer.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelTile.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchConfirmations.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QThreadPool>

#include <algorithm>

namespace tw {

namespace req = batch_switcher_request;

namespace {

BatchEditorSwitcher::Options withDefaults(BatchEditorSwitcher::Options options) {
    if (!options.scheduler) options.scheduler = MainScheduler::shared();
    if (!options.background)
        options.background = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
    if (!options.render)
        options.render = [](const ProjectData& project) { return ImportedClipPreparer::renderGradedThumbnail(project); };
    if (!options.isScreenReaderActive) options.isScreenReaderActive = [] { return QAccessible::isActive(); };
    return options;
}

bool contains(std::span<const UUID> ids, const UUID& id) { return std::ranges::find(ids, id) != ids.end(); }

} // namespace

BatchEditorSwitcher::BatchEditorSwitcher(QWidget* host, std::function<std::optional<BatchStripState>()> strip,
                                         std::function<void(Request)> send, Options options)
    : host_(host), strip_(std::move(strip)), send_(std::move(send)), options_(withDefaults(std::move(options))) {
    reel_ = new BatchReelView(host, options_.scheduler);
    installReelCallbacks();
}

// The reel is the switcher's, even while it sits in the host's layout.
BatchEditorSwitcher::~BatchEditorSwitcher() { delete reel_.data(); }

BatchReelView* BatchEditorSwitcher::reel() const { return reel_; }
BatchGridViewController* BatchEditorSwitcher::grid() const { return grid_; }
QMessageBox* BatchEditorSwitcher::presentedAlert() const { return alert_; }

void BatchEditorSwitcher::installReelCallbacks() {
    const QPointer<BatchEditorSwitcher> self(this);
    reel_->onClipTapped = [self](const UUID& id) {
        if (self) self->selectClip(id);
    };
    reel_->onGridTapped = [self] {
        if (self) self->openGrid();
    };
    reel_->onSyncTapped = [self] {
        if (self) self->syncTapped();
    };
    reel_->didUpdate = [self](const std::optional<BatchStripState>& strip) {
        if (self) self->stripDidUpdate(strip);
    };
    reel_->onAddTapped = [self] {
        if (self) self->send_(req::addClips{});
    };
    reel_->onClipAction = [self](const UUID& id, const BatchClipAction& action) {
        if (self) self->perform(action, {id}, {});
    };
}

void BatchEditorSwitcher::installGridCallbacks(BatchGridViewController* grid) {
    const QPointer<BatchEditorSwitcher> self(this);
    grid->onSelect = [self](const UUID& id) {
        if (self) self->selectClip(id);
    };
    grid->onExportSelected = [self](const std::vector<UUID>& ids) {
        if (self) self->send_(req::exportSelected{ids});
    };
    grid->menuProvider = [self](const UUID& id, QWidget* parent) -> QMenu* {
        if (!self || !self->reel_) return nullptr;
        return self->reel_->clipMenu(id, false, parent);
    };
    grid->onClipAction = [self](const std::vector<UUID>& ids, const BatchClipAction& action,
                                std::function<void()> completion) {
        if (self) self->perform(action, ids, std::move(completion));
    };
}

bool BatchEditorSwitcher::gridIsUp() const { return grid_ && grid_->presentingWidget(); }

bool BatchEditorSwitcher::hostPresents() const {
    return grid_ || (alert_ && alert_->isVisible()) || QApplication::activeModalWidget() != nullptr;
}

// --- Switching ---------------------------------------------------------------

void BatchEditorSwitcher::selectClip(const UUID& id) {
    const std::optional<BatchStripState> strip = strip_();
    if (!strip || strip->currentID == id) return;
    if (willSwitch) {
        const auto it = std::ranges::find(strip->clips, id, &BatchStripClip::id);
        willSwitch(it == strip->clips.end() ? std::nullopt : std::optional<BatchStripClip>(*it));
    }
    // Raised before the store has loaded it, so the reel answers the tap at once.
    reel_->markCurrent(id);
    send_(req::switchClip{id});
    const QPointer<BatchEditorSwitcher> self(this);
    options_.scheduler->schedule(kAnnouncementDelay, this, [self] {
        if (self) self->announceCurrent();
    });
}

void BatchEditorSwitcher::announceCurrent() {
    if (!reel_ || reel_->isHidden() || !options_.isScreenReaderActive()) return;
    QAccessibleEvent event(reel_->liftedTile(), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void BatchEditorSwitcher::switchDidFail() {
    const std::optional<BatchStripState> strip = strip_();
    reel_->update(strip, false);
    if (host_) alert_ = presentCannotOpenAlert(host_, strip ? strip->itemNoun : "clip");
    if (didFailSwitch) didFailSwitch();
}

// --- The grid ----------------------------------------------------------------

void BatchEditorSwitcher::openGrid() {
    if (!host_ || hostPresents()) return;
    const std::optional<BatchStripState> strip = strip_();
    if (!strip) return;
    auto* grid = new BatchGridViewController(*strip, options_.scheduler);
    installGridCallbacks(grid);
    grid_ = grid;
    cancelLiveRender();
    liveRenderLook_.reset();
    grid->present(host_, true);
    refreshLiveLook();
}

// Linking the looks from the grid closes it first, so the user sees the
// editor take the shared look. A grid already on its way out would never
// run a second completion, so the request then goes at once.
void BatchEditorSwitcher::syncTapped() {
    const std::optional<BatchStripState> strip = strip_();
    if (strip && !strip->syncLook && gridIsUp() && !grid_->isBeingDismissed()) {
        const QPointer<BatchEditorSwitcher> self(this);
        grid_->dismiss(true, [self] {
            if (self) self->send_(req::sync{});
        });
        return;
    }
    send_(req::sync{});
}

void BatchEditorSwitcher::stripDidUpdate(const std::optional<BatchStripState>& strip) {
    if (gridIsUp()) {
        if (strip) grid_->apply(*strip, true);
        else grid_->dismiss(true);
    }
    refreshLiveLook();
}

// --- Item actions ------------------------------------------------------------

void BatchEditorSwitcher::perform(const BatchClipAction& action, std::vector<UUID> clipIDs,
                                  std::function<void()> completion) {
    QPointer<BatchGridViewController> grid;
    if (gridIsUp() && !grid_->isBeingDismissed()) grid = grid_;
    QWidget* presenter = grid ? static_cast<QWidget*>(grid.data()) : host_.data();
    if (!presenter) return;
    if (const std::optional<BatchStripState> strip = strip_()) {
        const QPointer<BatchEditorSwitcher> self(this);
        auto confirmed = [self, action, clipIDs, completion, grid] {
            if (self) self->carryOut(action, clipIDs, completion, grid);
        };
        if (QMessageBox* alert = confirmationAlert(action, clipIDs, *strip, confirmed, presenter)) {
            alert_ = alert;
            alert->open();
            return;
        }
    }
    carryOut(action, clipIDs, completion, grid);
}

// Removing the open item opens its neighbour first, so the editor never
// shows an item that has left the batch.
void BatchEditorSwitcher::carryOut(const BatchClipAction& action, const std::vector<UUID>& clipIDs,
                                   const std::function<void()>& completion, QPointer<BatchGridViewController> grid) {
    if (std::holds_alternative<batch_clip_action::removeFromBatch>(action) && !clipIDs.empty()) {
        const std::optional<BatchStripState> strip = strip_();
        if (strip && contains(clipIDs, strip->currentID)) {
            if (const std::optional<UUID> next = nextClip(clipIDs)) selectClip(*next);
            else if (grid) grid->dismiss(false);
        }
    }
    send_(req::clipAction{action, clipIDs});
    if (completion) completion();
}

std::optional<UUID> BatchEditorSwitcher::nextClip(std::span<const UUID> removed) const {
    const std::optional<BatchStripState> strip = strip_();
    if (!strip || !contains(removed, strip->currentID)) return std::nullopt;
    if (strip->memberCount - static_cast<std::int64_t>(removed.size()) < 2) return std::nullopt;
    const auto& clips = strip->clips;
    const auto current = std::ranges::find(clips, strip->currentID, &BatchStripClip::id);
    if (current == clips.end()) return std::nullopt;
    const auto kept = [&](const BatchStripClip& clip) { return !contains(removed, clip.id); };
    if (const auto after = std::find_if(std::next(current), clips.end(), kept); after != clips.end()) return after->id;
    const auto before = std::find_if(std::make_reverse_iterator(current), clips.rend(), kept);
    if (before != clips.rend()) return before->id;
    return std::nullopt;
}

// --- Live look ---------------------------------------------------------------

void BatchEditorSwitcher::cancelLiveRender() { ++liveRenderGeneration_; }

// A run of changes closer than the debounce renders once, after the last.
void BatchEditorSwitcher::refreshLiveLook() {
    if (!grid_ || grid_->isBeingDismissed() || !currentProject) return;
    std::optional<ProjectData> project = currentProject();
    if (!project) return;
    if (liveRenderLook_ && liveRenderLook_->id == project->id && BatchLook::sameGrade(*liveRenderLook_, *project))
        return;
    liveRenderLook_ = project;
    cancelLiveRender();
    const unsigned generation = liveRenderGeneration_;
    const QPointer<BatchEditorSwitcher> self(this);
    options_.scheduler->schedule(kLiveLookDebounce, this, [self, generation, project = std::move(*project)] {
        if (self && generation == self->liveRenderGeneration_) self->renderLiveLook(generation, project);
    });
}

void BatchEditorSwitcher::renderLiveLook(unsigned generation, ProjectData project) {
    const QPointer<BatchEditorSwitcher> self(this);
    options_.background([self, generation, project = std::move(project), render = options_.render] {
        SharedImage image = render(project);
        // Back on the GUI thread; the switcher is looked at only there.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, project, image = std::move(image)] {
                if (self) self->liveLookRendered(generation, project, image);
            },
            Qt::QueuedConnection);
    });
}

void BatchEditorSwitcher::liveLookRendered(unsigned generation, const ProjectData& project, const SharedImage& image) {
    if (generation != liveRenderGeneration_) return;
    if (!image) {
        liveRenderLook_.reset(); // the next refresh tries again
        return;
    }
    if (grid_) grid_->setLiveThumbnail(image, project.id);
}

} // namespace tw
