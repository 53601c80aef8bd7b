#include "UI/NavigationTitle.h"

#include "UI/KitColors.h"
#include "UI/NavigationBar.h"
#include "UI/Typeface.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace tw {

namespace {
constexpr double kTitleHeight = 44;
constexpr double kEdgeTopPadding = 24;
constexpr double kShadeHeight = 68;
constexpr double kShadeFade = 20;
} // namespace

NavigationTitle::NavigationTitle(QString text, bool shouldShowButton, std::optional<TitleSpan> span,
                                 bool coversScrolledContent, const PlatformTraits& traits)
    : text_(std::move(text)), shouldShowButton_(shouldShowButton), span_(span),
      coversScrolledContent_(coversScrolledContent), traits_(traits) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(fontNamed("ClashDisplay-Bold", 20));
}

void NavigationTitle::attach(QWidget* host, NavigationBar* bar, int contentTop) {
    contentTop_ = contentTop;
    setParent(host);
    host->installEventFilter(this);
    if (bar && shouldShowButton_) bar->setPrincipal(new QWidget);
    place();
    setVisible(shouldShowButton_);
    raise();
    // The shade lies over the scrolled content, never over the bar's buttons.
    if (bar) bar->raise();
}

bool NavigationTitle::drawsShade() const {
    return shouldShowButton_ && traits_.edgeToolbarLayout && coversScrolledContent_;
}

QRectF NavigationTitle::titleRect(double hostWidth) const {
    if (!shouldShowButton_) return {};
    const double top = traits_.edgeToolbarLayout ? kEdgeTopPadding : contentTop_ - kTitleHeight;
    if (span_) return {span_->first, top, span_->second - span_->first, kTitleHeight};
    return {0, top, hostWidth, kTitleHeight};
}

void NavigationTitle::place() {
    if (QWidget* host = parentWidget()) {
        const double bottom = traits_.edgeToolbarLayout ? kEdgeTopPadding + kTitleHeight : contentTop_;
        const double shade = drawsShade() ? kShadeHeight + kShadeFade : 0;
        setGeometry(0, 0, host->width(), static_cast<int>(std::max(bottom, shade)));
    }
}

bool NavigationTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void NavigationTitle::paintEvent(QPaintEvent*) {
    if (!shouldShowButton_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawsShade()) {
        const QColor background = assetColor(AssetColor::background);
        painter.fillRect(QRectF(0, 0, width(), kShadeHeight), background);
        QLinearGradient fade(0, kShadeHeight, 0, kShadeHeight + kShadeFade);
        QColor clear = background;
        clear.setAlphaF(0);
        fade.setColorAt(0, background);
        fade.setColorAt(1, clear);
        painter.fillRect(QRectF(0, kShadeHeight, width(), kShadeFade), fade);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(titleRect(width()), Qt::AlignCenter | Qt::TextWordWrap, text_);
}

} // namespace tw
