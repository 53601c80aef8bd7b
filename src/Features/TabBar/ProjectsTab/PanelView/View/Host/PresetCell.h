#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PressScale.h"
#include "UI/AccessibleControl.h"
#include "UI/PlatformTraits.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tw {

// One look or saved preset of the look panel: its picture on top, its name
// in a strip below and, where the panel allows deleting, a badge straddling
// the top right corner. Selected, the older look frames it and fills the name
// strip; the glass look tints its glass instead (and, since glass answers a
// press by itself, it does not grow when pressed). It is a button named as its
// look to assistive technology.
class PresetCell : public QWidget, public AccessibleControl {
public:
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }

    static constexpr double cornerRadius = 10;
    static constexpr double pictureHeight = 98;
    static constexpr double titleHeight = 20;
    static constexpr double badgeSize = 24;

    PresetCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
               PlatformTraits traits = PlatformTraits::desktop());

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setDeleteHidden(bool hidden);
    bool isDeleteHidden() const;
    QAbstractButton* deleteButton() const { return deleteButton_; }
    std::function<void()> deleteAction;

    bool currentlySelected = false;
    void updateAppearance(bool isSelected);
    // Records the flag; animated and newly selected, the cell bounces while its new style fades in.
    void setSelected(bool selected, bool animated);
    bool appearsSelected() const { return appearsSelected_; }
    void setHighlighted(bool highlighted);
    double pressScale() const { return press_.scale(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PlatformTraits traits_;
    QImage image_;
    QString title_;
    bool appearsSelected_ = false;
    PressScale press_;
    QAbstractButton* deleteButton_;
};

} // namespace tw
