#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace tw {

// A screen's top bar: a leading item, a centred title (the standard one, or
// whatever a screen puts in its place) and a trailing item, 44 points high.
class NavigationBar : public QWidget {
public:
    static constexpr int height = 44;

    explicit NavigationBar(QWidget* parent = nullptr);

    // Each slot holds at most one widget; the bar owns it. Null empties the slot.
    void setLeading(QWidget* item);
    void setTrailing(QWidget* item);
    void setPrincipal(QWidget* item);
    void setStandardTitle(const QString& title);

    QWidget* leading() const { return leading_; }
    QWidget* trailing() const { return trailing_; }
    QWidget* principal() const { return principal_; }
    // The title the bar shows itself: hidden once a principal item takes its place.
    const QLabel* standardTitle() const { return standardTitle_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void replace(QWidget*& slot, QWidget* item);
    void arrange();

    QLabel* standardTitle_;
    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    QWidget* principal_ = nullptr;
};

} // namespace tw
