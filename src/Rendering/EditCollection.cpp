#include "Rendering/EditCollection.h"

namespace tw {

std::optional<EditCollection> EditCollection::entry(EditOption option, std::span<const EditCollection> edits) {
    for (const EditCollection& e : edits) {
        if (e.option == option) return e;
    }
    return std::nullopt;
}

} // namespace tw
