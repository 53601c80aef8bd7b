/*
 * Builds the import card and moves it from one set of values to the next without rebuilding it.
 * Two progress values are kept: progress_ is the latest one asked for, shown_ the one on display,
 * which a tween moves towards it. After construction each change of shown_ goes through
 * setShownProgress, so that the ring and the byte line agree. A second tween fades the card in and
 * records the opacity, while the parent is repainted along with it.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderCard.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportProgressRing.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/Tween.h"
#include "UI/Typeface.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace tw {

namespace {

using namespace std::chrono_literals;

// The horizontal size hint is ignored, so a long title or hint can't press against the card's
// fixed width.
QLabel* lineLabel(QWidget* parent, const char* face, double size, const char* colour) {
    auto* label = new QLabel(parent);
    label->setFont(fontNamed(face, size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    label->setAlignment(Qt::AlignHCenter);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

// The scheduler parameter is moved from here, so the body must use scheduler_; the parameter is
// null by then. shown_ starts equal to progress_, which puts the first value on display without a
// glide.
ImportLoaderCard::ImportLoaderCard(Icon icon, std::string title, std::string hint, std::optional<double> progress,
                                   std::optional<std::int64_t> fileSize, std::function<void()> cancel,
                                   QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)), hint_(std::move(hint)), progress_(progress),
      shown_(progress), fileSize_(fileSize), cancelAction_(std::move(cancel)) {
    setFixedWidth(cardWidth);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 28, 20, 22);
    content->setSpacing(0);
    ring_ = new ImportProgressRing(icon, this, scheduler_);
    ring_->setProgress(shown_);
    content->addWidget(ring_, 0, Qt::AlignHCenter);
    content->addSpacing(20);
    title_ = lineLabel(this, "ClashDisplay-Medium", 17, "white");
    title_->setText(QString::fromStdString(title));
    content->addWidget(title_);
    content->addSpacing(8);
    detail_ = lineLabel(this, "ClashDisplay-Regular", 14, "gray");
    content->addWidget(detail_);
    column->addLayout(content);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 26);"));
    column->addWidget(divider);

    cancel_ = new QPushButton(QString::fromStdString(localized("common.cancel")), this);
    cancel_->setFlat(true);
    cancel_->setFixedHeight(52);
    cancel_->setFont(fontNamed("ClashDisplay-Medium", 16));
    cancel_->setCursor(Qt::PointingHandCursor);
    cancel_->setStyleSheet(QStringLiteral("QPushButton { color: rgba(255, 255, 255, 204); border: none; "
                                          "background: transparent; }"));
    // The click just runs the callback, if there is one; the card doesn't close or hide itself.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (cancelAction_) cancelAction_();
    });
    column->addWidget(cancel_);
    // Has to follow the creation of detail_, which it writes to.
    refreshDetail();

    progressTween_ = new Tween(this, scheduler_);
    // The fade runs on an opacity effect that goes once the card is opaque.
    auto* effect = new QGraphicsOpacityEffect(this);
    // Set before the effect is attached, so the card can't flash at full strength before the first
    // step of the fade.
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    fade_ = new Tween(this, scheduler_);
    // Each step looks the effect up again instead of capturing the pointer, because
    // setGraphicsEffect deletes the effect it replaces. The last callback removes it that way, and
    // the card then paints directly.
    fade_->start(
        0, 1, 250ms, AnimationCurve::easeOut,
        [this](double value) {
            opacity_ = value;
            if (auto* fading = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) fading->setOpacity(value);
            // The overlay draws the card's shadow, which fades with it.
            if (parentWidget()) parentWidget()->update();
        },
        [this] { setGraphicsEffect(nullptr); });
}

ImportLoaderCard::~ImportLoaderCard() = default;

// Chooses between a glide, a jump and leaving the progress alone. A changed known value glides; a
// value that appears or disappears jumps; an unchanged one takes neither branch, so a glide
// already on its way to it carries on.
void ImportLoaderCard::setValues(Icon icon, std::string title, std::string hint, std::optional<double> progress,
                              std::optional<std::int64_t> fileSize) {
    ring_->setIcon(icon);
    title_->setText(QString::fromStdString(title));
    hint_ = std::move(hint);
    fileSize_ = fileSize;
    // Kept before the overwrite, since the choice below compares the old target with the new one.
    const auto previous = progress_;
    progress_ = progress;
    if (progress && previous && shown_ && *progress != *previous) {
        // Starts from what is on display, not from the old target: if 0.8 arrives while a glide
        // from 0.2 to 0.5 stands at 0.3, the new glide runs from 0.3 to 0.8. Clamping both ends
        // keeps the tween within 0...1.
        progressTween_->start(clampedProgress(*shown_), clampedProgress(*progress), 450ms, AnimationCurve::easeOut,
                              [this](double value) { setShownProgress(value); });
    } else if (!previous || !progress) {
        // Stopped first, or a later step of the old glide could overwrite the value set next.
        progressTween_->stop();
        setShownProgress(progress);
    }
    // Needed even when the progress stays the same, as the hint or the file size may have changed.
    refreshDetail();
}

void ImportLoaderCard::setShownProgress(std::optional<double> progress) {
    shown_ = progress;
    ring_->setProgress(progress);
    refreshDetail();
}

void ImportLoaderCard::refreshDetail() {
    // The byte line needs both a progress and a size of at least 1; otherwise the hint stands in.
    if (!shown_ || !fileSize_ || *fileSize_ < 1)
        detail_->setText(QString::fromStdString(hint_));
    else
        detail_->setText(QString::fromStdString(sizeProgressText(*shown_, *fileSize_)));
}

QString ImportLoaderCard::titleText() const { return title_->text(); }
QString ImportLoaderCard::detailText() const { return detail_->text(); }
bool ImportLoaderCard::isSpinning() const { return ring_->isSpinning(); }
double ImportLoaderCard::opacity() const { return opacity_; }

void ImportLoaderCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = assetColor(AssetColor::backgroundLoader);
    // Slightly see-through; the corners outside the rounded shape stay fully clear because of the
    // translucent background set in the constructor.
    fill.setAlphaF(0.96);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);
    // The border is stroked inside the edge.
    painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the pen's width, and the radius shrinks by the same 0.5, from 26 to 25.5,
    // so the border's curve stays parallel to the card's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
}

} // namespace tw
