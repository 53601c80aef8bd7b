#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCardView.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewBulletList.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCapabilityList.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewChapterCaption.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewMediaArea.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewCaptionTiming.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

using Feature = WhatIsNewReducer;
using Variant = WhatsNewLanguageAnnouncement::Variant;

QLabel* label(const std::string& text, const char* face, double size, double alpha, QWidget* parent,
              Qt::Alignment alignment = Qt::AlignHCenter) {
    auto* made = new QLabel(QString::fromStdString(text), parent);
    made->setFont(fontNamed(face, size));
    made->setWordWrap(true);
    made->setAlignment(alignment);
    QColor color = Qt::white;
    color.setAlphaF(alpha);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, color);
    made->setPalette(palette);
    return made;
}

QLabel* eyebrow(const std::string& text, QWidget* parent) {
    auto* made = label(text, "ClashDisplay-SemiBold", 12, 1, parent);
    QFont font = made->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    made->setFont(font);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, assetColor(AssetColor::main));
    made->setPalette(palette);
    return made;
}

QVBoxLayout* padded(QVBoxLayout* into, int left, int top, int right, int bottom) {
    auto* block = new QVBoxLayout;
    block->setContentsMargins(left, top, right, bottom);
    into->addLayout(block);
    return block;
}

} // namespace

