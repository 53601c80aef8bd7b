#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimTimeBubble.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBandState.h"
#include "UI/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kSeparatorCell = 4.2;

const QColor& fillColor() {
    static const QColor color = QColor::fromRgbF(108 / 255.0, 108 / 255.0, 111 / 255.0, 1);
    return color;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

TrimTimeBubble::TrimTimeBubble(QWidget* parent) : QWidget(parent), font_(fontNamed("ClashDisplay-Regular", 13)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TrimTimeBubble::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

double TrimTimeBubble::digitWidth() const {
    if (!digitWidth_) {
        const QFontMetricsF metrics(font_);
        double widest = 0;
        for (char c = '0'; c <= '9'; ++c) widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
        digitWidth_ = widest > 0 ? std::ceil(widest) + 0.6 : 9.0;
    }
    return *digitWidth_;
}

QSize TrimTimeBubble::bubbleSize() const {
    return {static_cast<int>(trimBubbleWidth(text_, digitWidth())), 22};
}

void TrimTimeBubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 3.6, 3.6);
    p.fillPath(shape, fillColor());
    p.setFont(font_);
    p.setPen(Qt::white);
    double cells = 0;
    for (const char c : text_) cells += isDigit(c) ? digitWidth() : kSeparatorCell;
    double x = (width() - cells) / 2;
    for (const char c : text_) {
        const double cell = isDigit(c) ? digitWidth() : kSeparatorCell;
        p.drawText(QRectF(x, 0, cell, height()), Qt::AlignCenter, QString(QChar(c)));
        x += cell;
    }
}

} // namespace tw
