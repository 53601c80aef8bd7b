#include "Platform/Image/KernelRegistry.h"

#include "Platform/Image/BuiltinKernels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace tw {

namespace {

// Entries are boxed so references handed out stay valid while others register.
struct RegistryState {
    mutable std::shared_mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<KernelRegistry::Entry>> entries;
};

RegistryState& state() {
    static RegistryState s;
    return s;
}

void add(const std::string& name, KernelRegistry::Entry entry) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    s.entries.try_emplace(name, std::make_unique<KernelRegistry::Entry>(std::move(entry)));
}

} // namespace

KernelRegistry& KernelRegistry::shared() {
    static KernelRegistry* registry = [] {
        auto* r = new KernelRegistry;
        registerBuiltinKernels(*r);
        return r;
    }();
    return *registry;
}

void KernelRegistry::registerPointKernel(const std::string& name, PointKernel kernel, PointBlocks blocks) {
    Entry entry{std::move(kernel), {}, {}};
    entry.pointBlocks = std::move(blocks);
    add(name, std::move(entry));
}

void KernelRegistry::registerRegionKernel(const std::string& name, RegionKernel kernel, InputPixels inputs) {
    add(name, Entry{{}, std::move(kernel), {}, false, false, {}, inputs == InputPixels::floatsOrHalves});
}

void KernelRegistry::registerHalvingRegionKernel(const std::string& name, RegionKernel kernel, InputPixels inputs) {
    add(name, Entry{{}, std::move(kernel), {}, true, false, {}, inputs == InputPixels::floatsOrHalves});
}

void KernelRegistry::registerRowSharingRegionKernel(const std::string& name, RegionKernel kernel, InputPixels inputs) {
    add(name, Entry{{}, std::move(kernel), {}, false, true, {}, inputs == InputPixels::floatsOrHalves});
}

void KernelRegistry::registerRowWindowRegionKernel(const std::string& name, RegionKernel kernel, RowWindow window,
                                                   InputPixels inputs) {
    add(name, Entry{{}, std::move(kernel), {}, false, false, std::move(window), inputs == InputPixels::floatsOrHalves});
}

void KernelRegistry::registerTwoPassRegionKernel(const std::string& name, RegionKernel firstPass, RegionKernel kernel,
                                                 InputPixels inputs) {
    add(name, Entry{{}, std::move(kernel), std::move(firstPass), false, false, {}, inputs == InputPixels::floatsOrHalves});
}

void KernelRegistry::declareRowReach(const std::string& name, RowReach reach, RowReach firstPassReach) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    const auto found = s.entries.find(name);
    if (found == s.entries.end() || !found->second->region) return;
    found->second->reach = std::move(reach);
    if (found->second->firstPass) found->second->firstPassReach = std::move(firstPassReach);
}

void KernelRegistry::declareFirstPassRowGroup(const std::string& name, int rows) {
    auto& s = state();
    std::unique_lock lock(s.mutex);
    const auto found = s.entries.find(name);
    if (found == s.entries.end() || !found->second->firstPass) return;
    found->second->firstPassRowGroup = std::max(rows, 1);
}

bool KernelRegistry::contains(const std::string& name) const {
    auto& s = state();
    std::shared_lock lock(s.mutex);
    return s.entries.contains(name);
}

const KernelRegistry::Entry& KernelRegistry::entry(const std::string& name) const {
    auto& s = state();
    {
        std::shared_lock lock(s.mutex);
        if (auto found = s.entries.find(name); found != s.entries.end()) return *found->second;
    }
    // A kernel the program asks for but the build does not ship: nothing can be
    // rendered correctly, so stop like the original shader-library lookup does.
    std::fprintf(stderr, "Failed to locate default.metallib\n(no kernel named \"%s\")\n", name.c_str());
    std::fflush(stderr);
    std::abort();
}

void registerBuiltinKernels(KernelRegistry& registry) {
    registerPointBuiltins(registry);
    registerColorCubeKernel(registry);
    registerNeighbourhoodBuiltins(registry);
}

} // namespace tw
