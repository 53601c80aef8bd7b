/*
 * Shows a batch in progress and the controls that fit its phase. All three control blocks are
 * built up front, and render switches between them, so no phase change creates or deletes a
 * button. Item rows are the exception: renderRows rebuilds them when the list of included clips
 * changes and otherwise updates them in place. Stop, Continue and Retry go out as actions through
 * send_, while both Done buttons call done_ directly.
 */
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportProgressSection.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportProgressRow.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSymbols.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchProgressBar.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/MainButton.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

namespace act = batch_export_action;
namespace texts = batch_export_screen;
using namespace batch_export_widgets;
using Phase = BatchExportState::Phase;

// "↻ Retry failed": a symbol and a label across the full width, at least 40 high.
class RetryButton : public QAbstractButton {
public:
    // The symbol is drawn once here and reused by each paint, so its size and opacity are fixed
    // from then on.
    explicit RetryButton(QWidget* parent) : QAbstractButton(parent) {
        setText(qText(localized("batch.export.retry_failed")));
        setFont(fontNamed("ClashDisplay-Medium", 14));
        setMinimumHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        setCursor(Qt::PointingHandCursor);
        icon_ = batch_export_symbols::arrowClockwise(14, white(0.7));
    }
    // The 24 beyond the text leaves room for the symbol of 14 and the gap of 6, with 4 to spare.
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 24, 40}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        // Symbol, gap and text are centred as one group. At a width of 300, with a symbol of 14
        // and a text of 80, the group is 100 wide, so it starts at 100 and the text at 120.
        const int left = (width() - (icon_.width() + 6 + textWidth)) / 2;
        painter.drawPixmap(left, (height() - icon_.height()) / 2, icon_);
        painter.setFont(font());
        painter.setPen(white(0.7));
        // drawText clips to its rectangle, so the 2 extra pixels keep the edge of the last letter
        // from being cut.
        painter.drawText(QRect(left + icon_.width() + 6, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
    }

private:
    QPixmap icon_;
};

// Returns the block and hands back its layout through the reference, overwriting whatever the
// caller's pointer held.
QWidget* controlColumn(QWidget* parent, QVBoxLayout*& layout) {
    auto* block = new QWidget(parent);
    layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return block;
}

} // namespace

BatchExportProgressSection::BatchExportProgressSection(BatchExportSend send, std::function<void()> done,
                                                       QWidget* parent)
    : QWidget(parent), send_(std::move(send)), done_(std::move(done)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());

    pausedNote_ = noteCaption(Qt::AlignLeft, this);
    pausedNote_->setContentsMargins(12, 0, 12, 12);
    stack->addWidget(pausedNote_);

    list_ = new QScrollArea(this);
    listContent_ = new QWidget(list_);
    listLayout_ = new QVBoxLayout(listContent_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(8);
    setScrolledContent(list_, listContent_);
    stack->addWidget(list_);
    stack->addSpacing(16);
    stack->addWidget(buildControls());
    stack->addSpacing(20);
}

QWidget* BatchExportProgressSection::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(10);
    auto* row = new QHBoxLayout();
    statusText_ = shrinkingLabel({}, "ClashDisplay-Regular", 15, white(0.85), header);
    row->addWidget(statusText_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    percent_ = textLabel({}, "ClashDisplay-Regular", 15, white(0.55), header);
    row->addWidget(percent_, 0, Qt::AlignBaseline);
    column->addLayout(row);
    overallBar_ = new BatchProgressBar(header);
    column->addWidget(overallBar_);
    return header;
}

