#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/AttributedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace tw {

namespace {

std::unique_ptr<QTextDocument> documentOf(const std::vector<TextRun>& runs, double width) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(width > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    QTextCursor cursor(doc.get());
    for (const TextRun& run : runs) {
        QTextCharFormat format;
        format.setFont(run.font);
        format.setForeground(run.color);
        if (run.kerning != 0) {
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(run.kerning);
        }
        cursor.insertText(run.text, format);
    }
    doc->setTextWidth(width > 0 ? width : -1);
    // Lines exist only once the document is laid out, which happens lazily.
    (void)doc->size();
    return doc;
}

int lineCount(const QTextDocument& doc) {
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.layout()) lines += b.layout()->lineCount();
    return lines;
}

} // namespace

AttributedLabel::AttributedLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void AttributedLabel::setRuns(std::vector<TextRun> runs) {
    runs_ = std::move(runs);
    updateGeometry();
    update();
}

QString AttributedLabel::plainText() const {
    QString text;
    for (const TextRun& run : runs_) text += run.text;
    return text;
}

double AttributedLabel::naturalWidth() const { return std::ceil(documentOf(runs_, -1)->idealWidth()); }

double AttributedLabel::heightForWidth(double width) const {
    auto doc = documentOf(runs_, width);
    const int lines = std::max(1, std::min(lineCount(*doc), maximumLines_));
    QTextBlock first = doc->begin();
    double height = 0;
    int counted = 0;
    for (QTextBlock b = first; b.isValid() && counted < lines; b = b.next())
        for (int i = 0; i < b.layout()->lineCount() && counted < lines; ++i, ++counted)
            height += b.layout()->lineAt(i).height();
    return std::ceil(height);
}

QSize AttributedLabel::sizeHint() const {
    const double w = naturalWidth();
    return {static_cast<int>(w), static_cast<int>(heightForWidth(-1))};
}

void AttributedLabel::paintEvent(QPaintEvent*) {
    if (runs_.empty()) return;
    auto doc = documentOf(runs_, width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double used = std::min<double>(heightForWidth(width()), height());
    painter.translate(0, (height() - used) / 2);
    painter.setClipRect(QRectF(0, 0, width(), used));
    doc->drawContents(&painter, QRectF(0, 0, width(), used));
}

} // namespace tw
