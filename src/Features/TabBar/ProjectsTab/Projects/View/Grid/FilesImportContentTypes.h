#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>
#include <vector>

namespace tw {

// One kind of file the Files import accepts, named by its uniform type, with
// the MIME types the desktop knows it by.
struct FilesImportContentType {
    std::string_view identifier;
    QStringList mimeTypes;
};

// Whether the desktop's MIME database knows a type.
using MimeTypeKnown = std::function<bool(const QString& mimeType)>;

// In order: every image, QuickTime movies, MPEG-4 movies and, only when the
// desktop knows its type, M4V video. Built with the live MIME database once
// and then shared; a predicate builds a fresh list for tests.
const std::vector<FilesImportContentType>& filesImportContentTypes();
std::vector<FilesImportContentType> filesImportContentTypes(const MimeTypeKnown& known);

// The file-name patterns of those types, each once, in their order.
QStringList filesImportPatterns(const std::vector<FilesImportContentType>& types);

} // namespace tw
