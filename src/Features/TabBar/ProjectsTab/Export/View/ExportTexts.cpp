#include "Features/TabBar/ProjectsTab/Export/View/ExportTexts.h"

#include "Platform/Foundation/Localizer.h"

#include <algorithm>

namespace tw {

QString exportText(const char* key, const QString& lineBreak) {
    return QString::fromStdString(localized(key)).replace(QStringLiteral("\\n"), lineBreak);
}

QSizeF exportPictureSize(QSizeF screen, double scale) {
    const double divisor = screen.height() < 750 ? 2.4 : 2.7;
    return {std::max(0.0, (screen.width() - 140) * scale), std::max(0.0, screen.height() / divisor * scale)};
}

} // namespace tw
