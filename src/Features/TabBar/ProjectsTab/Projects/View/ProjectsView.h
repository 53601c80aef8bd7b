#pragma once

#include "Features/TabBar/ProjectsTab/Export/View/ExportViewServices.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertDialog.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsPhotoPicker.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsScreenLayout.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsSelectionBar.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsToolbar.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QStackedWidget;

class QTimer;

namespace tw {

class ExportView;
class FilesImportPicker;
class LargeCopyAlert;
class NewProjectMenu;
class ProjectsEmptyState;
class ProjectsGridView;
class GalleryPermissionView;
class ImportBannerView;
class LoadingView;
class NavigationBar;
class NavigationTitle;
class ProjectsEditorDestination;
class WhatsNewCardView;

// The projects tab: a navigation stack whose root lists the projects and
// batches (with the bar's options, the selection bar or the new-project
// button at the bottom) and whose pushed pages are the editors of the
// feature's path; over it the import banner, the alerts and dialogs, and the
// covers of export, batch export, the photo-library permission and what's new.
// It keeps no state of the feature: it shows the store and sends its actions,
// and owns only whether the delete-selected confirmation is up.
class ProjectsView : public QWidget {
public:
    using State = ProjectsReducerState;
    using Action = ProjectsReducerAction;
    using ProjectsStore = Store<State, Action>;

    using PhotoPickerRequest = ProjectsPhotoPickerRequest;
    using PhotoPicker = ProjectsPhotoPicker;

    struct Options {
        PlatformTraits traits = PlatformTraits::desktop();
        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
        PhotoPicker photoPicker;
        // The export screen's surroundings; closing the cover is the screen's own.
        std::function<ExportViewServices(QWidget* parent)> exportServices;
    };

    enum class Alert {
        iCloudOriginal, importFailure, iCloudBatch, batchNotice, importSummary,
        batchSync, rename, ungroup, batchDelete, deleteSelected,
    };
    static constexpr std::size_t alertCount = 10;

    explicit ProjectsView(ProjectsStore store, QWidget* parent = nullptr);
    ProjectsView(ProjectsStore store, QWidget* parent, Options options);
    ~ProjectsView() override;

    // The span of a vertical display fold in this view's coordinates; the size
    // classes come from this view's own size.
    void setFoldSpan(std::optional<ProjectsScreenLayout::Span> span);
    bool bothSizeClassesRegular() const { return bothRegular_; }
    std::optional<ProjectsScreenLayout::FoldPanes> foldLayout() const;
    std::vector<ProjectsScreenLayout::GridColumn> gridColumns() const;

