#include "Features/TabBar/Settings/View/FAQView.h"

#include "Features/TabBar/Settings/SettingsReducer.h"
#include "Features/TabBar/Settings/View/DuoReadingSplit.h"
#include "Features/TabBar/Settings/View/InlineMarkdown.h"
#include "Features/TabBar/Settings/View/ProfileCard.h"
#include "Features/TabBar/Settings/View/SettingsSymbol.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "UI/KitColors.h"
#include "UI/Tween.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QFont sized(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A question: the text and a chevron that points up while the answer shows.
class QuestionButton final : public QAbstractButton {
public:
    QuestionButton(QString question, QWidget* parent) : QAbstractButton(parent) {
        setText(std::move(question));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void setExpanded(bool expanded) { expanded_ = expanded; }
    bool isExpanded() const { return expanded_; }
    // 0 points down, 180 up.
    void setChevronRotation(double degrees) {
        rotation_ = degrees;
        update();
    }
    double chevronRotation() const { return rotation_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return textHeight(width) + 2 * 18; }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::white);
        p.setFont(sized(16));
        p.drawText(textBox(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
        const QPixmap chevron =
            settingsSymbolPixmap("chevron.down", QSize(12, 12), QColor(255, 255, 255, 153), devicePixelRatioF());
        p.translate(width() - 6, 18 + QFontMetrics(sized(16)).ascent() - 6);
        p.rotate(rotation_);
        p.drawPixmap(QPointF(-6, -6), chevron);
    }

private:
    static constexpr int kChevron = 12;
    static constexpr int kSpacing = 12;
    int textWidth(int width) const { return std::max(1, width - kChevron - kSpacing); }
    int textHeight(int width) const {
        return QFontMetrics(sized(16))
            .boundingRect(QRect(0, 0, textWidth(width), 100000), Qt::TextWordWrap, text())
            .height();
    }
    QRect textBox() const { return {0, 18, textWidth(width()), textHeight(width())}; }

    bool expanded_ = false;
    double rotation_ = 0;
};

// The one-pixel line between questions, inset 20 points at both ends.
class Divider final : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRectF(20, 0, width() - 40, 1.0 / devicePixelRatioF()), profileSeparatorColor());
    }
};

// The questions' card: "Neutral", rounded 16.
class QuestionCard final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), ProfileCard::cornerRadius, ProfileCard::cornerRadius);
        p.fillPath(path, assetColor(AssetColor::neutral));
    }
};

} // namespace

FAQView::FAQView(SettingsStore store, ScreenEnvironment environment, std::shared_ptr<MainScheduler> scheduler,
                 QWidget* parent)
    : ProfileScreen(text(localized("settings.faq.title")),
                    [store] {
                        using R = SettingsReducer;
                        store.send(R::binding::set(R::State::isFAQPresentedKey, false));
                    },
                    std::move(environment), parent),
      store_(std::move(store)), scheduler_(std::move(scheduler)) {
    build();
}

QString FAQView::markdownText(std::string_view markdown) {
    return text(inlineMarkdownHTML(markdown, assetColor(AssetColor::main).name().toStdString()));
}

QString FAQView::headerText() {
    return markdownText(replacingEscapedLineBreaks(localized("settings.faq.header")));
}

FAQView::OpenURLResult FAQView::handleOpenURL(std::string_view url) {
    if (url == faqContactURL) {
        store_.send(SettingsReducer::contactUsTapped{});
        return OpenURLResult::handled;
    }
    if (auto opened = dependency<URLOpenerKey>()->open(url); !opened)
        Logger::shared().warning("Could not open a link of the FAQ: " + std::string(description(opened.error())));
    return OpenURLResult::systemAction;
}

void FAQView::toggle(FAQItem item, bool wasExpanded) {
    // From wherever a running pass has got to.
    const double from = openness(item);
    if (wasExpanded) expanded_.erase(item);
    else expanded_.insert(item);
    auto tween = tweens_.find(item);
    if (tween == tweens_.end()) return refreshRows();
    static_cast<QuestionButton*>(questions_[item])->setExpanded(!wasExpanded);
    // The chevron, the answer's fade and the card's height move together.
    tween->second->start(from, wasExpanded ? 0.0 : 1.0, toggleDuration, AnimationCurve::easeInOut,
                         [this, item](double value) { showOpenness(item, value); });
}

