/*
 * Turns counts, sizes, media types and failure lists into finished alert texts. Each function
 * picks a localisation key for its case and, where the text has placeholders, fills them through
 * format(). Titles and messages of one alert are built separately, so both must receive the same
 * values to agree. Nothing is stored between calls.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertTexts.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>

namespace tw::ProjectsAlertTexts {

namespace {

// The arguments are views, often of temporaries such as a std::to_string result. Those live until
// the caller's full expression ends, and the text is returned as an owned string.
std::string format(std::string_view key, std::initializer_list<std::string_view> arguments) {
    return formatLocalized(localized(key), arguments);
}

// The separator goes in only once there is text before it, so a single line comes back unchanged
// and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines, std::string_view separator) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += separator;
        text += line;
    }
    return text;
}

} // namespace

std::string iCloudOriginalMessage(const std::optional<PendingOriginalVideoImport>& pending) {
    if (!pending) return {};
    // An unknown size is replaced by a localised wording, so the sentence always has something in
    // its placeholder.
    const std::string size =
        pending->fileSize ? formattedByteCount(*pending->fileSize) : localized("projects.import_loader.unknown_size");
    std::string message = format("projects.icloud_original.message", {size});
    if (pending->isCellular) {
        // Strictly above the limit: exactly 314,572,800 bytes still gets the ordinary cellular
        // warning, and so does an unknown size.
        const bool large = pending->fileSize && *pending->fileSize > cellularLargeLimit;
        message += ' ';
        message += localized(large ? "projects.icloud_original.cellular_large" : "projects.icloud_original.cellular");
    }
    return message;
}

// An empty list gives 0, not an absent value.
std::optional<std::int64_t> totalOriginalSize(const std::vector<PendingOriginalVideoImport>& imports) {
    std::int64_t total = 0;
    for (const auto& item : imports) {
        // A partial sum would understate the download, so one unknown size discards the whole
        // total.
        if (!item.fileSize) return std::nullopt;
        total += *item.fileSize;
    }
    return total;
}

// Two questions select one of four titles: is there exactly one item, and is every size known?
// Three items with one unknown size give the plural title with "3" and no size.
std::string iCloudBatchTitle(const std::optional<PendingICloudBatchImport>& pending) {
    if (!pending) return {};
    const std::string count = std::to_string(pending->imports.size());
    const bool one = pending->imports.size() == 1;
    const auto total = totalOriginalSize(pending->imports);
    if (!total) return one ? localized("projects.icloud_batch.title_one")
                           : format("projects.icloud_batch.title_multiple", {count});
    const std::string size = formattedByteCount(*total);
    return one ? format("projects.icloud_batch.title_one_size", {size})
               : format("projects.icloud_batch.title_multiple_size", {count, size});
}

// An absent batch gets the wording for a connection that is not cellular.
std::string iCloudBatchMessage(const std::optional<PendingICloudBatchImport>& pending) {
    const bool cellular = pending && pending->isCellular;
    return localized(cellular ? "projects.icloud_batch.message_cellular" : "projects.icloud_batch.message");
}

// Absent failures and a count of 0 or 1 share the singular title; the number appears from 2 on.
std::string importSummaryTitle(const std::optional<ImportFailures>& failures) {
    if (!failures) return localized("projects.import_failed.title");
    const std::size_t total = failures->count();
    if (total > 1) return format("projects.import_failed.title_multiple", {std::to_string(total)});
    return localized("projects.import_failed.title");
}

// With "and" as the conjunction, one name gives “A”, two give “A” and “B”, and three give “A”,
// “B”, and “C”. No names give an empty string.
std::string quotedNameList(const std::vector<std::string>& names) {
    std::vector<std::string> quoted;
    quoted.reserve(names.size());
    for (const auto& name : names) quoted.push_back("\u201C" + name + "\u201D");
    if (quoted.size() < 2) return joined(quoted, "");
    const std::string last = quoted.back();
    quoted.pop_back();
    const std::string conjunction = localized("common.list.and");
    const std::string lead = joined(quoted, ", ");
    // The last name has been removed by now, so a size above 1 means at least three names in
    // total, and only then does a comma precede the conjunction.
    return lead + (quoted.size() > 1 ? ", " : " ") + conjunction + " " + last;
}

// Each kind of failure that occurred adds one paragraph, in this fixed order, with a blank line
// between paragraphs. With no failures the result is empty.
std::string importSummaryMessage(const ImportFailures& failures) {
    std::vector<std::string> lines;
    if (!failures.unsupported.empty())
        lines.push_back(format("projects.import_failed.unsupported", {quotedNameList(failures.unsupported)}));
    if (!failures.other.empty()) lines.push_back(format("projects.import_failed.other", {quotedNameList(failures.other)}));
    if (!failures.damaged.empty())
        lines.push_back(format("projects.import_failed.damaged", {quotedNameList(failures.damaged)}));
    if (!failures.unreadable.empty())
        lines.push_back(format("projects.import_failed.unreadable", {quotedNameList(failures.unreadable)}));
    if (!failures.noSpace.empty()) {
        const std::string names = quotedNameList(failures.noSpace);
        // The size is mentioned only when it is above zero; otherwise a wording without it is
        // used.
        lines.push_back(failures.noSpaceBytes > 0
                            ? format("projects.import_failed.no_space_size",
                                     {names, formattedByteCount(failures.noSpaceBytes)})
                            : format("projects.import_failed.no_space", {names}));
    }
    if (!failures.cannotWrite.empty())
        lines.push_back(format("projects.import_failed.cannot_write", {quotedNameList(failures.cannotWrite)}));
    // The skipped lines name the limit that caused the skip, not how many were skipped.
    if (failures.skippedVideos > 0) lines.push_back(format("projects.import_failed.skipped_videos", {"20"}));
    if (failures.skippedPhotos > 0) lines.push_back(format("projects.import_failed.skipped_photos", {"100"}));
    // One item has its own text without a number, two or more show the count, and zero adds
    // nothing.
    if (failures.outOfSpace == 1) lines.push_back(localized("projects.import_failed.out_of_space_one"));
    if (failures.outOfSpace > 1)
        lines.push_back(format("projects.import_failed.out_of_space_multiple", {std::to_string(failures.outOfSpace)}));
    return joined(lines, "\n\n");
}

// An absent confirmation gives the clip wording with a count of 0. batchSyncMessage tests for
// photos in the same way, which keeps title and message matched.
std::string batchSyncTitle(const std::optional<BatchSyncConfirmation>& confirmation) {
    const bool photos = confirmation && !confirmation->source.type.isVideo();
    const std::string count = std::to_string(confirmation ? confirmation->clipCount : 0);
    return format(photos ? "projects.batch_sync.title_photos" : "projects.batch_sync.title", {count});
}

std::string batchSyncMessage(const std::optional<BatchSyncConfirmation>& confirmation) {
    const bool photos = confirmation && !confirmation->source.type.isVideo();
    return localized(photos ? "projects.batch_sync.message_photos" : "projects.batch_sync.message");
}

// The first member's type decides for the whole batch. No id, an unknown batch, an empty batch or
// a missing first project all fall back to the clip wording.
std::string ungroupMessage(const std::vector<BatchGroup>& batches, const std::vector<ProjectData>& projects,
                           const std::optional<UUID>& batchID) {
    bool photos = false;
    if (batchID) {
        const auto batch = std::ranges::find(batches, *batchID, &BatchGroup::id);
        if (batch != batches.end() && !batch->memberIDs.empty()) {
            const auto first = std::ranges::find(projects, batch->memberIDs.front(), &ProjectData::id);
            photos = first != projects.end() && !first->type.isVideo();
        }
    }
    return localized(photos ? "projects.batch_ungroup.message_photos" : "projects.batch_ungroup.message_clips");
}

// Only exactly 1 is singular, so a count of 0 takes the plural text with "0".
std::string batchDeleteTitle(std::int64_t count, bool isVideo) {
    if (count == 1) return localized(isVideo ? "projects.batch_delete.title_clip" : "projects.batch_delete.title_photo");
    return format(isVideo ? "projects.batch_delete.title_clips" : "projects.batch_delete.title_photos",
                  {std::to_string(count)});
}

// The plural message carries no number; the count serves only to choose between singular and
// plural, split at 1 as in batchDeleteTitle.
std::string batchDeleteMessage(std::int64_t count, bool isVideo) {
    if (count == 1)
        return localized(isVideo ? "projects.batch_delete.message_clip" : "projects.batch_delete.message_photo");
    return localized(isVideo ? "projects.batch_delete.message_clips" : "projects.batch_delete.message_photos");
}

std::string deleteSelectedTitle(std::size_t count) {
    if (count == 1) return localized("projects.delete_selected.title_one");
    return format("projects.delete_selected.title", {std::to_string(count)});
}

// The name goes in as given, without the quotes that quotedNameList adds.
std::string importBannerSubtitle(const std::string& fileName) {
    return format("projects.import_banner.subtitle", {fileName});
}

} // namespace tw::ProjectsAlertTexts
