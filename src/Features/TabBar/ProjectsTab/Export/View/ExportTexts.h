#pragma once

#include <QSizeF>
#include <QString>

namespace tw {

// The screen's localised texts. Keys may carry the two characters "\n" as a
// line-break marker; `lineBreak` is what each marker becomes.
QString exportText(const char* key, const QString& lineBreak = QStringLiteral("\n"));

// The picture's box for a screen of `screen` points: the width less 140, the
// height divided by 2.4 on short screens (below 750) and 2.7 otherwise, both
// times `scale`.
QSizeF exportPictureSize(QSizeF screen, double scale);

} // namespace tw
