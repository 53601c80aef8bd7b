#pragma once

#include "Rendering/BlurMode.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace tw {

class WideHitButton;

// A row of text tabs, one per blur mode, with an underline under the selected
// one. A tap only reports the tab's mode through `onSelect` (also for the tab
// already selected); the owner sets `selectedIndex` and calls
// updateSelectionAppearance().
class BlurModeTabs : public QWidget {
public:
    static constexpr int tabSpacing = 30;
    static constexpr int tabHeight = 34;

    explicit BlurModeTabs(std::vector<BlurMode> modes, QWidget* parent = nullptr);

    std::function<void(BlurMode)> onSelect;
    std::optional<int> selectedIndex;

    void updateSelectionAppearance();

    const std::vector<BlurMode>& modes() const { return modes_; }
    const std::vector<QLabel*>& labels() const { return labels_; }
    const std::vector<QWidget*>& underlines() const { return underlines_; }
    const std::vector<WideHitButton*>& buttons() const { return buttons_; }

protected:
    // Presses between and around the tabs go to the tab whose wide area holds them.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WideHitButton* buttonAround(QPointF point) const;

    std::vector<BlurMode> modes_;
    std::vector<QLabel*> labels_;
    std::vector<QWidget*> underlines_;
    std::vector<WideHitButton*> buttons_;
    QHBoxLayout* stack_ = nullptr;
    WideHitButton* pressedButton_ = nullptr;
};

} // namespace tw
