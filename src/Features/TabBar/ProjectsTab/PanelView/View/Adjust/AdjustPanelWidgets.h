#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

namespace tw {

// Small builders for the adjust panel's plain views.

// A white label in one of the display faces.
QLabel* makePanelLabel(const QString& text, const char* face, double size, QWidget* parent);
// A bare scroll area that scrolls sideways without showing bars.
QScrollArea* makeHorizontalScrollArea(QWidget* parent);
// A text button with the chevron beside its title whose menu opens on a click;
// right-to-left puts the chevron after the title.
QToolButton* makeSourceButton(QWidget* parent, const char* face, Qt::LayoutDirection direction);
void fillBackground(QWidget* widget, const QColor& color);
// "Unselected" at an opacity.
QColor unselectedColor(double alpha = 1);
void setTextColor(QLabel* label, const QColor& color);

} // namespace tw
