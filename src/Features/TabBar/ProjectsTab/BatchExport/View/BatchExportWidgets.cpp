#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QScrollArea>

namespace tw {

namespace batch_export_widgets {

QColor white(double alpha) {
    QColor color = Qt::white;
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QString qText(const std::string& text) { return QString::fromStdString(text); }

QLabel* textLabel(const QString& text, const char* face, double size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(fontNamed(face, size));
    setTextColor(label, color);
    return label;
}

QLabel* shrinkingLabel(const QString& text, const char* face, double size, const QColor& color, QWidget* parent) {
    QLabel* label = textLabel(text, face, size, color, parent);
    label->setMinimumWidth(1);
    return label;
}

void setScrolledContent(QScrollArea* scroll, QWidget* content) {
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // The scroll area fills what it is given; the card's colour must show through.
    content->setAutoFillBackground(false);
}

void drawFilling(QPainter& painter, const QRectF& box, const QImage& image) {
    if (image.isNull()) return;
    const QSizeF filled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(box.center().x() - filled.width() / 2, box.center().y() - filled.height() / 2,
                             filled.width(), filled.height()),
                      image);
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* heading(const char* key, QWidget* parent) {
    QLabel* label = textLabel(qText(localized(key)).toUpper(), "ClashDisplay-Regular", 12, Qt::white, parent);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    label->setFont(font);
    return label;
}

QLabel* noteCaption(Qt::Alignment alignment, QWidget* parent) {
    QLabel* label = textLabel({}, "ClashDisplay-Regular", 10, white(0.5), parent);
    label->setWordWrap(true);
    label->setAlignment((alignment & Qt::AlignHCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setContentsMargins(12, 0, 12, 0);
    return label;
}

} // namespace batch_export_widgets

TextButton::TextButton(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
}

QSize TextButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 8, metrics.height() + 8};
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

CapsuleButton::CapsuleButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFont(fontNamed("ClashDisplay-SemiBold", 17));
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize CapsuleButton::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(text()) + 40, buttonHeight};
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(batch_export_widgets::white(0.1));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setFont(font());
    // A disabled button (a stop already asked for) reads dimmer.
    painter.setPen(isEnabled() ? QColor(Qt::white) : batch_export_widgets::white(0.5));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tw