    // Parts, for tests and the tab bar.
    QStackedWidget* navigationStack() const { return stack_; }
    ProjectsEditorDestination* topEditor() const;
    std::size_t pushedEditorCount() const { return pages_.size(); }
    NavigationBar* navigationBar() const { return bar_; }
    NavigationTitle* navigationTitle() const { return title_; }
    const ProjectsToolbar& toolbar() const { return *toolbar_; }
    QStackedWidget* contentArea() const { return content_; }
    QWidget* busyPage() const { return busyPage_; }
    LoadingView* loadingView() const { return loading_; }
    QWidget* gridPage() const { return gridPage_; }
    ProjectsGridView* grid() const { return grid_; }
    QWidget* emptyPage() const { return emptyPage_; }
    ProjectsEmptyState* emptyState() const { return emptyState_; }
    NewProjectMenu* newProjectMenu() const { return newProjectMenu_; }
    ProjectsSelectionBar* selectionBar() const { return selectionBar_; }
    QAbstractButton* newProjectButton() const { return newProject_; }
    ImportBannerView* importBanner() const { return banner_; }
    ProjectsAlertDialog* alert(Alert kind) const { return alerts_[static_cast<std::size_t>(kind)].dialog(); }
    bool showsDeleteConfirmation() const { return showDeleteConfirmation_; }
    QWidget* exportCover() const { return exportCover_; }
    ExportView* exportView() const { return exportView_; }
    QWidget* batchExportCover() const { return batchExportCover_; }
    GalleryPermissionView* galleryPermission() const { return gallery_; }
    WhatsNewCardView* whatsNew() const { return whatsNew_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildRoot();
    QWidget* buildGridPage();
    void layoutGrid();
    // The title sits over the left pane when the window has a fold.
    void attachTitle();
    QWidget* cover(const char* name);

    void observe();
    void render();
    void renderNavigation(const State& state);
    void releaseHeapSoon();
    static constexpr std::chrono::milliseconds kHeapReleaseDelay{1500};
    void renderContent(const State& state);
    void renderToolbar(const State& state);
    void renderBottomBar(const State& state);
    void renderBanner(const State& state);
    void renderPickers(const State& state);
    void renderAlerts(const State& state);
    void renderAlertsOfContent(const State& state);
    void renderCovers(const State& state);
    void renderExport(const State& state);
    void renderWhatsNew(const State& state);
    void renderGallery(const State& state);
    void renderBatchExport(const State& state);
    void placeOverlays();

    void send(Action action) const;
    // Builds a child screen without letting what its construction reads
    // redraw this screen; the child observes for itself.
    template <class Build>
    static void untracked(Build&& build) {
        (void)ObservationTracking::track(std::forward<Build>(build), [] {});
    }
    template <class Key>
    void bind(Key key, typename Key::Value value) const {
        send(Action{BindingAction<State>::set(key, std::move(value))});
    }
    void presentPicker(bool addClips, PhotoPickerRequest request);
    void setShowDeleteConfirmation(bool shown);

    ProjectsStore store_;
    Options options_;
    ObservationSubscription subscription_;
    bool bothRegular_ = false;
    std::optional<ProjectsScreenLayout::Span> foldSpan_;
    bool showDeleteConfirmation_ = false;
    bool mainPickerOpen_ = false;
    bool addClipsPickerOpen_ = false;

    QStackedWidget* stack_ = nullptr;
    QWidget* root_ = nullptr;
    NavigationBar* bar_ = nullptr;
    NavigationTitle* title_ = nullptr;
    std::optional<std::optional<ProjectsScreenLayout::Span>> titleSpan_;
    std::unique_ptr<ProjectsToolbar> toolbar_;
    QStackedWidget* content_ = nullptr;
    QWidget* busyPage_ = nullptr;
    LoadingView* loading_ = nullptr;
    QWidget* gridPage_ = nullptr;
    ProjectsGridView* grid_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    ProjectsEmptyState* emptyState_ = nullptr;
    NewProjectMenu* newProjectMenu_ = nullptr;
    FilesImportPicker* filesPicker_ = nullptr;
    LargeCopyAlert* largeCopyAlert_ = nullptr;
    ProjectsSelectionBar* selectionBar_ = nullptr;
    QAbstractButton* newProject_ = nullptr;
    ImportBannerView* banner_ = nullptr;
    std::map<StackElementID, ProjectsEditorDestination*> pages_;
    std::vector<StackElementID> pageOrder_;
    // Hands the heap's free pages back a moment after the last editor closed.
    QTimer* heapRelease_ = nullptr;
    std::array<ProjectsAlertSlot, alertCount> alerts_;
    // The notice the batch-notice slot was opened for: the next one in line opens afresh.
    std::optional<BatchNotice> presentedNotice_;

    QWidget* exportCover_ = nullptr;
    ExportView* exportView_ = nullptr;
    std::optional<UUID> exportIdentity_;
    QWidget* batchExportCover_ = nullptr;
    QPointer<QWidget> batchExport_;
    QWidget* galleryCover_ = nullptr;
    GalleryPermissionView* gallery_ = nullptr;
    QWidget* whatsNewCover_ = nullptr;
    WhatsNewCardView* whatsNew_ = nullptr;
};

} // namespace tw