double FAQView::openness(FAQItem item) const {
    auto tween = tweens_.find(item);
    if (tween == tweens_.end()) return expanded_.contains(item) ? 1.0 : 0.0;
    return tween->second->isRunning() ? tween->second->value() : (expanded_.contains(item) ? 1.0 : 0.0);
}

void FAQView::showOpenness(FAQItem item, double value) {
    auto* question = static_cast<QuestionButton*>(questions_[item]);
    QLabel* answer = answers_[item];
    question->setChevronRotation(180 * value);
    answer->setVisible(value > 0);
    static_cast<QGraphicsOpacityEffect*>(answer->graphicsEffect())->setOpacity(value);
    // The answer always gets its full height once open; on the way it grows with the fade.
    answer->setMaximumHeight(value >= 1 ? QWIDGETSIZE_MAX
                                        : qRound(value * answer->heightForWidth(std::max(answer->width(), 1))));
}

void FAQView::refreshRows() {
    for (auto [item, button] : questions_) static_cast<QuestionButton*>(button)->setExpanded(expanded_.contains(item));
    for (auto [item, answer] : answers_) showOpenness(item, expanded_.contains(item) ? 1.0 : 0.0);
}

QAbstractButton* FAQView::questionButton(FAQItem item) const {
    auto it = questions_.find(item);
    return it == questions_.end() ? nullptr : it->second;
}

QLabel* FAQView::answerLabel(FAQItem item) const {
    auto it = answers_.find(item);
    return it == answers_.end() ? nullptr : it->second;
}

QLabel* FAQView::linkedLabel(const QString& html) {
    auto* label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, [this](const QString& url) { handleOpenURL(url.toStdString()); });
    return label;
}

QWidget* FAQView::row(FAQItem item, bool first) {
    auto* entry = new QWidget;
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!first) column->addWidget(new Divider);
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(20, 0, 20, 0);
    stack->setSpacing(0);
    auto* question = new QuestionButton(text(tw::question(item)), body);
    connect(question, &QAbstractButton::clicked, this,
            [this, item, question] { toggle(item, question->isExpanded()); });
    stack->addWidget(question);
    QLabel* answer = linkedLabel(markdownText(tw::answer(item)));
    answer->setFont(sized(13));
    answer->setStyleSheet("color: rgba(255, 255, 255, 153); padding-bottom: 20px;");
    answer->setGraphicsEffect(new QGraphicsOpacityEffect(answer));
    stack->addWidget(answer);
    column->addWidget(body);
    questions_[item] = question;
    answers_[item] = answer;
    tweens_[item] = new Tween(answer, scheduler_);
    return entry;
}

QWidget* FAQView::makeCard() {
    questions_.clear();
    answers_.clear();
    tweens_.clear();
    auto* card = new QuestionCard;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    for (FAQItem item : allFAQItemCases) {
        layout->addWidget(row(item, first));
        first = false;
    }
    refreshRows();
    return card;
}

QWidget* FAQView::makeBody(bool split) {
    if (split) {
        header_ = nullptr;
        auto* view = new DuoReadingSplit(settingsSymbolPixmap("questionmark.circle.fill", QSize(30, 30), Qt::white,
                                                              devicePixelRatioF()),
                                         text(localized("settings.faq.title")), headerText(), makeCard(),
                                         environment().divisionRegions);
        header_ = view->subtitleLabel();
        header_->setOpenExternalLinks(false);
        header_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(header_, &QLabel::linkActivated, this, [this](const QString& url) { handleOpenURL(url.toStdString()); });
        return view;
    }
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);
    header_ = linkedLabel(headerText());
    header_->setFont(sized(15));
    // Margins, not style-sheet padding: a wrapped label counts its margins in
    // the height it asks for, but not the padding, which pushed the first line
    // up under the title.
    header_->setStyleSheet("color: rgba(255, 255, 255, 153);");
    header_->setContentsMargins(4, 12, 4, 0);
    stack->addWidget(header_);
    stack->addWidget(makeCard());
    // The screen's title band reaches 24 points into the body (and its shade
    // covers what scrolls under it): the introduction starts below it, as the
    // support screen's card does.
    return singleColumn(column, QMargins(16, 24, 16, 24));
}

} // namespace tw
