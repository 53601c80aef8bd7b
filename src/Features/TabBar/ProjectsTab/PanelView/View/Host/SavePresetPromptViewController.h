#pragma once

#include "UI/MainScheduler.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;

namespace tw {

class ScreenFade;

// A small card over the dimmed screen inviting the user to keep the current
// grade as a preset. It knows nothing of presets: each button closes the card
// and, once it has gone, calls the closure the presenter gave. A click on
// the dimmed area does nothing. The card deletes itself when it has gone, so
// presenters hold it weakly.
class SavePresetPromptViewController : public QWidget {
public:
    static constexpr int cardWidth = 340;
    static constexpr int margin = 24;

    explicit SavePresetPromptViewController(std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~SavePresetPromptViewController() override;

    std::function<void()> onSave;
    std::function<void()> onSkip;

    // Covers `screen` (the presenting window) and fades in.
    void present(QWidget* screen);

    void saveTapped();
    void skipTapped();

    QWidget* cardView() const { return card_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* skipButton() const { return skip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Escape is the card's way out, as its skip button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUI();
    QAbstractButton* makeButton(const QString& title);
    void dismissAndCall(std::function<void()> action);
    void placeCard();

    std::shared_ptr<MainScheduler> scheduler_;
    std::unique_ptr<ScreenFade> fade_;
    QWidget* card_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QAbstractButton* save_ = nullptr;
    QAbstractButton* skip_ = nullptr;
};

} // namespace tw
