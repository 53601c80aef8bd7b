#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QString>

class QPainter;
class QScrollArea;

#include <string>

namespace tw {

// The small pieces every section of the batch export sheet is made of.
namespace batch_export_widgets {

QColor white(double alpha);
QString qText(const std::string& text);
QLabel* textLabel(const QString& text, const char* face, double size, const QColor& color, QWidget* parent);
// A one-line label that gives way in a narrow card instead of widening it.
QLabel* shrinkingLabel(const QString& text, const char* face, double size, const QColor& color, QWidget* parent);
// Scrolls `content` without bars, over the card's own background.
void setScrolledContent(QScrollArea* scroll, QWidget* content);
// Draws `image` scaled to cover `box`, centred; what overflows is for the caller's clip.
void drawFilling(QPainter& painter, const QRectF& box, const QImage& image);
void setTextColor(QLabel* label, const QColor& color);
// A section heading: the key's text in capitals, tracked out.
QLabel* heading(const char* key, QWidget* parent);
// The caption row under a picker or a list: small, dim, wrapping, inset 12 on
// both sides; centred text or leading text.
QLabel* noteCaption(Qt::Alignment alignment, QWidget* parent);

} // namespace batch_export_widgets

// A button that is only its text, in its own face and colour.
class TextButton : public QAbstractButton {
public:
    TextButton(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// The sheet's secondary buttons: white text across the full width on a faint
// capsule, 54 points high.
class CapsuleButton : public QAbstractButton {
public:
    static constexpr int buttonHeight = 54;

    explicit CapsuleButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw
