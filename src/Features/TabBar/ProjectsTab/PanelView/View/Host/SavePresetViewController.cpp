#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetSettingCell.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace A = PanelActions;
using State = PanelReducer::State;

namespace {

QString presetText(const std::string& localizedText) { return QString::fromStdString(localizedText); }

bool isBlank(const QString& name) { return name.trimmed().isEmpty(); }

} // namespace

SavePresetViewController::SavePresetViewController(PanelStore store, QWidget* parent,
                                                   std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), scheduler_(std::move(scheduler)),
      hapticsClient_(dependency<HapticsClientKey>()), focusBefore_(QApplication::focusWidget()) {
    setupUI();
    setupConstraints();
    setupBindings();
    updateSaveButtonState();
}

SavePresetViewController::~SavePresetViewController() { cancellables_.clear(); }

void SavePresetViewController::setupUI() {
    // The card is named as its title, so it can be told from the editor behind it.
    setAccessibleName(presetText(localized("preset.save_title")));
    title_ = new QLabel(presetText(localized("preset.save_title")), this);
    title_->setFont(fontNamed("ClashDisplay-Medium", 14));
    title_->setStyleSheet("color: white;");
    title_->setAlignment(Qt::AlignCenter);

    auto* close = new QToolButton(this);
    close->setIcon(QIcon(assetPixmap("ic_new_close", QSize(24, 24), QColor(Qt::white), devicePixelRatioF())));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setStyleSheet("border: none; background: transparent;");
    close->setAccessibleName(presetText(localized("batch.export.close")));
    close_ = close;
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] { closeButtonTapped(); });

    nameLabel_ = new QLabel(presetText(localized("preset.name_label")), this);
    nameLabel_->setFont(fontNamed("ClashDisplay-Regular", 14));
    nameLabel_->setStyleSheet("color: rgba(255, 255, 255, 128);");

    nameField_ = new QLineEdit(this);
    nameField_->setAccessibleName(nameLabel_->text());
    nameField_->setPlaceholderText(presetText(localized("preset.name_placeholder")));
    nameField_->setFont(fontNamed("ClashDisplay-Regular", 16));
    nameField_->setTextMargins(20, 0, 20, 0);
    QPalette palette = nameField_->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 102));
    palette.setColor(QPalette::Text, Qt::white);
    nameField_->setPalette(palette);
    QObject::connect(nameField_, &QLineEdit::textEdited, this, [this] { nameTextFieldChanged(); });

    table_ = new QScrollArea(this);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setWidgetResizable(true);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setStyleSheet("background: transparent;");
    tableRows_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(tableRows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    rowsLayout_->addStretch(1);
    table_->setWidget(tableRows_);

    save_ = new QPushButton(presetText(localized("preset.save_button")), this);
    save_->setFont(fontNamed("ClashDisplay-SemiBold", 16));
    save_->setEnabled(false);
    QObject::connect(save_, &QAbstractButton::clicked, this, [this] { saveButtonTapped(); });

    // A click outside the name field ends editing; buttons keep their clicks.
    installEventFilter(this);
    tableRows_->installEventFilter(this);
}

void SavePresetViewController::setupConstraints() {
    const int w = width();
    title_->setGeometry(0, 27, w, title_->sizeHint().height());
    close_->setGeometry(w - 16 - 46, 16, 46, 40);
    const int nameLabelTop = title_->geometry().bottom() + 1 + 24;
    nameLabel_->setGeometry(16, nameLabelTop, std::max(0, w - 32), nameLabel_->sizeHint().height());
    const int fieldTop = nameLabel_->geometry().bottom() + 1 + 12;
    nameField_->setGeometry(16, fieldTop, std::max(0, w - 32), 52);
    // The window's bottom stands in for the keyboard guide: the desktop has no on-screen keyboard.
    const int saveTop = height() - 16 - 52;
    save_->setGeometry(16, saveTop, std::max(0, w - 32), 52);
    const int tableTop = fieldTop + 52 + 16;
    table_->setGeometry(0, tableTop, w, std::max(0, saveTop - 16 - tableTop));

    // Capsules: a radius of half the height.
    nameField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white;"
                                             " border: 1px solid rgba(255, 255, 255, 77); border-radius: %1px; }")
                                  .arg(nameField_->height() / 2));
    updateSaveButtonState();
}

