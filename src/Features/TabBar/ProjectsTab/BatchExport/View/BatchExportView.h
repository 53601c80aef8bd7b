#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportAction.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportViewServices.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "UI/MainScheduler.h"

#include <QPointF>
#include "UI/SheetCardParts.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace tw {

class BatchExportFooter;
class BatchExportItemList;
class BatchExportOptionsSection;
class BatchExportProgressSection;
class Tween;

// The batch export sheet: a bottom card over a dimmed backdrop that fills its
// host. Before the run it lists the items with their options, the space
// notes and the export button (scrolling when the window is too short);
// from the run on it shows the progress and the controls of the phase. The
// backdrop, the close button and a downward drag of the header past 90
// points close it, but only while nothing runs; `closeTapped` reaches the
// store 0.3 s after the card starts to leave. The card slides in, out and
// back from a short drag on the scheduler's clock. It keeps no phase of its own:
// it shows the store and sends its actions.
class BatchExportView : public QWidget, public SheetCardMetrics {
public:
    using BatchExportStore = Store<BatchExportState, BatchExportAction>;

    static constexpr int entranceMilliseconds = 360;
    static constexpr int springBackMilliseconds = 300;
    // The card never covers the top of the window.
    static constexpr int topMargin = 40;

    // Empty services are filled with the desktop's (BatchExportViewServices::desktop).
    explicit BatchExportView(BatchExportStore store, QWidget* parent = nullptr, BatchExportViewServices services = {},
                             std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    bool isShown() const { return isShown_; }
    double dragOffset() const { return dragOffset_; }
    // Where the card stands below its resting place now (it slides there).
    double presentedOffset() const { return presentedOffset_; }
    double backdropOpacity() const;
    // Slides the card out, then sends `closeTapped`; later calls do nothing.
    void dismiss();

    QWidget* card() const { return card_; }
    QWidget* header() const { return header_; }
    QLabel* title() const { return title_; }
    QLabel* subtitle() const { return subtitle_; }
    QAbstractButton* closeButton() const { return closeButton_; }
    QScrollArea* optionsScroll() const { return optionsScroll_; }
    // The options are taller than the window allows, so they scroll.
    bool isOptionsScrolling() const;
    BatchExportItemList* itemList() const { return itemList_; }
    BatchExportOptionsSection* options() const { return options_; }
    BatchExportFooter* footer() const { return footer_; }
    BatchExportProgressSection* progress() const { return progress_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildOptions();
    void observeForeground();

    void observe();
    void render();
    void renderAlert(const BatchExportState& state);
    void presentAlert();
    void placeCard();
    void slideTo(double offset, int milliseconds);
    int optionsHeight(int width) const;
    bool isOptionsPhase() const;
    void send(BatchExportAction action) const { store_.send(std::move(action)); }

    BatchExportStore store_;
    BatchExportViewServices services_;
    std::shared_ptr<MainScheduler> scheduler_;
    ObservationSubscription subscription_;
    NotificationCenter::Observation foreground_;
    bool appeared_ = false;
    bool isShown_ = false;
    bool dismissing_ = false;
    bool alertShown_ = false;
    double dragOffset_ = 0;
    double presentedOffset_ = hiddenOffset;
    Tween* slide_ = nullptr;
    void dragMoved(double offset);
    void dragReleased(double travelled);
    SheetHeaderDrag headerDrag_{dragMinimumDistance,
                                {[this](double offset) { dragMoved(offset); },
                                 [this](double travelled) { dragReleased(travelled); }}};

    QWidget* card_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QAbstractButton* closeButton_ = nullptr;
    QScrollArea* optionsScroll_ = nullptr;
    QWidget* optionsContent_ = nullptr;
    BatchExportItemList* itemList_ = nullptr;
    BatchExportOptionsSection* options_ = nullptr;
    BatchExportFooter* footer_ = nullptr;
    BatchExportProgressSection* progress_ = nullptr;
};

} // namespace tw
