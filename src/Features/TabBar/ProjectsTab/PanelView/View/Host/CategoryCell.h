#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PressScale.h"

#include <QString>
#include <QWidget>

namespace tw {

// One category of the look panel: its title, clipped and never wrapped, and a
// small dot after it on the category that holds the applied look; the
// selected category is a filled capsule. The panel sets every field each time
// it fills the cell.
class CategoryCell : public QWidget {
public:
    static constexpr double cellHeight = 22;
    static constexpr double horizontalInset = 16;
    static constexpr double dotSize = 5;
    static constexpr double dotSpacing = 4;
    static constexpr double cornerRadius = 11;

    explicit CategoryCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    bool currentlySelected = false;
    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setDotHidden(bool hidden);
    bool isDotHidden() const { return dotHidden_; }
    void updateAppearance(bool isSelected);
    void setHighlighted(bool highlighted) { press_.setHighlighted(highlighted); }
    double pressScale() const { return press_.scale(); }

    // The cell's size for a title: a whole-point width, always 22 high.
    static QSize size(const QString& title, bool showsDot);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool dotHidden_ = true;
    bool appearsSelected_ = false;
    PressScale press_;
};

} // namespace tw
