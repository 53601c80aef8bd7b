#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsFreeSpace.h"

#include "Common/Utils/MediaImport/DiskCapacity.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Localizer.h"

namespace tw {

bool availableDiskCapacity(std::int64_t bytes) { return availableDiskCapacity(bytes, AppPaths::shared().documents()); }

// Built once, in the language of its first use: the same text every time it
// is shown during a run.
BatchNotice BatchNotice::importBusy() {
    static const BatchNotice notice{localized("projects.import_busy.title", "Localizable"),
                                    localized("projects.import_busy.message", "Localizable")};
    return notice;
}

} // namespace tw
