/*
 * Builds the metadata list for an exported movie and converts the date strings it needs. Source
 * items keep their order, except that software items are dropped and the first creation date is
 * held back. That date is parsed to seconds since 1970, moved by the range start, formatted again
 * and appended just before the new software item. A date that cannot be parsed is passed on as it
 * was.
 */
#include "Video/ProExportMetadata.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tw {

namespace {

constexpr std::string_view kSoftwareName = "Tintwell";

bool isCreationDate(const MetadataItem& item) { return item.commonKey == "creationDate"; }

// All `width` characters must be consumed, so "1:" fails for a width of two.
bool readInt(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + width, out);
    return error == std::errc{} && end == text.data() + at + width;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int y, int m, int d) {
    // Years run from March here, which puts the leap day last; January 1970 counts as month 10 of
    // 1969.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // For 1970-01-01 this gives day 306 of that year, day 135080 of era 4, and so 0 in the end.
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::optional<int> zoneOffsetSeconds(std::string_view zone) {
    if (zone == "Z" || zone == "z") return 0;
    if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
    int hours = 0, minutes = 0;
    if (!readInt(zone, 1, 2, hours)) return std::nullopt;
    // Minutes may follow with or without a colon, or be absent: "+02:00", "+0200" and "+02" all
    // give 7200.
    std::size_t at = zone.size() > 3 && zone[3] == ':' ? 4 : 3;
    if (zone.size() > 3 && (!readInt(zone, at, 2, minutes) || zone.size() != at + 2)) return std::nullopt;
    int offset = hours * 3600 + minutes * 60;
    return zone[0] == '-' ? -offset : offset;
}

} // namespace

std::optional<double> parseInternetDateTime(std::string_view text) {
    int y, mo, d, h, mi, s;
    // Twenty characters are the 19 of date and time plus at least one of zone, so text[19] below
    // can be read.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!readInt(text, 0, 4, y) || !readInt(text, 5, 2, mo) || !readInt(text, 8, 2, d) || !readInt(text, 11, 2, h) ||
        !readInt(text, 14, 2, mi) || !readInt(text, 17, 2, s))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    std::size_t at = 19;
    double fraction = 0;
    if (text[at] == '.') {
        double scale = 0.1;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
            fraction += (text[at] - '0') * scale;
    }
    auto offset = zoneOffsetSeconds(text.substr(at));
    if (!offset) return std::nullopt;
    // Local time minus its offset is UTC: 12:00:10+02:00 counts as 10:00:10.
    return static_cast<double>(daysFromCivil(y, mo, d) * 86'400 + h * 3600 + mi * 60 + s - *offset) + fraction;
}

std::string formatInternetDateTime(double secondsSince1970) {
    // Floor, unlike a plain cast, also rounds down before 1970: -0.5 becomes -1.
    const auto whole = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&whole, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff;
    char zone[24];
    // The sign is written apart from the digits, so an offset of -12600 prints as "-03:30".
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', std::labs(offset) / 3600,
                  std::labs(offset) % 3600 / 60);
    return std::string(date) + zone;
}

std::vector<MetadataItem> proExportMetadataItems(const std::vector<MetadataItem>& source, const MediaTime& rangeStart) {
    std::vector<MetadataItem> items;
    std::optional<MetadataItem> creation;
    for (const MetadataItem& item : source) {
        // The source's own software name would contradict ours.
        if (item.commonKey == "software") continue;
        if (!isCreationDate(item)) items.push_back(item);
        else if (!creation) creation = item;
    }
    // With a start of zero the date keeps its original text, zone included.
    if (creation && rangeStart.isNumeric() && rangeStart > MediaTime::zero) {
        if (auto date = parseInternetDateTime(creation->value))
            creation->value = formatInternetDateTime(*date + rangeStart.seconds());
    }
    if (creation) items.push_back(*creation);
    items.push_back({"mdta", std::string(MetadataKey::quickTimeSoftware), std::string(kSoftwareName), "software"});
    return items;
}

} // namespace tw
