#pragma once

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionAction.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionState.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"

#include "UI/SheetCardParts.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace tw {

class BitrateSlider;
class CodecChip;
class CustomizableSegmentControl;
class MainButton;
class SnapSlider;
class SnapStepLabels;

// The export options card the video editor lays over its player: the
// standard or pro tab, the chosen tab's options, the size estimate, the
// storage line and the export button, as a bottom card over a dimmed
// backdrop that fills the host. It shows the options store and sends its
// actions; every decision about the options is the reducer's. The card is
// dismissed by the backdrop, the close button or a downward drag of the
// header past 90 points; `dismiss` reaches the store 0.3 s later.
//
// When the editor gives it a side frame (its panel column in the split
// arrangement) the card fills that frame instead, sliding in from the right.
// Either way a card taller than its room scrolls, fading out over its last
// 36 points, so the export button stays reachable in a short window.
class ProExportOptionsView : public QWidget, public SheetCardMetrics {
public:
    using OptionStore = Store<ExportOptionState, ExportOptionAction>;

    explicit ProExportOptionsView(OptionStore store, QWidget* parent = nullptr,
                                  std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    bool isShown() const { return isShown_; }
    double dragOffset() const { return dragOffset_; }
    // Slides the card out, then sends `dismiss`; later calls do nothing.
    void beginDismiss();

    // In this view's coordinates; none makes the card a bottom sheet. The
    // editor is its only writer and sets it on every layout pass that moves it.
    void setSideCardFrame(std::optional<QRectF> frame);
    const std::optional<QRectF>& sideCardFrame() const { return sideCardFrame_; }
    // Whether the content is taller than the card's room and scrolls.
    bool scrollsContent() const { return scrolls_; }

    QWidget* card() const { return card_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* header() const { return header_; }
    QAbstractButton* closeButton() const { return closeButton_; }
    CustomizableSegmentControl* tabControl() const { return tabControl_; }
    QWidget* tabBody(ExportOptionsTab tab) const;
    SnapSlider* resolutionSlider(ExportOptionsTab tab) const;
    SnapStepLabels* resolutionLabels(ExportOptionsTab tab) const;
    // Null for a codec this machine cannot encode at all (no chip is shown).
    CodecChip* codecChip(ProExportCodec codec) const;
    QLabel* codecNote() const { return codecNote_; }
    QWidget* bitrateBlock() const { return bitrateBlock_; }
    QLabel* bitrateValue() const { return bitrateValue_; }
    BitrateSlider* bitrateSlider() const { return bitrateSlider_; }
    QLabel* estimate() const { return estimate_; }
    QLabel* storageLine() const { return storageLine_; }
    // Whether the storage line is drawn (it keeps its place when not).
    bool showsStorageLine() const { return showsStorageLine_; }
    MainButton* exportButton() const { return exportButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ResolutionBlock {
        QWidget* root = nullptr;
        SnapSlider* slider = nullptr;
        SnapStepLabels* labels = nullptr;
    };

    void build();
    QWidget* buildHeader();
    QWidget* buildCodecBlock();
    QWidget* buildBitrateBlock();
    ResolutionBlock buildResolutionBlock(ExportOptionsTab tab);
    QWidget* buildFooter();

    void observe();
    void render();
    void renderStandard(const ExportOptionState& state);
    void renderPro(const ExportOptionState& state);
    void renderFooter(const ExportOptionState& state);
    void placeCard();
    void stepChosen(ExportOptionsTab tab, int index);

    OptionStore store_;
    std::shared_ptr<MainScheduler> scheduler_;
    ObservationSubscription subscription_;
    bool appeared_ = false;
    std::optional<QRectF> sideCardFrame_;
    bool scrolls_ = false;
    bool isShown_ = false;
    bool dismissing_ = false;
    double dragOffset_ = 0;
    void dragMoved(double offset);
    void dragReleased(double travelled);
    SheetHeaderDrag headerDrag_{dragMinimumDistance,
                                {[this](double offset) { dragMoved(offset); },
                                 [this](double travelled) { dragReleased(travelled); }}};

    SheetCardSurface* card_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* sections_ = nullptr;
    QWidget* fade_ = nullptr;
    QWidget* header_ = nullptr;
    QAbstractButton* closeButton_ = nullptr;
    CustomizableSegmentControl* tabControl_ = nullptr;
    QWidget* standardBody_ = nullptr;
    QWidget* proBody_ = nullptr;
    ResolutionBlock standardResolution_;
    ResolutionBlock proResolution_;
    std::array<CodecChip*, 3> chips_{};
    QLabel* codecNote_ = nullptr;
    QWidget* bitrateBlock_ = nullptr;
    QLabel* bitrateValue_ = nullptr;
    BitrateSlider* bitrateSlider_ = nullptr;
    QLabel* estimate_ = nullptr;
    QLabel* storageLine_ = nullptr;
    bool showsStorageLine_ = false;
    MainButton* exportButton_ = nullptr;
};

} // namespace tw
