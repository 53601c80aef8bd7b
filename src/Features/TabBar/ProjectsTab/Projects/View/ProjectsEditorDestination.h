#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPath.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertDialog.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <memory>

namespace tw {

class DuoEditorSideBar;

// The page the projects screen pushes for one editor on its navigation stack:
// the photo or the video editor over the element's store, the side bar with
// undo, redo, save preset and export, the editor's alert, and a tab bar hider. Which editor it is
// follows from the element's case, which never changes for one element.
class ProjectsEditorDestination : public QWidget {
public:
    using ElementStore = Store<ProjectsPath::State, ProjectsPath::Action>;

    ProjectsEditorDestination(ElementStore store, const ProjectsPath::State& initial, QWidget* parent,
                              PlatformTraits traits = PlatformTraits::desktop(),
                              std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~ProjectsEditorDestination() override;

    bool isVideo() const { return isVideo_; }
    QWidget* editor() const { return editor_; }
    DuoEditorSideBar* sideBar() const { return sideBar_; }
    ProjectsAlertDialog* alert() const { return alert_.dialog(); }

private:
    void buildImage(const ProjectsPath::State& initial);
    void buildVideo(const ProjectsPath::State& initial);
    void observe();
    void refresh();
    void refreshSideBar();
    void refreshAlert();

    ElementStore store_;
    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    bool isVideo_ = false;
    QWidget* editor_ = nullptr;
    DuoEditorSideBar* sideBar_ = nullptr;
    ProjectsAlertSlot alert_;
    ObservationSubscription subscription_;
};

} // namespace tw