// Stacks the control blocks for the running, stopped and finished phases on top of each other;
// renderControls makes at most one of them visible, and hidden blocks take no room in the layout.
QWidget* BatchExportProgressSection::buildControls() {
    auto* controls = new QWidget(this);
    auto* stack = new QVBoxLayout(controls);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Each controlColumn call below points this at a new block. The addWidget calls must stay
    // after the call for their own block, or the button ends up in the block before it.
    QVBoxLayout* layout = nullptr;

    runningControls_ = controlColumn(controls, layout);
    stop_ = new CapsuleButton(qText(localized("batch.export.stop")), runningControls_);
    connect(stop_, &QAbstractButton::clicked, this, [this] { send_(BatchExportAction{act::stopTapped{}}); });
    layout->addWidget(stop_);
    finishedNote_ = noteCaption(Qt::AlignHCenter, runningControls_);
    layout->addWidget(finishedNote_);
    stack->addWidget(runningControls_);

    stoppedControls_ = controlColumn(controls, layout);
    // Created without a title: render fills it in, since it depends on how many items are still
    // waiting.
    continue_ = new MainButton({}, false, stoppedControls_);
    continue_->setFixedHeight(54);
    connect(continue_, &QAbstractButton::clicked, this, [this] { send_(BatchExportAction{act::continueTapped{}}); });
    layout->addWidget(continue_);
    stoppedDone_ = new CapsuleButton(qText(localized("batch.export.done")), stoppedControls_);
    connect(stoppedDone_, &QAbstractButton::clicked, this, [this] { done_(); });
    layout->addWidget(stoppedDone_);
    stack->addWidget(stoppedControls_);

    finishedControls_ = controlColumn(controls, layout);
    finishedDone_ = new MainButton(qText(localized("batch.export.done")), false, finishedControls_);
    finishedDone_->setFixedHeight(54);
    connect(finishedDone_, &QAbstractButton::clicked, this, [this] { done_(); });
    layout->addWidget(finishedDone_);
    retry_ = new RetryButton(finishedControls_);
    connect(retry_, &QAbstractButton::clicked, this, [this] { send_(BatchExportAction{act::retryFailedTapped{}}); });
    layout->addWidget(retry_);
    stack->addWidget(finishedControls_);
    return controls;
}

void BatchExportProgressSection::render(const BatchExportState& state) {
    statusText_->setText(qText(texts::progressStatusText(state)));
    // Taken once and used for both the percentage and the bar, so the two cannot disagree.
    const double fraction = batch_export_texts::overallFraction(state);
    percent_->setText(qText(texts::percentText(fraction)));
    overallBar_->setValue(fraction);
    pausedNote_->setVisible(state.phase() == Phase::paused);
    pausedNote_->setText(qText(texts::pausedNote(state)));
    renderRows(state);
    renderControls(state);
}

// Compares the ids of the included clips, in order, with those the rows were built for. As long as
// they are equal the rows stay and keep their cached pictures and symbols; a clip added, removed
// or moved rebuilds the whole list.
void BatchExportProgressSection::renderRows(const BatchExportState& state) {
    const auto included = state.includedClips();
    std::vector<UUID> ids;
    for (const auto& clip : included) ids.push_back(clip.id());
    if (ids != rowIDs_) {
        // Deleting a widget also takes it out of its parent and layout, so no separate removal is
        // needed. Row pointers obtained earlier through rows() are invalid after this.
        for (BatchExportProgressRow* row : rows_) delete row;
        rows_.clear();
        rowIDs_ = ids;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto* row = new BatchExportProgressRow(listContent_);
            listLayout_->addWidget(row);
            rows_.push_back(row);
        }
    }
    // Row i belongs to included clip i: the rows were created in the order of the ids, and both
    // lists have the same length here.
    for (std::size_t i = 0; i < included.size(); ++i) rows_[i]->render(state, included[i]);
    // The list is as tall as its rows up to a limit; longer lists scroll.
    listContent_->adjustSize();
    // Three rows of 44 with gaps of 8 need 148, and the list gets exactly that. Ten such rows need
    // 512, so the list stays at 320 and scrolls.
    list_->setFixedHeight(std::min(listLayout_->sizeHint().height(), maximumListHeight));
}

void BatchExportProgressSection::renderControls(const BatchExportState& state) {
    const Phase phase = state.phase();
    // The options phase is grouped with running, so the Stop block is there if this section is
    // rendered before the phase has moved on.
    runningControls_->setVisible(phase == Phase::running || phase == Phase::paused || phase == Phase::options);
    stoppedControls_->setVisible(phase == Phase::stopped);
    finishedControls_->setVisible(phase == Phase::finished);
    stop_->setText(qText(texts::stopLabel(state)));
    // Label and enabled state follow the same condition: once a stop is asked for, the text
    // changes to the stopping form and the button takes no further taps.
    stop_->setEnabled(texts::isStopEnabled(state));
    stop_->update();
    finishedNote_->setText(qText(texts::finishedNote(state)));
    continue_->setText(qText(texts::continueTitle(state)));
    // This hides the button within the finished block when nothing failed. In other phases it
    // stays unseen whatever is set here, because its parent block is hidden.
    retry_->setVisible(state.failedCount() >= 1);
}

} // namespace tw
