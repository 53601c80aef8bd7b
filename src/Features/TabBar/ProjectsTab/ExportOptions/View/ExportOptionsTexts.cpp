#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportOptionsTexts.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionState.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

QString qualityLabel(VideoQuality quality) { return QString::fromStdString(resolutionLabel(quality)); }

QStringList qualityLabels(const std::vector<VideoQuality>& qualities) {
    QStringList labels;
    for (const VideoQuality quality : qualities) labels.push_back(qualityLabel(quality));
    return labels;
}

QString tabTitle(ExportOptionsTab tab) {
    return QString::fromStdString(
        localized(tab == ExportOptionsTab::pro ? "export.options.tab.pro" : "export.options.tab.standard"));
}

QString headingText(const char* key) { return QString::fromStdString(localized(key)).toUpper(); }

QString bitrateText(std::int64_t bitsPerSecond) {
    return QString::asprintf("%.1f Mbps", static_cast<double>(bitsPerSecond) / 1'000'000.0);
}

} // namespace tw
