#pragma once

#include "Video/ExportOptions/ExportOptionsTab.h"
#include "Video/ExportOptions/VideoQuality.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tw {

// The card's fixed names: a standard quality's label and a tab's title.
QString qualityLabel(VideoQuality quality);
QStringList qualityLabels(const std::vector<VideoQuality>& qualities);
QString tabTitle(ExportOptionsTab tab);
// A section heading: the key's text in capitals.
QString headingText(const char* key);
// "12.3 Mbps".
QString bitrateText(std::int64_t bitsPerSecond);

} // namespace tw
