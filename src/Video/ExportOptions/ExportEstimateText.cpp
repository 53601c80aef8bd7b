#include "Video/ExportOptions/ExportEstimateText.h"

#include "Video/ExportOptions/LocalizedArgument.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <stdexcept>

namespace tw {

namespace {

constexpr double kBytesPerMegabyte = 1'000'000;

std::string oneFractionDigit(double value, char separator) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.1f", value);
    std::string text = digits;
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = separator;
    return text;
}

} // namespace

std::string estimateText(std::int64_t bytes, const Localizer& localizer, char separator) {
    const double megabytes = static_cast<double>(bytes) / kBytesPerMegabyte;
    if (megabytes < 1000) {
        const auto whole = static_cast<long long>(std::round(megabytes));
        return withLocalizedArgument(localizer.localized("export.options.estimate_up_to_mb"), std::to_string(whole));
    }
    return withLocalizedArgument(localizer.localized("export.options.estimate_up_to_gb"),
                        oneFractionDigit(megabytes / 1000, separator));
}

std::string estimateText(std::int64_t bytes) {
    return estimateText(bytes, Localizer::shared(), decimalSeparator(currentLocaleName()));
}

char decimalSeparator(const std::string& localeName) {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale(localeName)).decimal_point();
    } catch (const std::runtime_error&) {
        return '.';
    }
}

} // namespace tw
