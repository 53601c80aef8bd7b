#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace tw {

// A band over the far end of a scrolling row (or the bottom of a scrolling
// column) that fades from clear to the panel's background, so content going
// on past the visible end looks softly cut. It shows only while its owner has
// switched it on, the scroll area is visible and more than 1 point of content
// remains past the visible end. It takes no pointer events.
class RowEndFadeView : public QWidget {
public:
    enum class Edge { trailing, bottom };

    explicit RowEndFadeView(QWidget* parent = nullptr);

    bool isActive = false;

    // Lays the band along the scroll area's end inside `container` (which holds
    // the scroll area), directly above it, and follows its scrolling, resizing
    // and hiding from then on.
    void attach(QAbstractScrollArea* scrollView, QWidget* container, Edge edge, int length);
    // The owner calls it after changing isActive.
    void updateVisibility();

    Edge edge() const { return edge_; }
    // Points of content past the visible end; 0 when there is no scroll area.
    double remainingContent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QAbstractScrollArea> scrollView_;
    const QObject* watchedObject_ = nullptr;
    Edge edge_ = Edge::trailing;
    int length_ = 0;
};

} // namespace tw
