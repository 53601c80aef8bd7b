#include "Features/TabBar/Settings/View/ProfileRow.h"

#include "Features/TabBar/Settings/View/SettingsSymbol.h"
#include "UI/AssetImages.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tw {

namespace {

QFont bodyFont() {
    QFont font = QApplication::font();
    font.setPixelSize(17);
    return font;
}

constexpr int kTrailingSide = 13;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

ProfileRow::ProfileRow(Content content, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), content_(std::move(content)) {
    setText(content_.title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_Hover);
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

int ProfileRow::titleX() const { return horizontalPadding + (hasLeadingPicture() ? pictureSide + spacing : 0); }

int ProfileRow::trailingWidth() const {
    int width = 0;
    if (content_.value) width += spacing + QFontMetrics(bodyFont()).horizontalAdvance(*content_.value);
    if (content_.trailingSymbol) width += spacing + kTrailingSide;
    return width;
}

QRect ProfileRow::titleRectFor(int width, int height) const {
    const int textWidth = std::max(1, width - titleX() - trailingWidth() - horizontalPadding);
    const QRect needed = QFontMetrics(bodyFont()).boundingRect(QRect(0, 0, textWidth, 100000), kTextFlags, content_.title);
    const int top = (height - needed.height()) / 2;
    return {titleX(), top, textWidth, needed.height()};
}

QRect ProfileRow::titleRect() const { return titleRectFor(width(), height()); }

int ProfileRow::heightForWidth(int width) const {
    return std::max(minimumHeight, titleRectFor(width, 0).height() + 2 * 8);
}

QSize ProfileRow::sizeHint() const {
    const int natural = titleX() + QFontMetrics(bodyFont()).horizontalAdvance(content_.title) + trailingWidth() +
                        horizontalPadding;
    return {natural, minimumHeight};
}

QSize ProfileRow::minimumSizeHint() const { return {titleX() + horizontalPadding, minimumHeight}; }

void ProfileRow::setHighlightCorners(bool top, bool bottom, double radius) {
    roundTop_ = top;
    roundBottom_ = bottom;
    radius_ = radius;
    update();
}

void ProfileRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (isDown()) {
        QPainterPath fill;
        fill.setFillRule(Qt::WindingFill);
        fill.addRoundedRect(box, radius_, radius_);
        // Only the corners that lie on the card's own corners are rounded.
        if (!roundTop_) fill.addRect(box.adjusted(0, 0, 0, -box.height() / 2));
        if (!roundBottom_) fill.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        p.fillPath(fill, QColor(255, 255, 255, qRound(0.08 * 255)));
    }
    const qreal dpr = devicePixelRatioF();
    const QRect picture(horizontalPadding, (height() - pictureSide) / 2, pictureSide, pictureSide);
    if (content_.icon) {
        p.drawPixmap(picture, assetPixmap(*content_.icon, picture.size(), Qt::white, dpr));
    } else if (content_.systemIcon) {
        p.drawPixmap(picture.adjusted(2, 2, -2, -2),
                     settingsSymbolPixmap(*content_.systemIcon, QSize(18, 18), Qt::white, dpr));
    }
    p.setPen(Qt::white);
    p.setFont(bodyFont());
    p.drawText(titleRect(), kTextFlags, content_.title);
    int right = width() - horizontalPadding;
    if (content_.trailingSymbol) {
        const QRect symbol(right - kTrailingSide, (height() - kTrailingSide) / 2, kTrailingSide, kTrailingSide);
        p.drawPixmap(symbol, settingsSymbolPixmap(*content_.trailingSymbol, symbol.size(),
                                                  QColor(255, 255, 255, qRound(0.3 * 255)), dpr));
        right = symbol.left() - spacing;
    }
    if (content_.value) {
        p.setPen(QColor(255, 255, 255, qRound(0.5 * 255)));
        const QRect value(titleRect().right() + spacing, 0, std::max(0, right - titleRect().right() - spacing), height());
        p.drawText(value, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, *content_.value);
    }
}

} // namespace tw
