#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelViewController.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectsPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PanelGridLayout.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QFileDialog>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>

namespace tw {

namespace A = PanelActions;
using State = PanelReducer::State;

namespace {

int modeIndex(EditingMode mode) {
    const auto modes = allEditingModes();
    const auto at = std::find(modes.begin(), modes.end(), mode);
    return at == modes.end() ? 0 : static_cast<int>(at - modes.begin());
}

QStringList titles() {
    QStringList list;
    for (EditingMode mode : allEditingModes()) list << QString::fromStdString(description(mode));
    return list;
}

// Only ".cube" files; the dialog is not modal to the loop, so the store keeps running.
void liveFilePicker(QWidget* host, std::function<void(std::vector<std::filesystem::path>)> picked,
                    std::function<void()> cancelled) {
    auto* dialog = new QFileDialog(host, QString(), QString(), QStringLiteral("LUT (*.cube)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [picked](const QStringList& files) {
        std::vector<std::filesystem::path> urls;
        for (const QString& file : files) urls.emplace_back(file.toStdString());
        picked(urls);
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [cancelled] { cancelled(); });
    dialog->open();
}

} // namespace

PanelViewController::PanelViewController(PanelStore store, QWidget* parent)
    : PanelViewController(std::move(store), parent, Options{}) {}

PanelViewController::PanelViewController(PanelStore store, QWidget* parent, Options options)
    : QWidget(parent), store_(std::move(store)),
      filePicker_(options.filePicker ? std::move(options.filePicker) : FilePicker(liveFilePicker)),
      traits_(options.traits), verticalBarEdge_(options.verticalBarEdge) {
    setupViews(std::move(options));
    send(A::onAppear{});
}

PanelViewController::~PanelViewController() { cancellables_.clear(); }

void PanelViewController::setupViews(Options options) {
    segmentedControl_ = new CustomizableSegmentControl(titles(), this, traits_);
    segmentedControl_->setAccessibleName(QString::fromStdString(localized("editing.mode.title")));
    segmentedControl_->setSelectedSegmentIndex(modeIndex(store_.state().editingMode()));
    segmentedControl_->setTitleColor(Qt::white, false);
    segmentedControl_->setTitleColor(Qt::black, true);
    applyTitleFonts(false, false);
    segmentedControl_->onValueChanged = [this](int index) { segmentChanged(index); };

    containerView_ = new QWidget(this);
    containerView_->setAttribute(Qt::WA_TranslucentBackground);
    for (EditingMode mode : allEditingModes()) {
        HostedPanel& slot = panels_[static_cast<std::size_t>(modeIndex(mode))];
        slot = makePanel(mode, options);
        slot.view->setParent(containerView_);
        slot.view->setAccessibleName(QString::fromStdString(description(mode)));
        slot.view->setVisible(store_.state().editingMode() == mode);
    }
}

// Each mode's own panel over the host's store; a mode added without one is a
// compile-time warning in this switch, not an empty tab.
PanelViewController::HostedPanel PanelViewController::makePanel(EditingMode mode, Options& options) {
    if (const StandIn& standIn = options.standIns[mode]) {
        HostedPanel panel = standIn(store_, containerView_);
        if (!panel.view) qFatal("A stand-in panel made no widget");
        return panel;
    }
    switch (mode) {
    case EditingMode::filters:
        options.lookPanel.traits = traits_;
        options.lookPanel.verticalBarEdge = verticalBarEdge_;
        filtersPanel_ = new FiltersPanelUIView(store_, containerView_, std::move(options.lookPanel));
        return {filtersPanel_, [panel = filtersPanel_] { panel->observeStore(); }};
    case EditingMode::edit:
        adjustPanel_ = new AdjustPanelUIView(store_, containerView_, traits_, options.scheduler);
        return {adjustPanel_, [panel = adjustPanel_] { panel->bindStore(); }};
    case EditingMode::effects:
        effectsPanel_ = new EffectsPanelUIView(store_, containerView_, options.scheduler, traits_);
        return {effectsPanel_, [panel = effectsPanel_] { panel->observeStore(); }};
    }
    qFatal("An editing mode without a panel");
}

const PanelViewController::StandIn& PanelViewController::StandIns::operator[](EditingMode mode) const {
    switch (mode) {
    case EditingMode::filters: return filters;
    case EditingMode::edit: return edit;
    case EditingMode::effects: return effects;
    }
    return filters;
}

QWidget* PanelViewController::panelView(EditingMode mode) const {
    return panels_[static_cast<std::size_t>(modeIndex(mode))].view;
}

void PanelViewController::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), assetColor(AssetColor::background));
}

void PanelViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutViews();
}

void PanelViewController::layoutViews() {
    segmentedControl_->setGeometry(16, 16, std::max(0, width() - 32), 27);
    containerView_->setGeometry(0, 16 + 27, width(), std::max(0, height() - 16 - 27));
    for (const HostedPanel& panel : panels_) panel.view->setGeometry(containerView_->rect());

    const bool large = shouldUseLargeTabTitles();
    if (appliedLargeTabTitles_ == large) return;
    const bool first = !appliedLargeTabTitles_;
    appliedLargeTabTitles_ = large;
    // The first pass keeps the fonts set at creation when the titles stay small.
    if (first && !large) return;
    applyTitleFonts(large, true);
}

bool PanelViewController::shouldUseLargeTabTitles() const {
    return prefersPanelGridLayout(panelGridInputs(this, traits_, verticalBarEdge_));
}

void PanelViewController::applyTitleFonts(bool large, bool appFont) {
    const int size = large ? 14 : 12;
    titlePixelSize_ = size;
    if (appFont) {
        const AppFontSize step = large ? AppFontSize::size14 : AppFontSize::size12;
        segmentedControl_->setTitleFont(tw::appFont(AppFontWeight::regular, step), false);
        segmentedControl_->setTitleFont(tw::appFont(AppFontWeight::semibold, step), true);
    } else {
        segmentedControl_->setTitleFont(fontNamed("ClashDisplay-Regular", size), false);
        segmentedControl_->setTitleFont(fontNamed("ClashDisplay-SemiBold", size), true);
    }
}

void PanelViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Each appearance follows the store afresh; the old subscriptions end.
    cancellables_.clear();
    observeStore();
    for (EditingMode mode : {EditingMode::edit, EditingMode::effects, EditingMode::filters}) {
        const HostedPanel& panel = panels_[static_cast<std::size_t>(modeIndex(mode))];
        if (panel.observeStore) panel.observeStore();
    }
}

void PanelViewController::observeStore() {
    cancellables_.push_back(StoreFieldObserver::observe<bool>(this, [this] { return store_.state().hasEdits(); },
                                                              [this](bool) {
        if (updateSavePresetButtonState) updateSavePresetButtonState();
    }));
    cancellables_.push_back(StoreFieldObserver::observe<EditingMode>(
        this, [this] { return store_.state().editingMode(); }, [this](EditingMode mode) { editingModeChanged(mode); }));
    cancellables_.push_back(StoreFieldObserver::observe<bool>(this, [this] { return store_.state().shouldImportingFile(); },
                                                              [this](bool importing) {
        if (importing) presentFileImporter();
    }));
}

void PanelViewController::editingModeChanged(EditingMode mode) {
    for (EditingMode each : allEditingModes()) panelView(each)->setVisible(each == mode);
    const int index = modeIndex(mode);
    if (segmentedControl_->selectedSegmentIndex() == index) return;
    segmentedControl_->setSelectedSegmentIndex(index);
}

void PanelViewController::segmentChanged(int index) {
    const auto modes = allEditingModes();
    if (index < 0 || static_cast<std::size_t>(index) >= modes.size()) return;
    send(A::binding::set(State::editingModeKey, modes[static_cast<std::size_t>(index)]));
}

void PanelViewController::presentFileImporter() {
    // One picker at a time, however often the request comes round.
    if (pickerShown_) return;
    pickerShown_ = true;
    QPointer<PanelViewController> weak(this);
    filePicker_(this, [weak](std::vector<std::filesystem::path> urls) {
        if (weak) weak->documentPickerDidPick(urls);
    }, [weak] {
        if (weak) weak->documentPickerWasCancelled();
    });
}

void PanelViewController::documentPickerDidPick(const std::vector<std::filesystem::path>& urls) {
    pickerShown_ = false;
    if (urls.empty()) return;
    send(A::applyFilterFrom{urls.front()});
    send(A::binding::set(State::shouldImportingFileKey, false));
}

void PanelViewController::documentPickerWasCancelled() {
    pickerShown_ = false;
    send(A::binding::set(State::shouldImportingFileKey, false));
}

} // namespace tw
