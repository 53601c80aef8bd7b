/*
 * Gives an error's enumerator name as text; a value outside the enum gives "unknown".
 */
#include "Persistence/Projects/ProjectPersistenceError.h"

namespace tw {

std::string_view toString(ProjectPersistenceError error) {
    switch (error) {
    case ProjectPersistenceError::invalidStoredProjectType: return "invalidStoredProjectType";
    case ProjectPersistenceError::imageEncodingFailed: return "imageEncodingFailed";
    }
    return "unknown";
}

} // namespace tw