WhatsNewCardView::WhatsNewCardView(Store store, QWidget* parent, bool reduceMotion,
                                   std::shared_ptr<MainScheduler> scheduler, WhatsNewVideoServices video)
    : QWidget(parent), store_(std::move(store)), reduceMotion_(reduceMotion), scheduler_(std::move(scheduler)),
      video_(std::move(video)),
      tween_(new Tween(this, scheduler_)), card_(new QWidget(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (!video_.scheduler) video_.scheduler = scheduler_;
    card_->setObjectName("whatsNewCard");
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(QString("#whatsNewCard { background-color: %1; border-radius: %2px; "
                                 "border: 1px solid rgba(255, 255, 255, 20); }")
                             .arg(assetColor(AssetColor::whatIsNewBackground).name())
                             .arg(cornerRadius));
    cardOpacity_ = new QGraphicsOpacityEffect(card_);
    card_->setGraphicsEffect(cardOpacity_);
    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto& state = store_.state();
    if (const auto& announcement = state.languageAnnouncement()) buildAnnouncement(card_, *announcement);
    else buildFeature(card_, state.feature());
    present(0);
}

void WhatsNewCardView::buildFeature(QWidget* card, const WhatsNewFeature& feature) {
    auto* layout = static_cast<QVBoxLayout*>(card->layout());
    auto* mediaBlock = padded(layout, 16, 16, 16, 0);
    auto* media = new WhatsNewMediaArea(feature, card, clock_, video_, scheduler_);
    media->onPageRequested = [this](int slide, int direction) { setSlide(slide, direction); };
    mediaBlock->addWidget(media);
    auto* caption = new WhatsNewChapterCaption(feature, clock_, media);
    close_ = new WhatsNewCloseButton(media);
    connect(close_, &QAbstractButton::clicked, this, [this] { leave(Feature::Action{Feature::dismiss{}}); });
    auto placeOverlays = [media, caption, close = close_] {
        caption->setGeometry(media->rect().adjusted(10, 10, -10, -10));
        close->move(media->width() - WhatsNewCloseButton::targetSize - 6, 6);
    };
    placeOverlays_ = placeOverlays;
    media_ = media;

    // Beside a carousel, whose clips show what each addition does, the
    // capabilities read as a bulleted list rather than repeating it in icons.
    const auto capabilityList = [card, bullets = !feature.slides.empty()](
                                    const std::vector<WhatsNewFeature::Capability>& capabilities) -> QWidget* {
        if (bullets) return new WhatsNewBulletList(capabilities, card);
        return new WhatsNewCapabilityList(capabilities, card);
    };
    const bool dotsShown = feature.slides.size() >= 2;
    if (dotsShown) {
        layout->addSpacing(12);
        dots_ = new WhatsNewPageDots(card);
        dots_->setPages(int(feature.slides.size()), slide_);
        layout->addWidget(dots_, 0, Qt::AlignHCenter);
    }
    auto* texts = padded(layout, 24, dotsShown ? 16 : 22, 24, 0);
    texts->setSpacing(10);
    if (!feature.eyebrow.empty()) texts->addWidget(eyebrow(feature.eyebrow, card));
    texts->addWidget(label(feature.title, "ClashDisplay-SemiBold", 25, 1, card));
    if (feature.subtitle) {
        auto* subtitle = label(*feature.subtitle, "ClashDisplay-Regular", 14, 0.85, card);
        subtitle->setMaximumWidth(310);
        // Centred by the spaces beside it, not by an alignment: an aligned item
        // is measured for its height at the row's full width, so a sentence
        // that wraps at its own narrower width would lose its last line.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(subtitle, 100);
        row->addStretch(1);
        texts->addLayout(row);
    }
    if (!feature.sections.empty()) {
        texts->addSpacing(20);
        for (const auto& section : feature.sections) {
            auto* title = label(section.title, "ClashDisplay-Medium", 12, 0.45, card, Qt::AlignLeft);
            texts->addWidget(title);
            texts->addSpacing(2 - texts->spacing());
            texts->addWidget(capabilityList(section.capabilities));
        }
    } else {
        if (feature.capabilitiesTitle) {
            texts->addSpacing(14);
            texts->addWidget(label(*feature.capabilitiesTitle, "ClashDisplay-Medium", 12, 0.45, card, Qt::AlignLeft));
            texts->addSpacing(-4 - texts->spacing());
        } else {
            texts->addSpacing(8);
        }
        texts->addWidget(capabilityList(feature.capabilities));
    }
    auto* buttonBlock = padded(layout, 20, 24, 20, 20);
    primary_ = new WhatsNewPrimaryButton(QString::fromStdString(localized("whats_new.button.continue")), card, scheduler_);
    connect(primary_, &QAbstractButton::clicked, this, [this] { leave(Feature::Action{Feature::dismiss{}}); });
    buttonBlock->addWidget(primary_);
}

void WhatsNewCardView::buildAnnouncement(QWidget* card, const WhatsNewLanguageAnnouncement& announcement) {
    auto* layout = static_cast<QVBoxLayout*>(card->layout());
    const auto language = announcement.language;
    const bool offer = announcement.variant == Variant::offerToSwitch;
    auto text = [language](const char* key) { return localized(language, key); };
    auto* header = padded(layout, 24, 40, 24, 0);
    header->setSpacing(10);
    header->addWidget(eyebrow(text("whats_new.language.eyebrow"), card));
    header->addWidget(label(text(offer ? "whats_new.language.offer.title" : "whats_new.language.announce.title"),
                            "ClashDisplay-SemiBold", 25, 1, card));
    header->addSpacing(8);
    header->addWidget(new WhatsNewCapabilityList(
        {{.symbol = "globe", .text = text("whats_new.language.capabilities.whole_app"), .assetName = std::nullopt},
         {.symbol = "arrow.left.arrow.right",
          .text = text("whats_new.language.capabilities.switch_back"),
          .assetName = std::nullopt}},
        card));
    auto* primaryBlock = padded(layout, 20, 24, 20, 0);
    primary_ = new WhatsNewPrimaryButton(
        QString::fromStdString(text(offer ? "whats_new.language.offer.primary" : "whats_new.language.announce.primary")),
        card, scheduler_);
    primaryBlock->addWidget(primary_);
    auto* secondaryBlock = padded(layout, 20, 6, 20, 10);
    secondary_ = new WhatsNewPlainButton(QString::fromStdString(text(
                                             offer ? "whats_new.language.offer.secondary"
                                                   : "whats_new.language.announce.secondary")),
                                         card);
    secondaryBlock->addWidget(secondary_);
    const Feature::Action toSettings{Feature::openLanguageSettings{}};
    const Feature::Action toClose{Feature::dismiss{}};
    connect(primary_, &QAbstractButton::clicked, this, [this, a = offer ? toSettings : toClose] { leave(a); });
    connect(secondary_, &QAbstractButton::clicked, this, [this, a = offer ? toClose : toSettings] { leave(a); });
    close_ = new WhatsNewCloseButton(card);
    connect(close_, &QAbstractButton::clicked, this, [this] { leave(Feature::Action{Feature::dismiss{}}); });
    placeOverlays_ = [card, close = close_] { close->move(card->width() - WhatsNewCloseButton::targetSize - 6, 6); };
}

void WhatsNewCardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    store_.send(Feature::Action{Feature::onAppear{}});
    isShown_ = true;
    // Keys must not reach the projects screen under the sheet.
    if (primary_) primary_->setFocus(Qt::PopupFocusReason);
    else setFocus(Qt::PopupFocusReason);
    // A spring of 0.5 s stands in as an ease-out of the same length.
    const auto duration = reduceMotion_ ? std::chrono::milliseconds(200) : std::chrono::milliseconds(500);
    tween_->start(showing_, 1, duration, AnimationCurve::easeOut, [this](double v) { present(v); });
    scheduleAdvance();
}

