#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectTileView.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectSelection.h"
#include "UI/AssetImages.h"
#include "UI/Core/AssetImage.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace tw {

namespace {

constexpr double titleSize = 12;
constexpr double minimumTitleScale = 0.8;
constexpr int titleTop = 6;
constexpr int titleShift = 4; // the title and dot sit a little right of the centre, so the pair looks centred
constexpr QSize blockSymbolSize{24, 24};
constexpr QSize symbolSize{30, 30};

class TileButton : public QAbstractButton {
public:
    TileButton(ComplexShit kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
        setFixedSize(EffectTileView::buttonSize, EffectTileView::buttonSize);
        setCursor(Qt::PointingHandCursor);
    }
    bool ringShown = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF bounds = rect();
        const double radius = EffectTileView::cornerRadius;
        QPainterPath clip;
        clip.addRoundedRect(bounds, radius, radius);
        painter.save();
        painter.setClipPath(clip);
        if (const auto icon = iconResource(kind_)) {
            const qreal ratio = devicePixelRatioF();
            const auto file = assetImagePath(*icon);
            if (file && file->extension() == ".svg") {
                // A template symbol: drawn white and centred on the tile's own colour.
                painter.fillRect(bounds, assetColor(AssetColor::backgroundSegment));
                const QPointF origin((width() - symbolSize.width()) / 2.0, (height() - symbolSize.height()) / 2.0);
                painter.drawPixmap(origin, assetPixmap(*icon, symbolSize, QColor(Qt::white), ratio));
            } else {
                painter.drawPixmap(rect(), assetPixmap(*icon, size(), std::nullopt, ratio));
            }
        } else {
            painter.fillRect(bounds, assetColor(AssetColor::neutral));
            const QPixmap block = assetPixmap("ic_block", blockSymbolSize, std::nullopt, devicePixelRatioF());
            const QPointF origin((width() - blockSymbolSize.width()) / 2.0, (height() - blockSymbolSize.height()) / 2.0);
            painter.drawPixmap(origin, block);
        }
        painter.restore();
        if (!ringShown) return;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(assetColor(AssetColor::main), 2));
        painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

private:
    ComplexShit kind_;
};

QFont fittedTitleFont(const QString& title, int width) {
    double size = titleSize;
    QFont font = fontNamed("ClashDisplay-SemiBold", size);
    while (size > titleSize * minimumTitleScale && QFontMetricsF(font).horizontalAdvance(title) > width) {
        size = std::max(titleSize * minimumTitleScale, size - 0.25);
        font = fontNamed("ClashDisplay-SemiBold", size);
    }
    return font;
}

} // namespace

EffectTileView::EffectTileView(ComplexShit kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setFixedSize(tileWidth, tileHeight);
    button_ = new TileButton(kind, this);
    button_->move((tileWidth - buttonSize) / 2, 0);
    const QString title = QString::fromStdString(effectTitle(kind));
    button_->setAccessibleName(title);

    auto* caption = new QWidget(this);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(caption);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    title_ = new QLabel(title, caption);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(palette);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(fittedTitleFont(title, tileWidth - dotSize - 4));
    dot_ = new QWidget(caption);
    dot_->setAttribute(Qt::WA_StyledBackground);
    dot_->setFixedSize(dotSize, dotSize);
    dot_->setStyleSheet("background: white; border-radius: 2px;");
    dot_->setGraphicsEffect(new QGraphicsOpacityEffect(dot_));
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    const QSize natural = caption->sizeHint().boundedTo(QSize(tileWidth, tileHeight));
    const int x = std::clamp((tileWidth - natural.width()) / 2 + titleShift, 0, tileWidth - natural.width());
    caption->setGeometry(x, buttonSize + titleTop, natural.width(), natural.height());
    setAppliedDotShown(false);
}

bool EffectTileView::isRingShown() const { return static_cast<TileButton*>(button_)->ringShown; }

void EffectTileView::setRingShown(bool shown) {
    auto* button = static_cast<TileButton*>(button_);
    if (button->ringShown == shown) return;
    button->ringShown = shown;
    button->update();
    describeState();
}

void EffectTileView::setAppliedDotShown(bool shown) {
    dotAlpha_ = shown ? 1 : 0;
    static_cast<QGraphicsOpacityEffect*>(dot_->graphicsEffect())->setOpacity(dotAlpha_);
    describeState();
}

// The ring and the dot are drawn, so a screen reader hears them from the
// button's description; its role stays a plain button.
void EffectTileView::describeState() {
    QStringList states;
    if (isRingShown()) states << QStringLiteral("selected");
    if (dotAlpha_ > 0) states << QStringLiteral("applied");
    button_->setAccessibleDescription(states.join(QStringLiteral(", ")));
}

} // namespace tw
