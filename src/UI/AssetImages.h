#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <string_view>

namespace tw {

// A named asset image of the catalogue drawn at `size` logical pixels and
// `devicePixelRatio`. With a tint the artwork is used as a template: its shape
// filled with that colour. A null pixmap when the catalogue lacks the name or
// its file does not draw. Main thread only; each file is parsed once.
QPixmap assetPixmap(std::string_view name, QSize size, std::optional<QColor> tint = std::nullopt,
                    qreal devicePixelRatio = 1.0);

QImage assetImage(std::string_view name, QSize pixelSize, std::optional<QColor> tint = std::nullopt);

} // namespace tw
