#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace tw {

// The few glyphs of the sheet that the kit's symbol table has no artwork for,
// drawn as strokes so they stay sharp at any scale.
namespace batch_export_symbols {

// A tick inside `box`.
void drawCheckmark(QPainter& painter, const QRectF& box, const QColor& color, double lineWidth);
// A filled disc with a tick cut out of it (a finished item).
QPixmap checkCircle(int size, const QColor& color);
// A filled disc with an exclamation mark cut out of it (a failed item).
QPixmap exclamationCircle(int size, const QColor& color);
// An open circle with an arrow head (retry).
QPixmap arrowClockwise(int size, const QColor& color);

} // namespace batch_export_symbols

} // namespace tw
