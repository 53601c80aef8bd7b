#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcherRequest.h"
#include "Persistence/Records/ProjectData.h"
#include "UI/MainScheduler.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QMessageBox;

namespace tw {

class BatchGridViewController;
class BatchReelView;

// Stands between the batch views and an editor's store: owns the reel, opens
// and feeds the grid, turns every gesture into one request, asks before the
// actions that need it, raises a chosen item at once while the store loads
// it, reports a failed switch, and keeps the grid's tile of the open item
// showing the edits made so far. It holds no batch state: it asks `strip`
// whenever it needs the batch. Lives on the GUI thread; its owner is the
// editor screen, which it never keeps alive.
class BatchEditorSwitcher : public QObject {
public:
    using Request = BatchEditorSwitcherRequest;
    // Runs a job off the GUI thread.
    using Background = std::function<void(std::function<void()>)>;
    using Renderer = std::function<SharedImage(const ProjectData&)>;

    struct Options {
        std::shared_ptr<MainScheduler> scheduler; // the shared one when unset
        Background background;                    // the global thread pool when unset
        Renderer render;                          // the graded thumbnail when unset
        std::function<bool()> isScreenReaderActive; // Qt's accessibility state when unset
    };

    static constexpr auto kLiveLookDebounce = std::chrono::milliseconds(150);
    static constexpr auto kAnnouncementDelay = std::chrono::milliseconds(400);

    BatchEditorSwitcher(QWidget* host, std::function<std::optional<BatchStripState>()> strip,
                        std::function<void(Request)> send, Options options = {});
    ~BatchEditorSwitcher() override;

    // Called with the coming item just before a switch is requested.
    std::function<void(const std::optional<BatchStripClip>&)> willSwitch;
    // Called once a failed switch has been shown to the user.
    std::function<void()> didFailSwitch;
    // The open item with the edits made so far, for the grid's live tile.
    std::function<std::optional<ProjectData>()> currentProject;

    // The host puts it into its layout; it goes with the switcher.
    BatchReelView* reel() const;
    BatchGridViewController* grid() const;
    QMessageBox* presentedAlert() const;
    const std::optional<ProjectData>& liveRenderLook() const { return liveRenderLook_; }

    // The screen calls these when the panel's snapshot and the store's
    // failure count change.
    void refreshLiveLook();
    void switchDidFail();

    void selectClip(const UUID& id);
    void openGrid();
    void syncTapped();
    void stripDidUpdate(const std::optional<BatchStripState>& strip);
    void perform(const BatchClipAction& action, std::vector<UUID> clipIDs, std::function<void()> completion);
    // The item to open when the open one is removed with `removed`; none when
    // it is not among them or the batch will not survive.
    std::optional<UUID> nextClip(std::span<const UUID> removed) const;

private:
    void installReelCallbacks();
    void installGridCallbacks(BatchGridViewController* grid);
    void carryOut(const BatchClipAction& action, const std::vector<UUID>& clipIDs,
                  const std::function<void()>& completion, QPointer<BatchGridViewController> presenter);
    bool hostPresents() const;
    bool gridIsUp() const;
    void announceCurrent();
    void cancelLiveRender();
    void renderLiveLook(unsigned generation, ProjectData project);
    void liveLookRendered(unsigned generation, const ProjectData& project, const SharedImage& image);

    QPointer<QWidget> host_;
    std::function<std::optional<BatchStripState>()> strip_;
    std::function<void(Request)> send_;
    Options options_;
    QPointer<BatchReelView> reel_;
    QPointer<BatchGridViewController> grid_;
    QPointer<QMessageBox> alert_;
    std::optional<ProjectData> liveRenderLook_;
    // Each refresh supersedes the renders before it; a stale one is dropped.
    unsigned liveRenderGeneration_ = 0;
};

} // namespace tw
