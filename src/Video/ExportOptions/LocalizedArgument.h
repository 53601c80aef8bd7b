#pragma once

#include <string>
#include <string_view>

namespace tw {

// Fills the one "%@" (or "%1$@") placeholder of a localised text; "%%" is a
// percent sign. A translation is data: nothing of it reaches printf, and any
// other "%" sequence stays as written.
std::string withLocalizedArgument(std::string_view format, std::string_view argument);

} // namespace tw
