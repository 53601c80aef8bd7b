#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/FiltersPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/StoreFieldObserver.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

class AdjustPanelUIView;
class CustomizableSegmentControl;
class EffectsPanelUIView;

// The editing panel both editors embed: the three mode tabs over a container
// that shows the panel of the current editing mode (looks, adjust, effects).
// The host makes all three panels itself over its store, so every editor that
// embeds it has them.
// It follows `editingMode` whoever changed it, tells its owner of every change
// of `hasEdits`, and opens the LUT file picker when the reducer asks for one.
// It never changes state itself: it sends panel actions.
class PanelViewController : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    // Opens a picker for one ".cube" file; calls `picked` with the chosen
    // files or `cancelled`. The live one is a non-blocking file dialog.
    using FilePicker = std::function<void(QWidget* host, std::function<void(std::vector<std::filesystem::path>)> picked,
                                          std::function<void()> cancelled)>;

    // What takes one mode's place in a test: the widget (the container becomes
    // its parent) and the step run each time the host is about to appear.
    struct HostedPanel {
        QWidget* view = nullptr;
        std::function<void()> observeStore;
    };
    using StandIn = std::function<HostedPanel(PanelStore store, QWidget* parent)>;
    // Tests replace a panel they do not look at; the program sets none.
    struct StandIns {
        StandIn filters;
        StandIn edit;
        StandIn effects;
        const StandIn& operator[](EditingMode mode) const;
    };

    struct Options {
        StandIns standIns;
        FilePicker filePicker;
        // Drives the adjust and effects panels' animations.
        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
        PlatformTraits traits = PlatformTraits::desktop();
        bool verticalBarEdge = false;
        FiltersPanelUIView::Options lookPanel;
    };

    explicit PanelViewController(PanelStore store, QWidget* parent = nullptr);
    PanelViewController(PanelStore store, QWidget* parent, Options options);
    ~PanelViewController() override;

    std::function<void()> updateSavePresetButtonState;

    CustomizableSegmentControl* segmentedControl() const { return segmentedControl_; }
    QWidget* containerView() const { return containerView_; }
    QWidget* panelView(EditingMode mode) const;
    // Each null only while a stand-in holds its place.
    FiltersPanelUIView* filtersPanelView() const { return filtersPanel_; }
    AdjustPanelUIView* adjustPanelView() const { return adjustPanel_; }
    EffectsPanelUIView* effectsPanelView() const { return effectsPanel_; }
    std::optional<bool> appliedLargeTabTitles() const { return appliedLargeTabTitles_; }
    int titlePixelSize() const { return titlePixelSize_; }

    void segmentChanged(int index);
    void documentPickerDidPick(const std::vector<std::filesystem::path>& urls);
    void documentPickerWasCancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupViews(Options options);
    HostedPanel makePanel(EditingMode mode, Options& options);
    void layoutViews();
    bool shouldUseLargeTabTitles() const;
    void applyTitleFonts(bool large, bool appFont);
    void observeStore();
    void editingModeChanged(EditingMode mode);
    void presentFileImporter();
    void send(PanelReducer::Action action) const { store_.send(std::move(action)); }

    PanelStore store_;
    StoreFieldObserver::Handles cancellables_;
    FilePicker filePicker_;
    PlatformTraits traits_;
    bool verticalBarEdge_;
    CustomizableSegmentControl* segmentedControl_ = nullptr;
    QWidget* containerView_ = nullptr;
    std::array<HostedPanel, 3> panels_{};
    FiltersPanelUIView* filtersPanel_ = nullptr;
    AdjustPanelUIView* adjustPanel_ = nullptr;
    EffectsPanelUIView* effectsPanel_ = nullptr;
    std::optional<bool> appliedLargeTabTitles_;
    int titlePixelSize_ = 12;
    bool pickerShown_ = false;
};

} // namespace tw
