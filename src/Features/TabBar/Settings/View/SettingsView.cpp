#include "Features/TabBar/Settings/View/SettingsView.h"

#include "Features/TabBar/Settings/View/CappedColumn.h"
#include "Features/TabBar/Settings/View/DuoReadingSplitCondition.h"
#include "Features/TabBar/Settings/View/FAQView.h"
#include "Features/TabBar/Settings/View/ProfileCard.h"
#include "Features/TabBar/Settings/View/ProfileRow.h"
#include "Features/TabBar/Settings/View/SupportView.h"
#include "Features/TabBar/Settings/View/VerticallyCentredScrollArea.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/Core/AppInfo.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// The header picture: "ProfileHeader" filling the box from its top, dimmed by
// the background colour at 50 %, faded out towards `fadeEdge`.
class HeaderPicture final : public QWidget {
public:
    enum class Fade { downwards, towardsTrailing };
    explicit HeaderPicture(Fade fade, QWidget* parent = nullptr) : QWidget(parent), fade_(fade) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(devicePixelRatioF());
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            const QPixmap picture = assetPixmap("ProfileHeader", QSize(width(), width()), std::nullopt, devicePixelRatioF());
            if (!picture.isNull()) {
                // Scaled to fill, aligned to the top.
                const QSizeF logical = QSizeF(picture.size()) / picture.devicePixelRatio();
                const double scale = std::max(width() / logical.width(), height() / logical.height());
                const QSizeF drawn = logical * scale;
                p.drawPixmap(QRectF(QPointF((width() - drawn.width()) / 2, 0), drawn), picture, QRectF(picture.rect()));
            }
            QColor dim = assetColor(AssetColor::background);
            dim.setAlphaF(0.5f);
            p.fillRect(rect(), dim);
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient mask = fade_ == Fade::downwards ? QLinearGradient(0, 0, 0, height())
                                                            : QLinearGradient(0, 0, width(), 0);
            mask.setColorAt(0, Qt::black);
            mask.setColorAt(fade_ == Fade::downwards ? 0.35 : 0.6, Qt::black);
            mask.setColorAt(fade_ == Fade::downwards ? 0.9 : 1.0, Qt::transparent);
            mask.setColorAt(1.0, Qt::transparent);
            p.fillRect(rect(), mask);
        }
        QPainter(this).drawImage(0, 0, layer);
    }

private:
    Fade fade_;
};

// A block with the header picture behind its content: the picture spans the
// block's width and either its height or a fixed height from the top.
class HeaderBlock final : public QWidget {
public:
    HeaderBlock(HeaderPicture::Fade fade, std::optional<int> pictureHeight)
        : picture_(new HeaderPicture(fade, this)), pictureHeight_(pictureHeight) {
        picture_->lower();
    }

protected:
    void resizeEvent(QResizeEvent*) override { picture_->setGeometry(0, 0, width(), pictureHeight_.value_or(height())); }

private:
    HeaderPicture* picture_;
    std::optional<int> pictureHeight_;
};

// The page's own background colour behind everything.
class Backdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), assetColor(AssetColor::background)); }
};

constexpr int kHeaderPictureHeight = 340;

} // namespace

SettingsView::SettingsView(SettingsStore store, ScreenEnvironment environment, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), environment_(std::move(environment)), stack_(new QStackedWidget(this)) {
    rebuildRoot();
    observe();
}

QString SettingsView::versionText() {
    return text(localized("settings.pro.title")) + " " + text(appVersion());
}

std::optional<std::string> SettingsView::languageName(std::string_view code) {
    const QLocale app(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
    if (app.language() == QLocale::C) return std::nullopt;
    // Qt names a language only in English or in itself: itself when the user
    // reads that language anyway, English otherwise. (English's own name for
    // itself carries a region, "American English", so it takes the plain one.)
    const bool ownName = QLocale().language() == app.language() && app.language() != QLocale::English;
    QString name = ownName ? app.nativeLanguageName() : QLocale::languageToString(app.language());
    if (name.isEmpty()) return std::nullopt;
    name = QLocale().toUpper(name.left(1)) + name.mid(1);
    return name.toStdString();
}

void SettingsView::setEnvironment(ScreenEnvironment environment) {
    environment_ = std::move(environment);
    rebuildRoot();
    if (support_) support_->setEnvironment(environment_);
    if (faq_) faq_->setEnvironment(environment_);
}

QWidget* SettingsView::topScreen() const { return stack_->currentWidget(); }

void SettingsView::resizeEvent(QResizeEvent*) {
    stack_->setGeometry(rect());
    rebuildRoot();
}

void SettingsView::rebuildRoot() {
    const auto horizontal = environment_.horizontalSizeClass ? environment_.horizontalSizeClass
                                                             : std::optional(horizontalSizeClass(width()));
    const auto vertical =
        environment_.verticalSizeClass ? environment_.verticalSizeClass : std::optional(verticalSizeClass(height()));
    const bool split = DuoReadingSplitCondition{horizontal, environment_.toolbarVerticalEdge}.shouldSplit();
    const bool capped =
        windowLayoutClass(environment_.traits.isTablet, horizontal, vertical) == WindowLayoutClass::tabletRegular;
    const ColumnEdges edges = split ? columnEdges(environment_.divisionRegions, width()) : ColumnEdges{};
    if (root_ && split == split_ && capped == capped_ && edges.leadingWidth == edges_.leadingWidth &&
        edges.trailingStart == edges_.trailingStart)
        return;
    split_ = split;
    capped_ = capped;
    edges_ = edges;
    const bool rootOnTop = !root_ || stack_->currentWidget() == root_;
    QWidget* old = root_;
    root_ = makeRoot(split);
    stack_->insertWidget(0, root_);
    if (rootOnTop) stack_->setCurrentWidget(root_);
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
}

QWidget* SettingsView::makeHeader() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QString main = assetColor(AssetColor::main).name();
    title_ = new QLabel(QString("<span style=\"color:white\">%1</span><span style=\"color:%2\">%3</span>")
                            .arg(text(localized("settings.pro.title")).toHtmlEscaped(), main,
                                 text(localized("settings.pro.label")).toHtmlEscaped()));
    title_->setTextFormat(Qt::RichText);
    title_->setFont(fontNamed("ClashDisplay-Bold", 28));
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    return header;
}

