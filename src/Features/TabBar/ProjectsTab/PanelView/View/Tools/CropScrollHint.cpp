#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropScrollHint.h"

#include <QPainter>

namespace tw {

namespace {

class HintThumb : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 128));
        p.drawRoundedRect(rect(), 1, 1);
    }
};

} // namespace

CropScrollHint::CropScrollHint(QWidget* parent) : QWidget(parent), thumb_(new HintThumb(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    thumb_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

void CropScrollHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 31));
    p.drawRoundedRect(rect(), 1, 1);
}

} // namespace tw
