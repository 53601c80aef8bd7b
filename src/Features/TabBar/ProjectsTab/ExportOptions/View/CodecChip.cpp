#include "Features/TabBar/ProjectsTab/ExportOptions/View/CodecChip.h"

#include "UI/Typeface.h"

#include <QPainter>

namespace tw {

CodecChip::CodecChip(ProExportCodec codec, QWidget* parent) : QAbstractButton(parent), codec_(codec) {
    setText(title(codec));
    setCursor(Qt::PointingHandCursor);
}

QString CodecChip::title(ProExportCodec codec) {
    switch (codec) {
    case ProExportCodec::hevc: return QStringLiteral("HEVC");
    case ProExportCodec::h264: return QStringLiteral("H.264");
    case ProExportCodec::proRes: break;
    }
    return QStringLiteral("ProRes");
}

void CodecChip::setLook(bool selected, bool available) {
    if (selected == selected_ && available == available_) return;
    selected_ = selected;
    available_ = available;
    updateGeometry();
    update();
}

QFont CodecChip::currentFont() const {
    return fontNamed(selected_ ? "ClashDisplay-SemiBold" : "ClashDisplay-Regular", 16);
}

QSize CodecChip::sizeHint() const {
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(currentFont()).horizontalAdvance(text())));
    return {textWidth + 30, chipHeight};
}

void CodecChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double dim = available_ ? 0.22 : 0.1;
    const double stroke = selected_ ? 1.0 : 0.8;
    QColor border = Qt::white;
    if (!selected_) border.setAlphaF(dim);
    painter.setPen(QPen(border, stroke));
    painter.setBrush(Qt::NoBrush);
    const double inset = stroke / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
    QColor textColor = Qt::white;
    if (!selected_) textColor.setAlphaF(available_ ? 0.4 : 0.22);
    painter.setPen(textColor);
    painter.setFont(currentFont());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tw