QWidget* SettingsView::makeCards() {
    cards_.clear();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    for (const auto& section : settingsSections()) {
        auto* card = ProfileCard::make(section, 52, [this](SettingsList row) {
            ProfileRow::Content content{text(title(row)), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
            if (auto picture = icon(row)) content.icon = std::string(*picture);
            if (auto symbol = systemIcon(row)) content.systemIcon = std::string(*symbol);
            if (auto trailing = trailingSymbol(row)) content.trailingSymbol = std::string(*trailing);
            if (auto value = rowDetail(row, &SettingsView::languageName)) content.value = text(*value);
            return new ProfileRow(std::move(content), [store = store_, row] { store.send(action(row)); });
        });
        cards_.push_back(card);
        column->addWidget(card);
    }
    version_ = new QLabel(versionText());
    QFont footnote = font();
    footnote.setPixelSize(13);
    version_->setFont(footnote);
    version_->setStyleSheet("color: rgba(255, 255, 255, 77); padding-top: 10px; padding-bottom: 24px;");
    version_->setAlignment(Qt::AlignCenter);
    column->addWidget(version_);
    return block;
}

QWidget* SettingsView::makeRoot(bool split) {
    auto* root = new Backdrop;
    if (split) {
        auto* row = new QHBoxLayout(root);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const ColumnEdges edges = edges_;
        auto* leading = new HeaderBlock(HeaderPicture::Fade::towardsTrailing, std::nullopt);
        leading->setFixedWidth(qRound(edges.leadingWidth));
        auto* leadingColumn = new QVBoxLayout(leading);
        leadingColumn->addStretch(1);
        leadingColumn->addWidget(makeHeader());
        leadingColumn->addStretch(1);
        row->addWidget(leading);
        auto* trailing = new VerticallyCentredScrollArea(makeCards(), QMargins(0, 24, 0, 24));
        row->addSpacing(qRound(edges.trailingStart - edges.leadingWidth) + 16);
        row->addWidget(trailing, 1);
        row->addSpacing(16);
        return root;
    }
    auto* area = new QScrollArea(root);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header sits over the top of its picture; the cards start below it.
    auto* headerBlock = new HeaderBlock(HeaderPicture::Fade::downwards, kHeaderPictureHeight);
    auto* headerColumn = new QVBoxLayout(headerBlock);
    headerColumn->setContentsMargins(0, 68, 0, 32);
    headerColumn->addWidget(makeHeader());
    column->addWidget(headerBlock);
    auto* cards = new CappedColumn(QMargins(16, 0, 16, 0), capped_ ? std::optional(700) : std::nullopt);
    cards->column()->addWidget(makeCards());
    column->addWidget(cards);
    column->addStretch(1);
    area->setWidget(content);
    // setWidget turns the fill on; the page's own background shows through.
    content->setAutoFillBackground(false);
    auto* fill = new QVBoxLayout(root);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    return root;
}

void SettingsView::observe() {
    subscription_ = ObservationTracking::track(
        [this] {
            (void)store_.state().isSupportPresented();
            (void)store_.state().isFAQPresented();
        },
        [self = QPointer<SettingsView>(this)] {
            // Told inside the store's write: adjust the stack once it is done.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self] {
                    if (self) {
                        self->sync();
                        self->observe();
                    }
                },
                Qt::QueuedConnection);
        });
}

void SettingsView::sync() {
    const auto& state = store_.state();
    if (state.isSupportPresented() && !support_) {
        support_ = new SupportView(store_, environment_);
        stack_->addWidget(support_);
    }
    if (state.isSupportPresented() && state.isFAQPresented() && !faq_) {
        faq_ = new FAQView(store_, environment_);
        stack_->addWidget(faq_);
    }
    const auto pop = [this](auto& screen) {
        if (!screen) return;
        stack_->removeWidget(screen);
        screen->deleteLater();
        screen.clear();
    };
    if (!state.isFAQPresented() || !state.isSupportPresented()) pop(faq_);
    if (!state.isSupportPresented()) pop(support_);
    stack_->setCurrentWidget(faq_ ? static_cast<QWidget*>(faq_) : support_ ? static_cast<QWidget*>(support_) : root_);
}

} // namespace tw
