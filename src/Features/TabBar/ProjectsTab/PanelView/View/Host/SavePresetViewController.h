#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/StoreFieldObserver.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tw {

class PresetSettingCell;

// The sheet in which the user names a new preset and unchecks what it should
// not keep. Everything it shows is the panel state's (`presetName`,
// `presetSettingItems`); typing, toggling, saving and closing become panel
// actions. Every way out sends exactly one closing action first: save sends
// `savePreset`, close and a change of the window's size `dismissSavePresetSheet`.
class SavePresetViewController : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;

    explicit SavePresetViewController(PanelStore store, QWidget* parent = nullptr,
                                      std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~SavePresetViewController() override;

    // Set by the presenter before presenting.
    SharedImage thumbnailImage;
    std::function<void(const std::string& name, const SharedImage& thumbnail)> onSave;
    // Takes the screen away (animated or not); the presenter's sheet or side
    // card sets it. Without one the screen hides and deletes itself.
    std::function<void(bool animated)> dismiss;

    // The screen is on show: from now on a change of size closes it.
    void setPresented(bool presented) { presented_ = presented; }

    void nameTextFieldChanged();
    void closeButtonTapped();
    void saveButtonTapped();
    void dismissKeyboard();

    QLabel* titleLabel() const { return title_; }
    QLabel* presetNameLabel() const { return nameLabel_; }
    QLineEdit* nameTextField() const { return nameField_; }
    QAbstractButton* closeButton() const { return close_; }
    QAbstractButton* saveButton() const { return save_; }
    const std::vector<PresetSettingCell*>& rows() const { return rows_; }
    const std::vector<PresetSettingItem>& settingItems() const { return settingItems_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Escape closes the sheet, as its close button does, and goes no further.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUI();
    void setupConstraints();
    void setupBindings();
    void updateSaveButtonState();
    void reloadTable();
    void fill(PresetSettingCell* cell, const PresetSettingItem& item);
    void leave(bool animated);
    void send(PanelReducer::Action action) const { store_.send(std::move(action)); }

    PanelStore store_;
    std::shared_ptr<MainScheduler> scheduler_;
    HapticsClient hapticsClient_;
    StoreFieldObserver::Handles cancellables_;
    std::vector<PresetSettingItem> settingItems_;
    bool presented_ = false;
    bool leaving_ = false;
    // Where the keyboard was when the sheet came up.
    QPointer<QWidget> focusBefore_;

    QLabel* title_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QScrollArea* table_ = nullptr;
    QWidget* tableRows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<PresetSettingCell*> rows_;
    QAbstractButton* close_ = nullptr;
    QAbstractButton* save_ = nullptr;
};

} // namespace tw
