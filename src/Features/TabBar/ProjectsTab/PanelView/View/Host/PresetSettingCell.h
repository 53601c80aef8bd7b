#pragma once

#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace tw {

class Tween;

// One row of the save-preset list: "title:", the value and a check box. A
// click anywhere on the row flips the box at once, fades the texts (dimmed
// while unchecked) and reports the new state.
class PresetSettingCell : public QWidget {
public:
    static constexpr int rowHeight = 48;
    static constexpr double uncheckedAlpha = 0.4;

    explicit PresetSettingCell(QWidget* parent = nullptr, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    bool isChecked = true;
    std::function<void(bool)> onToggle;

    void setTexts(const QString& title, const QString& value);
    void setLabelsAlpha(double alpha, bool animated);
    double labelsAlpha() const { return alpha_; }
    void updateCheckbox();
    void handleTap();
    // Back to a blank, checked row without a handler.
    void prepareForReuse();

    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }
    bool showsCheckedBox() const { return shownChecked_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyAlpha(double alpha);

    HapticsClient hapticsClient_;
    QLabel* title_;
    QLabel* value_;
    QLabel* checkbox_;
    Tween* fade_;
    double alpha_ = 1;
    bool shownChecked_ = true;
};

} // namespace tw
