#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAction.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportState.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportLayout.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportViewServices.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace tw {

class ExportingLabel;
class ExportPictureView;
class MainButton;
class NavigationBar;
class NavigationCloseButton;
class RateUsCard;
class TagPill;

// The page shown while one photo or video is exported and after it is saved:
// first the status with pulsing dots, the picture with its progress round the
// edge and a Cancel button; then the success title, the picture with a check
// mark, the copyable tag, Share and New project, and a close button in the
// bar; the rate-us card over either. It keeps no phase of its own: it shows
// the export store, sends its actions and writes its few bound fields.
//
// The same pieces take one of four arrangements (`ExportLayout`), chosen
// again whenever the window is resized: on a desktop window, title and
// picture over the buttons when both size classes are regular, else the
// header over the action block, scrolling when the window is too short.
class ExportView : public QWidget {
public:
    using ExportStore = Store<ExportState, ExportAction>;

    static constexpr double pictureScale = 0.9;
    // The picture of the regular and side-by-side layouts fits this height at most.
    static constexpr int maximumFittedPictureHeight = 380;
    static constexpr int sideBySidePictureInset = 24;

    ExportView(ExportStore store, ExportViewServices services, QWidget* parent = nullptr,
               std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
               PlatformTraits traits = PlatformTraits::desktop());
    ~ExportView() override;

    // The picture's box in the stacked layouts: from this view's size once it
    // has one, else from the screen.
    QSizeF pictureSize() const;

    ExportLayout layout() const { return layout_; }
    // A host whose window keeps a toolbar on a side edge says so; the picture
    // then stands beside the texts on a regular width.
    void setToolbarVerticalEdge(bool present);

    NavigationBar* navigationBar() const { return bar_; }
    // Null until the export is saved.
    QAbstractButton* closeButton() const;
    ExportingLabel* exportingLabel() const { return exportingLabel_; }
    QWidget* exportingStatus() const { return exportingStatus_; }
    QLabel* successTitle() const { return successTitle_; }
    ExportPictureView* picture() const { return picture_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    QWidget* actionBlock() const { return actionBlock_; }
    QLabel* tagCaption() const { return tagCaption_; }
    TagPill* tagPill() const { return tagPill_; }
    MainButton* shareButton() const { return share_; }
    QAbstractButton* newProjectButton() const { return newProject_; }
    RateUsCard* rateUs() const { return rateUs_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void buildStatus(QWidget* parent);
    QWidget* buildActionBlock(QWidget* parent);
    void arrange();
    QVBoxLayout* stackHeader(int bottomMargin);
    void arrangeStacked();
    void arrangeCompact();
    void arrangeRegular();
    void arrangeSideBySide();
    void buildRateUs();

    void observe();
    void render();
    void renderPicture(const ExportState& state);
    void renderCloseButton(bool shown);
    void renderPresentations(const ExportState& state);
    void presentShare();
    void presentAlert();
    void layoutPicture();

    template <class Key>
    void bind(Key key, typename Key::Value value) {
        store_.send(ExportAction{BindingAction<ExportState>::set(key, std::move(value))});
    }
    void sendStopSession();

    ExportStore store_;
    ExportViewServices services_;
    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    ObservationSubscription subscription_;
    bool appeared_ = false;
    bool stopped_ = false;
    // The flow whose save this screen started; it stops that flow only.
    std::optional<UUID> startedFlow_;
    bool sharing_ = false;
    std::uint64_t shownAlert_ = 0;
    std::optional<BitmapImage> shownPicture_;
    std::optional<bool> closeShown_;
    bool toolbarVerticalEdge_ = false;
    ExportLayout layout_ = ExportLayout::wideStacked;
    std::optional<ExportLayout> arranged_;

    NavigationBar* bar_ = nullptr;
    NavigationCloseButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* status_ = nullptr;
    QWidget* exportingStatus_ = nullptr;
    ExportingLabel* exportingLabel_ = nullptr;
    QLabel* successTitle_ = nullptr;
    ExportPictureView* picture_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QWidget* actionBlock_ = nullptr;
    QLabel* tagCaption_ = nullptr;
    TagPill* tagPill_ = nullptr;
    MainButton* share_ = nullptr;
    QSpacerItem* shareGap_ = nullptr;
    QAbstractButton* newProject_ = nullptr;
    RateUsCard* rateUs_ = nullptr;
};

} // namespace tw
