#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tw {

// The rate-us question over a dimmed backdrop that covers the host: a title,
// Yes on the brand colour, No on grey, and a close control in the corner.
// It takes the keyboard when it shows, and Escape closes it as its close
// control does.
class RateUsCard : public QWidget {
public:
    explicit RateUsCard(QWidget* parent = nullptr);

    std::function<void()> onYes;
    std::function<void()> onNo;
    std::function<void()> onClose;

    QAbstractButton* yesButton() const { return yes_; }
    QAbstractButton* noButton() const { return no_; }
    QAbstractButton* closeButton() const { return close_; }
    QWidget* card() const { return card_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* card_;
    QAbstractButton* yes_;
    QAbstractButton* no_;
    QAbstractButton* close_;
};

} // namespace tw
