#pragma once

class QWidget;

namespace tw {

// A widget's alpha as the screens animate it: an opacity effect that is
// switched off at 1, so an opaque widget draws as it would without one.
void setViewAlpha(QWidget* view, double alpha);
double viewAlpha(const QWidget* view);

} // namespace tw
