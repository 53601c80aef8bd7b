#pragma once

#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;

namespace tw {

class Tween;

// A small floating menu card over the whole window, next to the control that
// opened it: one row per choice, each with a symbol, a text and an optional
// check mark. The adjust panel's mask controls open it for adding a mask and
// for the menu of an existing one. A row closes the menu and then runs its
// action; a click outside the card closes it with no action.
class MaskPickerPopover : public QWidget {
public:
    struct Item {
        std::string title; // already localised by the presenter
        std::string symbol;
        bool isOn = false;
        bool isDestructive = false;
        std::function<void()> action;
    };

    static constexpr auto revealDuration = std::chrono::milliseconds(160);
    static constexpr auto hideDuration = std::chrono::milliseconds(120);

    MaskPickerPopover(std::vector<Item> items, double cardWidth, std::shared_ptr<MainScheduler> scheduler,
                      PlatformTraits traits = PlatformTraits::desktop());

    // Covers `window`, places the card by `anchor` and fades it in. Returns the
    // popover (owned by the window, deleted once closed); null without a window.
    static MaskPickerPopover* present(std::vector<Item> items, double cardWidth, QWidget* anchor,
                                      std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                                      PlatformTraits traits = PlatformTraits::desktop());

    // `anchor` in the popover's coordinates.
    void placeCard(const QRectF& anchor);
    void revealCard();

    QWidget* card() const { return card_; }
    const std::vector<QAbstractButton*>& rows() const { return rows_; }
    const std::vector<QWidget*>& separators() const { return separators_; }
    // 0 hidden ... 1 fully shown.
    double cardOpacity() const { return opacity_; }
    bool isClosing() const { return closing_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    QAbstractButton* makeRow(const Item& item, int index);
    void rowTapped(int index);
    void close(std::function<void()> then);
    void setOpacity(double opacity);

    std::vector<Item> items_;
    double cardWidth_;
    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    QWidget* card_ = nullptr;
    std::vector<QAbstractButton*> rows_;
    std::vector<QWidget*> separators_;
    Tween* fade_ = nullptr;
    double opacity_ = 1;
    bool closing_ = false;
};

} // namespace tw
