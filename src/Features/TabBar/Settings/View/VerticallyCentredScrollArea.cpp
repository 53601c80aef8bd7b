#include "Features/TabBar/Settings/View/VerticallyCentredScrollArea.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace tw {

VerticallyCentredScrollArea::VerticallyCentredScrollArea(QWidget* content, QMargins margins, QWidget* parent)
    : QScrollArea(parent), content_(content) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    // Stretches on both sides share what the content leaves: centred while short.
    layout->addStretch(1);
    layout->addWidget(content_);
    layout->addStretch(1);
    setWidget(box);
    // setWidget turns the fill on; the screen's own background shows through.
    box->setAutoFillBackground(false);
}

bool VerticallyCentredScrollArea::fits() const { return verticalScrollBar()->maximum() == 0; }

} // namespace tw
