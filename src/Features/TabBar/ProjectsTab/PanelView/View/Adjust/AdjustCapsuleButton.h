#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

namespace tw {

// The mask bar's small rounded buttons (chips, invert, add): an optional
// template symbol, a title, an optional trailing chevron, in one colour inside
// a 1-point border. 28 points high.
class AdjustCapsuleButton : public QAbstractButton {
public:
    explicit AdjustCapsuleButton(QWidget* parent = nullptr);

    void setSymbol(QImage symbol); // a template image; null: none
    void setColor(const QColor& color);
    void setBorderColor(const QColor& color);
    void setShowsChevron(bool shows);
    void setOpacity(double opacity);
    void setTitle(const QString& title);

    QColor color() const { return color_; }
    QColor borderColor() const { return borderColor_; }
    bool showsChevron() const { return showsChevron_; }
    double opacity() const { return opacity_; }
    bool hasSymbol() const { return !symbol_.isNull(); }
    const QImage& symbol() const { return symbol_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage symbol_;
    QColor color_ = Qt::white;
    QColor borderColor_ = Qt::white;
    bool showsChevron_ = false;
    double opacity_ = 1;
};

} // namespace tw
