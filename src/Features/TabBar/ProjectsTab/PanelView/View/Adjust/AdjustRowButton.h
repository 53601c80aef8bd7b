#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowItem.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>

class QLabel;

namespace tw {

// One button of the option strip or grid: a small dot that marks a changed
// item, the item's icon and its title, in one colour.
class AdjustRowButton : public QAbstractButton {
public:
    static constexpr int width = 56;
    static constexpr int height = 47;

    AdjustRowButton(const AdjustRowItem& item, QWidget* parent = nullptr);

    const AdjustRowItem& item() const { return item_; }
    void style(const QColor& color, bool modified);

    QColor tint() const { return tint_; }
    bool dotShown() const { return dotShown_; }
    QString titleText() const;
    QWidget* dot() const { return dot_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    AdjustRowItem item_;
    QImage icon_;
    QWidget* dot_ = nullptr;
    QLabel* iconView_ = nullptr;
    QLabel* title_ = nullptr;
    QColor tint_;
    bool dotShown_ = false;
};

// The thin line between groups of the strip.
QWidget* makeRowDivider(QWidget* parent);

} // namespace tw
