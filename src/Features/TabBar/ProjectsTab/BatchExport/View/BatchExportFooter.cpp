#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportFooter.h"

#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "UI/KitColors.h"
#include "UI/MainButton.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tw {

namespace {

namespace act = batch_export_action;
namespace texts = batch_export_screen;
using namespace batch_export_widgets;

} // namespace

BatchExportFooter::BatchExportFooter(BatchExportSend send, QWidget* parent) : QWidget(parent), send_(std::move(send)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    missingLookNote_ = textLabel({}, "ClashDisplay-Regular", 10, white(0.7), this);
    missingLookNote_->setWordWrap(true);
    missingLookNote_->setContentsMargins(12, 0, 12, 10);
    stack->addWidget(missingLookNote_);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(12, 0, 12, 0);
    countText_ = shrinkingLabel({}, "ClashDisplay-Regular", 15, white(0.55), this);
    row->addWidget(countText_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    sizeText_ = shrinkingLabel({}, "ClashDisplay-Regular", 15, white(0.55), this);
    row->addWidget(sizeText_, 0, Qt::AlignBaseline);
    stack->addLayout(row);

    freeSpaceNote_ = textLabel({}, "ClashDisplay-Regular", 10, Qt::white, this);
    freeSpaceNote_->setWordWrap(true);
    // Two lines at most; the row keeps that height also when it is blank.
    freeSpaceNote_->setFixedHeight(2 * freeSpaceNote_->fontMetrics().lineSpacing() + 20);
    freeSpaceNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    freeSpaceNote_->setContentsMargins(12, 10, 12, 10);
    stack->addWidget(freeSpaceNote_);

    exportButton_ = new MainButton({}, false, this);
    exportButton_->setFixedHeight(54);
    exportButton_->setGraphicsEffect(new QGraphicsOpacityEffect(exportButton_));
    connect(exportButton_, &QAbstractButton::clicked, this, [this] { send_(BatchExportAction{act::exportTapped{}}); });
    stack->addWidget(exportButton_);
    stack->addSpacing(20);
}

double BatchExportFooter::exportButtonOpacity() const {
    return static_cast<QGraphicsOpacityEffect*>(exportButton_->graphicsEffect())->opacity();
}

void BatchExportFooter::render(const BatchExportState& state) {
    const auto missing = texts::missingLookNote(state);
    missingLookNote_->setVisible(missing.has_value());
    missingLookNote_->setText(missing ? qText(*missing) : QString());

    countText_->setText(qText(texts::batchCountText(state)));
    sizeText_->setText(qText(texts::estimatedSizeText(state)));

    const auto note = texts::freeSpaceNote(state);
    freeSpaceNote_->setText(note ? qText(*note) : QStringLiteral(" "));
    setTextColor(freeSpaceNote_, colorFromHexText(state.hasEnoughSpace() ? "#FFB547" : "#FF6B5E"));

    exportButton_->setText(qText(texts::exportButtonTitle(state)));
    const bool enabled = texts::isExportEnabled(state);
    exportButton_->setEnabled(enabled);
    static_cast<QGraphicsOpacityEffect*>(exportButton_->graphicsEffect())->setOpacity(enabled ? 1.0 : disabledOpacity);
}

} // namespace tw
