/*
 * Builds the list of importable file types from the desktop's MIME database and flattens it into
 * glob patterns for a file dialog. The predicate passed in decides only whether M4V is listed; the
 * image types and the patterns come from the live database in either case.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportContentTypes.h"

#include <QMimeDatabase>

namespace tw {

namespace {

constexpr auto kM4VType = "video/x-m4v";

QStringList imageMimeTypes() {
    QStringList names;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes())
        if (type.name().startsWith(QLatin1String("image/"))) names.push_back(type.name());
    // Sorted so that the list does not depend on the order in which the database gives its types.
    names.sort();
    return names;
}

bool liveKnown(const QString& mimeType) { return QMimeDatabase().mimeTypeForName(mimeType).isValid(); }

} // namespace

std::vector<FilesImportContentType> filesImportContentTypes(const MimeTypeKnown& known) {
    std::vector<FilesImportContentType> types{
        {"public.image", imageMimeTypes()},
        {"com.apple.quicktime-movie", {QStringLiteral("video/quicktime")}},
        {"public.mpeg-4", {QStringLiteral("video/mp4")}},
    };
    // Added last and only when known, so the entries before it keep their places with or without
    // it.
    if (known(QString::fromLatin1(kM4VType))) types.push_back({"com.apple.m4v-video", {QString::fromLatin1(kM4VType)}});
    return types;
}

const std::vector<FilesImportContentType>& filesImportContentTypes() {
    // Built on the first call and kept for the run, so a MIME type installed later is not picked
    // up.
    static const std::vector<FilesImportContentType> shared = filesImportContentTypes(liveKnown);
    return shared;
}

QStringList filesImportPatterns(const std::vector<FilesImportContentType>& types) {
    const QMimeDatabase database;
    QStringList patterns;
    // A name the database does not know gives an invalid type without patterns and so adds
    // nothing. A pattern shared by several types stays where it was first met.
    for (const auto& type : types)
        for (const QString& name : type.mimeTypes)
            for (const QString& pattern : database.mimeTypeForName(name).globPatterns())
                if (!patterns.contains(pattern)) patterns.push_back(pattern);
    return patterns;
}

} // namespace tw
