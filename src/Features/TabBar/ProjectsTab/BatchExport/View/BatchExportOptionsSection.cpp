/*
 * Builds the option controls for a clip batch once, in the constructor, and afterwards only
 * updates them from the state handed to render. A tap or a slider snap is turned into an action
 * and passed to send_; no handler changes the chosen value itself. The pickers work with
 * positions, which the capAt and levelAt helpers turn into values and capPosition and
 * levelPosition turn back, so both directions must agree on the order of the choices.
 */
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportOptionsSection.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/CodecChip.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportOptionsTexts.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportTabControl.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapStepLabels.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tw {

namespace {

namespace act = batch_export_action;
namespace texts = batch_export_screen;
using namespace batch_export_widgets;

// The enumerator's own value is the index into chips_, which has three places. The codec values
// must therefore stay within 0 to 2, and a further codec needs a larger array.
std::size_t chipSlot(ProExportCodec codec) { return static_cast<std::size_t>(codec); }

// Installs the layout on the owner, which then owns it. Callers that want other margins set them
// afterwards on the returned layout.
QVBoxLayout* column(QWidget* owner, int spacing = 0) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

BatchExportOptionsSection::BatchExportOptionsSection(BatchExportSend send, QWidget* parent)
    : QWidget(parent), send_(std::move(send)) {
    QVBoxLayout* stack = column(this);
    tabControl_ = makeExportTabControl(this);
    tabControl_->onValueChanged = [this](int index) {
        // Every index other than 1 counts as the standard tab.
        const ExportOptionsTab tab = index == 1 ? ExportOptionsTab::pro : ExportOptionsTab::standard;
        // The control shows the store's tab until the reducer takes the new one.
        tabControl_->setSelectedSegmentIndex(shownTab_ == ExportOptionsTab::pro ? 1 : 0);
        // shownTab_ changes only in render, so a tap on the tab already shown sends nothing. With
        // the pro tab shown, index 1 is ignored and index 0 sends the standard tab.
        if (tab != shownTab_) send_(BatchExportAction{act::tabSelected{tab}});
    };
    stack->addWidget(tabControl_);
    stack->addSpacing(18);
    stack->addWidget(buildCodecPicker(this));
    stack->addWidget(buildResolutionPicker(this));
    stack->addWidget(buildBitratePicker(this));
}

QWidget* BatchExportOptionsSection::buildCodecPicker(QWidget* parent) {
    codecPicker_ = new QWidget(parent);
    QVBoxLayout* stack = column(codecPicker_, 12);
    stack->setContentsMargins(0, 6, 0, 22);
    stack->addWidget(heading("export.options.codec", codecPicker_));
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    // Each codec gets a chip here, even one this machine cannot encode; renderCodecs decides later
    // which chips are visible.
    for (const ProExportCodec codec : allProExportCodecs) {
        auto* chip = new CodecChip(codec, codecPicker_);
        chip->setFixedHeight(CodecChip::chipHeight);
        // A tap on the chosen chip is still sent: the reducer answers it.
        connect(chip, &QAbstractButton::clicked, this, [this, codec] { send_(BatchExportAction{act::codecSelected{codec}}); });
        chips_[chipSlot(codec)] = chip;
        row->addWidget(chip);
    }
    row->addStretch(1);
    stack->addLayout(row);
    codecNote_ = noteCaption(Qt::AlignLeft, codecPicker_);
    stack->addWidget(codecNote_);
    return codecPicker_;
}

// Appends the header, slider and labels to the layout the parent already has and returns plain
// pointers to them; the parent owns the widgets. The same handler serves a snap of the slider and
// a tap on a label, so both lead to the same action.
BatchExportOptionsSection::Picker BatchExportOptionsSection::buildPicker(QWidget* header, QWidget* parent,
                                                                         std::function<void(int)> choose) {
    Picker picker;
    picker.root = parent;
    // The cast is unchecked: the caller must have installed a QVBoxLayout on the parent, as
    // column() does, before calling buildPicker.
    auto* stack = static_cast<QVBoxLayout*>(parent->layout());
    stack->addWidget(header);
    stack->addSpacing(14);
    picker.slider = new SnapSlider(parent);
    // The handler is copied here because it is needed again for the labels, where it is moved as
    // its last use. Swapping the two would leave the slider with a moved-from function.
    picker.slider->onSnap = choose;
    stack->addWidget(picker.slider);
    stack->addSpacing(4);
    picker.labels = new SnapStepLabels(parent);
    picker.labels->setTouchPadding(QMarginsF(8, 8, 8, 8));
    picker.labels->setKnobInset(10);
    picker.labels->onTap = std::move(choose);
    stack->addWidget(picker.labels);
    stack->addSpacing(10);
    return picker;
}

QWidget* BatchExportOptionsSection::buildResolutionPicker(QWidget* parent) {
    auto* root = new QWidget(parent);
    column(root)->setContentsMargins(0, 6, 0, 0);
    resolution_ = buildPicker(heading("export.options.resolution", root), root, [this](int position) {
        // A position outside the list yields no cap, and then no action is sent.
        if (const auto cap = texts::capAt(position)) send_(BatchExportAction{act::capSelected{*cap}});
    });
    // layout() returns a plain QLayout, which has no addSpacing, so the gap is added as a fixed
    // spacer item.
    root->layout()->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
    QStringList labels;
    for (const VideoQuality cap : texts::capChoices) labels.push_back(qualityLabel(cap));
    // The label texts are set once here; render reads them back and changes only the selected
    // position. The original quality, position 3, is selected until the first render.
    resolution_.labels->setLabels(labels, texts::capPosition(VideoQuality::original));
    return root;
}

QWidget* BatchExportOptionsSection::buildBitratePicker(QWidget* parent) {
    auto* root = new QWidget(parent);
    column(root);
    auto* header = new QWidget(root);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(heading("export.options.bitrate", header), 0, Qt::AlignBaseline);
    row->addStretch(1);
    bitrateLevelName_ = shrinkingLabel({}, "ClashDisplay-Regular", 16, Qt::white, header);
    row->addWidget(bitrateLevelName_, 0, Qt::AlignBaseline);
    // The header row made above, heading on the left and level name on the right, takes the place
    // that a bare heading has in the resolution picker.
    bitrate_ = buildPicker(header, root, [this](int position) {
        if (const auto level = texts::levelAt(position)) send_(BatchExportAction{act::bitrateLevelSelected{*level}});
    });
    QStringList labels;
    for (const auto level : BatchExportIntent::allBitrateLevels) labels.push_back(qText(texts::bitrateLevelLabel(level)));
    // Position 1 is only a starting value, the same one levelPosition falls back to; render
    // replaces it with the level of the state.
    bitrate_.labels->setLabels(labels, 1);
    bitrateExplanation_ = noteCaption(Qt::AlignLeft, root);
    root->layout()->addWidget(bitrateExplanation_);
    root->layout()->addItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    return root;
}

// Looks at the chip's own hidden flag, not at isVisible(), which would also be false whenever the
// picker around it is hidden, as on the standard tab.
CodecChip* BatchExportOptionsSection::codecChip(ProExportCodec codec) const {
    CodecChip* chip = chips_[chipSlot(codec)];
    return chip && !chip->isHidden() ? chip : nullptr;
}

// For a photo batch this returns right after hiding the section, so the controls and shownTab_
// keep the values of the last clip batch rendered.
void BatchExportOptionsSection::render(const BatchExportState& state) {
    setVisible(state.isVideoBatch());
    if (!state.isVideoBatch()) return;
    // Stored before the controls are updated because the tab handler compares taps with it and
    // resets the control to it.
    shownTab_ = state.tab();
    const bool pro = shownTab_ == ExportOptionsTab::pro;
    tabControl_->setSelectedSegmentIndex(pro ? 1 : 0);
    codecPicker_->setVisible(pro);
    if (pro) renderCodecs(state);

    const int capIndex = texts::capPosition(state.cap());
    resolution_.slider->setSteps(capIndex, static_cast<int>(texts::capChoices.size()));
    resolution_.labels->setLabels(resolution_.labels->labels(), capIndex);

    // The bitrate controls are updated below even while hidden, so they are already right when a
    // change of tab or codec shows them.
    bitrate_.root->setVisible(pro && state.codec() != ProExportCodec::proRes);
    const int levelIndex = texts::levelPosition(state.bitrateLevel());
    bitrate_.slider->setSteps(levelIndex, static_cast<int>(BatchExportIntent::allBitrateLevels.size()));
    bitrate_.labels->setLabels(bitrate_.labels->labels(), levelIndex);
    bitrateLevelName_->setText(qText(texts::bitrateLevelName(state.bitrateLevel())));
    bitrateExplanation_->setText(qText(texts::bitrateExplanation(state)));
}

// Shows the chips this machine can use, marks the chosen one and fills the note below them. It
// runs only for the pro tab, since the picker is hidden otherwise. An empty capabilities function
// is tested before it is called and counts as no ProRes support.
void BatchExportOptionsSection::renderCodecs(const BatchExportState& state) {
    // The machine's answer is probed once per process and kept.
    const bool proRes = state.encoders.capabilities && state.encoders.capabilities().supportsProRes;
    for (const ProExportCodec codec : allProExportCodecs) {
        CodecChip* chip = chips_[chipSlot(codec)];
        chip->setVisible(codec != ProExportCodec::proRes || proRes);
        chip->setLook(state.codec() == codec, true);
    }
    const auto note = batch_export_texts::codecNoteText(state);
    codecNote_->setVisible(note.has_value());
    codecNote_->setText(note ? qText(*note) : QString());
}

} // namespace tw
