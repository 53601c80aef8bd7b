#include "Stabilization/StabilizationPlan.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace tw {

namespace {

constexpr std::size_t kCachedPlans = 4;

using Entry = std::pair<StabilizationPlan::CacheKey, std::shared_ptr<const StabilizationPlan>>;

// The list is guarded by its own lock, never held while a plan is computed;
// the build lock lets one plan be computed at a time, so callers that want the
// same plan at once compute it once and the others find it afterwards.
struct PlanCache {
    std::mutex cacheLock;
    std::mutex buildLock;
    std::vector<Entry> entries; // oldest first

    std::shared_ptr<const StabilizationPlan> find(const StabilizationPlan::CacheKey& key) {
        std::lock_guard lock(cacheLock);
        for (const auto& [k, plan] : entries)
            if (k == key) return plan;
        return nullptr;
    }

    void insert(const StabilizationPlan::CacheKey& key, std::shared_ptr<const StabilizationPlan> plan) {
        std::lock_guard lock(cacheLock);
        std::erase_if(entries, [&](const Entry& e) { return e.first == key; });
        const bool full = entries.size() >= kCachedPlans;
        entries.emplace_back(key, std::move(plan));
        if (full) entries.erase(entries.begin());
    }
};

PlanCache& planCache() {
    static PlanCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const StabilizationPlan> StabilizationPlan::cachedPlan(StabilizationStrength strength,
                                                                       const SharedStabilizationAnalysis& analysis,
                                                                       bool lockCamera) {
    if (strength == StabilizationStrength::off || !analysis) return nullptr;
    return planCache().find({analysis->id(), strength, lockCamera});
}

std::shared_ptr<const StabilizationPlan> StabilizationPlan::buildWarps(StabilizationStrength strength,
                                                                       const SharedStabilizationAnalysis& analysis,
                                                                       bool lockCamera) {
    if (strength == StabilizationStrength::off || !analysis) return nullptr;
    PlanCache& cache = planCache();
    const CacheKey key{analysis->id(), strength, lockCamera};
    if (auto plan = cache.find(key)) return plan;
    std::lock_guard build(cache.buildLock);
    if (auto plan = cache.find(key)) return plan;
    auto plan = compute(*analysis, strength, lockCamera, kBaseWindowSeconds);
    cache.insert(key, plan);
    return plan;
}

} // namespace tw