void WhatsNewCardView::leave(Feature::Action action) {
    if (isLeaving_) return;
    isLeaving_ = true;
    card_->setAttribute(Qt::WA_TransparentForMouseEvents);
    isShown_ = false;
    tween_->start(showing_, 0, leaveDuration, AnimationCurve::easeIn, [this](double v) { present(v); },
                  [this, action = std::move(action)] { store_.send(action); });
}

void WhatsNewCardView::scheduleAdvance() {
    const auto& slides = store_.state().feature().slides;
    if (store_.state().languageAnnouncement() || slide_ < 0 || slide_ >= int(slides.size())) return;
    const unsigned generation = ++advanceGeneration_;
    const auto wait = std::chrono::duration_cast<Clock::Duration>(
        std::chrono::duration<double>(slides[std::size_t(slide_)].duration));
    scheduler_->schedule(wait, this, [this, generation] {
        if (generation != advanceGeneration_ || !isVisible()) return;
        const auto next = nextSlidePage(slide_, int(store_.state().feature().slides.size()));
        if (!next) return;
        setSlide(*next, 1);
    });
}

void WhatsNewCardView::setSlide(int slide, int direction) {
    if (isLeaving_) return;
    slide_ = slide;
    if (dots_) dots_->setPages(dots_->count(), slide_);
    // With reduce motion the page changes on time, without the slide.
    if (media_) media_->setSlide(slide_, direction, !reduceMotion_);
    // Each slide stays its full time from the moment it became current.
    scheduleAdvance();
}

QRect WhatsNewCardView::cardRest() const {
    const int cardWidth = std::min(maximumCardWidth, std::max(0, width() - 2 * cardMargin));
    const int cardHeight = card_->layout()->hasHeightForWidth() ? card_->layout()->heightForWidth(cardWidth)
                                                                : card_->sizeHint().height();
    return {(width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight};
}

void WhatsNewCardView::present(double showing) {
    showing_ = showing;
    cardOpacity_->setOpacity(showing);
    QRect at = cardRest();
    if (!reduceMotion_) at.translate(0, int(std::lround(riseDistance * (1 - showing))));
    card_->setGeometry(at);
    // The overlays follow the media area, so its place must be settled first.
    card_->layout()->activate();
    if (placeOverlays_) placeOverlays_();
    update();
}

void WhatsNewCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    present(showing_);
}

void WhatsNewCardView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, int(std::lround(255 * 0.58 * showing_))));
}

void WhatsNewCardView::keyPressEvent(QKeyEvent* event) {
    if (isLeaving_ || event->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) return leave(Feature::Action{Feature::dismiss{}});
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The buttons take Space themselves and leave Return to the sheet.
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!focused || !isAncestorOf(focused)) focused = primary_;
        if (focused) focused->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WhatsNewCardView::mousePressEvent(QMouseEvent* event) {
    // Presses on the card land on the card; what reaches here is the backdrop.
    if (!card_->geometry().contains(event->position().toPoint())) leave(Feature::Action{Feature::dismiss{}});
}

} // namespace tw
