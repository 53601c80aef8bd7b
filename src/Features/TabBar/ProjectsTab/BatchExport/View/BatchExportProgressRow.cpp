/*
 * Lays out one row of the running batch and redraws it from the state and one clip. The widgets
 * are created once in the constructor; render sets the picture, title and detail or failure text,
 * then leaves the trailing edge to renderStatus, which chooses between the progress bar, a symbol
 * and a word. The row keeps the last picture and the last symbol kind so that frequent progress
 * updates do not convert or draw them again.
 */
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportProgressRow.h"

#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSymbols.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchProgressBar.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "UI/BitmapImageConversion.h"
#include "UI/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tw {

namespace {

namespace texts = batch_export_screen;
using namespace batch_export_widgets;

// Used both for the fixed size of the symbol's label and for drawing the symbols, so that the two
// match.
constexpr int kSymbolSize = 17;

// The item's picture, filling a small rounded plate.
class RowThumbnail : public QWidget {
public:
    explicit RowThumbnail(QWidget* parent) : QWidget(parent) { setFixedSize(34, 44); }

    // Called on each render of the row. A preview equal to the one kept returns early and costs
    // neither a conversion nor a repaint; an empty one replaces the image with a null QImage.
    void setPreview(const SharedImage& preview) {
        if (preview == shown_) return;
        shown_ = preview;
        image_ = preview ? qImage(BitmapImage{preview}) : QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 5, 5);
        // The clip has to be set before the picture is drawn, otherwise the picture's square
        // corners would cover the rounded ones of the plate.
        painter.setClipPath(plate);
        painter.fillPath(plate, white(0.08));
        drawFilling(painter, QRectF(rect()), image_);
    }

private:
    SharedImage shown_;
    QImage image_;
};

} // namespace

BatchExportProgressRow::BatchExportProgressRow(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    thumbnail_ = new RowThumbnail(this);
    row->addWidget(thumbnail_, 0, Qt::AlignVCenter);

    auto* textColumn = new QVBoxLayout();
    textColumn->setSpacing(3);
    title_ = textLabel({}, "ClashDisplay-SemiBold", 14, Qt::white, this);
    textColumn->addWidget(title_);
    detail_ = textLabel({}, "ClashDisplay-Regular", 10, white(0.55), this);
    textColumn->addWidget(detail_);
    failure_ = textLabel({}, "ClashDisplay-Regular", 10, colorFromHexText("#FF6B5E"), this);
    failure_->setWordWrap(true);
    // Long messages wrap but get at most two lines, so one failure cannot stretch the row without
    // limit.
    failure_->setMaximumHeight(2 * failure_->fontMetrics().lineSpacing());
    textColumn->addWidget(failure_);
    // The text column takes all the spare width, which pushes the status widgets added after it to
    // the trailing edge.
    row->addLayout(textColumn, 1);
    row->addSpacing(8);

    indicator_ = new QWidget(this);
    auto* indicatorRow = new QHBoxLayout(indicator_);
    indicatorRow->setContentsMargins(0, 0, 0, 0);
    indicatorRow->setSpacing(8);
    bar_ = new BatchProgressBar(indicator_);
    bar_->setFixedWidth(52);
    indicatorRow->addWidget(bar_, 0, Qt::AlignVCenter);
    percent_ = textLabel({}, "ClashDisplay-Regular", 12, white(0.8), indicator_);
    // A fixed, right-aligned width keeps the bar in place while the text grows from "5%" to
    // "100%".
    percent_->setFixedWidth(34);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    indicatorRow->addWidget(percent_);
    row->addWidget(indicator_, 0, Qt::AlignVCenter);

    symbol_ = new QLabel(this);
    symbol_->setFixedSize(kSymbolSize, kSymbolSize);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    word_ = textLabel({}, "ClashDisplay-Regular", 12, white(0.8), this);
    row->addWidget(word_, 0, Qt::AlignVCenter);
}

void BatchExportProgressRow::render(const BatchExportState& state, const BatchExportClip& clip) {
    // thumbnail_ is held as a QWidget because RowThumbnail is local to this file. The constructor
    // stores nothing else in it, which is what the unchecked cast relies on.
    static_cast<RowThumbnail*>(thumbnail_)->setPreview(listPreview(clip.project));
    const QString name = qText(texts::itemNumberLabel(state, clip));
    title_->setText(name);
    // Failure and detail share one place under the title: a failed item shows its message, any
    // other its detail text.
    const bool failed = clip.status.kind == Kind::failed;
    failure_->setVisible(failed);
    failure_->setText(failed ? qText(clip.status.message) : QString());
    detail_->setVisible(!failed);
    detail_->setText(qText(texts::rowDetailText(state, clip)));
    // Must run before the accessible name is put together, because for an exporting item that name
    // reads the text just written to percent_. A fraction of 0.426 on the third clip gives "Clip
    // 3, 43%".
    renderStatus(clip.status);
    // One element for a screen reader: the item and how it stands.
    const QString status =
        clip.status.kind == Kind::exporting ? percent_->text() : qText(texts::statusText(clip.status.kind));
    setAccessibleName(name + QStringLiteral(", ") + status);
}

void BatchExportProgressRow::renderStatus(const BatchExportClip::Status& status) {
    const Kind kind = status.kind;
    indicator_->setVisible(kind == Kind::exporting);
    // Outside exporting, the bar and percentage are hidden and simply keep their last values.
    if (kind == Kind::exporting) {
        bar_->setValue(status.fraction);
        percent_->setText(qText(texts::percentText(status.fraction)));
    }
    const bool symbolic = kind == Kind::done || kind == Kind::failed;
    symbol_->setVisible(symbolic);
    // The pixmap stays in the label while hidden, so it is drawn again only when the kind differs
    // from the last one drawn. A row going from failed to waiting and back to failed reuses it;
    // failed to done draws the check mark.
    if (symbolic && shownSymbol_ != kind) {
        shownSymbol_ = kind;
        symbol_->setPixmap(kind == Kind::done
                               ? batch_export_symbols::checkCircle(kSymbolSize, assetColor(AssetColor::main))
                               : batch_export_symbols::exclamationCircle(kSymbolSize, colorFromHexText("#FF6B5E")));
    }
    symbol_->setAccessibleName(symbolic ? qText(texts::statusText(kind)) : QString());
    const bool worded = kind == Kind::saving || kind == Kind::coolingDown || kind == Kind::waiting;
    word_->setVisible(worded);
    if (!worded) return;
    word_->setText(qText(texts::statusText(kind)));
    // The word fades with its distance from being finished: saving at 0.8, cooling down at 0.6,
    // waiting at 0.4.
    const double alpha = kind == Kind::saving ? 0.8 : kind == Kind::coolingDown ? 0.6 : 0.4;
    setTextColor(word_, white(alpha));
}

} // namespace tw
