#include "UI/DuoEditorSideBar.h"

#include "Platform/Desktop/Haptics.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/NavigationSaveButton.h"
#include "UI/SystemSymbols.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QToolButton>

namespace tw {

namespace {

constexpr int kFixedGap = 16;

QString qtext(const std::string& text) { return QString::fromStdString(text); }

QToolButton* barButton(const QString& title, const QPixmap& icon) {
    auto* button = new QToolButton;
    button->setText(title);
    button->setAccessibleName(title);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(appFont(AppFontWeight::medium, AppFontSize::size14));
    button->setAutoRaise(true);
    button->setStyleSheet("QToolButton { color: white; padding: 6px 10px; border: none; }"
                          "QToolButton:disabled { color: rgba(255,255,255,90); }");
    // The style sheet's padding is not in the hint the layout works from; without it the titles are cut.
    button->setMinimumWidth(QFontMetrics(button->font()).horizontalAdvance(title) + 20 + 6 + 20 + 8);
    return button;
}

// The prominent export capsule in the brand colour, black on it.
class ExportCapsule : public QAbstractButton {
public:
    ExportCapsule() {
        setText(qtext(localized("export.options.button.export")));
        setAccessibleName(text());
        setFont(fontNamed("ClashDisplay-SemiBold", 14));
        icon_ = systemSymbolPixmap("square.and.arrow.up", QSize(18, 18), Qt::black);
    }
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 18 + 8 + 32, 38}; }
    // A narrow window squeezes the bar's other parts, never the capsule's title.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath capsule;
        capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(capsule, isDown() ? assetColor(AssetColor::main).darker(115) : assetColor(AssetColor::main));
        painter.drawPixmap(QPointF(16, (box.height() - 18) / 2 - 1), icon_);
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(box.adjusted(16 + 18 + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QPixmap icon_;
};

// Runs the action after a light tap of feedback, as the history buttons do.
void connectWithImpact(QAbstractButton* button, const std::function<void()>& action) {
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        DesktopHaptics::impactOccurred(ImpactFeedbackStyle::light);
        if (action) action();
    });
}

} // namespace

DuoEditorSideBar::DuoEditorSideBar(Configuration configuration, const PlatformTraits& traits, QWidget* parent)
    : QWidget(parent), configuration_(std::move(configuration)), traits_(traits) {
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(4);
    build();
    // The desktop's undo and redo keys press the bar's buttons, so they do
    // nothing while a button is off or the bar is hidden (full screen).
    const auto pressing = [this](QAbstractButton* DuoEditorSideBar::* button) {
        return [this, button] {
            if (QAbstractButton* b = this->*button; b && b->isEnabled() && b->isVisible()) b->click();
        };
    };
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Ctrl+Shift+Z on every desktop, not only where it is the standard redo.
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    auto* undoKeys = new QShortcut(this);
    undoKeys->setKeys(QKeySequence::Undo);
    connect(undoKeys, &QShortcut::activated, this, pressing(&DuoEditorSideBar::undo_));
    auto* redoShortcut = new QShortcut(this);
    redoShortcut->setKeys(redoKeys);
    connect(redoShortcut, &QShortcut::activated, this, pressing(&DuoEditorSideBar::redo_));
}

// The editor reports its flags on every change of its state. Rebuilding the
// buttons each time would delete the one under a press, and the batch menu
// open from the export button with it, so only entering or leaving full
// screen builds the bar again.
void DuoEditorSideBar::setFlags(bool canUndo, bool canRedo, bool showsSavePreset, bool isFullScreen) {
    const bool presenceChanged = configuration_.isFullScreen != isFullScreen;
    configuration_.canUndo = canUndo;
    configuration_.canRedo = canRedo;
    configuration_.showsSavePreset = showsSavePreset;
    configuration_.isFullScreen = isFullScreen;
    if (presenceChanged) build();
    else applyFlags();
}

void DuoEditorSideBar::setBatchMenu(std::optional<BatchExportMenu> menu) {
    configuration_.batchMenu = std::move(menu);
    build();
}

void DuoEditorSideBar::clear() {
    QLayoutItem* item = nullptr;
    while ((item = layout()->takeAt(0)) != nullptr) {
        delete item->widget();
        delete item;
    }
    undo_ = redo_ = savePreset_ = export_ = nullptr;
}

void DuoEditorSideBar::applyFlags() {
    if (!hasItems()) return;
    undo_->setEnabled(configuration_.canUndo);
    redo_->setEnabled(configuration_.canRedo);
    savePreset_->setEnabled(configuration_.showsSavePreset);
}

void DuoEditorSideBar::build() {
    clear();
    const bool present = traits_.edgeToolbarLayout && !configuration_.isFullScreen;
    setVisible(present);
    if (!present) return;
    auto* row = static_cast<QHBoxLayout*>(layout());
    undo_ = barButton(qtext(localized("edit.history.undo")), systemSymbolPixmap("arrow.uturn.backward", QSize(20, 20), Qt::white));
    redo_ = barButton(qtext(localized("edit.history.redo")), systemSymbolPixmap("arrow.uturn.forward", QSize(20, 20), Qt::white));
    savePreset_ = barButton(qtext(localized("preset.save_title")), assetPixmap("BookmarkAdd", QSize(20, 20), QColor(Qt::white)));
    export_ = new ExportCapsule;
    applyFlags();
    connectWithImpact(undo_, configuration_.undo);
    connectWithImpact(redo_, configuration_.redo);
    connectWithImpact(savePreset_, configuration_.savePreset);
    if (configuration_.batchMenu) {
        NavigationSaveButton::attachBatchMenu(export_, *configuration_.batchMenu);
    } else {
        QObject::connect(export_, &QAbstractButton::clicked, export_, [run = configuration_.exportAction] {
            if (run) run();
        });
    }
    row->addWidget(undo_);
    row->addWidget(redo_);
    row->addSpacing(kFixedGap);
    row->addWidget(savePreset_);
    row->addSpacing(kFixedGap);
    row->addStretch(1);
    row->addWidget(export_);
}

} // namespace tw
