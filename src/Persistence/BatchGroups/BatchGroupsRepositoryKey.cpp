#include "Persistence/BatchGroups/BatchGroupsRepositoryKey.h"

#include "Persistence/BatchGroups/BatchGroupsRepository.h"
#include "Persistence/BatchGroups/InMemoryBatchGroupsRepository.h"
#include "Platform/Foundation/AppPaths.h"

namespace tw {

BatchGroupsRepositoryKey::Value BatchGroupsRepositoryKey::liveValue() {
    // Nothing is read or created here; the file is first touched by load or save.
    static const Value live =
        std::make_shared<BatchGroupsRepository>(BatchGroupsRepository::defaultFileURL(AppPaths::shared()));
    return live;
}

BatchGroupsRepositoryKey::Value BatchGroupsRepositoryKey::testValue() {
    return std::make_shared<InMemoryBatchGroupsRepository>();
}

BatchGroupsRepositoryKey::Value BatchGroupsRepositoryKey::previewValue() {
    return std::make_shared<InMemoryBatchGroupsRepository>();
}

} // namespace tw
