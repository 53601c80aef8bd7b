#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPath.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertDialog.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"
#include "UI/WindowLayout.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QAbstractButton;

namespace tw {

class DuoEditorSideBar;
class NavigationBar;

// The page the projects screen pushes for one editor on its navigation stack:
// the photo or the video editor over the element's store, the editor's alert,
// a tab bar hider and, with the newer look, a navigation bar with the back
// button and the export item above it and the side bar with undo, redo, save
// preset and export below. With the older look the editors draw their own back
// and export buttons and none of these are added. Which editor it is follows
// from the element's case, which never changes for one element.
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
    // Null with the older look.
    NavigationBar* navigationBar() const { return bar_; }
    QAbstractButton* backButton() const;
    // The bar's export item, when the bar holds one (not where the side bar exports).
    QAbstractButton* saveButton() const;

    // Leaves the editor the way its back button does.
    void goBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The keyboard to the editor (the video editor's picture), unless one of its controls has it.
    void takeKeyboard();
    // What the export item is made from; it is made again only when this changes.
    struct SaveItem {
        bool hidesOnTablet = false;
        WindowLayoutClass layout = WindowLayoutClass::phone;
        std::optional<std::int64_t> batchCount;
        std::string itemNoun;
        friend bool operator==(const SaveItem&, const SaveItem&) = default;
    };

    void buildImage(const ProjectsPath::State& initial);
    void buildVideo(const ProjectsPath::State& initial);
    void buildNavigationBar();
    void observe();
    void refresh();
    void refreshSideBar();
    void refreshSaveItem();
    void refreshAlert();
    SaveItem currentSaveItem() const;
    // Keys go back only while the editor is what the user sees: a cover laid over it takes them.
    bool isUncovered() const;
    // Asks the editor to close what lies on top of it; false when nothing did.
    bool closeEditorsTopmost();
    template <class ImageAction, class VideoAction>
    void sendToEditor() const;

    ElementStore store_;
    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    bool isVideo_ = false;
    QWidget* editor_ = nullptr;
    NavigationBar* bar_ = nullptr;
    DuoEditorSideBar* sideBar_ = nullptr;
    std::optional<SaveItem> saveItem_;
    ProjectsAlertSlot alert_;
    ObservationSubscription subscription_;
};

} // namespace tw
