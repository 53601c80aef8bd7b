#pragma once

#include "UI/Core/AppFont.h"

#include <QFont>

#include <string_view>

namespace tw {

// Registers the Inter faces that stand in for the app's display typeface, read
// from the system's font folders (fonts-inter), so text does not depend on
// what fontconfig would pick. True when all six faces were found; when some
// are missing, text falls back as fontNamed() describes. Call once the
// application object exists.
bool loadAppTypeface();

// The face named as screens name it ("ClashDisplay-SemiBold") at a size in the
// kit's points (logical pixels), drawn with its Inter substitute; the system
// font of that size when the name is not one of the faces or Inter is missing.
QFont fontNamed(std::string_view faceName, double size);

// The app's text font for a weight and a size step.
QFont appFont(AppFontWeight weight, AppFontSize size);

} // namespace tw
