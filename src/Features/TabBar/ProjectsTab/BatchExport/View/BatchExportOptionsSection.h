#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSection.h"

#include <QWidget>

#include <array>

class QLabel;

namespace tw {

class CodecChip;
class CustomizableSegmentControl;
class SnapSlider;
class SnapStepLabels;

// The video options of a clip batch: the standard/pro tabs, then on the pro
// tab the codec chips, the resolution cap, and on the pro tab with a codec
// other than ProRes the bitrate level with what it means for these clips.
// The whole section is hidden for a photo batch.
class BatchExportOptionsSection : public QWidget {
public:
    struct Picker {
        QWidget* root = nullptr;
        SnapSlider* slider = nullptr;
        SnapStepLabels* labels = nullptr;
    };

    BatchExportOptionsSection(BatchExportSend send, QWidget* parent = nullptr);

    void render(const BatchExportState& state);

    CustomizableSegmentControl* tabControl() const { return tabControl_; }
    QWidget* codecPicker() const { return codecPicker_; }
    // Null for a codec the machine cannot encode (no chip is shown).
    CodecChip* codecChip(ProExportCodec codec) const;
    QLabel* codecNote() const { return codecNote_; }
    const Picker& resolutionPicker() const { return resolution_; }
    const Picker& bitratePicker() const { return bitrate_; }
    QLabel* bitrateLevelName() const { return bitrateLevelName_; }
    QLabel* bitrateExplanation() const { return bitrateExplanation_; }

private:
    QWidget* buildCodecPicker(QWidget* parent);
    Picker buildPicker(QWidget* header, QWidget* parent, std::function<void(int)> choose);
    QWidget* buildResolutionPicker(QWidget* parent);
    QWidget* buildBitratePicker(QWidget* parent);
    void renderCodecs(const BatchExportState& state);

    BatchExportSend send_;
    ExportOptionsTab shownTab_ = ExportOptionsTab::standard;
    CustomizableSegmentControl* tabControl_ = nullptr;
    QWidget* codecPicker_ = nullptr;
    std::array<CodecChip*, 3> chips_{};
    QLabel* codecNote_ = nullptr;
    Picker resolution_;
    Picker bitrate_;
    QLabel* bitrateLevelName_ = nullptr;
    QLabel* bitrateExplanation_ = nullptr;
};

} // namespace tw
