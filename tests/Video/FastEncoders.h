#pragma once

#include "Video/ProExport.h"

namespace tw::test {

// The real encoders at their fastest preset: the tests check what is written,
// not how well it is compressed.
inline ProExportEnvironment fastEncoders() {
    ProExportEnvironment environment;
    environment.encoderPreset = "ultrafast";
    return environment;
}

} // namespace tw::test
