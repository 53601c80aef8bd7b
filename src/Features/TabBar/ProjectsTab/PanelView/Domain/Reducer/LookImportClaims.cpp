#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/LookImportClaims.h"

namespace tw {

std::mutex& LookImportClaims::mutex() {
    static std::mutex lock;
    return lock;
}

std::set<std::string>& LookImportClaims::names() {
    static std::set<std::string> claimed;
    return claimed;
}

std::optional<LookImportClaims::Claim> LookImportClaims::claim(const std::string& name) {
    std::lock_guard lock(mutex());
    if (!names().insert(name).second) return std::nullopt;
    return Claim(name);
}

LookImportClaims::Claim::~Claim() {
    if (!name_) return;
    std::lock_guard lock(mutex());
    names().erase(*name_);
}

} // namespace tw
