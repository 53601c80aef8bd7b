/*
 * Registers the substitute font files with Qt and builds fonts from face names. appFont() maps a
 * weight and size step to a name and a number, and fontNamed() resolves these to the substitute
 * family or to the system font.
 */
#include "UI/Typeface.h"

#include <QFontDatabase>
#include <QStandardPaths>

#include <cmath>

namespace tw {

namespace {

// Where Debian's fonts-inter puts its faces, under each system data folder.
constexpr const char* kInterFolder = "fonts/opentype/inter/";

QFont systemFont(double size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Pixel sizes are whole numbers, so 14.5 becomes 15.
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

} // namespace

bool loadAppTypeface() {
    bool all = true;
    for (const FaceRow& row : faceTable()) {
        const QString relative = QString(kInterFolder) + QString::fromUtf8(row.substitute.fileName.data(),
                                                                          static_cast<qsizetype>(row.substitute.fileName.size()));
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
        // `all` stands last so that one missing face does not stop the later ones from being
        // registered.
        all = !file.isEmpty() && QFontDatabase::addApplicationFont(file) >= 0 && all;
    }
    return all;
}

QFont fontNamed(std::string_view faceName, double size) {
    const auto substitute = substituteForFace(faceName);
    const QString family = QString::fromUtf8(substituteFamily.data(), static_cast<qsizetype>(substituteFamily.size()));
    // Without the family check Qt would quietly pick some other font for an unknown family.
    if (!substitute || !QFontDatabase::hasFamily(family)) return systemFont(size);
    QFont font(family);
    font.setWeight(static_cast<QFont::Weight>(substitute->weight));
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

QFont appFont(AppFontWeight weight, AppFontSize size) { return fontNamed(faceName(weight), pointSize(size)); }

} // namespace tw
