#pragma once

#include "UI/BatchExportMenu.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace tw {

// The editors' history and output controls in a bottom bar on the
// edge-toolbar layout: undo, redo, a gap, save as preset, a gap, export.
// Without that layout, or in full screen, the bar holds nothing and hides.
class DuoEditorSideBar : public QWidget {
public:
    struct Configuration {
        bool canUndo = false;
        bool canRedo = false;
        bool showsSavePreset = false;
        bool isFullScreen = false;
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<void()> savePreset;
        std::function<void()> exportAction;
        // While a batch is edited export asks first: every item, or the one on screen.
        std::optional<BatchExportMenu> batchMenu;
    };

    static constexpr int height = 56;

    explicit DuoEditorSideBar(Configuration configuration, const PlatformTraits& traits = PlatformTraits::desktop(),
                              QWidget* parent = nullptr);

    // The flags change as the editor's state does; the actions stay.
    void setFlags(bool canUndo, bool canRedo, bool showsSavePreset, bool isFullScreen);
    void setBatchMenu(std::optional<BatchExportMenu> menu);

    QAbstractButton* undoButton() const { return undo_; }
    QAbstractButton* redoButton() const { return redo_; }
    QAbstractButton* savePresetButton() const { return savePreset_; }
    QAbstractButton* exportButton() const { return export_; }
    bool hasItems() const { return undo_ != nullptr; }

private:
    void build();
    void applyFlags();
    void clear();

    Configuration configuration_;
    PlatformTraits traits_;
    QAbstractButton* undo_ = nullptr;
    QAbstractButton* redo_ = nullptr;
    QAbstractButton* savePreset_ = nullptr;
    QAbstractButton* export_ = nullptr;
};

} // namespace tw
