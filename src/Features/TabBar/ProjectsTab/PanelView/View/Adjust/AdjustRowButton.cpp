#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowButton.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustIcons.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace tw {

namespace {

// The changed-item dot: keeps its place in the stack when hidden.
class IndicatorDot : public QWidget {
public:
    explicit IndicatorDot(QWidget* parent) : QWidget(parent) { setFixedSize(4, 4); }
    QColor color;
    bool shown = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!shown) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(rect(), 2, 2);
    }
};

} // namespace

AdjustRowButton::AdjustRowButton(const AdjustRowItem& item, QWidget* parent)
    : QAbstractButton(parent), item_(item), icon_(rowItemIcon(item)) {
    setFixedSize(width, height);
    setCursor(Qt::PointingHandCursor);
    setText(QString::fromStdString(title(item)));
    auto* content = new QWidget(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    dot_ = new IndicatorDot(content);
    iconView_ = new QLabel(content);
    iconView_->setFixedSize(27, 27);
    iconView_->setAlignment(Qt::AlignCenter);
    title_ = new QLabel(text(), content);
    title_->setFont(fontNamed("ClashDisplay-Regular", 9));
    title_->setAlignment(Qt::AlignCenter);
    stack->addWidget(dot_, 0, Qt::AlignHCenter);
    stack->addWidget(iconView_, 0, Qt::AlignHCenter);
    stack->addWidget(title_, 0, Qt::AlignHCenter);
    content->adjustSize();
    // Titles wider than the button run past it, centred, as on the strip they clip.
    const QSize size = content->sizeHint().expandedTo(QSize(width, 0));
    content->setGeometry((width - size.width()) / 2, (height - size.height()) / 2, size.width(), size.height());
}

void AdjustRowButton::style(const QColor& color, bool modified) {
    tint_ = color;
    dotShown_ = modified;
    QImage shown = tinted(icon_, color);
    const QSize pixels(27 * 2, 27 * 2);
    QPixmap pixmap = QPixmap::fromImage(shown.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(2);
    iconView_->setPixmap(pixmap);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, color);
    title_->setPalette(palette);
    auto* dot = static_cast<IndicatorDot*>(dot_);
    dot->color = color;
    dot->shown = modified;
    dot->update();
}

QString AdjustRowButton::titleText() const { return title_->text(); }

QWidget* makeRowDivider(QWidget* parent) {
    auto* divider = new QWidget(parent);
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    divider->setFixedSize(1, 47);
    auto* line = new QWidget(divider);
    line->setGeometry(0, 4, 1, 35);
    line->setAutoFillBackground(true);
    QColor color = assetColor(AssetColor::unselected);
    color.setAlphaF(0.45f);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return divider;
}

} // namespace tw
