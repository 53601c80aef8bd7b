#include "Features/TabBar/ProjectsTab/Projects/Domain/CopiedGrade.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"

namespace tw {

bool operator==(const CopiedGrade& a, const CopiedGrade& b) {
    return a.isVideo == b.isVideo && a.look.id == b.look.id && BatchLook::sameSharedLook(a.look, b.look);
}

} // namespace tw
