/*
 * Copies the format in one pass, so a "%" inside the argument is never expanded. "%%@" gives "%@",
 * because "%%" is consumed first.
 */
#include "Video/ExportOptions/LocalizedArgument.h"

namespace tw {

std::string withLocalizedArgument(std::string_view format, std::string_view argument) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            text += format[i];
        } else if (format.substr(i, 2) == "%%") {
            text += '%';
            ++i;
        } else if (format.substr(i, 2) == "%@") {
            text += argument;
            ++i;
        } else if (format.substr(i, 4) == "%1$@") {
            text += argument;
            i += 3;
        } else {
            // A lone "%" at the end also lands here, since substr stops at the end.
            text += '%';
        }
    }
    return text;
}

} // namespace tw
