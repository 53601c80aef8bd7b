#pragma once

#include "Features/Onboarding/OnboardingStep.h"
#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QWidget>

#include <memory>

namespace tw {

// The step's title and subtitle, white and centred. The block rises 20 points
// and fades in the first time it is shown, and each new step rises in the same
// way in place of the old one.
class OnboardingView : public QWidget {
public:
    explicit OnboardingView(QWidget* parent = nullptr, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    static constexpr int riseDistance = 20;
    static constexpr int spacing = 8;
    static constexpr int minimumBlockHeight = 120;
    static constexpr auto fadeDuration = std::chrono::milliseconds(400);

    void showStep(OnboardingStep step);
    // The first appearance; later calls do nothing.
    void appear();
    bool hasAppeared() const { return hasAppeared_; }
    // The width limit of the block in a wide window: narrower beside the clip.
    void setCentersVertically(bool centers) { centersVertically_ = centers; }
    int maximumBlockWidth() const { return centersVertically_ ? 348 : 440; }

    const QString& titleText() const { return title_; }
    const QString& subtitleText() const { return subtitle_; }
    double presentedOpacity() const { return entrance_; }
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(const QString& text, const QFont& font, int width) const;
    void enter();

    Tween* tween_;
    QString title_;
    QString subtitle_;
    bool hasAppeared_ = false;
    bool centersVertically_ = false;
    double entrance_ = 0; // 0: 20 points low and transparent; 1: in place
};

} // namespace tw
