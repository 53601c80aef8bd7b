#pragma once

#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QFrame;
class QGraphicsOpacityEffect;
class QLabel;

namespace tw {

// A one-line (or wrapped) banner with an optional icon at the top of a host:
// fades in over 0.3 s, stays for the time given, then fades out while moving
// up 20 points and deletes itself. The host owns it once shown.
class ToastView : public QWidget {
public:
    // `icon` is drawn as given; screens pass a white template image.
    ToastView(const QString& message, std::optional<QPixmap> icon,
              std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~ToastView() override;

    // The editors' "preset saved" confirmation: its text and the check mark.
    static ToastView* presetSaved(std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    void show(QWidget* host, double durationSeconds);

    double presentedOpacity() const;
    double presentedOffset() const; // points moved up from the resting place (0 or negative)
    QLabel* messageLabel() const { return messageLabel_; }
    QLabel* iconImageView() const { return iconImageView_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct WorkItem {
        bool cancelled = false;
    };

    void dismiss();
    void placeInHost();
    void setPresented(double opacity, double offset);

    std::shared_ptr<MainScheduler> scheduler_;
    QFrame* containerView_;
    QLabel* iconImageView_;
    QLabel* messageLabel_;
    QGraphicsOpacityEffect* opacity_;
    Tween* alpha_;
    Tween* transform_;
    double offset_ = 0;
    std::shared_ptr<WorkItem> dismissWorkItem_;
};

} // namespace tw
