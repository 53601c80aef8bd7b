#include "Features/TabBar/ProjectsTab/PanelView/View/Color/CrossDissolve.h"

#include "UI/Tween.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tw {

namespace {

class FadingSnapshot : public QWidget {
public:
    FadingSnapshot(QWidget* over, QPixmap picture) : QWidget(over), picture_(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(over->rect());
    }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
    double opacity_ = 1;
};

} // namespace

void crossDissolve(QWidget* widget, const std::shared_ptr<MainScheduler>& scheduler, Clock::Duration duration,
                   const std::function<void()>& change) {
    if (!widget->isVisible() || widget->size().isEmpty()) {
        change();
        return;
    }
    auto* snapshot = new FadingSnapshot(widget, widget->grab());
    change();
    snapshot->show();
    snapshot->raise();
    auto* tween = new Tween(snapshot, scheduler);
    tween->start(
        1, 0, duration, AnimationCurve::easeInOut, [snapshot](double opacity) { snapshot->setOpacity(opacity); },
        [snapshot] { snapshot->deleteLater(); });
}

} // namespace tw
