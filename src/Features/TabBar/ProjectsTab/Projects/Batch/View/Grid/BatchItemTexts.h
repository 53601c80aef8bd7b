#pragma once

#include <string>
#include <string_view>

namespace tw {

// Batch texts come in a photo and a clip variant; the photo one only for the
// noun "photo" exactly.
inline bool isPhotoNoun(std::string_view itemNoun) { return itemNoun == "photo"; }

// A looked-up format filled with one number written as decimal text.
std::string formatWithNumber(const std::string& format, long long number);

} // namespace tw