void SavePresetViewController::setupBindings() {
    cancellables_.push_back(StoreFieldObserver::observe<std::vector<PresetSettingItem>>(
        this, [this] { return store_.state().presetSettingItems(); },
        [this](const std::vector<PresetSettingItem>& items) {
            settingItems_ = items;
            reloadTable();
            updateSaveButtonState();
        }));
    cancellables_.push_back(StoreFieldObserver::observe<std::string>(this, [this] { return store_.state().presetName(); },
                                                                     [this](const std::string& name) {
        const QString shown = QString::fromStdString(name);
        if (nameField_->text() != shown) nameField_->setText(shown);
        updateSaveButtonState();
    }));
}

void SavePresetViewController::updateSaveButtonState() {
    const auto& items = store_.state().presetSettingItems();
    const bool anyChecked = std::any_of(items.begin(), items.end(), [](const PresetSettingItem& i) { return i.isSelected; });
    const bool enabled = !isBlank(nameField_->text()) && anyChecked;
    save_->setEnabled(enabled);
    const QString colours = enabled ? QStringLiteral("background: #A8FF28; color: #000001;")
                                    : QStringLiteral("background: #1F1F20; color: #858585;");
    save_->setStyleSheet(QStringLiteral("QPushButton { %1 border: none; border-radius: %2px; }")
                             .arg(colours)
                             .arg(save_->height() / 2));
}

void SavePresetViewController::reloadTable() {
    // Rows are reused: each is reset before it is filled again.
    while (rows_.size() > settingItems_.size()) {
        rows_.back()->deleteLater();
        rows_.back()->hide();
        rows_.pop_back();
    }
    while (rows_.size() < settingItems_.size()) {
        auto* cell = new PresetSettingCell(tableRows_, scheduler_);
        cell->installEventFilter(this);
        rowsLayout_->insertWidget(static_cast<int>(rows_.size()), cell);
        rows_.push_back(cell);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->prepareForReuse();
        fill(rows_[i], settingItems_[i]);
    }
}

void SavePresetViewController::fill(PresetSettingCell* cell, const PresetSettingItem& item) {
    cell->setTexts(QString::fromStdString(item.title() + ":"), QString::fromStdString(item.valueText()));
    cell->isChecked = item.isSelected;
    cell->updateCheckbox();
    cell->setLabelsAlpha(item.isSelected ? 1 : PresetSettingCell::uncheckedAlpha, false);
    cell->onToggle = [weak = QPointer<SavePresetViewController>(this), id = item.id()](bool) {
        if (weak) weak->send(A::togglePresetSettingItem{id});
    };
}

void SavePresetViewController::nameTextFieldChanged() {
    send(A::presetNameChanged{nameField_->text().toStdString()});
    updateSaveButtonState();
}

void SavePresetViewController::dismissKeyboard() { nameField_->clearFocus(); }

void SavePresetViewController::leave(bool animated) {
    leaving_ = true;
    // The keyboard goes back where it was, so the next Escape reaches the screen below.
    const QWidget* focused = QApplication::focusWidget();
    if (focusBefore_ && (!focused || isAncestorOf(focused))) focusBefore_->setFocus(Qt::PopupFocusReason);
    if (dismiss) {
        dismiss(animated);
        return;
    }
    hide();
    deleteLater();
}

void SavePresetViewController::closeButtonTapped() {
    if (leaving_) return;
    dismissKeyboard();
    send(A::dismissSavePresetSheet{});
    leave(true);
}

void SavePresetViewController::saveButtonTapped() {
    if (leaving_ || !save_->isEnabled()) return;
    hapticsClient_.generateFeedback(ImpactFeedbackStyle::medium);
    dismissKeyboard();
    const std::string name = nameField_->text().toStdString();
    if (onSave) onSave(name, thumbnailImage);
    send(A::savePreset{thumbnailImage});
    leave(true);
}

void SavePresetViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setupConstraints();
    // A rotation or a window resize closes the sheet; the typed name stays in the state.
    if (presented_ && !leaving_ && event->oldSize().isValid() && event->oldSize() != event->size()) {
        dismissKeyboard();
        send(A::dismissSavePresetSheet{});
        leave(false);
    }
}

void SavePresetViewController::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), assetColor(AssetColor::background));
}

void SavePresetViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeButtonTapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SavePresetViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched != nameField_ && !qobject_cast<QAbstractButton*>(watched))
        dismissKeyboard();
    return QWidget::eventFilter(watched, event);
}

} // namespace tw
