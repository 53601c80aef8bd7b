#include "Features/TabBar/ProjectsTab/ExportOptions/View/ProExportOptionsView.h"

#include "UI/ObserveOnEventLoop.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSliderPosition.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/CodecChip.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportOptionsTexts.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportTabControl.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapSlider.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapStepLabels.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/IconButton.h"
#include "UI/KitColors.h"
#include "UI/MainButton.h"
#include "UI/SheetCardParts.h"
#include "UI/Typeface.h"
#include "Video/ExportOptions/ExportEstimateText.h"
#include "Video/ExportOptions/ExportOptionRules.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace tw {

namespace {

namespace act = export_option_action;

QLabel* textLabel(const QString& text, const char* face, double size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(fontNamed(face, size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QColor white(double alpha) {
    QColor color = Qt::white;
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* heading(const char* key, QWidget* parent) {
    QLabel* label = textLabel(headingText(key), "ClashDisplay-Regular", 12, Qt::white, parent);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    label->setFont(font);
    return label;
}

int indexIn(const std::vector<VideoQuality>& list, VideoQuality quality) {
    const auto found = std::ranges::find(list, quality);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

std::size_t chipSlot(ProExportCodec codec) { return static_cast<std::size_t>(codec); }

// Scrolled content fades out over this many points at the card's foot; the
// extra padding below it lets the export button scroll clear of the fade.
constexpr int fadeHeight = 36;
constexpr int scrolledBottomPadding = 24;
// A hidden side card waits this far right of its frame beyond its own width.
constexpr int sideCardHiddenGap = 40;

// The fade over the foot of scrolling content: clear at the top, the card's
// own colour at the bottom. It lets clicks through.
class ScrollFade : public QWidget {
public:
    explicit ScrollFade(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        QColor background = assetColor(AssetColor::background);
        gradient.setColorAt(1, background);
        background.setAlpha(0);
        gradient.setColorAt(0, background);
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

ProExportOptionsView::ProExportOptionsView(OptionStore store, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), scheduler_(std::move(scheduler)) {
    build();
    observe();
}

void ProExportOptionsView::build() {
    // Named as its title, so a screen reader (and a search by name) finds the
    // card's own controls apart from the editor's behind it.
    setAccessibleName(QString::fromStdString(localized("export.options.title")));
    card_ = new SheetCardSurface(this);
    auto* cardStack = new QVBoxLayout(card_);
    cardStack->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(card_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAccessibleName(QString::fromStdString(localized("export.options.title")));
    sections_ = new QWidget(scroll_);
    auto* column = new QVBoxLayout(sections_);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    tabControl_ = makeExportTabControl(sections_);
    tabControl_->onValueChanged = [this](int index) {
        const ExportOptionsTab tab = index == 1 ? ExportOptionsTab::pro : ExportOptionsTab::standard;
        // The control shows the store's tab until the reducer accepts the new one.
        tabControl_->setSelectedSegmentIndex(store_.state().tab() == ExportOptionsTab::pro ? 1 : 0);
        if (tab != store_.state().tab()) store_.send(act::tabSelected{tab});
    };
    column->addWidget(tabControl_);
    column->addSpacing(18 + 6);

    standardBody_ = new QWidget(sections_);
    auto* standard = new QVBoxLayout(standardBody_);
    standard->setContentsMargins(0, 0, 0, 10);
    standard->setSpacing(0);
    standardResolution_ = buildResolutionBlock(ExportOptionsTab::standard);
    standard->addWidget(standardResolution_.root);
    column->addWidget(standardBody_);

    proBody_ = new QWidget(sections_);
    auto* pro = new QVBoxLayout(proBody_);
    pro->setContentsMargins(0, 0, 0, 0);
    pro->setSpacing(0);
    pro->addWidget(buildCodecBlock());
    pro->addSpacing(26);
    proResolution_ = buildResolutionBlock(ExportOptionsTab::pro);
    pro->addWidget(proResolution_.root);
    pro->addSpacing(8);
    pro->addWidget(buildBitrateBlock());
    column->addWidget(proBody_);

    column->addWidget(buildFooter());
    // A side card taller than its content keeps the sections at its top.
    column->addStretch(1);
    scroll_->setWidget(sections_);
    // The scroll area paints its widget's background; the card's surface shows through instead.
    sections_->setAutoFillBackground(false);
    cardStack->addWidget(scroll_);
    fade_ = new ScrollFade(card_);
    fade_->hide();
    sections_->installEventFilter(this);
}

QWidget* ProExportOptionsView::buildHeader() {
    header_ = new QWidget(sections_);
    auto* stack = new QVBoxLayout(header_);
    stack->setContentsMargins(0, 0, 0, 18);
    stack->setSpacing(0);
    stack->addWidget(new SheetGrabHandle(header_));
    auto* titleRow = new QGridLayout();
    titleRow->setContentsMargins(0, 0, 0, 0);
    QLabel* title = textLabel(QString::fromStdString(localized("export.options.title")), "ClashDisplay-SemiBold", 22,
                              Qt::white, header_);
    titleRow->addWidget(title, 0, 0, Qt::AlignCenter);
    closeButton_ = new IconButton(assetPixmap("Close", QSize(16, 16), QColor(Qt::white)), QSize(40, 40), std::nullopt,
                                  {}, header_);
    closeButton_->setAccessibleName(QString::fromStdString(localized("batch.export.close")));
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { beginDismiss(); });
    titleRow->addWidget(closeButton_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    stack->addLayout(titleRow);
    header_->installEventFilter(this);
    return header_;
}

QWidget* ProExportOptionsView::buildCodecBlock() {
    auto* block = new QWidget(proBody_);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(heading("export.options.codec", block));
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    for (const ProExportCodec codec : allProExportCodecs) {
        auto* chip = new CodecChip(codec, block);
        connect(chip, &QAbstractButton::clicked, this, [this, codec] { store_.send(act::codecSelected{codec}); });
        chips_[chipSlot(codec)] = chip;
        row->addWidget(chip);
    }
    row->addStretch(1);
    stack->addLayout(row);
    codecNote_ = textLabel({}, "ClashDisplay-Regular", 10, white(0.3), block);
    codecNote_->setWordWrap(false);
    stack->addWidget(codecNote_);
    return block;
}

QWidget* ProExportOptionsView::buildBitrateBlock() {
    bitrateBlock_ = new QWidget(proBody_);
    auto* stack = new QVBoxLayout(bitrateBlock_);
    stack->setContentsMargins(0, 0, 0, 16);
    stack->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->addWidget(heading("export.options.bitrate", bitrateBlock_));
    row->addStretch(1);
    bitrateValue_ = textLabel({}, "ClashDisplay-Regular", 16, Qt::white, bitrateBlock_);
    row->addWidget(bitrateValue_);
    stack->addLayout(row);
    stack->addSpacing(6);
    bitrateSlider_ = new BitrateSlider(bitrateBlock_);
    bitrateSlider_->onChange = [this](double position) { store_.send(act::bitrateSliderMoved{position}); };
    stack->addWidget(bitrateSlider_);
    return bitrateBlock_;
}

ProExportOptionsView::ResolutionBlock ProExportOptionsView::buildResolutionBlock(ExportOptionsTab tab) {
    ResolutionBlock block;
    block.root = new QWidget(tab == ExportOptionsTab::pro ? proBody_ : standardBody_);
    auto* stack = new QVBoxLayout(block.root);
    stack->setContentsMargins(0, 0, 0, 10);
    stack->setSpacing(0);
    auto* headingRow = heading("export.options.resolution", block.root);
    stack->addWidget(headingRow);
    stack->addSpacing(14);
    block.slider = new SnapSlider(block.root);
    block.slider->onSnap = [this, tab](int index) { stepChosen(tab, index); };
    stack->addWidget(block.slider);
    stack->addSpacing(4);
    block.labels = new SnapStepLabels(block.root);
    block.labels->setTouchPadding(QMarginsF(8, 8, 8, 8));
    block.labels->setKnobInset(10);
    block.labels->onTap = [this, tab](int index) { stepChosen(tab, index); };
    stack->addWidget(block.labels);
    return block;
}

QWidget* ProExportOptionsView::buildFooter() {
    auto* footer = new QWidget(sections_);
    auto* stack = new QVBoxLayout(footer);
    stack->setContentsMargins(0, 0, 0, 20);
    stack->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(textLabel(QString::fromStdString(localized("export.options.estimated_size")),
                             "ClashDisplay-Regular", 15, white(0.55), footer),
                   0, Qt::AlignBaseline);
    row->addStretch(1);
    estimate_ = textLabel({}, "ClashDisplay-Regular", 15, white(0.55), footer);
    row->addWidget(estimate_, 0, Qt::AlignBaseline);
    stack->addLayout(row);
    storageLine_ = textLabel({}, "ClashDisplay-Regular", 10, Qt::transparent, footer);
    storageLine_->setContentsMargins(12, 10, 12, 10);
    stack->addWidget(storageLine_);
    exportButton_ = new MainButton(QString::fromStdString(localized("export.options.button.export")), false, footer);
    exportButton_->setFixedHeight(54);
    exportButton_->setGraphicsEffect(new QGraphicsOpacityEffect(exportButton_));
    connect(exportButton_, &QAbstractButton::clicked, this, [this] { store_.send(act::exportTapped{}); });
    stack->addWidget(exportButton_);
    return footer;
}

QWidget* ProExportOptionsView::tabBody(ExportOptionsTab tab) const {
    return tab == ExportOptionsTab::pro ? proBody_ : standardBody_;
}

SnapSlider* ProExportOptionsView::resolutionSlider(ExportOptionsTab tab) const {
    return tab == ExportOptionsTab::pro ? proResolution_.slider : standardResolution_.slider;
}

SnapStepLabels* ProExportOptionsView::resolutionLabels(ExportOptionsTab tab) const {
    return tab == ExportOptionsTab::pro ? proResolution_.labels : standardResolution_.labels;
}

CodecChip* ProExportOptionsView::codecChip(ProExportCodec codec) const {
    CodecChip* chip = chips_[chipSlot(codec)];
    return chip && !chip->isHidden() ? chip : nullptr;
}

void ProExportOptionsView::stepChosen(ExportOptionsTab tab, int index) {
    const ExportOptionState& state = store_.state();
    const auto& list = tab == ExportOptionsTab::pro ? state.availableResolutionsPro() : state.availableResolutions();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const VideoQuality quality = list[static_cast<std::size_t>(index)];
    if (tab == ExportOptionsTab::pro) store_.send(act::resolutionSelectedPro{quality});
    else store_.send(act::qualitySelected{quality});
}

// ---- observation ----

void ProExportOptionsView::observe() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observe(); });
}

void ProExportOptionsView::render() {
    const ExportOptionState& state = store_.state();
    const ExportOptionsTab tab = state.tab();
    tabControl_->setSelectedSegmentIndex(tab == ExportOptionsTab::pro ? 1 : 0);
    standardBody_->setVisible(tab == ExportOptionsTab::standard);
    proBody_->setVisible(tab == ExportOptionsTab::pro);
    renderStandard(state);
    renderPro(state);
    renderFooter(state);
    placeCard();
}

void ProExportOptionsView::renderStandard(const ExportOptionState& state) {
    const auto& qualities = state.availableResolutions();
    const int index = indexIn(qualities, state.selectedQuality());
    standardResolution_.slider->setSteps(index, static_cast<int>(qualities.size()));
    standardResolution_.labels->setLabels(qualityLabels(qualities), index);
}

void ProExportOptionsView::renderPro(const ExportOptionState& state) {
    const ProExportSettings& settings = state.settings();
    const auto offered = state.availableCodecs();
    for (const ProExportCodec codec : allProExportCodecs) {
        CodecChip* chip = chips_[chipSlot(codec)];
        chip->setVisible(codec != ProExportCodec::proRes || state.capabilities.supportsProRes);
        chip->setLook(settings.codec == codec, std::ranges::find(offered, codec) != offered.end());
    }
    const auto note = state.codecNote();
    codecNote_->setText(note ? QString::fromStdString(*note) : QString());

    const auto& resolutions = state.availableResolutionsPro();
    const int index = indexIn(resolutions, settings.resolution);
    proResolution_.slider->setSteps(index, static_cast<int>(resolutions.size()));
    QStringList labels;
    for (const auto& label : state.proResolutionLabels()) labels.push_back(QString::fromStdString(label));
    proResolution_.labels->setLabels(labels, index);

    bitrateBlock_->setVisible(settings.codec != ProExportCodec::proRes);
    bitrateValue_->setText(bitrateText(settings.bitrate));
    const BitrateRange range = state.bitrateRange();
    bitrateSlider_->setPosition(bitrateSliderPosition(settings.bitrate, range));
    bitrateSlider_->setSuggestedPosition(bitrateSliderPosition(state.suggestedBitrate(), range));
}

void ProExportOptionsView::renderFooter(const ExportOptionState& state) {
    const auto bytes = state.estimatedOutputBytes();
    estimate_->setText(bytes ? QString::fromStdString(estimateText(*bytes)) : QStringLiteral("\u2014"));
    const auto& free = state.freeDiskSpace();
    // Without an estimate or the free space there is nothing to judge.
    const StorageStatus verdict =
        bytes && free ? ExportOptionRules::storageStatus(*bytes, *free) : StorageStatus::ok;
    const auto note = state.storageNote();
    storageLine_->setText(note ? QString::fromStdString(*note) : QString());
    showsStorageLine_ = verdict != StorageStatus::ok;
    const QColor tone = colorFromHexText(verdict == StorageStatus::warning ? "#FFB35C" : "#FF6B5E");
    setTextColor(storageLine_, showsStorageLine_ ? tone : QColor(Qt::transparent));
    const bool full = verdict == StorageStatus::full;
    exportButton_->setEnabled(!full);
    static_cast<QGraphicsOpacityEffect*>(exportButton_->graphicsEffect())->setOpacity(full ? 0.45 : 1.0);
}

// ---- placement, appearance and dismissal ----

void ProExportOptionsView::setSideCardFrame(std::optional<QRectF> frame) {
    if (frame == sideCardFrame_) return;
    sideCardFrame_ = frame;
    placeCard();
}

// A bottom sheet as tall as its content, or a side card filling its frame;
// content taller than that room scrolls.
void ProExportOptionsView::placeCard() {
    auto* column = sections_->layout();
    const int padding = column->contentsMargins().bottom();
    const int natural = sections_->sizeHint().height() - padding;
    QRect frame;
    int room = 0;
    if (sideCardFrame_) {
        const QRect side = sideCardFrame_->toRect();
        room = side.height();
        frame = side.translated(isShown_ ? 0 : side.width() + sideCardHiddenGap, static_cast<int>(dragOffset_));
    } else {
        room = height();
        const int cardWidth = std::min(width(), maximumCardWidth);
        const int cardHeight = std::min(natural, room);
        const double offset = isShown_ ? dragOffset_ : hiddenOffset;
        frame = QRect((width() - cardWidth) / 2, height() - cardHeight + static_cast<int>(offset), cardWidth, cardHeight);
    }
    scrolls_ = natural > room;
    const int wanted = scrolls_ ? scrolledBottomPadding : 0;
    if (padding != wanted) {
        QMargins margins = column->contentsMargins();
        margins.setBottom(wanted);
        column->setContentsMargins(margins);
    }
    card_->setRoundsAllCorners(sideCardFrame_.has_value());
    card_->setGeometry(frame);
    fade_->setGeometry(0, frame.height() - fadeHeight, frame.width(), fadeHeight);
    fade_->setVisible(scrolls_);
    fade_->raise();
    update();
}

void ProExportOptionsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    isShown_ = true;
    placeCard();
    store_.send(act::onAppear{});
}

void ProExportOptionsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void ProExportOptionsView::paintEvent(QPaintEvent*) {
    if (!isShown_) return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 89));
}

void ProExportOptionsView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !card_->geometry().contains(event->position().toPoint())) beginDismiss();
}

void ProExportOptionsView::beginDismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    isShown_ = false;
    card_->setEnabled(false);
    placeCard();
    scheduler_->schedule(std::chrono::milliseconds(dismissDelayMilliseconds), this,
                         [store = store_] { store.send(act::dismiss{}); });
}

bool ProExportOptionsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && !dismissing_ && headerDrag_.filter(event)) return true;
    if (watched == sections_ && event->type() == QEvent::LayoutRequest) placeCard();
    return QWidget::eventFilter(watched, event);
}


void ProExportOptionsView::dragMoved(double offset) {
    dragOffset_ = offset;
    placeCard();
}

void ProExportOptionsView::dragReleased(double travelled) {
    if (travelled > dismissDistance) {
        beginDismiss();
        return;
    }
    dragOffset_ = 0;
    placeCard();
}

} // namespace tw
